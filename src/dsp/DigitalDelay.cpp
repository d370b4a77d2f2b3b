/*
 * Runs a stereo feedback echo, one frame per tick: ramp the settings, read the history, push the
 * input plus the scaled echo, then pan and mix. Ramps and history live in the state, so ticks must
 * come in sample order. The first tick, known by its empty history, sets the ramps straight to the
 * settings. The small read functions report the ramps' present values and the last pan.
 */
#include "dsp/DigitalDelay.h"

#include "dsp/RampTarget.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
// Rounds down: 5 ms at 44.1 kHz is 220.5 samples and ramps over 220.
int rampSamples (double sampleRate, double seconds)
{
    return (int) std::floor (seconds * sampleRate);
}
} // namespace

DelayEffectState::DelayEffectState (double rate, double maxDelay)
    : sampleRate (validSampleRate (rate))
    , line (maxDelay)
{
    delay.reset (rampSamples (sampleRate, 0.02));
    feedback.reset (rampSamples (sampleRate, 0.005));
}

float DelayEffectState::delaySeconds (const DelayEffectState& head) noexcept
{
    return (float) (head.delay.getCurrentValue() / head.sampleRate);
}

float DelayEffectState::feedbackValue (const DelayEffectState& head) noexcept
{
    return head.feedback.getCurrentValue();
}

float DelayEffectState::mixValue (const DigitalDelayState& state) noexcept
{
    return state.mix.getCurrentValue();
}

float DelayEffectState::panValue (const DigitalDelayState& state) noexcept
{
    return state.effectivePan;
}

DigitalDelayState::DigitalDelayState (double sampleRate)
    : head (sampleRate, 2.0 * validSampleRate (sampleRate))
{
    mix.reset (rampSamples (head.sampleRate, 0.005));
    pan.reset (rampSamples (head.sampleRate, 0.005));
}

StereoFrame digitalDelayTick (DigitalDelayState& state, float inL, float inR, double delaySamples,
                              float feedback, float mix, float pan, float panCv) noexcept
{
    auto& head = state.head;

    // A NaN delay would otherwise stay in the ramp for its whole length.
    if (! std::isfinite (delaySamples) || delaySamples < 1.0)
        delaySamples = 1.0;

    // An empty history means the state was just made: start from the settings instead of gliding from 0.
    if (head.line.filled == 0)
    {
        head.delay.setCurrentAndTargetValue (delaySamples);
        head.feedback.setCurrentAndTargetValue (feedback);
        state.mix.setCurrentAndTargetValue (mix);
        state.pan.setCurrentAndTargetValue (pan);
    }

    setRampTarget (head.delay, delaySamples);
    setRampTarget (head.feedback, feedback);
    setRampTarget (state.mix, mix);
    setRampTarget (state.pan, pan);

    // Read before push, because the pushed frame contains this echo times the feedback.
    const auto wet = head.line.read (head.delay.getNextValue());
    const float fb = head.feedback.getNextValue();
    const float m = state.mix.getNextValue();
    head.line.push (wet.left * fb + inL, wet.right * fb + inR);

    // Pan and control input can add up to more than 1; the clamp keeps 1 - |p| below from going
    // negative.
    const float p = std::clamp (state.pan.getNextValue() + panCv, -1.0f, 1.0f);
    state.effectivePan = p;

    // This exit comes after the push and the ramps, so raising the mix later brings in echoes of
    // what was played meanwhile.
    if (m == 0.0f)
        return { inL, inR };

    const float dryL = (1.0f - m) * inL;
    const float dryR = (1.0f - m) * inR;
    if (p == 0.0f)
        return { wet.left * m + dryL, wet.right * m + dryR };

    // Pan moves only the echoes: toward one side they fold into their mono sum, the dry signal stays put.
    const float mono = (0.5f * wet.left + 0.5f * wet.right) * m;
    // Example at mix 1 and pan 0.5 with an echo of 1 on the left only: mono and g are both 0.5, so
    // left gets 0.5 and right 0.25. At pan 1 left gets none and right 0.5.
    const float g = (1.0f - std::abs (p)) * m;
    return { std::max (-p, 0.0f) * mono + g * wet.left + dryL,
             g * wet.right + dryR + std::max (p, 0.0f) * mono };
}
} // namespace nodewharf
