/*
 * Produces a stereo reverb whose tail can be swapped for a backwards-playing swell. Input passes
 * the pre-delay and two all-pass chains into eight delay lines that feed back through damping,
 * decay gains and a Hadamard mix; the high-passed sum goes to the reverse line and then to the
 * dry/wet mix. hallReverbInit must run first, since it allocates the buffers and prepares the
 * ramps. Settings only set targets, which updateHallReverbNetwork turns into line lengths, gains
 * and damping every 32 samples. Until the first non-zero input, a tick moves just the ramps and
 * clocks.
 */
#include "dsp/HallReverb.h"

#include "catalogue/entries/ReverbIndexes.h"
#include "dsp/EightLanes.h"
#include "dsp/FastMath.h"
#include "dsp/RampTarget.h"
#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"
#include "dsp/SineTable.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr int lineCount = HallReverbState::lineCount;
// Samples between network updates. The delay, gain and damping coefficient ramps have this same
// length, so each reaches its target just as the next one is set; the LFO increments are scaled by
// it too.
constexpr int updatePeriod = 32;
constexpr float allPassGain = 0.66f;
// 1 / sqrt (8), the scale at which an eight-way mix with weights of +1 and -1 keeps its energy,
// leaving the loop's loss to the line gains and the damping.
constexpr float inverseSqrtEight = 0.35355338f;

/** Seconds of each late line at scale 1. */
constexpr std::array<float, lineCount> lineSeconds { 0.0437f, 0.0559f, 0.0617f, 0.0731f,
                                                     0.0827f, 0.0929f, 0.1061f, 0.1193f };
/** All-pass delays in seconds, left chain then right chain. */
constexpr std::array<std::array<double, HallReverbState::allPassCount>, 2> allPassSeconds {
    { { 0.0053, 0.0117, 0.0211 }, { 0.0071, 0.0137, 0.0239 } }
};
int rampSteps (double seconds, double fs)
{
    // At least one step, however low the rate. At 44100 Hz, 0.06 s gives 2646 steps and 0.02 s
    // gives 882.
    return (int) std::max (1.0, std::floor (seconds * fs));
}

void prepareRamp (HallReverbState::Ramp& ramp, int steps, float value)
{
    ramp.reset (steps);
    ramp.setCurrentAndTargetValue (value);
}

float allPass (HallReverbAllPass& a, float q) noexcept
{
    float z = 0.0f;
    // After a reset the old contents count as silence. Each call overwrites one slot, so a
    // countdown of the buffer's length ends when the last old sample is gone, whatever index it
    // began at.
    if (a.muteCountdown > 0)
        --a.muteCountdown;
    else
        z = a.buffer[(size_t) a.index];
    const float y = z - allPassGain * q;
    // Written to the slot just read, so the delay equals the buffer's length. An impulse of 1
    // gives -0.66 at once and 0.5644 one buffer length later.
    a.buffer[(size_t) a.index] = q + allPassGain * y;
    a.index = a.index + 1 == (int64_t) a.buffer.size() ? 0 : a.index + 1;
    return y;
}

/** The eight lines read at `positions` samples back (whole part and fraction), before this step's write;
    history older than `filled` reads as silence. */
EightLanes readLateLines (const HallReverbLateLines& lines, EightLanes positions) noexcept
{
    // Held within the ring first (a NaN at the shortest), so that no position can index outside it.
    const __m128 shortest = _mm_set1_ps (1.0f), longest = _mm_set1_ps ((float) lines.capacity - 2.0f);
    // The operand order matters: _mm_max_ps returns its second operand when either is NaN, so the
    // bound has to stand there. The upper limit leaves room for the older neighbour, at most
    // capacity - 1 frames back.
    positions = { _mm_min_ps (_mm_max_ps (positions.lo, shortest), longest),
                  _mm_min_ps (_mm_max_ps (positions.hi, shortest), longest) };

    const __m128i w = _mm_set1_epi32 (lines.writeIndex), capacity = _mm_set1_epi32 (lines.capacity);
    const __m128i filled = _mm_set1_epi32 (lines.filled), one = _mm_set1_epi32 (1),
                  zero = _mm_setzero_si128();
    alignas (16) int32_t newer[lineCount], older[lineCount];
    alignas (16) float newerValid[lineCount], olderValid[lineCount];
    const auto steps = [&] (__m128 position, int first) -> __m128
    {
        const __m128i whole = _mm_cvttps_epi32 (position);
        __m128i j = _mm_sub_epi32 (w, whole);
        // Wraps without a branch: the comparison gives an all-ones mask where the index is
        // negative, which lets the capacity through. With write index 3, capacity 10 and position
        // 5.25, j goes from -2 to 8 and k is 7.
        j = _mm_add_epi32 (j, _mm_and_si128 (_mm_cmplt_epi32 (j, zero), capacity));
        __m128i k = _mm_sub_epi32 (j, one);
        k = _mm_add_epi32 (k, _mm_and_si128 (_mm_cmplt_epi32 (k, zero), capacity));
        _mm_store_si128 ((__m128i*) (newer + first), j);
        _mm_store_si128 ((__m128i*) (older + first), k);
        // filled + 1 > whole means whole <= filled, so the newer frame has been written. The older
        // one lies a frame further back and needs whole < filled.
        _mm_store_ps (newerValid + first,
                      _mm_castsi128_ps (_mm_cmpgt_epi32 (_mm_add_epi32 (filled, one), whole)));
        _mm_store_ps (olderValid + first, _mm_castsi128_ps (_mm_cmpgt_epi32 (filled, whole)));
        return _mm_sub_ps (position, _mm_cvtepi32_ps (whole));
    };
    const EightLanes fraction { steps (positions.lo, 0), steps (positions.hi, 4) };

    const float* f = lines.frames.data();
    // Frames are interleaved: the eight lines' samples for one step lie next to each other, so a
    // tick writes them with one store but has to gather its reads one by one.
    const auto at = [f] (const int32_t* step, int line)
    { return f[(size_t) step[line] * lineCount + (size_t) line]; };
    const auto valid = [] (EightLanes v, const float* mask) {
        return EightLanes { _mm_and_ps (v.lo, _mm_load_ps (mask)),
                            _mm_and_ps (v.hi, _mm_load_ps (mask + 4)) };
    };
    const auto p0 = valid (EightLanes::of (at (newer, 0), at (newer, 1), at (newer, 2), at (newer, 3),
                                           at (newer, 4), at (newer, 5), at (newer, 6), at (newer, 7)),
                           newerValid);
    const auto p1 = valid (EightLanes::of (at (older, 0), at (older, 1), at (older, 2), at (older, 3),
                                           at (older, 4), at (older, 5), at (older, 6), at (older, 7)),
                           olderValid);
    // Linear interpolation towards the older frame: position 5.25 takes 0.75 of the frame 5 back
    // and 0.25 of the one 6 back.
    return p0 + (p1 - p0) * fraction;
}

/** The frame `k` frames back (1 the newest), or silence beyond the line's history. */
StereoFrame frameBack (const StereoDelayLine& line, uint64_t k) noexcept
{
    if (k > line.filled)
        return {};
    const auto size = (uint64_t) line.frames.size();
    // Adding the ring size keeps the unsigned index from passing below zero: writePos 2, k 5 and
    // size 10 give slot 7.
    return line.frames[(size_t) (line.writePos >= k ? line.writePos - k : line.writePos + size - k)];
}

void advance (HallReverbGrain& grain) noexcept
{
    // A full cycle is two half lengths, so position runs from 0 to 2 * halfLength - 1.
    grain.position = grain.position + 1 >= 2 * grain.halfLength ? 0 : grain.position + 1;
}

float nextGain (HallReverbState& s, size_t i) noexcept
{
    auto& ramp = s.gainRamps[i];
    // When the last update left the gains alone, their ramps have already ended and the target is
    // enough.
    return s.gainsRamping && ramp.isSmoothing() ? ramp.getNextValue() : ramp.getTargetValue();
}

/** The reverse swell; without `read` the clocks move exactly as with it, but nothing is read (every memory
    is silent) and the result is silence. */
template <bool read>
StereoFrame reverseSwell (HallReverbState& s, StereoFrame forward, float amount) noexcept
{
    // The swell is inaudible here, so a new length can be taken without a crossfade. The grain
    // clock keeps running, and a fade left unfinished is marked as done.
    if (amount == 0.0f)
    {
        if (s.grain.halfLength != s.reverseLength)
            s.grain = { s.reverseLength, 0 };
        s.lengthFadeRamp.setCurrentAndTargetValue (1.0f);
        advance (s.grain);
        return forward;
    }

    // A length that changes during a crossfade waits until that fade has ended, so no more than
    // two grains are read at once.
    if (! s.lengthFadeRamp.isSmoothing() && s.grain.halfLength != s.reverseLength)
    {
        s.nextGrain = { s.reverseLength, 0 };
        s.lengthFadeRamp.setCurrentAndTargetValue (0.0f);
        s.lengthFadeRamp.setTargetValue (1.0f);
    }
    StereoFrame g;
    if constexpr (read)
        g = readReverseGrains (s.grain, s.reverseLine);
    advance (s.grain);
    if (s.lengthFadeRamp.isSmoothing())
    {
        const float e = s.lengthFadeRamp.getNextValue();
        if constexpr (read)
        {
            const auto g2 = readReverseGrains (s.nextGrain, s.reverseLine);
            g = { g.left + (g2.left - g.left) * e, g.right + (g2.right - g.right) * e };
        }
        advance (s.nextGrain);
        // The last fade step has e = 1, so the output is already all nextGrain. Copying it after
        // its advance hands over the position without a jump.
        if (! s.lengthFadeRamp.isSmoothing())
            s.grain = s.nextGrain;
    }
    if constexpr (! read)
        return {};
    return { forward.left + (g.left - forward.left) * amount,
             forward.right + (g.right - forward.right) * amount };
}

float reverseAmount (HallReverbState& s, bool reverseGate) noexcept
{
    // The switch and the gate act as an OR: the swell fades out only when both are off. Each call
    // moves the ramp a step, so it belongs once in a tick.
    const float target = s.reverseSelected || reverseGate ? 1.0f : 0.0f;
    if (target != s.reverseRamp.getTargetValue())
        s.reverseRamp.setTargetValue (target);
    return s.reverseRamp.getNextValue();
}

void countDownToUpdate (HallReverbState& s) noexcept
{
    // Calls come once per tick and before the network ramps are read, so new targets take effect
    // on the tick that sets them.
    if (--s.updateCountdown <= 0)
        updateHallReverbNetwork (s, false);
}

/** What a tick moves while every memory is silent and the input too: ramps and clocks only. */
StereoFrame idleTick (HallReverbState& s, bool reverseGate) noexcept
{
    // Each ramp and countdown moves as in a sounding tick, so when input arrives the settings
    // stand where they would have been anyway. A ramp added to tickOnce needs its step here as
    // well.
    s.preDelayRamp.getNextValue();
    countDownToUpdate (s);
    s.dampingCoefficientRamp.getNextValue();
    for (size_t i = 0; i < (size_t) lineCount; ++i)
    {
        s.delayRamps[i].getNextValue();
        nextGain (s, i);
    }
    reverseSwell<false> (s, {}, reverseAmount (s, reverseGate));
    s.mixRamp.getNextValue();
    return {};
}

StereoFrame tickOnce (HallReverbState& s, float inL, float inR, float mixOffset, bool reverseGate) noexcept
{
    // One NaN in the feedback lines would circulate without end, so it is dropped before anything
    // stores it.
    inL = std::isfinite (inL) ? inL : 0.0f;
    inR = std::isfinite (inR) ? inR : 0.0f;
    if (! s.active)
    {
        if (inL == 0.0f && inR == 0.0f)
            return idleTick (s, reverseGate);
        // Nothing in the tick clears this again; hallReverbReset does, along with the memories
        // whose silence idleTick relies on.
        s.active = true;
    }

    s.preDelayLine.push (inL, inR);
    // This frame has already been pushed, which the added 1 allows for.
    const auto delayed = s.preDelayLine.read ((double) s.preDelayRamp.getNextValue() + 1.0);
    float a = delayed.left, b = delayed.right;
    for (auto& stage : s.diffusers[0])
        a = allPass (stage, a);
    for (auto& stage : s.diffusers[1])
        b = allPass (stage, b);

    countDownToUpdate (s);
    const float c = s.dampingCoefficientRamp.getNextValue();

    alignas (16) float lengths[lineCount], gains[lineCount];
    for (size_t i = 0; i < (size_t) lineCount; ++i)
    {
        lengths[i] = s.delayRamps[i].getNextValue();
        gains[i] = nextGain (s, i);
    }
    auto& lines = s.lateLines;
    const auto r = readLateLines (lines, EightLanes::load (lengths));
    auto damped = EightLanes::load (s.dampingState.data());
    // A one-pole low-pass per line: c = 1 follows the read exactly, and smaller values darken the
    // tail more with each pass round the loop.
    damped = damped + (r - damped) * EightLanes::broadcast (c);
    damped.store (s.dampingState.data());

    // The outputs take the undamped reads.
    const float sumL = signedSum (r, EightLanes::of (1, -1, -1, 1, 1, -1, -1, 1));
    // The left and right sign patterns agree in four lines and differ in four, so their products
    // sum to 0 and the two outputs differ although they share the same lines.
    const float sumR = signedSum (r, EightLanes::of (1, 1, 1, -1, 1, -1, -1, -1));

    const auto h = hadamard (damped * EightLanes::load (gains));
    // The two inputs enter with sign patterns that also cancel against each other, which spreads
    // each over the eight lines in its own way.
    const auto written = (h + EightLanes::of (1, 1, -1, 1, -1, -1, 1, -1) * EightLanes::broadcast (a)
                          + EightLanes::of (1, -1, 1, 1, -1, 1, -1, -1) * EightLanes::broadcast (b))
                         * EightLanes::broadcast (inverseSqrtEight);
    written.store (lines.frames.data() + (size_t) lines.writeIndex * lineCount);
    lines.writeIndex = lines.writeIndex + 1 == lines.capacity ? 0 : lines.writeIndex + 1;
    // Stops at capacity - 1, the furthest back that a read can reach.
    lines.filled = std::min (lines.capacity - 1, lines.filled + 1);

    const float wL = 0.28f * sumL, wR = 0.28f * sumR;
    // The state follows the wet signal slowly; subtracting it below makes a high-pass that takes
    // out offset and rumble.
    s.highPassState[0] += (wL - s.highPassState[0]) * s.highPassCoefficient;
    s.highPassState[1] += (wR - s.highPassState[1]) * s.highPassCoefficient;
    const StereoFrame wet { wL - s.highPassState[0], wR - s.highPassState[1] };
    // Fed in forward mode too, so the swell has history to play as soon as the direction turns.
    s.reverseLine.push (wet.left, wet.right);

    const auto z = reverseSwell<true> (s, wet, reverseAmount (s, reverseGate));

    // The offset is added after smoothing and can push the sum out of range, hence the clamp. The
    // dry part is the present input, without the pre-delay.
    const float m = std::clamp (s.mixRamp.getNextValue() + mixOffset, 0.0f, 1.0f);
    return { z.left * m + (1.0f - m) * inL, z.right * m + (1.0f - m) * inR };
}
} // namespace

HallReverbSettings hallReverbSettingsFromParameters (const float* v) noexcept
{
    using P = hallReverbModule::Param;
    return { v[P::size],     v[P::decay], v[P::damping],     v[P::modulation],
             v[P::preDelay], v[P::mix],   v[P::reverseTime], v[P::direction] > 0.5f };
}

void hallReverbInit (HallReverbState& state, double sampleRate, const HallReverbSettings& settings)
{
    const double fs = validSampleRate (sampleRate);
    state = HallReverbState {};
    state.sampleRate = (float) fs;
    state.highPassCoefficient = (float) (1.0 - std::exp (-twoPi * 22.0 / fs));
    state.preDelayLine = StereoDelayLine (0.25 * fs);
    // A swell of half length n reads at most 2 (2n - 1) + 2 = 4n frames back, which is 4 fs for n
    // = fs.
    state.reverseLine = StereoDelayLine (4.0 * fs + 4.0);

    for (size_t ch = 0; ch < state.diffusers.size(); ++ch)
        for (size_t k = 0; k < state.diffusers[ch].size(); ++k)
        {
            // A buffer needs at least one sample, since allPass indexes it without a check. At
            // 44100 Hz, 0.0053 s is 233.73 samples and becomes 234.
            const auto length = std::max (1.0, roundHalfEven (allPassSeconds[ch][k] * fs));
            state.diffusers[ch][k].buffer.assign ((size_t) length, 0.0f);
        }
    // One ring for all eight lines, as long as the longest needs.
    auto& lines = state.lateLines;
    // 1.6 is the scale at size 1 and 0.0024 s the modulation depth at 1; the 2 matches the margin
    // readLateLines keeps. At 44100 Hz this gives 8524 + 2 = 8526. Changing either constant in
    // updateHallReverbNetwork means changing it here.
    lines.capacity = (int32_t) std::ceil ((1.6 * (double) lineSeconds.back() + 0.0024) * fs) + 2;
    lines.frames.assign ((size_t) lines.capacity * (size_t) lineCount, 0.0f);
    for (size_t i = 0; i < (size_t) lineCount; ++i)
    {
        state.lfoPhase[i] = (float) i * 0.125f;
        state.lfoIncrement[i] = (float) ((0.14 + 0.047 * (double) i) * updatePeriod / fs);
        prepareRamp (state.delayRamps[i], updatePeriod, 0.0f);
        prepareRamp (state.gainRamps[i], updatePeriod, 0.0f);
    }

    const int slow = rampSteps (0.06, fs), fade = rampSteps (0.02, fs);
    prepareRamp (state.sizeRamp, slow, settings.size);
    prepareRamp (state.decayRamp, slow, settings.decay);
    prepareRamp (state.dampingRamp, slow, settings.damping);
    prepareRamp (state.modulationRamp, slow, settings.modulation);
    prepareRamp (state.dampingCoefficientRamp, updatePeriod, 0.0f);
    prepareRamp (state.preDelayRamp, slow, (float) ((double) settings.preDelay * fs * 0.001));
    prepareRamp (state.mixRamp, fade, settings.mix);
    prepareRamp (state.reverseRamp, fade, settings.reverse ? 1.0f : 0.0f);
    prepareRamp (state.lengthFadeRamp, fade, 1.0f);

    // Built here so that the audio thread never builds it.
    sharedSineTable();

    state.grain = state.nextGrain = { 1, 0 };
    state.updateCountdown = updatePeriod;
    state.reverseLength = 1;
    hallReverbSetParameters (state, settings);
    // Matches the length the settings just gave, so the first tick does not begin with a length
    // crossfade.
    state.grain.halfLength = state.reverseLength;
    // Comes last because it reads the prepared ramps. Passing true puts the delays, gains and
    // damping at their values instead of gliding up from 0.
    updateHallReverbNetwork (state, true);
}

void hallReverbSetParameters (HallReverbState& state, const HallReverbSettings& settings) noexcept
{
    const double fs = state.sampleRate;
    setRampTarget (state.sizeRamp, settings.size);
    setRampTarget (state.decayRamp, settings.decay);
    setRampTarget (state.dampingRamp, settings.damping);
    setRampTarget (state.modulationRamp, settings.modulation);
    setRampTarget (state.preDelayRamp, (float) ((double) settings.preDelay * fs * 0.001));
    setRampTarget (state.mixRamp, settings.mix);
    // Limited before the conversion, so that no value reaches an integer it cannot be.
    const double half = roundHalfEven ((double) settings.reverseTime * fs * 0.0005);
    // Half the reverse time in samples: 1000 ms at 44100 Hz gives 22050. The test is false for
    // NaN, which therefore gives 1 like a time that is too short.
    state.reverseLength = half >= 1.0 ? (int32_t) std::min (half, 2.0 * fs) : 1;
    state.reverseSelected = settings.reverse;
}

void hallReverbReset (HallReverbState& state) noexcept
{
    // Emptying the fill counts hides the old audio without clearing the buffers, so the cost does
    // not grow with their length. The setting ramps and LFO phases carry on from where they are.
    state.preDelayLine.filled = 0;
    state.reverseLine.filled = 0;
    state.lateLines.filled = 0;
    for (auto& chain : state.diffusers)
        for (auto& stage : chain)
            stage.muteCountdown = (int64_t) stage.buffer.size();
    state.dampingState = {};
    state.highPassState = {};
    state.grain = { state.reverseLength, 0 };
    state.lengthFadeRamp.setCurrentAndTargetValue (1.0f);
    state.active = false;
}

void updateHallReverbNetwork (HallReverbState& s, bool immediate) noexcept
{
    const double fs = s.sampleRate;
    // The setting ramps count in samples but are read once per update, so each skips the whole
    // period.
    const float size = s.sizeRamp.skip (updatePeriod);
    const float decay = s.decayRamp.skip (updatePeriod);
    const float modulation = s.modulationRamp.skip (updatePeriod);
    const float damping = s.dampingRamp.skip (updatePeriod);

    const float scale = 1.17f * size + 0.43f;
    // -6.907755 is ln (0.001), so a signal going round a line loses 60 dB in `decay` seconds. A
    // delay of 0.0437 s with a decay of 2 s gives a gain of about 0.86.
    const float decayFactor = -6.907755f / decay;
    const float depth = (float) (0.0024 * fs * (double) modulation);

    if (immediate || damping != s.lastDamping)
    {
        // Damping 0 gives 18000 Hz and damping 1 about 1041 Hz. The cap keeps the cutoff below
        // Nyquist at low rates; at 32000 Hz it is 14080 Hz.
        const double cutoff = std::min (18000.0 * std::exp (-2.85 * (double) damping), 0.44 * fs);
        const auto coefficient = (float) (1.0 - std::exp (-twoPi * cutoff / fs));
        if (immediate)
            s.dampingCoefficientRamp.setCurrentAndTargetValue (coefficient);
        else
            setRampTarget (s.dampingCoefficientRamp, coefficient);
        s.lastDamping = damping;
    }

    const bool delaysChanged = immediate || scale != s.lastScale;
    // The gains depend on the line lengths as well as the decay, so a change of size recomputes
    // both.
    const bool gainsChanged = delaysChanged || decayFactor != s.lastDecayFactor;
    s.gainsRamping = gainsChanged && ! immediate;
    // The previous depth counts too: when modulation reaches 0, one more update is needed to bring
    // the lines back to their plain lengths.
    const bool modulated = depth != 0.0f || s.lastModulationDepth != 0.0f;

    for (size_t i = 0; i < (size_t) lineCount; ++i)
    {
        if (delaysChanged)
            s.baseDelay[i] = scale * lineSeconds[i];
        if (delaysChanged || modulated)
        {
            const double w = depth != 0.0f ? fastmath::sin (twoPi * (double) s.lfoPhase[i]) * depth : 0.0;
            const auto length = (float) ((double) s.baseDelay[i] * fs + w);
            if (immediate)
                s.delayRamps[i].setCurrentAndTargetValue (length);
            else
                setRampTarget (s.delayRamps[i], length);
        }
        if (gainsChanged)
        {
            // Uses the length without modulation, so the LFO does not make the decay gains waver.
            const float gain = std::exp (decayFactor * s.baseDelay[i]);
            if (immediate)
                s.gainRamps[i].setCurrentAndTargetValue (gain);
            else
                setRampTarget (s.gainRamps[i], gain);
        }
        // Moves on even at depth 0, so the phases do not depend on when modulation is turned up.
        s.lfoPhase[i] += s.lfoIncrement[i];
        if (s.lfoPhase[i] >= 1.0f)
            s.lfoPhase[i] -= 1.0f;
    }

    s.lastScale = scale;
    s.lastDecayFactor = decayFactor;
    s.lastModulationDepth = depth;
    s.updateCountdown = updatePeriod;
}

StereoFrame readReverseGrains (const HallReverbGrain& grain, const StereoDelayLine& line) noexcept
{
    const int32_t n = grain.halfLength, p = grain.position;
    // 0.5 - 0.5 cos (pi p / n), from the shared table: cos x = sin (x + pi / 2).
    const float window = 0.5f - 0.5f * sineLookup ((double) p / (2.0 * n) + 0.25);
    // The position grows by one while the line also gains a frame, so stepping back two frames per
    // sample plays the sound backwards at normal speed.
    const auto head1 = frameBack (line, 2 * (uint64_t) p + 2);
    // The second head is half a cycle away and takes the rest of the weight, so one is at full
    // level while the other jumps back to its start. For n = 4 and p = 1, frame 4 back has weight
    // 0.146 and frame 12 back 0.854.
    const int32_t p2 = p >= n ? p - n : p + n;
    const auto head2 = frameBack (line, 2 * (uint64_t) p2 + 2);
    return { window * head1.left + (1.0f - window) * head2.left,
             window * head1.right + (1.0f - window) * head2.right };
}

StereoFrame applyReverseSwell (HallReverbState& state, StereoFrame forward, float amount) noexcept
{
    // Moves the grain clocks as a tick does, so calling it beside hallReverbTick on the same state
    // would run them at double speed.
    return reverseSwell<true> (state, forward, amount);
}

StereoFrame hallReverbTick (HallReverbState& state, float inL, float inR, float mixOffset,
                            bool reverseGate) noexcept
{
    return tickOnce (state, inL, inR, mixOffset, reverseGate);
}

void hallReverbProcessBlock (HallReverbState& state, const float* inL, const float* inR,
                             const float* mixOffset, const float* reverseIn, float* outL, float* outR,
                             int count) noexcept
{
    for (int n = 0; n < count; ++n)
    {
        // Without a mix buffer the offset is 0, and without a reverse buffer the gate is off,
        // leaving the direction to the setting.
        const auto out = tickOnce (state, inL[n], inR[n], mixOffset != nullptr ? mixOffset[n] : 0.0f,
                                   reverseIn != nullptr && reverseIn[n] > 0.5f);
        outL[n] = out.left;
        outR[n] = out.right;
    }
}
} // namespace nodewharf
