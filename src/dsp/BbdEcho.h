#pragma once

#include "dsp/BucketBrigadeLine.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

namespace nodewharf
{
/** State of one BBD Echo: a 2048-bucket line whose clock follows the delay time (20 .. 1200 ms), so long
    delays come back dark, a tone low-pass on each repeat and a sine sweep of the time. Set up completely by
    `bbdEchoInit` on the message thread; no allocation afterwards. */
struct BbdEchoState
{
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    explicit BbdEchoState (double sampleRate);

    BucketBrigadeLine line;
    juce::dsp::FirstOrderTPTFilter<float> inputFilter, toneFilter;
    Ramp timeRamp, feedbackRamp, toneRamp, mixRamp, modRateRamp, modDepthRamp;
    double sampleRate = 44100.0;
    /** Cycles. */
    double modPhase = 0.0;
    float lastDelayMs = 0.0f;
    float lastTone = -1.0f;
    bool started = false;
};

/** Settings from the render arm: time in ms (20 .. 1200), feedback, tone and mix 0..1, mod rate in Hz,
    mod depth 0..1. */
struct BbdEchoSettings
{
    float timeMs = 300.0f, feedback = 0.4f, tone = 0.6f, mix = 0.35f, modRate = 0.7f, modDepth = 0.15f;
};

/** Message thread; allocates. Sets the state up for `sampleRate` (not finite or not above 0: 44100). The
    state's constructor calls it; a new rate needs a new state. */
void bbdEchoInit (BbdEchoState& state, double sampleRate);

/** Audio thread; never allocates. One stereo frame in place. */
void bbdEchoTick (BbdEchoState& state, float& left, float& right, const BbdEchoSettings& settings) noexcept;

/** Audio thread. `n` frames with constant settings; the same as `n` ticks. */
void bbdEchoProcessBlock (BbdEchoState& state, const BbdEchoSettings& settings, const float* inL,
                          const float* inR, float* outL, float* outR, int n) noexcept;
} // namespace nodewharf
