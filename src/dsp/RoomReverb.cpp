/*
 * Simulates a room in stereo: conditioned input goes into one delay line per channel, mirror-image
 * taps read the early reflections from it, and their filtered sum plus the input passes through
 * all-passes into eight modulated, cross-mixed late lines. A room change computes a new design,
 * and the sound crossfades from the current design to the target while one further change waits as
 * pending. The block path conditions a stretch of input first and then finishes it sample by
 * sample with the same helpers as the single tick. Prepare must run first, because it sizes the
 * lines and sets the rate the designs use.
 */
#include "dsp/RoomReverb.h"

#include "catalogue/entries/ReverbIndexes.h"
#include "dsp/EightLanes.h"
#include "dsp/RampTarget.h"
#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
using P = roomReverbModule::Param;
using Taps = std::array<std::array<RoomReverbTap, RoomReverbDesign::tapCount>, 2>;

constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr int lateCount = RoomReverbDesign::lateLineCount;

/** Seconds of each late line per unit of room scale. */
constexpr std::array<float, lateCount> lateSeconds { 0.0137f, 0.0173f, 0.0199f, 0.0239f,
                                                     0.0287f, 0.0311f, 0.0367f, 0.0419f };
/** All-pass delays in seconds, left chain then right chain. */
constexpr std::array<std::array<float, RoomReverbState::allPassCount>, 2> allPassSeconds {
    { { 0.0029f, 0.0047f, 0.0061f }, { 0.0034f, 0.0043f, 0.0073f } }
};

// Each axis runs from 0 at one wall to 1 at the opposite one; real lengths enter only when a
// distance is measured.
struct Point
{
    double x, y, z;
};
/** Source and listener of each channel, in unit room coordinates. */
constexpr std::array<Point, 2> sources { { { 0.30, 0.28, 0.42 }, { 0.68, 0.33, 0.46 } } };
constexpr std::array<Point, 2> listeners { { { 0.43, 0.64, 0.50 }, { 0.57, 0.69, 0.53 } } };
/** Mirror codes of the image sources in tap order: six first-order images, then eight second-order ones. */
constexpr std::array<std::array<int, 3>, RoomReverbDesign::tapCount> mirrors { { { -1, 0, 0 },
                                                                                 { 1, 0, 0 },
                                                                                 { 0, -1, 0 },
                                                                                 { 0, 1, 0 },
                                                                                 { 0, 0, -1 },
                                                                                 { 0, 0, 1 },
                                                                                 { -1, -1, 0 },
                                                                                 { 1, 1, 0 },
                                                                                 { -1, 1, 0 },
                                                                                 { 1, -1, 0 },
                                                                                 { -1, 0, -1 },
                                                                                 { 1, 0, 1 },
                                                                                 { 0, -1, 1 },
                                                                                 { 0, 1, -1 } } };
// The first six mirror codes reflect on a single axis. Reordering the table without this count
// would give the wrong taps the louder gain.
constexpr int firstOrderImages = 6;

/** [factor x fs], the factor a single-precision constant multiplied in double precision. */
double samplesFor (float seconds, double fs)
{
    return roundHalfEven ((double) seconds * fs);
}

// Picks a power of two above `samples` + 2, so a bit mask can wrap the index and the older
// neighbour of the longest read still exists. 7056 samples need more than 7058, so the length is
// 8192 and the mask 8191.
RoomReverbLine makeLine (double samples)
{
    size_t length = 1;
    while ((double) length <= samples + 2.0)
        length *= 2;
    RoomReverbLine line;
    line.buffer.assign (length, 0.0f);
    line.mask = (int32_t) length - 1;
    return line;
}

// Reflects a coordinate in the wall at 0 (code -1) or at 1 (code 1): 0.30 becomes -0.30 or 1.70, a
// point outside the room.
double mirrored (double u, int code) noexcept
{
    return code == 0 ? u : (code < 0 ? -u : 2.0 - u);
}

// The write index points at the next free slot, so delay 1 is the newest sample and delay 0 would
// give the oldest. The mask also wraps negative positions, and `fraction` moves towards the older
// sample.
float interpolatedRead (const RoomReverbLine& line, int32_t delay, float fraction) noexcept
{
    const float p0 = line.buffer[(size_t) ((line.writeIndex - delay) & line.mask)];
    const float p1 = line.buffer[(size_t) ((line.writeIndex - delay - 1) & line.mask)];
    return p0 + (p1 - p0) * fraction;
}

void push (RoomReverbLine& line, float value) noexcept
{
    line.buffer[(size_t) line.writeIndex] = value;
    line.writeIndex = (line.writeIndex + 1) & line.mask;
}

float diffuse (std::array<RoomReverbAllPass, RoomReverbState::allPassCount>& chain, float t) noexcept
{
    // Each stage delays without colouring the steady spectrum: the 0.62 fed forward with a minus
    // matches the 0.62 fed back. The slot is read before it is overwritten, and prepare keeps the
    // delay at 1 or more.
    for (auto& a : chain)
    {
        const float z = a.buffer[(size_t) ((a.writeIndex - a.delay) & a.mask)] - 0.62f * t;
        a.buffer[(size_t) a.writeIndex] = t + 0.62f * z;
        a.writeIndex = (a.writeIndex + 1) & a.mask;
        t = z;
    }
    return t;
}

float blend (float a, float b, float c) noexcept
{
    return a + (b - a) * c;
}

EightLanes blend (EightLanes a, EightLanes b, float c) noexcept
{
    return a + (b - a) * EightLanes::broadcast (c);
}

/** The eight lines read at `positions` samples back (whole part and fraction), before this step's write. */
EightLanes readLateLines (const RoomReverbLateLines& lines, EightLanes positions) noexcept
{
    // Truncation equals rounding down only for positive positions. That holds here because the
    // shortest late delay is far longer than the modulation swing of 0.32 ms.
    const __m128i wholeLo = _mm_cvttps_epi32 (positions.lo), wholeHi = _mm_cvttps_epi32 (positions.hi);
    const EightLanes fraction { _mm_sub_ps (positions.lo, _mm_cvtepi32_ps (wholeLo)),
                                _mm_sub_ps (positions.hi, _mm_cvtepi32_ps (wholeHi)) };
    const __m128i w = _mm_set1_epi32 (lines.writeIndex), mask = _mm_set1_epi32 (lines.mask);
    const __m128i one = _mm_set1_epi32 (1);
    // The aligned stores below require 16-byte alignment of these arrays.
    alignas (16) int32_t newer[lateCount], older[lateCount];
    const auto steps = [&] (__m128i whole, int32_t* to, int32_t* toOlder)
    {
        const __m128i at = _mm_sub_epi32 (w, whole);
        _mm_store_si128 ((__m128i*) to, _mm_and_si128 (at, mask));
        _mm_store_si128 ((__m128i*) toOlder, _mm_and_si128 (_mm_sub_epi32 (at, one), mask));
    };
    steps (wholeLo, newer, older);
    steps (wholeHi, newer + 4, older + 4);

    const float* f = lines.frames.data();
    // Frames are interleaved, eight lines to a time step, so one step is written with a single
    // store while reads gather each line from its own step.
    const auto at = [f] (const int32_t* step, int line)
    { return f[(size_t) step[line] * lateCount + (size_t) line]; };
    const auto p0 = EightLanes::of (at (newer, 0), at (newer, 1), at (newer, 2), at (newer, 3), at (newer, 4),
                                    at (newer, 5), at (newer, 6), at (newer, 7));
    const auto p1 = EightLanes::of (at (older, 0), at (older, 1), at (older, 2), at (older, 3), at (older, 4),
                                    at (older, 5), at (older, 6), at (older, 7));
    return p0 + (p1 - p0) * fraction;
}

/** Conditioning of one input frame (a one-pole low cut at 75 Hz after a little crosstalk), written into the
    input lines. */
std::array<float, 2> conditionInput (RoomReverbState& s, float inL, float inR) noexcept
{
    // The shares add up to 1, so a signal equal on both sides keeps its level.
    const std::array<float, 2> u { 0.86f * inL + 0.14f * inR, 0.86f * inR + 0.14f * inL };
    std::array<float, 2> y;
    for (size_t ch = 0; ch < 2; ++ch)
    {
        s.lowCutState[ch] += (u[ch] - s.lowCutState[ch]) * s.lowCutCoefficient;
        y[ch] = u[ch] - s.lowCutState[ch];
        push (s.inputLine[ch], y[ch]);
    }
    return y;
}

/** Everything of a tick after the early reflections: their filter and the diffusion, the late network, the
    crossfade and the mix. */
StereoFrame finishTick (RoomReverbState& s, float inL, float inR, float m, const std::array<float, 2>& y,
                        StereoFrame early) noexcept
{
    const bool fading = s.crossfadeRemaining > 0;
    // Goes from 0 on the first sample of a fade to just short of 1 on the last: with a length of
    // 2640, from 0 to 2639/2640. The sample after that uses the target as the current design.
    const float c = fading ? 1.0f - (float) s.crossfadeRemaining / (float) s.crossfadeLength : 0.0f;
    const auto& cur = s.current;
    const auto& tgt = s.target;
    const float earlyDamping = fading ? blend (cur.earlyDamping, tgt.earlyDamping, c) : cur.earlyDamping;
    const float lateDamping = fading ? blend (cur.lateDamping, tgt.lateDamping, c) : cur.lateDamping;
    const float dampingBlend = fading ? blend (cur.dampingBlend, tgt.dampingBlend, c) : cur.dampingBlend;

    s.earlyFilter[0] += (early.left - s.earlyFilter[0]) * earlyDamping;
    s.earlyFilter[1] += (early.right - s.earlyFilter[1]) * earlyDamping;
    // The direct conditioned input joins the reflections here, so the late network starts building
    // without waiting for the first reflection.
    const float dL = diffuse (s.diffusers[0], 0.36f * s.earlyFilter[0] + y[0]);
    const float dR = diffuse (s.diffusers[1], 0.36f * s.earlyFilter[1] + y[1]);

    // A triangle from -depth at phase 0 to +depth at phase 0.5, taken before the phases advance.
    const auto offset =
        (EightLanes::broadcast (1.0f)
         - EightLanes::broadcast (4.0f)
               * absLanes (EightLanes::load (s.lfoPhase.data()) - EightLanes::broadcast (0.5f)))
        * EightLanes::broadcast (s.modulationDepth);
    advanceRoomReverbLfos (s);

    // All reads of the late lines happen before this step's frame is stored, as the write goes to
    // the slot that holds the oldest frame.
    auto r = readLateLines (s.lateLines, EightLanes::load (cur.lateDelay.data()) + offset);
    // The second read is costly and needed only when the delays differ; a change of decay or
    // damping alone is covered by blending gains and coefficients.
    if (fading && s.delaysChanged)
        r = blend (r, readLateLines (s.lateLines, EightLanes::load (tgt.lateDelay.data()) + offset), c);
    const auto gain =
        fading ? blend (EightLanes::load (cur.lateGain.data()), EightLanes::load (tgt.lateGain.data()), c)
               : EightLanes::load (cur.lateGain.data());
    auto filter = EightLanes::load (s.lateFilter.data());
    filter = filter + (r - filter) * EightLanes::broadcast (lateDamping);
    filter.store (s.lateFilter.data());
    // Mixes the raw read with its low-passed copy, so damping sets both the cutoff and how much of
    // the filtered signal recirculates: a share of 0.18 at damping 0 and 0.84 at 1.
    const auto a = (r + (filter - r) * EightLanes::broadcast (dampingBlend)) * gain;

    // The outputs take the undamped reads.
    const float lateL = signedSum (r, EightLanes::of (1, 1, -1, -1, 1, 1, -1, -1));
    // The two sign patterns agree on four lines and oppose on the other four, which keeps the late
    // sound of the two sides different.
    const float lateR = signedSum (r, EightLanes::of (1, 1, 1, 1, -1, -1, -1, -1));

    const float iL = 0.26f * dL, iR = 0.26f * dR;
    // 0.35355338 is 1 / sqrt(8), which makes the eight-way Hadamard mix preserve energy. The loop
    // then decays only through the gains and the damping. Left input feeds the even lines and
    // right the odd ones, inverted in the upper four.
    const auto written = hadamard (a) * EightLanes::broadcast (0.35355338f)
                         + EightLanes::of (iL, iR, iL, iR, -iL, -iR, -iL, -iR);
    auto& lines = s.lateLines;
    written.store (lines.frames.data() + (size_t) lines.writeIndex * lateCount);
    lines.writeIndex = (lines.writeIndex + 1) & lines.mask;

    // Comes after every use of the blend factor. Stepping earlier would give the late part a
    // different position in the fade than the early part computed before it.
    advanceRoomReverbCrossfade (s);

    return { (0.36f * lateL + s.earlyFilter[0]) * m + (1.0f - m) * inL,
             (0.36f * lateR + s.earlyFilter[1]) * m + (1.0f - m) * inR };
}

// A single NaN or infinity written into the recirculating lines would keep coming back, so it is
// turned into silence at the entrance.
float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

StereoFrame tickOnce (RoomReverbState& s, float inL, float inR, float mixOffset) noexcept
{
    // Advanced ahead of the idle check, so the mix ramp keeps moving through silence.
    const float m = std::clamp (s.mixRamp.getNextValue() + mixOffset, 0.0f, 1.0f);
    inL = finiteOrZero (inL);
    inR = finiteOrZero (inR);

    // Before the first non-zero input the lines hold only zeros, so the output is silent and the
    // filters can be skipped. The oscillators and a running crossfade still step, to be where they
    // would have been when sound arrives.
    if (! s.active)
    {
        if (inL == 0.0f && inR == 0.0f)
        {
            advanceRoomReverbLfos (s);
            advanceRoomReverbCrossfade (s);
            return {};
        }
        s.active = true;
    }

    const auto y = conditionInput (s, inL, inR);
    auto early = sumEarlyReflections (s, s.current.taps);
    // Uses the same blend factor as finishTick, which is valid because the countdown is stepped
    // only at its end. Without a change of geometry both designs have equal taps and one sum is
    // enough.
    if (s.crossfadeRemaining > 0 && s.tapsChanged)
    {
        const float c = 1.0f - (float) s.crossfadeRemaining / (float) s.crossfadeLength;
        const auto next = sumEarlyReflections (s, s.target.taps);
        early = { blend (early.left, next.left, c), blend (early.right, next.right, c) };
    }
    return finishTick (s, inL, inR, m, y, early);
}

/** Samples that may be conditioned ahead of their early reflections: no write of the stretch may land on a
    sample that one of its taps still reads. */
int steadyStretch (const RoomReverbState& s, int wanted) noexcept
{
    int32_t longest = 0;
    for (const auto& channel : s.current.taps)
        for (const auto& tap : channel)
            longest = std::max (longest, tap.delay);
    // With a ring of 8192 and a longest tap of 3000 samples this leaves 5190, so the caller's
    // limit decides. A ring with little to spare falls back to stretches of one sample. `wanted`
    // must be at least 1 for the clamp to be valid.
    const auto room = (int64_t) s.inputLine[0].mask + 1 - (int64_t) longest - 2;
    return (int) std::clamp<int64_t> (room, 1, wanted);
}

/** The early sums of the last `count` samples written, four samples at a time: per lane exactly the scalar
    sum of `sumEarlyReflections` at that sample. */
void earlyReflectionsOfStretch (const RoomReverbState& s, int count, float* left, float* right) noexcept
{
    for (size_t ch = 0; ch < 2; ++ch)
    {
        const auto& line = s.inputLine[ch];
        const auto& taps = s.current.taps[ch];
        const float* buf = line.buffer.data();
        float* out = ch == 0 ? left : right;
        // The write index just after sample i of the stretch.
        const int32_t first = line.writeIndex - count + 1;
        int i = 0;
        for (; i + 4 <= count; i += 4)
        {
            __m128 sum = _mm_setzero_ps();
            for (const auto& tap : taps)
            {
                const int32_t newest = (first + i - tap.delay) & line.mask;
                __m128 p0, p1;
                // The direct loads need slots newest - 1 to newest + 3 without a wrap. In a ring
                // of 8192, 8188 still qualifies, while 8189 takes the path that masks each index.
                if (newest >= 1 && newest + 3 <= line.mask)
                {
                    p0 = _mm_loadu_ps (buf + newest);
                    // Starting one slot lower gives each lane its own older neighbour.
                    p1 = _mm_loadu_ps (buf + newest - 1);
                }
                else
                {
                    const auto sample = [&] (int32_t k) { return buf[(size_t) (k & line.mask)]; };
                    p0 = _mm_setr_ps (sample (newest), sample (newest + 1), sample (newest + 2),
                                      sample (newest + 3));
                    p1 = _mm_setr_ps (sample (newest - 1), sample (newest), sample (newest + 1),
                                      sample (newest + 2));
                }
                const __m128 read =
                    _mm_add_ps (p0, _mm_mul_ps (_mm_sub_ps (p1, p0), _mm_set1_ps (tap.fraction)));
                sum = _mm_add_ps (sum, _mm_mul_ps (_mm_set1_ps (tap.gain), read));
            }
            _mm_storeu_ps (out + i, sum);
        }
        // Takes the last one to three samples when the count is no multiple of 4, for example
        // samples 8 and 9 of 10.
        for (; i < count; ++i)
        {
            float sum = 0.0f;
            const int32_t w = first + i;
            for (const auto& tap : taps)
            {
                const float p0 = buf[(size_t) ((w - tap.delay) & line.mask)];
                const float p1 = buf[(size_t) ((w - tap.delay - 1) & line.mask)];
                sum += tap.gain * (p0 + (p1 - p0) * tap.fraction);
            }
            out[i] = sum;
        }
    }
}
} // namespace

void clearRoomReverbDesign (RoomReverbDesign& design) noexcept
{
    design = RoomReverbDesign {};
}

void roomReverbPrepare (RoomReverbState& state, double sampleRate, const RoomReverbParameters& room,
                        float mix)
{
    const double fs = validSampleRate (sampleRate);
    state.sampleRate = (float) fs;
    state.modulationDepth = (float) (0.00032 * fs);

    for (auto& line : state.inputLine)
        line = makeLine (samplesFor (0.16f, fs));
    for (size_t ch = 0; ch < state.diffusers.size(); ++ch)
        for (size_t k = 0; k < state.diffusers[ch].size(); ++k)
        {
            auto& a = state.diffusers[ch][k];
            // At very low rates a short delay could round to 0, and the stage would then read the
            // oldest slot of its buffer instead.
            const double delay = std::max (1.0, samplesFor (allPassSeconds[ch][k], fs));
            const auto line = makeLine (delay);
            a.buffer = line.buffer;
            a.mask = line.mask;
            a.writeIndex = 0;
            a.delay = (int32_t) delay;
        }
    // One ring for all eight lines, as long as the longest needs.
    const auto longest = makeLine (roundHalfEven (((double) (1.4f * lateSeconds.back()) + 0.001) * fs));
    state.lateLines.frames.assign (longest.buffer.size() * (size_t) lateCount, 0.0f);
    state.lateLines.mask = longest.mask;
    state.lateLines.writeIndex = 0;

    for (size_t i = 0; i < (size_t) RoomReverbState::lateLineCount; ++i)
    {
        // Phases start an eighth of a cycle apart and the rates run from 0.17 to 0.373 Hz, so the
        // lines do not drift in step.
        state.lfoPhase[i] = (float) i / 8.0f;
        state.lfoIncrement[i] = (float) ((0.17 + 0.029 * (double) i) / fs);
    }
    state.lateFilter = {};
    state.lowCutState = {};
    state.earlyFilter = {};
    state.lowCutCoefficient = (float) (1.0 - std::exp (-twoPi * std::min (0.45 * fs, 75.0) / fs));

    state.crossfadeRemaining = 0;
    // At least 1, since the blend factor divides by it.
    state.crossfadeLength = (int32_t) std::max (1.0, samplesFor (0.055f, fs));
    state.active = false;
    state.pendingDesign = false;
    state.tapsChanged = state.delaysChanged = false;

    state.roomParameters = room;
    // Reads the sample rate from the state, so that must already be set. Giving all three designs
    // the same content means nothing fades after prepare.
    state.current = computeRoomReverbDesign (state, room);
    state.target = state.pending = state.current;

    state.mixRamp.reset ((int) std::floor (0.015 * fs));
    state.mixRamp.setCurrentAndTargetValue (mix);
}

void roomReverbSetParameters (RoomReverbState& state, const RoomReverbParameters& room, float mix) noexcept
{
    // The mix has its own ramp and never triggers a new design.
    setRampTarget (state.mixRamp, mix);
    // Unchanged rooms leave here, which spares the design's roots and exponentials and keeps a
    // repeated call from restarting a fade.
    if (room == state.roomParameters)
        return;
    state.roomParameters = room;
    // Overwrites a design still waiting, so after several changes during one fade only the latest
    // is played.
    state.pending = computeRoomReverbDesign (state, room);
    state.pendingDesign = true;
    if (state.crossfadeRemaining == 0)
        startRoomReverbCrossfade (state);
}

RoomReverbDesign computeRoomReverbDesign (const RoomReverbState& state,
                                          const RoomReverbParameters& room) noexcept
{
    RoomReverbDesign design;
    clearRoomReverbDesign (design);
    const double fs = state.sampleRate;
    const double size = room[P::size], shape = room[P::shape], height = room[P::height];
    design.size = room[P::size];
    design.shape = room[P::shape];
    design.height = room[P::height];

    // The floor area stays size squared whatever the shape.
    const double width = size * std::sqrt (shape);
    const double depth = size / std::sqrt (shape);
    const auto distance = [&] (const Point& a, const Point& b)
    {
        const double dx = (a.x - b.x) * width, dy = (a.y - b.y) * depth, dz = (a.z - b.z) * height;
        return std::sqrt (dx * dx + dy * dy + dz * dz);
    };

    for (size_t ch = 0; ch < 2; ++ch)
    {
        const auto& source = sources[ch];
        const auto& listener = listeners[ch];
        const double direct = distance (source, listener);
        for (size_t j = 0; j < mirrors.size(); ++j)
        {
            const Point image { mirrored (source.x, mirrors[j][0]), mirrored (source.y, mirrors[j][1]),
                                mirrored (source.z, mirrors[j][2]) };
            const double imageDistance = distance (image, listener);
            // Delay of the reflection behind the direct sound at 343 m/s, never under 1.5 ms. The
            // extra sample is there because delay 1 is the newest one in the line: a detour of
            // 3.43 m at 48000 gives 480 + 1.
            const double delay = std::max ((imageDistance - direct) / 343.0, 0.0015) * fs + 1.0;
            const double g = j < (size_t) firstOrderImages ? 0.2 : 0.075;
            auto& tap = design.taps[ch][j];
            tap.delay = (int32_t) delay;
            tap.fraction = (float) (delay - (double) tap.delay);
            // Falls with distance relative to the direct path. With a direct path of 2 m and an
            // image at 6.8 m, a first-order tap gets 0.2 x 3.2 / 8 = 0.08.
            tap.gain = (float) ((direct + 1.2) * g / (imageDistance + 1.2));
        }
    }

    // Scales every late delay. The late ring is sized for a value up to 1.4, reached at a size of
    // about 14.04; raising these constants means enlarging the ring in prepare too.
    const double q = 0.6 + 0.057 * size;
    const double decay = room[P::decay];
    for (size_t i = 0; i < (size_t) lateCount; ++i)
    {
        design.lateDelay[i] = (float) (q * lateSeconds[i] * fs);
        design.lateGain[i] = (float) std::exp (-6.9077554 * q * lateSeconds[i] / decay);
    }

    const double damping = room[P::damping];
    // The early cutoff falls from 11000 to 3300 Hz as damping rises, the late one from 6700 to
    // 1600 Hz. Both are capped at 0.45 of the rate so they stay below half of it.
    design.earlyDamping =
        (float) (1.0 - std::exp (-twoPi * std::min (0.45 * fs, 11000.0 - 7700.0 * damping) / fs));
    design.lateDamping =
        (float) (1.0 - std::exp (-twoPi * std::min (0.45 * fs, 6700.0 - 5100.0 * damping) / fs));
    design.dampingBlend = (float) (0.18 + 0.66 * damping);
    return design;
}

// Compares the new target with the current design, so `current` must be up to date before the
// call.
void startRoomReverbCrossfade (RoomReverbState& state) noexcept
{
    state.target = state.pending;
    // Written as negations so that a NaN counts as a change.
    state.tapsChanged =
        ! (state.target.size == state.current.size && state.target.shape == state.current.shape
           && state.target.height == state.current.height);
    state.delaysChanged = ! (state.target.lateDelay == state.current.lateDelay);
    state.crossfadeRemaining = state.crossfadeLength;
    state.pendingDesign = false;
}

void advanceRoomReverbCrossfade (RoomReverbState& state) noexcept
{
    if (state.crossfadeRemaining <= 0)
        return;
    if (--state.crossfadeRemaining == 0)
    {
        // The finished target has to become current before a waiting design starts, which then
        // fades from exactly what is sounding. Its first sample has a blend factor of 0, so there
        // is no jump.
        state.current = state.target;
        if (state.pendingDesign)
            startRoomReverbCrossfade (state);
    }
}

void advanceRoomReverbLfos (RoomReverbState& state) noexcept
{
    for (size_t i = 0; i < state.lfoPhase.size(); ++i)
    {
        state.lfoPhase[i] += state.lfoIncrement[i];
        // One subtraction is enough because an increment is far below a whole cycle.
        if (state.lfoPhase[i] >= 1.0f)
            state.lfoPhase[i] -= 1.0f;
    }
}

StereoFrame sumEarlyReflections (const RoomReverbState& state, const Taps& taps) noexcept
{
    std::array<float, 2> sums {};
    // Taps are added in table order, which the four-lane version repeats so that its sums come out
    // the same.
    for (size_t ch = 0; ch < 2; ++ch)
        for (const auto& tap : taps[ch])
            sums[ch] += tap.gain * interpolatedRead (state.inputLine[ch], tap.delay, tap.fraction);
    return { sums[0], sums[1] };
}

StereoFrame roomReverbTick (RoomReverbState& state, float inL, float inR, float mixOffset) noexcept
{
    return tickOnce (state, inL, inR, mixOffset);
}

void roomReverbProcessBlock (RoomReverbState& state, const float* inL, const float* inR,
                             const float* mixOffset, float* outL, float* outR, int count) noexcept
{
    // Also the size of the local arrays below, so no stretch may be longer.
    constexpr int stretchLength = 64;
    int n = 0;
    while (n < count)
    {
        // While idle or crossfading, sample by sample; a crossfade can only start at the next block.
        if (! state.active || state.crossfadeRemaining > 0)
        {
            const auto out = tickOnce (state, inL[n], inR[n], mixOffset != nullptr ? mixOffset[n] : 0.0f);
            outL[n] = out.left;
            outR[n] = out.right;
            ++n;
            continue;
        }

        // The early reflections depend on the input alone: condition a stretch first, then sum its taps four
        // samples at a time.
        const int length = steadyStretch (state, std::min (count - n, stretchLength));
        float mix[stretchLength], earlyL[stretchLength], earlyR[stretchLength];
        std::array<float, 2> conditioned[stretchLength];
        // The whole stretch enters the input lines before any tap is summed. This loop draws one
        // mix ramp value per sample, as the single tick does, so both paths stay in step.
        for (int i = 0; i < length; ++i)
        {
            mix[i] = std::clamp (
                state.mixRamp.getNextValue() + (mixOffset != nullptr ? mixOffset[n + i] : 0.0f), 0.0f, 1.0f);
            conditioned[i] = conditionInput (state, finiteOrZero (inL[n + i]), finiteOrZero (inR[n + i]));
        }
        earlyReflectionsOfStretch (state, length, earlyL, earlyR);
        for (int i = 0; i < length; ++i)
        {
            // The dry part of the output needs the unconditioned input, so it is read and cleaned
            // again. Each output sample is written only after its inputs were read, which allows
            // processing in place.
            const auto out = finishTick (state, finiteOrZero (inL[n + i]), finiteOrZero (inR[n + i]), mix[i],
                                         conditioned[i], { earlyL[i], earlyR[i] });
            outL[n + i] = out.left;
            outR[n + i] = out.right;
        }
        n += length;
    }
}
} // namespace nodewharf
