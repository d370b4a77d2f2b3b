#include "dsp/TapeEcho.h"

#include "dsp/FastMath.h"
#include "dsp/Phase.h"
#include "dsp/RampTarget.h"
#include "dsp/SampleRate.h"
#include "dsp/SineTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>

#include <emmintrin.h>

namespace nodewharf
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
/** A 32 s tape plus room for the deepest flutter. */
constexpr double tapeSeconds = 32.0018;
constexpr uint64_t mask48 = (uint64_t { 1 } << 48) - 1;
/** Longest tape, in frames: positions on it and their differences fit signed 32-bit lanes. */
constexpr double maxTapeFrames = 2147483647.0;

/** One step of the 48-bit linear congruential generator. */
uint64_t nextRandom (uint64_t s) noexcept
{
    return (s * 25214903917ull + 11ull) & mask48;
}

/** The generator's value in 0..1. */
double randomValue (uint64_t s) noexcept
{
    // 32 bits: the signed conversion, cheaper than the unsigned one, gives the same value.
    return std::min ((double) (int64_t) (s >> 16) * 0x1p-32, 0.9999999);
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
    uint32_t i, j;
    float frac;
    /** Whole frames back from the frame being written. */
    uint32_t whole;
};

/** The wow's recurrences in locals, so that a run of frames keeps them in registers: loaded from the state,
    stepped a frame at a time, stored back. The wow's and the flutter's phases go side by side in lanes. */
struct WowWalk
{
    uint64_t seed;
    double random, target;
    /** The wow's phase in lane 0, the flutter's in lane 1. */
    __m128d phases;
    int32_t holdCountdown;

    explicit WowWalk (const TapeEchoState& s) noexcept
        : seed (s.wowSeed)
        , random (s.wowRandom)
        , target (s.wowTarget)
        , phases (_mm_setr_pd (s.wowPhase, s.flutterPhase))
        , holdCountdown (s.holdCountdown)
    {
    }

    forcedinline void step (const TapeEchoState& s) noexcept
    {
        if (holdCountdown <= 0)
        {
            const auto first = nextRandom (seed);
            target = 2.0 * randomValue (first) - 1.0;
            seed = nextRandom (first);
            const auto hold = std::nearbyint ((0.35 + 0.55 * randomValue (seed)) * s.sampleRate);
            holdCountdown =
                (int32_t) std::clamp (hold, 1.0, (double) std::numeric_limits<int32_t>::max()) - 1;
        }
        else
        {
            --holdCountdown;
        }

        random += (target - random) * s.wowSmoothCoeff;
        // The wow's speed moves 0.24 with the random walk, the flutter's 0.035.
        const auto speeds =
            _mm_add_pd (_mm_set1_pd (1.0), _mm_mul_pd (_mm_setr_pd (0.24, 0.035), _mm_set1_pd (random)));
        const auto next =
            _mm_add_pd (phases, _mm_mul_pd (speeds, _mm_setr_pd (s.wowIncrement, s.flutterIncrement)));
        if (_mm_movemask_pd (_mm_cmplt_pd (next, _mm_set1_pd (twoPi))) == 0x3)
            phases = next;
        else
            phases = _mm_setr_pd (wrapPhase (_mm_cvtsd_f64 (next), twoPi),
                                  wrapPhase (_mm_cvtsd_f64 (_mm_unpackhi_pd (next, next)), twoPi));
    }

    void store (TapeEchoState& s) const noexcept
    {
        s.wowSeed = seed;
        s.wowRandom = random;
        s.wowTarget = target;
        _mm_storel_pd (&s.wowPhase, phases);
        _mm_storeh_pd (&s.flutterPhase, phases);
        s.holdCountdown = holdCountdown;
    }
};

void advanceWow (TapeEchoState& s) noexcept
{
    WowWalk wow (s);
    wow.step (s);
    wow.store (s);
}

/** The time asked for, held to the tape. A NaN time would stick in the glide; it counts as the shortest. */
double heldDelay (double delay) noexcept
{
    return std::isfinite (delay) ? std::clamp (delay, 0.001, 32.0) : 0.001;
}

/** How far the wow and flutter at the amount `f` (above 0) move the heads at the delay `current`, seconds. */
double wobbleDepth (double current, float f) noexcept
{
    return std::min (0.0048 * current, 0.0018) * f;
}

/** The heads' delays, seconds, moved from `current` by the wow and flutter of one frame. */
void wobbledDelays (const std::array<float, sineTableSize + 1>& table, double current, double depth,
                    double wowRandom, double wowPhase, double flutterPhase, double& left,
                    double& right) noexcept
{
    const double w = 0.15 * wowRandom + 0.85 * sineLookup (table, wowPhase / twoPi);
    const double fl = sineLookup (table, flutterPhase / twoPi);
    right = current + (0.84 * w + 0.16 * fl) * depth;
    left = current + (0.9 * w + 0.1 * fl) * depth;
}

/** Moves the heads, both at currentDelay, by the wow and flutter at the amount `f` (above 0). */
void wobbleHeads (TapeEchoState& s, const std::array<float, sineTableSize + 1>& table, float f) noexcept
{
    wobbledDelays (table, s.currentDelay, wobbleDepth (s.currentDelay, f), s.wowRandom, s.wowPhase,
                   s.flutterPhase, s.delayLeft, s.delayRight);
}

/** The gain of the feedback path at the amount `feedback`. */
float feedbackGain (float feedback) noexcept
{
    // Above 0.95 the gain rises to 1.55 at full feedback: enough to self-oscillate against the saturation.
    return feedback <= 0.95f ? feedback : 0.95f + (feedback - 0.95f) * 0.59999996f / 0.050000012f;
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
    return { s.feedbackLowpass.getNextValue(), feedbackGain (feedback), s.noise.getNextValue(), mix,
             1.0f - mix };
}

/** Where a head `d` whole frames and `frac` of one more back from the frame at `writePos` reads. */
ReadPosition positionBack (uint64_t d, float frac, uint64_t writePos, uint64_t size) noexcept
{
    const auto i = writePos >= d ? writePos - d : writePos + size - d;
    return { (uint32_t) i, (uint32_t) (i == 0 ? size - 1 : i - 1), frac, (uint32_t) d };
}

ReadPosition readPosition (const TapeEchoState& s, double delaySeconds, uint64_t writePos,
                           uint64_t size) noexcept
{
    // At least one sample back, so the read never meets the sample being written, and within the tape.
    const double ds = std::min (std::max (delaySeconds * s.sampleRate, 1.0), (double) (size - 2));
    // Within the tape, so far below 2^63 that the signed conversion, cheaper than the unsigned one, truncates
    // alike.
    const auto d = (uint64_t) (int64_t) ds;
    return positionBack (d, (float) (ds - (double) d), writePos, size);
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

/** Where one head reads on each frame of a span, field by field so that lanes load and store four frames'
    at once: `ReadPosition` without its older frame, which is the one before (the tape's last at 0). */
struct HeadReads
{
    uint32_t index[controlSpan];
    float frac[controlSpan];
    uint32_t whole[controlSpan];

    void place (int k, const ReadPosition& at) noexcept
    {
        index[k] = at.i;
        frac[k] = at.frac;
        whole[k] = at.whole;
    }
};

/** Whether every value of [from + 1, to) equals the one at `from`, four at a time. */
bool holds (const float* values, int from, int to) noexcept
{
    const auto first = _mm_set1_ps (values[from]);
    auto same = _mm_cmpeq_ps (first, first);
    int n = from + 1;
    for (; n + 4 <= to; n += 4)
        same = _mm_and_ps (same, _mm_cmpeq_ps (_mm_loadu_ps (values + n), first));
    bool result = n == from + 1 || _mm_movemask_ps (same) == 0xf;
    for (; n < to; ++n)
        result &= values[n] == values[from];
    return result;
}

/** The same for doubles, two at a time. */
bool holds (const double* values, int from, int to) noexcept
{
    const auto first = _mm_set1_pd (values[from]);
    auto same = _mm_cmpeq_pd (first, first);
    int n = from + 1;
    for (; n + 2 <= to; n += 2)
        same = _mm_and_pd (same, _mm_cmpeq_pd (_mm_loadu_pd (values + n), first));
    bool result = n == from + 1 || _mm_movemask_pd (same) == 0x3;
    for (; n < to; ++n)
        result &= values[n] == values[from];
    return result;
}

/** How much of what the frame at `start`, just ticked, asked for the frames of [start + 1, start + length)
    ask for again, with the glide and the ramps at rest after it. */
enum class SpanRest
{
    /** Some control that moves the heads, the lowpass or the hiss changes, or a ramp or the glide moves. */
    none,
    /** All but the feedback and the mix: the frames keep the settings of `start` besides their own feedback
        gain and mix, and only the wow moves their heads. */
    allButFeedbackAndMix,
    /** Every control: the frames get the settings of `start`. */
    all
};

SpanRest spanRest (const TapeEchoState& s, const TapeEchoBlockInputs& in, int start, int length) noexcept
{
    if (s.flutter.isSmoothing() || s.noise.isSmoothing() || s.feedbackLowpass.isSmoothing()
        || s.currentDelay != heldDelay (in.delay[start]))
        return SpanRest::none;
    if (in.controlsHeld)
        return SpanRest::all;
    const int end = start + length;
    if (! (holds (in.delay, start, end) && holds (in.flutter, start, end) && holds (in.noise, start, end)
           && holds (in.cutoff, start, end)))
        return SpanRest::none;
    return holds (in.feedback, start, end) && holds (in.mix, start, end) ? SpanRest::all
                                                                         : SpanRest::allButFeedbackAndMix;
}

/** The frames from `from` on, up to `to`, whose heads read only frames written before `from`, so that their
    tape reads, and then their saturations, can go over them all at once. */
int independentFrames (const HeadReads& left, const HeadReads& right, int from, int to) noexcept
{
    int end = from + 1;
    // Four frames at a time while every head reads further back than the frame's distance from `from`
    // (wholes are below 2^31, so the signed comparison holds).
    auto distance = _mm_setr_epi32 (1, 2, 3, 4);
    for (; end + 4 <= to; end += 4)
    {
        const auto far = _mm_and_si128 (
            _mm_cmpgt_epi32 (_mm_loadu_si128 ((const __m128i*) (left.whole + end)), distance),
            _mm_cmpgt_epi32 (_mm_loadu_si128 ((const __m128i*) (right.whole + end)), distance));
        if (_mm_movemask_epi8 (far) != 0xffff)
            break;
        distance = _mm_add_epi32 (distance, _mm_set1_epi32 (4));
    }
    while (end < to && left.whole[end] > (uint32_t) (end - from)
           && right.whole[end] > (uint32_t) (end - from))
        ++end;
    return end;
}

/** The filter memories of both channels' feedback paths side by side, left in lane 0 and right in lane 1,
    each lane doing what the channel's own scalar steps do. */
struct ChannelPair
{
    __m128 feedbackLowpass, emphasis, deEmphasis, head, dc, headCoeff;
    /** The state's coefficients in every lane, loaded once: the tapes' stores could alias them. */
    __m128 emphasisCoeff, emphasisGain, deEmphasisMix, dcCoeff;

    explicit ChannelPair (const TapeEchoState& s) noexcept
        : feedbackLowpass (pair (s.left.feedbackLowpassState, s.right.feedbackLowpassState))
        , emphasis (pair (s.left.emphasisState, s.right.emphasisState))
        , deEmphasis (pair (s.left.deEmphasisState, s.right.deEmphasisState))
        , head (pair (s.left.headState, s.right.headState))
        , dc (pair (s.left.dcState, s.right.dcState))
        , headCoeff (pair (s.left.headCoeff, s.right.headCoeff))
        , emphasisCoeff (_mm_set1_ps (s.emphasisCoeff))
        , emphasisGain (_mm_set1_ps (s.emphasisGain))
        , deEmphasisMix (_mm_set1_ps (s.deEmphasisMix))
        , dcCoeff (_mm_set1_ps (s.dcCoeff))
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

/** The settings of a span's frames, each frame its own. */
struct FrameSettings
{
    static constexpr bool filtersHeld = false;
    const ChannelSettings* frames;

    const ChannelSettings& operator[] (int k) const noexcept { return frames[k]; }
    /** Frame k's value in lanes 0 and 1, frame k + 1's in lanes 2 and 3. */
    __m128 pair (float ChannelSettings::*field, int k) const noexcept
    {
        return _mm_setr_ps (frames[k].*field, frames[k].*field, frames[k + 1].*field, frames[k + 1].*field);
    }
};

/** One frame's settings held over the whole span, as a resting span has them. */
struct HeldSettings
{
    /** The lowpass and the hiss hold over the span, and the outputs mix four frames at a time. */
    static constexpr bool filtersHeld = true;
    ChannelSettings value;

    const ChannelSettings& operator[] (int) const noexcept { return value; }
    __m128 pair (float ChannelSettings::*field, int) const noexcept { return _mm_set1_ps (value.*field); }
    __m128 wetLanes (int) const noexcept { return _mm_set1_ps (value.wet); }
    __m128 dryLanes (int) const noexcept { return _mm_set1_ps (value.dry); }
};

/** A resting span's settings where the feedback gain and the mix are each frame's own. */
struct MixingSettings
{
    static constexpr bool filtersHeld = true;
    /** The span's lowpass and hiss. */
    ChannelSettings value;
    /** Indexed by frame of the span. */
    const float* gain;
    const float* wet;
    const float* dry;

    ChannelSettings operator[] (int k) const noexcept
    {
        return { value.lowpass, gain[k], value.hiss, wet[k], dry[k] };
    }
    __m128 pair (float ChannelSettings::*field, int k) const noexcept
    {
        const float first = (*this)[k].*field, second = (*this)[k + 1].*field;
        return _mm_setr_ps (first, first, second, second);
    }
    __m128 wetLanes (int k) const noexcept { return _mm_loadu_ps (wet + k); }
    __m128 dryLanes (int k) const noexcept { return _mm_loadu_ps (dry + k); }
};

/** Frames [0, length) of a span's feedback gains and mixes, four at a time, as `tapeEchoControl` works them
    out. */
void mixingFrames (const float* feedback, const float* mix, float* gain, float* wet, float* dry,
                   int length) noexcept
{
    int k = 0;
    const auto one = _mm_set1_ps (1.0f), bend = _mm_set1_ps (0.95f);
    for (; k + 4 <= length; k += 4)
    {
        const auto f = _mm_loadu_ps (feedback + k);
        const auto m = _mm_loadu_ps (mix + k);
        const auto above =
            _mm_add_ps (bend, _mm_div_ps (_mm_mul_ps (_mm_sub_ps (f, bend), _mm_set1_ps (0.59999996f)),
                                          _mm_set1_ps (0.050000012f)));
        const auto below = _mm_cmple_ps (f, bend);
        _mm_storeu_ps (gain + k, _mm_or_ps (_mm_and_ps (below, f), _mm_andnot_ps (below, above)));
        _mm_storeu_ps (wet + k, m);
        _mm_storeu_ps (dry + k, _mm_sub_ps (one, m));
    }
    for (; k < length; ++k)
    {
        gain[k] = feedbackGain (feedback[k]);
        wet[k] = mix[k];
        dry[k] = 1.0f - mix[k];
    }
}

/** Frame k's left and right in lanes 0 and 1 and frame k + 1's in lanes 2 and 3, from the channels' own
    arrays. */
inline __m128 framePair (const float* left, const float* right, int k) noexcept
{
    return _mm_unpacklo_ps (_mm_loadl_pi (_mm_setzero_ps(), (const __m64*) (left + k)),
                            _mm_loadl_pi (_mm_setzero_ps(), (const __m64*) (right + k)));
}

/** The feedback lowpass of one frame (lanes 0 and 1 of `r`), when its coefficient is not 1 (open). */
inline __m128 lowpassFrame (ChannelPair& p, __m128 r, float coefficient) noexcept
{
    if (coefficient == 1.0f)
        return r;
    p.feedbackLowpass = follow (p.feedbackLowpass, r, _mm_set1_ps (coefficient));
    return p.feedbackLowpass;
}

/** The saturation inputs of frames k and k + 1 (`last` false) or of frame k alone, into `saturation` at 2k:
    `saturationInput` on both channels, lane for lane. */
template <bool mayFilter, typename Settings>
forcedinline void saturationPair (ChannelPair& p, const Settings& settings, const float* readsL,
                                  const float* readsR, const float* inL, const float* inR, float* saturation,
                                  int k, bool last) noexcept
{
    const auto r = last ? _mm_setr_ps (readsL[k], readsR[k], 0.0f, 0.0f) : framePair (readsL, readsR, k);
    const auto x = last ? _mm_setr_ps (inL[k], inR[k], 0.0f, 0.0f) : framePair (inL, inR, k);
    auto value = r;
    if (mayFilter && (settings[k].lowpass != 1.0f || (! last && settings[k + 1].lowpass != 1.0f)))
    {
        const auto first = lowpassFrame (p, r, settings[k].lowpass);
        value = last ? first
                     : _mm_movelh_ps (first, lowpassFrame (p, _mm_movehl_ps (r, r), settings[k + 1].lowpass));
    }
    const auto gain = last ? _mm_set1_ps (settings[k].gain) : settings.pair (&ChannelSettings::gain, k);
    const auto v = _mm_add_ps (_mm_mul_ps (value, gain), x);
    const auto e0 = _mm_sub_ps (v, p.emphasis);
    p.emphasis = _mm_add_ps (p.emphasis, _mm_mul_ps (e0, p.emphasisCoeff));
    auto e = e0;
    if (! last)
    {
        const auto e1 = _mm_sub_ps (_mm_movehl_ps (v, v), p.emphasis);
        p.emphasis = _mm_add_ps (p.emphasis, _mm_mul_ps (e1, p.emphasisCoeff));
        e = _mm_movelh_ps (e0, e1);
    }
    const auto input = _mm_add_ps (v, _mm_mul_ps (e, p.emphasisGain));
    if (last)
        _mm_storel_pi ((__m64*) (saturation + 2 * k), input);
    else
        _mm_storeu_ps (saturation + 2 * k, input);
}

/** One frame (lanes 0 and 1 of `y`, saturated) from the de-emphasis on: what `writeTape` writes, in lanes 0
    and 1. */
template <bool mayHiss>
forcedinline __m128 tapeFrame (ChannelPair& p, TapeEchoState& s, __m128 y, float hiss) noexcept
{
    auto h = _mm_add_ps (y, _mm_mul_ps (_mm_sub_ps (p.deEmphasis, y), p.deEmphasisMix));
    p.deEmphasis = follow (p.deEmphasis, h, p.emphasisCoeff);
    if (mayHiss && hiss > 0.0f)
        h = _mm_add_ps (h, ChannelPair::pair (hissSample (s.left, hiss), hissSample (s.right, hiss)));
    p.head = follow (p.head, h, p.headCoeff);
    p.dc = follow (p.dc, p.head, p.dcCoeff);
    return _mm_sub_ps (p.head, p.dc);
}

/** `tapeRead` of one head on frames [from, to) into `reads`, four frames at a time where none reads across
    the tape's seam: each frame's two neighbours are side by side on the tape. */
void readHead (const TapeMemory& tape, const HeadReads& at, float* reads, int from, int to) noexcept
{
    const float* t = tape.data();
    const auto one = [t, &tape, &at, reads] (int k)
    {
        const auto i = (size_t) at.index[k];
        const auto j = i == 0 ? tape.size() - 1 : i - 1;
        reads[k] = t[i] + (t[j] - t[i]) * at.frac[k];
    };
    // Frame k's older and newer neighbours, side by side on the tape away from its seam.
    const auto neighbours = [t, &at] (int k) { return (const __m64*) (t + at.index[k] - 1); };
    int k = from;
    for (; k + 4 <= to; k += 4)
    {
        const auto index = _mm_loadu_si128 ((const __m128i*) (at.index + k));
        if (_mm_movemask_epi8 (_mm_cmpeq_epi32 (index, _mm_setzero_si128())) != 0)
        {
            for (int n = k; n < k + 4; ++n)
                one (n);
            continue;
        }
        const auto first = _mm_loadh_pi (_mm_loadl_pi (_mm_setzero_ps(), neighbours (k)), neighbours (k + 1));
        const auto second =
            _mm_loadh_pi (_mm_loadl_pi (_mm_setzero_ps(), neighbours (k + 2)), neighbours (k + 3));
        const auto older = _mm_shuffle_ps (first, second, _MM_SHUFFLE (2, 0, 2, 0));
        const auto newer = _mm_shuffle_ps (first, second, _MM_SHUFFLE (3, 1, 3, 1));
        _mm_storeu_ps (reads + k, _mm_add_ps (newer, _mm_mul_ps (_mm_sub_ps (older, newer),
                                                                 _mm_loadu_ps (at.frac + k))));
    }
    for (; k < to; ++k)
        one (k);
}

/** The saturation inputs of frames [from, to), two frames at a time; without `mayFilter` no frame's feedback
    lowpass is closed. */
template <bool mayFilter, typename Settings>
forcedinline void saturationInputs (ChannelPair& p, const Settings& settings, const float* readsL,
                                    const float* readsR, const float* inL, const float* inR,
                                    float* saturation, int from, int to) noexcept
{
    int k = from;
    for (; k + 1 < to; k += 2)
        saturationPair<mayFilter> (p, settings, readsL, readsR, inL, inR, saturation, k, false);
    if (k < to)
        saturationPair<mayFilter> (p, settings, readsL, readsR, inL, inR, saturation, k, true);
}

/** Frames [from, to), saturated, from the de-emphasis on onto the tapes, two frames at a time; without
    `mayHiss` no frame hisses. */
template <bool mayHiss, typename Settings>
forcedinline void ontoTapes (ChannelPair& p, TapeEchoState& s, const Settings& settings,
                             const float* saturation, uint64_t size, int from, int to) noexcept
{
    float* tapeL = s.left.buffer.data();
    float* tapeR = s.right.buffer.data();
    auto writePos = s.writePos;
    int k = from;
    for (; k + 1 < to; k += 2)
    {
        const auto y = _mm_loadu_ps (saturation + 2 * k);
        const auto first = tapeFrame<mayHiss> (p, s, y, settings[k].hiss);
        const auto second = tapeFrame<mayHiss> (p, s, _mm_movehl_ps (y, y), settings[k + 1].hiss);
        // Frame k's and k + 1's left, then their right.
        const auto written = _mm_shuffle_ps (first, second, _MM_SHUFFLE (1, 0, 1, 0));
        const auto byChannel = _mm_shuffle_ps (written, written, _MM_SHUFFLE (3, 1, 2, 0));
        if (writePos + 1 < size)
        {
            _mm_storel_pi ((__m64*) (tapeL + writePos), byChannel);
            _mm_storeh_pi ((__m64*) (tapeR + writePos), byChannel);
            writePos += 2;
        }
        else
        {
            alignas (16) float lanes[4];
            _mm_store_ps (lanes, byChannel);
            tapeL[writePos] = lanes[0];
            tapeR[writePos] = lanes[2];
            tapeL[0] = lanes[1];
            tapeR[0] = lanes[3];
            writePos = 1;
        }
        if (writePos == size)
            writePos = 0;
    }
    if (k < to)
    {
        const auto y = _mm_loadl_pi (_mm_setzero_ps(), (const __m64*) (saturation + 2 * k));
        alignas (16) float lanes[4];
        _mm_store_ps (lanes, tapeFrame<mayHiss> (p, s, y, settings[k].hiss));
        tapeL[writePos] = lanes[0];
        tapeR[writePos] = lanes[1];
        writePos = nextWritePos (writePos, size);
    }
    s.writePos = writePos;
}

/** Frames [from, to) of both channels, in lanes, two frames at a time: reads, the feedback paths, the tanh
    over all of them at once, then the rest of the paths onto the tapes and the outputs; bit for bit
    `tapeEchoChannelTick` on each channel. The frames' heads read no frame written among them, so all their
    reads come first. */
template <typename Settings>
void stereoFrames (TapeEchoState& s, const HeadReads& leftAt, const HeadReads& rightAt,
                   const Settings& settings, uint64_t size, const float* inL, const float* inR, float* outL,
                   float* outR, int from, int to) noexcept
{
    // Indexed by frame of the span; the saturations frame k's left and right at 2k and 2k + 1.
    alignas (16) float readsL[controlSpan];
    alignas (16) float readsR[controlSpan];
    alignas (16) float saturation[2 * controlSpan];
    readHead (s.left.buffer, leftAt, readsL, from, to);
    readHead (s.right.buffer, rightAt, readsR, from, to);

    // Settings whose lowpass and hiss hold leave, without them, their checks out of the frames' loops.
    constexpr bool held = Settings::filtersHeld;
    ChannelPair p (s);
    if (held && settings[from].lowpass == 1.0f)
        saturationInputs<false> (p, settings, readsL, readsR, inL, inR, saturation, from, to);
    else
        saturationInputs<true> (p, settings, readsL, readsR, inL, inR, saturation, from, to);

    fastmath::tanhBlock (saturation + 2 * from, saturation + 2 * from, 2 * (to - from));

    if (held && ! (settings[from].hiss > 0.0f))
        ontoTapes<false> (p, s, settings, saturation, size, from, to);
    else
        ontoTapes<true> (p, s, settings, saturation, size, from, to);
    p.store (s);

    int k = from;
    if constexpr (held)
    {
        const auto mixed = [&] (const float* reads, const float* in, int at)
        {
            return _mm_add_ps (_mm_mul_ps (_mm_load_ps (reads + at), settings.wetLanes (at)),
                               _mm_mul_ps (_mm_loadu_ps (in + at), settings.dryLanes (at)));
        };
        for (; k < to && (k & 3) != 0; ++k)
        {
            outL[k] = readsL[k] * settings[k].wet + inL[k] * settings[k].dry;
            outR[k] = readsR[k] * settings[k].wet + inR[k] * settings[k].dry;
        }
        for (; k + 4 <= to; k += 4)
        {
            _mm_storeu_ps (outL + k, mixed (readsL, inL, k));
            _mm_storeu_ps (outR + k, mixed (readsR, inR, k));
        }
    }
    for (; k < to; ++k)
    {
        outL[k] = readsL[k] * settings[k].wet + inL[k] * settings[k].dry;
        outR[k] = readsR[k] * settings[k].wet + inR[k] * settings[k].dry;
    }
}

/** `sineLookup` of two frames' phases in cycles `a` and two frames' `b`, as four floats: a's then b's. False,
    leaving `out` as it was, when a phase lies outside 0..1, where the lookup takes its slower path (the wow's
    phases stay within it; a lane outside would index outside the table). */
bool sineLanes (const std::array<float, sineTableSize + 1>& table, __m128d a, __m128d b, __m128& out) noexcept
{
    const auto zero = _mm_setzero_pd();
    const auto one = _mm_set1_pd (1.0);
    const auto inside = _mm_and_pd (_mm_and_pd (_mm_cmpge_pd (a, zero), _mm_cmplt_pd (a, one)),
                                    _mm_and_pd (_mm_cmpge_pd (b, zero), _mm_cmplt_pd (b, one)));
    if (_mm_movemask_pd (inside) != 0x3)
        return false;

    const auto scale = _mm_set1_pd ((double) sineTableSize);
    const auto positionA = _mm_mul_pd (a, scale);
    const auto positionB = _mm_mul_pd (b, scale);
    const auto wholeA = _mm_cvttpd_epi32 (positionA);
    const auto wholeB = _mm_cvttpd_epi32 (positionB);
    const auto w = _mm_movelh_ps (_mm_cvtpd_ps (_mm_sub_pd (positionA, _mm_cvtepi32_pd (wholeA))),
                                  _mm_cvtpd_ps (_mm_sub_pd (positionB, _mm_cvtepi32_pd (wholeB))));
    alignas (16) int32_t at[4];
    _mm_store_si128 ((__m128i*) at, _mm_unpacklo_epi64 (wholeA, wholeB));
    // Each lane's entry and the next one, then the entries of all four lanes and their next ones.
    const auto entries = [&table] (int32_t i)
    { return _mm_loadl_pi (_mm_setzero_ps(), (const __m64*) (table.data() + i)); };
    const auto first = _mm_unpacklo_ps (entries (at[0]), entries (at[1]));
    const auto second = _mm_unpacklo_ps (entries (at[2]), entries (at[3]));
    const auto below = _mm_movelh_ps (first, second);
    const auto above = _mm_movehl_ps (second, first);
    out = _mm_add_ps (below, _mm_mul_ps (w, _mm_sub_ps (above, below)));
    return true;
}

/** Two frames' head delays, seconds, as frames back on the tape held as `readPosition` holds them (`longest`
    the tape's size less 2): whole
    frames in the first two 32-bit lanes of `whole`, the fractions in the first two lanes of `frac`; every
    tape is short enough for them (`maxTapeFrames`). */
void framesBackLanes (__m128d delaySeconds, __m128d sampleRate, __m128d longest, __m128i& whole,
                      __m128& frac) noexcept
{
    // The bounds first, so that a NaN keeps to the side the scalar std::max and std::min keep it to.
    const auto ds =
        _mm_min_pd (longest, _mm_max_pd (_mm_set1_pd (1.0), _mm_mul_pd (delaySeconds, sampleRate)));
    whole = _mm_cvttpd_epi32 (ds);
    frac = _mm_cvtpd_ps (_mm_sub_pd (ds, _mm_cvtepi32_pd (whole)));
}

/** Frame positions below 0 one tape further on, as `positionBack` wraps them. */
inline __m128i wrappedLanes (__m128i x, __m128i size) noexcept
{
    return _mm_add_epi32 (x, _mm_and_si128 (_mm_srai_epi32 (x, 31), size));
}

/** The wow after each frame of a span. */
struct WowFrames
{
    double random[controlSpan];
    double wowPhase[controlSpan];
    double flutterPhase[controlSpan];
};

/** Frames [1, length) of a span whose delay, flutter and ramps rest after its frame 0 was ticked (`writePos`
    is frame 1's), bit for bit as many `advanceWow`, `wobbleHeads` and `readPosition` steps. The wow's
    recurrences run frame by frame; the heads' sines, delays and read positions then go two frames at a time
    in lanes. */
forcedinline void restingHeads (TapeEchoState& s, const std::array<float, sineTableSize + 1>& table, float f,
                                uint64_t writePos, uint64_t size, HeadReads& leftAt, HeadReads& rightAt,
                                int length) noexcept
{
    if (length <= 1)
        return;

    if (! (f > 0.0f))
    {
        // The heads stay at the held delay: one read position, moving on with the write.
        WowWalk walk (s);
        for (int k = 1; k < length; ++k)
            walk.step (s);
        walk.store (s);
        s.delayLeft = s.delayRight = s.currentDelay;
        const auto at = readPosition (s, s.currentDelay, writePos, size);
        int k = 1;
        if (size >= 8)
        {
            // Four frames at a time: the frames written with them (stepped as `twoOn` below steps two), and
            // each one's read `at.whole` frames before.
            const auto sizeLanes = _mm_set1_epi32 ((int32_t) size);
            const auto lastButFour = _mm_set1_epi32 ((int32_t) size - 5);
            const auto whole = _mm_set1_epi32 ((int32_t) at.whole);
            const auto frac = _mm_set1_ps (at.frac);
            const auto second = nextWritePos (writePos, size), third = nextWritePos (second, size);
            auto written = _mm_setr_epi32 ((int32_t) writePos, (int32_t) second, (int32_t) third,
                                           (int32_t) nextWritePos (third, size));
            for (; k + 4 <= length; k += 4)
            {
                const auto index = wrappedLanes (_mm_sub_epi32 (written, whole), sizeLanes);
                for (auto* head : { &leftAt, &rightAt })
                {
                    _mm_storeu_si128 ((__m128i*) (head->index + k), index);
                    _mm_storeu_si128 ((__m128i*) (head->whole + k), whole);
                    _mm_storeu_ps (head->frac + k, frac);
                }
                const auto past = _mm_and_si128 (_mm_cmpgt_epi32 (written, lastButFour), sizeLanes);
                written = _mm_sub_epi32 (_mm_add_epi32 (written, _mm_set1_epi32 (4)), past);
            }
            writePos = (uint32_t) _mm_cvtsi128_si32 (written);
        }
        for (; k < length; ++k)
        {
            const auto position = positionBack (at.whole, at.frac, writePos, size);
            leftAt.place (k, position);
            rightAt.place (k, position);
            writePos = nextWritePos (writePos, size);
        }
        return;
    }

    WowFrames wow;
    WowWalk walk (s);
    for (int k = 1; k < length; ++k)
    {
        walk.step (s);
        wow.random[k] = walk.random;
        _mm_storel_pd (wow.wowPhase + k, walk.phases);
        _mm_storeh_pd (wow.flutterPhase + k, walk.phases);
    }
    walk.store (s);

    const double current = s.currentDelay;
    const double depth = wobbleDepth (current, f);
    double left = current, right = current;
    const auto oneFrame = [&] (int k)
    {
        wobbledDelays (table, current, depth, wow.random[k], wow.wowPhase[k], wow.flutterPhase[k], left,
                       right);
        leftAt.place (k, readPosition (s, left, writePos, size));
        rightAt.place (k, readPosition (s, right, writePos, size));
        writePos = nextWritePos (writePos, size);
    };

    const auto turn = _mm_set1_pd (twoPi);
    const auto currentLanes = _mm_set1_pd (current);
    const auto depthLanes = _mm_set1_pd (depth);
    const auto sampleRate = _mm_set1_pd (s.sampleRate);
    const auto longest = _mm_set1_pd ((double) (size - 2));
    const auto randomShare = _mm_set1_pd (0.15), sineShare = _mm_set1_pd (0.85);
    const auto leftWow = _mm_set1_pd (0.9), leftFlutter = _mm_set1_pd (0.1);
    const auto rightWow = _mm_set1_pd (0.84), rightFlutter = _mm_set1_pd (0.16);
    const auto sizeLanes = _mm_set1_epi32 ((int32_t) size);
    // The frames written with frames k and k + 1, for each head's lanes; two frames on, wrapped from the
    // values before the step (lanes wrap, so the step may pass 2^31 on the largest tape).
    const auto next = nextWritePos (writePos, size);
    auto at = _mm_setr_epi32 ((int32_t) writePos, (int32_t) next, (int32_t) writePos, (int32_t) next);
    const auto lastButTwo = _mm_set1_epi32 ((int32_t) size - 3);
    const auto twoOn = [&at, lastButTwo, sizeLanes]
    {
        const auto past = _mm_and_si128 (_mm_cmpgt_epi32 (at, lastButTwo), sizeLanes);
        at = _mm_sub_epi32 (_mm_add_epi32 (at, _mm_set1_epi32 (2)), past);
    };
    int k = 1;
    for (; k + 1 < length; k += 2)
    {
        __m128 sines;
        if (! sineLanes (table, _mm_div_pd (_mm_loadu_pd (wow.wowPhase + k), turn),
                         _mm_div_pd (_mm_loadu_pd (wow.flutterPhase + k), turn), sines))
        {
            writePos = (uint32_t) _mm_cvtsi128_si32 (at);
            oneFrame (k);
            oneFrame (k + 1);
            twoOn();
            continue;
        }
        const auto w = _mm_add_pd (_mm_mul_pd (randomShare, _mm_loadu_pd (wow.random + k)),
                                   _mm_mul_pd (sineShare, _mm_cvtps_pd (sines)));
        const auto fl = _mm_cvtps_pd (_mm_movehl_ps (sines, sines));
        const auto wobbled = [&] (__m128d wowShare, __m128d flutterShare)
        {
            return _mm_add_pd (currentLanes, _mm_mul_pd (_mm_add_pd (_mm_mul_pd (wowShare, w),
                                                                     _mm_mul_pd (flutterShare, fl)),
                                                         depthLanes));
        };
        const auto leftDelay = wobbled (leftWow, leftFlutter);
        const auto rightDelay = wobbled (rightWow, rightFlutter);
        _mm_storeh_pd (&left, leftDelay);
        _mm_storeh_pd (&right, rightDelay);

        __m128i leftWhole, rightWhole;
        __m128 leftFrac, rightFrac;
        framesBackLanes (leftDelay, sampleRate, longest, leftWhole, leftFrac);
        framesBackLanes (rightDelay, sampleRate, longest, rightWhole, rightFrac);
        // From here on the lanes hold the left head's frames k and k + 1, then the right head's.
        const auto whole = _mm_unpacklo_epi64 (leftWhole, rightWhole);
        const auto i = wrappedLanes (_mm_sub_epi32 (at, whole), sizeLanes);
        _mm_storel_epi64 ((__m128i*) (leftAt.index + k), i);
        _mm_storel_epi64 ((__m128i*) (rightAt.index + k), _mm_unpackhi_epi64 (i, i));
        _mm_storel_epi64 ((__m128i*) (leftAt.whole + k), whole);
        _mm_storel_epi64 ((__m128i*) (rightAt.whole + k), _mm_unpackhi_epi64 (whole, whole));
        _mm_storel_pi ((__m64*) (leftAt.frac + k), leftFrac);
        _mm_storel_pi ((__m64*) (rightAt.frac + k), rightFrac);
        twoOn();
    }
    writePos = (uint32_t) _mm_cvtsi128_si32 (at);
    for (; k < length; ++k)
        oneFrame (k);
    s.delayLeft = left;
    s.delayRight = right;
}

void prepareChannel (TapeEchoChannel& c, uint64_t seed, double headHz, double sampleRate)
{
    c.noiseSeed = seed;
    c.headCoeff = lowpassCoefficient (headHz, sampleRate);
}
} // namespace

bool tapeEchoInit (TapeEchoState& state, double sampleRate, uint64_t seed, bool faultIn)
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
    if (! (frames <= maxTapeFrames))
        return false;
    if (! state.left.buffer.allocate ((size_t) frames, faultIn)
        || ! state.right.buffer.allocate ((size_t) frames, faultIn))
    {
        state.left.buffer.release();
        state.right.buffer.release();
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
    float gain[controlSpan], wet[controlSpan], dry[controlSpan];
    HeadReads leftAt;
    HeadReads rightAt;

    for (int start = 0; start < count; start += controlSpan)
    {
        const int length = std::min (controlSpan, count - start);

        // The controls never depend on the audio, so a span's wow, glide and ramps come first.
        auto writePos = state.writePos;
        const auto placeHeads = [&] (int k)
        {
            const auto left = readPosition (state, state.delayLeft, writePos, size);
            leftAt.place (k, left);
            rightAt.place (k, state.delayRight == state.delayLeft
                                  ? left
                                  : readPosition (state, state.delayRight, writePos, size));
            writePos = nextWritePos (writePos, size);
        };
        const auto control = [&] (int k)
        {
            const int n = start + k;
            settings[k] = tapeEchoControl (state, table, in.delay[n], in.feedback[n], in.mix[n],
                                           in.flutter[n], in.noise[n], in.cutoff[n]);
            placeHeads (k);
        };

        const auto run = [&] (const auto& spanSettings)
        {
            for (int from = 0; from < length;)
            {
                const int to = independentFrames (leftAt, rightAt, from, length);
                stereoFrames (state, leftAt, rightAt, spanSettings, size, in.left + start, in.right + start,
                              outL + start, outR + start, from, to);
                from = to;
            }
        };

        control (0);
        const auto rest = spanRest (state, in, start, length);
        if (rest == SpanRest::none)
        {
            for (int k = 1; k < length; ++k)
                control (k);
            run (FrameSettings { settings });
            continue;
        }
        restingHeads (state, table, state.flutter.getTargetValue(), writePos, size, leftAt, rightAt, length);
        if (rest == SpanRest::all)
        {
            run (HeldSettings { settings[0] });
            continue;
        }
        mixingFrames (in.feedback + start, in.mix + start, gain, wet, dry, length);
        run (MixingSettings { settings[0], gain, wet, dry });
    }
}

double tapeEchoDelaySeconds (const TapeEchoState& state) noexcept
{
    return state.delayLeft;
}
} // namespace nodewharf
