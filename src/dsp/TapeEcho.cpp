#include "dsp/TapeEcho.h"

#include "dsp/FastMath.h"
#include "dsp/Phase.h"
#include "dsp/RampTarget.h"
#include "dsp/SampleRate.h"
#include "dsp/SineTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>

#include <emmintrin.h>

namespace nodewharf
{
namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;
/** A 32 s tape plus room for the deepest flutter. */
constexpr double tapeSeconds = 32.0018;
constexpr uint64_t mask48 = (uint64_t { 1 } << 48) - 1;

/** One step of the 48-bit linear congruential generator. */
uint64_t nextRandom (uint64_t s) noexcept
{
    return (s * 25214903917ull + 11ull) & mask48;
}

/** The generator's value in 0..1. */
double randomValue (uint64_t s) noexcept
{
    return std::min ((double) (s >> 16) * 0x1p-32, 0.9999999);
}

float lowpassCoefficient (double hz, double sampleRate)
{
    return (float) (1.0 - std::exp (-twoPi * hz / sampleRate));
}

/** What the control part hands to both channels for this sample. */
struct ChannelSettings
{
    float lowpass, gain, hiss, wet, dry;
};

/** Where one head reads: the two neighbouring frames and the fraction between them. */
struct ReadPosition
{
    uint64_t i, j;
    float frac;
    /** Whole frames back from the frame being written. */
    uint64_t whole;
};

void advanceWow (TapeEchoState& s) noexcept
{
    if (s.holdCountdown <= 0)
    {
        const auto first = nextRandom (s.wowSeed);
        s.wowTarget = 2.0 * randomValue (first) - 1.0;
        s.wowSeed = nextRandom (first);
        const auto hold = std::nearbyint ((0.35 + 0.55 * randomValue (s.wowSeed)) * s.sampleRate);
        s.holdCountdown = (int32_t) std::clamp (hold, 1.0, (double) std::numeric_limits<int32_t>::max()) - 1;
    }
    else
    {
        --s.holdCountdown;
    }

    s.wowRandom += (s.wowTarget - s.wowRandom) * s.wowSmoothCoeff;
    s.wowPhase = wrapPhase (s.wowPhase + (1.0 + 0.24 * s.wowRandom) * s.wowIncrement, twoPi);
    s.flutterPhase = wrapPhase (s.flutterPhase + (1.0 + 0.035 * s.wowRandom) * s.flutterIncrement, twoPi);
}

/** The time asked for, held to the tape. A NaN time would stick in the glide; it counts as the shortest. */
double heldDelay (double delay) noexcept
{
    return std::isfinite (delay) ? std::clamp (delay, 0.001, 32.0) : 0.001;
}

/** Moves the heads, both at currentDelay, by the wow and flutter at the amount `f` (above 0). */
void wobbleHeads (TapeEchoState& s, const std::array<float, sineTableSize + 1>& table, float f) noexcept
{
    const double w = 0.15 * s.wowRandom + 0.85 * sineLookup (table, s.wowPhase / twoPi);
    const double fl = sineLookup (table, s.flutterPhase / twoPi);
    const double depth = std::min (0.0048 * s.currentDelay, 0.0018) * f;
    s.delayRight += (0.84 * w + 0.16 * fl) * depth;
    s.delayLeft += (0.9 * w + 0.1 * fl) * depth;
}

ChannelSettings tapeEchoControl (TapeEchoState& s, const std::array<float, sineTableSize + 1>& table,
                                 double delay, float feedback, float mix, float flutter, float noise,
                                 float cutoff) noexcept
{
    advanceWow (s);

    double t = heldDelay (delay);
    const bool firstTick = s.currentDelay == 0.0;
    if (firstTick)
        s.flutter.setCurrentAndTargetValue (flutter);
    else
        setRampTarget (s.flutter, flutter);

    // Like a transport: the read slows to no less than 0.05 and speeds up to at most 4 times normal speed.
    if (! firstTick && std::abs (t - s.currentDelay) >= 1.0e-10)
        t = s.currentDelay + std::clamp ((t - s.currentDelay) * s.glideCoeff, -s.maxShorten, s.maxLengthen);
    s.currentDelay = s.delayLeft = s.delayRight = t;

    const float f = s.flutter.getNextValue();
    if (f > 0.0f)
        wobbleHeads (s, table, f);

    if (cutoff != s.lastCutoff)
    {
        const float coefficient = cutoff >= 20000.0f ? 1.0f : lowpassCoefficient (cutoff, s.sampleRate);
        if (s.lastCutoff == 0.0f)
            s.feedbackLowpass.setCurrentAndTargetValue (coefficient);
        else
            setRampTarget (s.feedbackLowpass, coefficient);
        s.lastCutoff = cutoff;
    }

    setRampTarget (s.noise, 0.02f * noise);

    // Above 0.95 the gain rises to 1.55 at full feedback: enough to self-oscillate against the saturation.
    const float g = feedback <= 0.95f ? feedback : 0.95f + (feedback - 0.95f) * 0.59999996f / 0.050000012f;
    return { s.feedbackLowpass.getNextValue(), g, s.noise.getNextValue(), mix, 1.0f - mix };
}

ReadPosition readPosition (const TapeEchoState& s, double delaySeconds, uint64_t writePos,
                           uint64_t size) noexcept
{
    // At least one sample back, so the read never meets the sample being written, and within the tape.
    const double ds = std::min (std::max (delaySeconds * s.sampleRate, 1.0), (double) (size - 2));
    // Within the tape, so far below 2^63 that the signed conversion, cheaper than the unsigned one, truncates
    // alike.
    const auto d = (uint64_t) (int64_t) ds;
    const auto i = writePos >= d ? writePos - d : writePos + size - d;
    return { i, i == 0 ? size - 1 : i - 1, (float) (ds - (double) d), d };
}

uint64_t nextWritePos (uint64_t writePos, uint64_t size) noexcept
{
    return writePos + 1 == size ? 0 : writePos + 1;
}

float tapeRead (const TapeEchoChannel& c, const ReadPosition& at) noexcept
{
    const auto& tape = c.buffer;
    return tape[(size_t) at.i] + (tape[(size_t) at.j] - tape[(size_t) at.i]) * at.frac;
}

/** The feedback path up to the saturation: the value the tanh is taken of. */
float saturationInput (TapeEchoChannel& c, const TapeEchoState& s, const ChannelSettings& settings, float r,
                       float x) noexcept
{
    float value = r;
    if (settings.lowpass != 1.0f)
    {
        c.feedbackLowpassState += (r - c.feedbackLowpassState) * settings.lowpass;
        value = c.feedbackLowpassState;
    }

    const float v = value * settings.gain + x;
    const float e = v - c.emphasisState;
    c.emphasisState += e * s.emphasisCoeff;
    return v + e * s.emphasisGain;
}

/** The feedback path from the saturated value `y` on, onto the tape at `writePos`. */
void writeTape (TapeEchoChannel& c, const TapeEchoState& s, const ChannelSettings& settings, float y,
                uint64_t writePos) noexcept
{
    float h = y + (c.deEmphasisState - y) * s.deEmphasisMix;
    c.deEmphasisState += (h - c.deEmphasisState) * s.emphasisCoeff;

    if (settings.hiss > 0.0f)
    {
        c.noiseSeed = nextRandom (c.noiseSeed);
        h += (float) (2.0 * randomValue (c.noiseSeed) - 1.0) * settings.hiss;
    }

    c.headState += (h - c.headState) * c.headCoeff;
    c.dcState += (c.headState - c.dcState) * s.dcCoeff;
    c.buffer[(size_t) writePos] = c.headState - c.dcState;
}

float tapeEchoChannelTick (TapeEchoChannel& c, const TapeEchoState& s, const ReadPosition& at,
                           const ChannelSettings& settings, float x) noexcept
{
    const float r = tapeRead (c, at);
    writeTape (c, s, settings, fastmath::tanh (saturationInput (c, s, settings, r, x)), s.writePos);
    return r * settings.wet + x * settings.dry;
}

/** Frames of a block whose controls are worked out before its audio; the scratch lives on the stack. */
constexpr int controlSpan = 64;

/** Whether the frames of [start + 1, start + length) ask for what the frame at `start`, just ticked, asked
    for, with the glide and the ramps at rest after it: then those frames get that frame's settings and only
    the wow moves their heads. */
bool controlsAtRest (const TapeEchoState& s, const TapeEchoBlockInputs& in, int start, int length) noexcept
{
    if (s.flutter.isSmoothing() || s.noise.isSmoothing() || s.feedbackLowpass.isSmoothing()
        || s.currentDelay != heldDelay (in.delay[start]))
        return false;
    bool same = true;
    for (int n = start + 1; n < start + length; ++n)
        same &= in.delay[n] == in.delay[start] && in.feedback[n] == in.feedback[start]
                && in.mix[n] == in.mix[start] && in.flutter[n] == in.flutter[start]
                && in.noise[n] == in.noise[start] && in.cutoff[n] == in.cutoff[start];
    return same;
}

/** The frames from `from` on, up to `to`, whose heads read only frames written before `from`, so that their
    tape reads, and then their saturations, can go over them all at once. */
int independentFrames (const ReadPosition* left, const ReadPosition* right, int from, int to) noexcept
{
    int end = from + 1;
    while (end < to && left[end].whole > (uint64_t) (end - from)
           && right[end].whole > (uint64_t) (end - from))
        ++end;
    return end;
}

/** The filter memories of both channels' feedback paths side by side, left in lane 0 and right in lane 1,
    each lane doing what the channel's own scalar steps do. */
struct ChannelPair
{
    __m128 feedbackLowpass, emphasis, deEmphasis, head, dc, headCoeff;

    explicit ChannelPair (const TapeEchoState& s) noexcept
        : feedbackLowpass (pair (s.left.feedbackLowpassState, s.right.feedbackLowpassState))
        , emphasis (pair (s.left.emphasisState, s.right.emphasisState))
        , deEmphasis (pair (s.left.deEmphasisState, s.right.deEmphasisState))
        , head (pair (s.left.headState, s.right.headState))
        , dc (pair (s.left.dcState, s.right.dcState))
        , headCoeff (pair (s.left.headCoeff, s.right.headCoeff))
    {
    }

    void store (TapeEchoState& s) const noexcept
    {
        s.left.feedbackLowpassState = lane (feedbackLowpass, 0);
        s.right.feedbackLowpassState = lane (feedbackLowpass, 1);
        s.left.emphasisState = lane (emphasis, 0);
        s.right.emphasisState = lane (emphasis, 1);
        s.left.deEmphasisState = lane (deEmphasis, 0);
        s.right.deEmphasisState = lane (deEmphasis, 1);
        s.left.headState = lane (head, 0);
        s.right.headState = lane (head, 1);
        s.left.dcState = lane (dc, 0);
        s.right.dcState = lane (dc, 1);
    }

    static __m128 pair (float left, float right) noexcept { return _mm_setr_ps (left, right, 0.0f, 0.0f); }
    static float lane (__m128 v, int index) noexcept
    {
        alignas (16) float lanes[4];
        _mm_store_ps (lanes, v);
        return lanes[index];
    }
};

/** `x += (target - x) * coefficient`, lane by lane. */
inline __m128 follow (__m128 x, __m128 target, __m128 coefficient) noexcept
{
    return _mm_add_ps (x, _mm_mul_ps (_mm_sub_ps (target, x), coefficient));
}

/** The hiss of one channel for one frame, as `writeTape` adds it. */
float hissSample (TapeEchoChannel& c, float hiss) noexcept
{
    c.noiseSeed = nextRandom (c.noiseSeed);
    return (float) (2.0 * randomValue (c.noiseSeed) - 1.0) * hiss;
}

/** Frames [from, to) of both channels, in lanes: reads, the feedback paths, the tanh over all of them at
    once, then the rest of the paths onto the tapes and the outputs; bit for bit `tapeEchoChannelTick` on
    each channel. */
void stereoFrames (TapeEchoState& s, const ReadPosition* leftAt, const ReadPosition* rightAt,
                   const ChannelSettings* settings, uint64_t size, const float* inL, const float* inR,
                   float* outL, float* outR, int from, int to) noexcept
{
    // Frame n's left and right at 2n and 2n + 1.
    alignas (16) float reads[2 * controlSpan];
    alignas (16) float saturation[2 * controlSpan];
    const int frames = to - from;
    ChannelPair p (s);
    const auto emphasisCoeff = _mm_set1_ps (s.emphasisCoeff);
    const auto emphasisGain = _mm_set1_ps (s.emphasisGain);
    for (int k = from; k < to; ++k)
    {
        const int n = k - from;
        const auto& settingsNow = settings[k];
        const auto r = ChannelPair::pair (tapeRead (s.left, leftAt[k]), tapeRead (s.right, rightAt[k]));
        _mm_storel_pi ((__m64*) (reads + 2 * n), r);
        auto value = r;
        if (settingsNow.lowpass != 1.0f)
        {
            p.feedbackLowpass = follow (p.feedbackLowpass, r, _mm_set1_ps (settingsNow.lowpass));
            value = p.feedbackLowpass;
        }
        const auto v = _mm_add_ps (_mm_mul_ps (value, _mm_set1_ps (settingsNow.gain)),
                                   ChannelPair::pair (inL[k], inR[k]));
        const auto e = _mm_sub_ps (v, p.emphasis);
        p.emphasis = _mm_add_ps (p.emphasis, _mm_mul_ps (e, emphasisCoeff));
        _mm_storel_pi ((__m64*) (saturation + 2 * n), _mm_add_ps (v, _mm_mul_ps (e, emphasisGain)));
    }

    fastmath::tanhBlock (saturation, saturation, 2 * frames);

    const auto deEmphasisMix = _mm_set1_ps (s.deEmphasisMix);
    const auto dcCoeff = _mm_set1_ps (s.dcCoeff);
    for (int k = from; k < to; ++k)
    {
        const int n = k - from;
        const auto& settingsNow = settings[k];
        const auto y = _mm_loadl_pi (_mm_setzero_ps(), (const __m64*) (saturation + 2 * n));
        auto h = _mm_add_ps (y, _mm_mul_ps (_mm_sub_ps (p.deEmphasis, y), deEmphasisMix));
        p.deEmphasis = follow (p.deEmphasis, h, emphasisCoeff);
        if (settingsNow.hiss > 0.0f)
            h = _mm_add_ps (h, ChannelPair::pair (hissSample (s.left, settingsNow.hiss),
                                                  hissSample (s.right, settingsNow.hiss)));
        p.head = follow (p.head, h, p.headCoeff);
        p.dc = follow (p.dc, p.head, dcCoeff);
        alignas (16) float written[4];
        _mm_store_ps (written, _mm_sub_ps (p.head, p.dc));
        s.left.buffer[(size_t) s.writePos] = written[0];
        s.right.buffer[(size_t) s.writePos] = written[1];
        s.writePos = nextWritePos (s.writePos, size);

        outL[k] = reads[2 * n] * settingsNow.wet + inL[k] * settingsNow.dry;
        outR[k] = reads[2 * n + 1] * settingsNow.wet + inR[k] * settingsNow.dry;
    }
    p.store (s);
}

void prepareChannel (TapeEchoChannel& c, uint64_t seed, double headHz, double sampleRate)
{
    c.noiseSeed = seed;
    c.headCoeff = lowpassCoefficient (headHz, sampleRate);
}
} // namespace

bool tapeEchoInit (TapeEchoState& state, double sampleRate, uint64_t seed)
{
    state = TapeEchoState {};
    const double sr = validSampleRate (sampleRate);
    state.sampleRate = sr;
    state.glideCoeff = 1.0 - std::exp (-1.0 / (0.05 * sr));
    state.maxLengthen = 0.95 / sr;
    state.maxShorten = 3.0 / sr;

    state.wowSeed = seed ^ 0x574F57u;
    state.wowSmoothCoeff = 1.0 - std::exp (-1.0 / (0.24 * sr));
    state.wowIncrement = twoPi * 0.63 / sr;
    state.flutterIncrement = twoPi * 6.13 / sr;

    state.emphasisCoeff = lowpassCoefficient (3000.0, sr);
    state.emphasisGain = 0.45f * (1.0f - state.emphasisCoeff);
    state.deEmphasisMix = state.emphasisGain / (state.emphasisGain + 1.0f);
    state.dcCoeff = lowpassCoefficient (28.0, sr);

    // A rate far beyond any real one must not overflow the ramp's length; such a state gets no tape below.
    const auto rampLength = (int) std::min (std::floor (0.01 * sr), (double) std::numeric_limits<int>::max());
    state.feedbackLowpass.reset (rampLength);
    state.feedbackLowpass.setCurrentAndTargetValue (1.0f);
    state.noise.reset (rampLength);
    state.flutter.reset (rampLength);

    prepareChannel (state.left, seed, 4800.0, sr);
    prepareChannel (state.right, seed + 2654435769u, 4560.0, sr);

    // Built here so that the audio thread never builds it.
    sharedSineTable();

    // Two 32 s tapes per voice can exceed what the machine has (many voices at a high rate); without them
    // the module passes its input through instead of failing the whole compile.
    const double frames = std::ceil (tapeSeconds * sr) + 2.0;
    if (! (frames <= (double) state.left.buffer.max_size()))
        return false;
    try
    {
        state.left.buffer.assign ((size_t) frames, 0.0f);
        state.right.buffer.assign ((size_t) frames, 0.0f);
    }
    catch (const std::bad_alloc&)
    {
        std::vector<float>().swap (state.left.buffer);
        std::vector<float>().swap (state.right.buffer);
        return false;
    }
    return true;
}

StereoFrame tapeEchoTick (TapeEchoState& state, float inL, float inR, double delay, float feedback, float mix,
                          float flutter, float noise, float cutoff) noexcept
{
    if (state.left.buffer.empty() || state.right.buffer.empty())
        return { inL, inR };

    const auto settings =
        tapeEchoControl (state, sharedSineTable(), delay, feedback, mix, flutter, noise, cutoff);

    const auto size = (uint64_t) state.left.buffer.size();
    const auto leftAt = readPosition (state, state.delayLeft, state.writePos, size);
    const auto rightAt = state.delayRight == state.delayLeft
                             ? leftAt
                             : readPosition (state, state.delayRight, state.writePos, size);

    const StereoFrame out { tapeEchoChannelTick (state.left, state, leftAt, settings, inL),
                            tapeEchoChannelTick (state.right, state, rightAt, settings, inR) };

    state.writePos = nextWritePos (state.writePos, size);
    return out;
}

void tapeEchoProcessBlock (TapeEchoState& state, const TapeEchoBlockInputs& in, float* outL, float* outR,
                           int count) noexcept
{
    if (state.left.buffer.empty() || state.right.buffer.empty())
    {
        std::copy (in.left, in.left + count, outL);
        std::copy (in.right, in.right + count, outR);
        return;
    }

    const auto size = (uint64_t) state.left.buffer.size();
    const auto& table = sharedSineTable();
    ChannelSettings settings[controlSpan];
    ReadPosition leftAt[controlSpan];
    ReadPosition rightAt[controlSpan];

    for (int start = 0; start < count; start += controlSpan)
    {
        const int length = std::min (controlSpan, count - start);

        // The controls never depend on the audio, so a span's wow, glide and ramps come first.
        auto writePos = state.writePos;
        const auto placeHeads = [&] (int k)
        {
            leftAt[k] = readPosition (state, state.delayLeft, writePos, size);
            rightAt[k] = state.delayRight == state.delayLeft
                             ? leftAt[k]
                             : readPosition (state, state.delayRight, writePos, size);
            writePos = nextWritePos (writePos, size);
        };
        const auto control = [&] (int k)
        {
            const int n = start + k;
            settings[k] = tapeEchoControl (state, table, in.delay[n], in.feedback[n], in.mix[n],
                                           in.flutter[n], in.noise[n], in.cutoff[n]);
            placeHeads (k);
        };

        control (0);
        if (controlsAtRest (state, in, start, length))
        {
            const float f = state.flutter.getTargetValue();
            for (int k = 1; k < length; ++k)
            {
                advanceWow (state);
                state.delayLeft = state.delayRight = state.currentDelay;
                if (f > 0.0f)
                    wobbleHeads (state, table, f);
                settings[k] = settings[0];
                placeHeads (k);
            }
        }
        else
        {
            for (int k = 1; k < length; ++k)
                control (k);
        }

        for (int from = 0; from < length;)
        {
            const int to = independentFrames (leftAt, rightAt, from, length);
            stereoFrames (state, leftAt, rightAt, settings, size, in.left + start, in.right + start,
                          outL + start, outR + start, from, to);
            from = to;
        }
    }
}

double tapeEchoDelaySeconds (const TapeEchoState& state) noexcept
{
    return state.delayLeft;
}
} // namespace nodewharf
