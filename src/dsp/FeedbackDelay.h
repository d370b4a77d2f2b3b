#pragma once

#include "dsp/StereoDelayLine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

namespace nodewharf
{
/** State of one Feedback Delay, the return through which a patch sends a signal back to an earlier module:
    up to two seconds of history per patched input, written by the engine after every module has run and
    read by the tick. Message thread to make; audio thread afterwards. */
struct FeedbackDelayState
{
    /** Message thread; allocates a silent two-second buffer for each patched input. Takes the delay and the
        level from the parameter values at once. A rate that is not finite or not above 0 counts as 44100. */
    FeedbackDelayState (double sampleRate, const float* parameterValues, bool leftPatched, bool rightPatched);

    double sampleRate;
    /** Longest delay in samples: two seconds, at least one sample. */
    double maxDelay;
    uint64_t length;
    /** Empty for an input without a cable. */
    std::vector<float> left, right;
    uint64_t writePos = 0;
    uint64_t filled = 0;

    /** Samples; a 10 ms constant-ratio glide. */
    juce::SmoothedValue<double, juce::ValueSmoothingTypes::Multiplicative> delayRamp;
    /** A 5 ms linear glide. */
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> levelRamp;

    /** Delay in samples and gain of the last tick. */
    double delay = 1.0;
    float level = 0.0f;

    /** 2 to the power of the TIME input, recomputed only when the input moves. */
    float lastTimeCv = 0.0f;
    double timeCvFactor = 1.0;
};

/** The engine's hooks around a Feedback Delay's tick. */
struct FeedbackDelay
{
    FeedbackDelay() = delete;

    /** Audio thread. Aims the delay (from Time or Time (Samples), per Unit) and the level at the parameter
        values: gliding at block starts, jumping (`jump`) while a snapshot morph moves them. */
    static void setDelayTime (FeedbackDelayState& state, const float* parameterValues, bool jump) noexcept;

    /** Audio thread, after every module of the sample has run. Stores the frame arriving at L and R, each
        limited to -1..1 (a non-finite value as 0), so a runaway loop saturates. */
    static void write (FeedbackDelayState& state, float left, float right) noexcept;
};

/** Audio thread; never allocates, locks or throws. The returned frame for this sample: `timeCv` scales the
    delay by 2^clamp(timeCv, -8, 8) within one sample .. two seconds, `levelCv` (1 when unpatched) scales the
    level after limiting to 0..1. A channel without a buffer, or a level of 0, gives 0. */
StereoFrame feedbackDelayTick (FeedbackDelayState& state, float timeCv, float levelCv) noexcept;

/** Audio thread. The delay in samples of the last tick. */
double feedbackDelaySamples (const FeedbackDelayState& state) noexcept;

/** Audio thread. The gain of the last tick. */
float feedbackDelayLevel (const FeedbackDelayState& state) noexcept;
} // namespace nodewharf
