/*
 * Keeps about two seconds of signal per patched channel in a ring buffer and reads it back at a
 * gliding, fractional delay. Each frame needs feedbackDelayTick first and FeedbackDelay::write
 * after it: the tick counts back from writePos, the slot not yet written, so a delay of 1 returns
 * the previous frame's input. Both channels share writePos, filled and the two ramps, which
 * setDelayTime aims at new values.
 */
#include "dsp/FeedbackDelay.h"

#include "catalogue/KindTraits.h"
#include "catalogue/entries/DelayIndexes.h"
#include "dsp/RampTarget.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
// The finite test comes first because std::clamp lets NaN through, and a stored NaN could
// circulate in the feedback loop. 1.7 is stored as 1, infinity as 0.
float storedValue (float value) noexcept
{
    return std::isfinite (value) ? std::clamp (value, -1.0f, 1.0f) : 0.0f;
}

/** One channel at the tick's read position; silence where history has not been written yet. */
float readChannel (const std::vector<float>& buffer, uint64_t whole, float frac, uint64_t i, uint64_t j,
                   uint64_t filled) noexcept
{
    // An unpatched channel has no memory, so the indexes must not be used.
    if (buffer.empty())
        return 0.0f;
    // With 3 frames written, a whole delay of 3 still reads the first of them; its older
    // neighbour, 4 back, counts as silence.
    float s = whole <= filled ? buffer[(size_t) i] : 0.0f;
    if (frac != 0.0f)
    {
        const float older = whole < filled ? buffer[(size_t) j] : 0.0f;
        s = s + (older - s) * frac;
    }
    return s;
}
} // namespace

// Members initialise in declaration order, so sampleRate, maxDelay, length and the buffers must be
// declared in that sequence. The extra slot in length keeps the longest delay clear of the write
// slot.
FeedbackDelayState::FeedbackDelayState (double rate, const float* parameterValues, bool leftPatched,
                                        bool rightPatched)
    : sampleRate (validSampleRate (rate))
    , maxDelay (std::max (2.0 * sampleRate, 1.0))
    , length ((uint64_t) std::ceil (maxDelay) + 1)
    , left (leftPatched ? (size_t) length : 0, 0.0f)
    , right (rightPatched ? (size_t) length : 0, 0.0f)
{
    delayRamp.reset ((int) std::floor (0.01 * sampleRate));
    levelRamp.reset ((int) std::floor (0.005 * sampleRate));
    delayRamp.setCurrentAndTargetValue (delayTimeInSamples (sampleRate, parameterValues));
    levelRamp.setCurrentAndTargetValue (parameterValues[feedbackDelayModule::level]);
}

void FeedbackDelay::setDelayTime (FeedbackDelayState& state, const float* parameterValues, bool jump) noexcept
{
    const double d = delayTimeInSamples (state.sampleRate, parameterValues);
    const float g = parameterValues[feedbackDelayModule::level];
    if (jump)
    {
        state.delayRamp.setCurrentAndTargetValue (d);
        state.levelRamp.setCurrentAndTargetValue (g);
    }
    else
    {
        setRampTarget (state.delayRamp, d);
        setRampTarget (state.levelRamp, g);
    }
}

void FeedbackDelay::write (FeedbackDelayState& state, float left, float right) noexcept
{
    if (! state.left.empty())
        state.left[(size_t) state.writePos] = storedValue (left);
    if (! state.right.empty())
        state.right[(size_t) state.writePos] = storedValue (right);

    state.writePos = state.writePos + 1 == state.length ? 0 : state.writePos + 1;
    // Stops at length - 1, the furthest back a frame can be read before its slot is the next to be
    // overwritten.
    state.filled = std::min (state.filled + 1, state.length - 1);
}

StereoFrame feedbackDelayTick (FeedbackDelayState& state, float timeCv, float levelCv) noexcept
{
    double delay = state.delayRamp.getNextValue();
    if (timeCv != 0.0f)
    {
        // One power of two per change of the input, not per sample.
        if (timeCv != state.lastTimeCv)
        {
            state.lastTimeCv = timeCv;
            // The input counts in octaves: 1 doubles the delay, -1 halves it, and the clamp limits
            // the factor to 1/256 .. 256.
            state.timeCvFactor = std::exp2 ((double) std::clamp (timeCv, -8.0f, 8.0f));
        }
        delay *= state.timeCvFactor;
    }

    // Held within the memory; a NaN delay counts as the shortest rather than becoming an index.
    if (! (delay >= 1.0))
        delay = 1.0;
    else if (delay > state.maxDelay)
        delay = state.maxDelay;

    // Both ramps advance before the early return below, so they keep gliding while the output is
    // muted.
    const float level = std::clamp (levelCv, 0.0f, 1.0f) * state.levelRamp.getNextValue();
    state.delay = delay;
    state.level = level;
    if (level == 0.0f)
        return {};

    const auto whole = (uint64_t) delay;
    const auto frac = (float) (delay - (double) whole);
    // Adding length before subtracting keeps the unsigned index from wrapping: writePos 2, length
    // 88201 and delay 5.25 give i = 88198 and j = 88197, mixed 0.75 to 0.25.
    const auto i = state.writePos >= whole ? state.writePos - whole : state.writePos + state.length - whole;
    const auto j = i == 0 ? state.length - 1 : i - 1;

    return { readChannel (state.left, whole, frac, i, j, state.filled) * level,
             readChannel (state.right, whole, frac, i, j, state.filled) * level };
}

// The delay the latest tick used, after the time input and the limits, not the ramp's target.
double feedbackDelaySamples (const FeedbackDelayState& state) noexcept
{
    return state.delay;
}

float feedbackDelayLevel (const FeedbackDelayState& state) noexcept
{
    return state.level;
}
} // namespace nodewharf
