#pragma once

#include "dsp/StereoDelayLine.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace nodewharf
{
struct DigitalDelayState;

/** The head that the Digital Delay shares with the all-pass filter: the history and the two ramps both
    read. Message thread to make; audio thread afterwards. */
struct DelayEffectState
{
    using DelayRamp = juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear>;
    using GainRamp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    /** Message thread; allocates the history for `maxDelay` samples. The delay ramp takes 20 ms, the
        feedback (the all-pass filter's coefficient) 5 ms; both start at 0. A rate that is not finite or not
        above 0 counts as 44100. */
    DelayEffectState (double sampleRate, double maxDelay);

    /** Audio thread. The delay ramp's current value in seconds, for the face. */
    static float delaySeconds (const DelayEffectState& head) noexcept;
    /** Audio thread. The feedback ramp's current value. */
    static float feedbackValue (const DelayEffectState& head) noexcept;
    /** Audio thread. The Digital Delay's current mix 0..1. */
    static float mixValue (const DigitalDelayState& state) noexcept;
    /** Audio thread. The Digital Delay's effective pan -1..1 of the last tick, control input included. */
    static float panValue (const DigitalDelayState& state) noexcept;

    double sampleRate;
    StereoDelayLine line;
    /** Samples. */
    DelayRamp delay;
    GainRamp feedback;
};

/** State of one Digital Delay: a clean stereo echo of up to two seconds whose settings ramp (delay 20 ms,
    feedback, mix and pan 5 ms) and jump to their first values on the first tick. */
struct DigitalDelayState
{
    /** Message thread; allocates two seconds of history. */
    explicit DigitalDelayState (double sampleRate);

    DelayEffectState head;
    DelayEffectState::GainRamp mix;
    DelayEffectState::GainRamp pan;
    /** Effective pan of the last tick. */
    float effectivePan = 0.0f;
};

/** Audio thread; never allocates, locks or throws. One frame through the echo: `delaySamples` 1 .. 2 s worth
    of samples (a non-finite one counts as 1), `feedback` 0..0.99, `mix` 0..1, `pan` -1..1 plus `panCv`.
    Pan moves only the echoes toward one side as their mono sum; at mix 0 the input comes out exactly and
    still enters the history. */
StereoFrame digitalDelayTick (DigitalDelayState& state, float inL, float inR, double delaySamples,
                              float feedback, float mix, float pan, float panCv) noexcept;
} // namespace nodewharf
