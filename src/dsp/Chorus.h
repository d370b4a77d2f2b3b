#pragma once

#include "dsp/BucketBrigadeLine.h"
#include "dsp/PinkNoiseFilter.h"
#include "dsp/StereoDelayLine.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

namespace nodewharf
{
/** One one-pole stage of the chorus, both channels. */
struct ChorusStage
{
    float left = 0.0f, right = 0.0f;
    float coefficient = 0.0f;
};

/** The chorus modes. */
enum class ChorusMode : int32_t
{
    one,
    two,
    both
};

/** State of one Chorus: a 256-bucket line swept by a triangle in opposite phase on the two channels (modes
    I and II) or a fast raised-cosine vibrato on both (I+II), with optional pink hiss before the line. Set up
    completely by `chorusInit` on the message thread; no allocation afterwards. */
struct ChorusState
{
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    explicit ChorusState (double sampleRate, int64_t seed);

    BucketBrigadeLine line;
    ChorusStage inputHighPass, inputLowPass, outputLowPassA, outputLowPassB;
    Ramp lfoRateRamp, mixRamp, noiseRamp, crossRamp;
    juce::Random random;
    PinkNoiseFilter pinkFilter;
    double sampleRate = 44100.0;
    /** Cycles. */
    double lfoPhase = 0.0;
    bool started = false;
};

/** Message thread; allocates. Sets the state up for `sampleRate` (not finite or not above 0: 44100) with
    the hiss generator seeded from `seed`. The state's constructor calls it. */
void chorusInit (ChorusState& state, double sampleRate, int64_t seed);

/** Audio thread; never allocates. One frame: `mode` 0..2 ("I", "II", "I+II"), `model` "J60" when set,
    `rate` 0.1..4 times the mode's rate, `noise` and `mix` 0..1. */
StereoFrame chorusTick (ChorusState& state, float inL, float inR, int mode, bool model, float rate,
                        float noise, float mix) noexcept;

/** Audio thread. `n` frames with constant settings; the same as `n` ticks. */
void chorusProcessBlock (ChorusState& state, int mode, bool model, float rate, float noise, float mix,
                         const float* inL, const float* inR, float* outL, float* outR, int n) noexcept;

/** Audio thread. The LFO phase in cycles, for the face. */
float chorusDisplayPhase (const ChorusState& state) noexcept;
} // namespace nodewharf
