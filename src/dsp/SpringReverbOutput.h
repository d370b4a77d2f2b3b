#pragma once

#include "dsp/Biquad.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

namespace nodewharf
{
/** The spring reverb's noise stage: mains hum from a table of 24 harmonics and hiss from nine filtered noise
    bands, optionally following the tank output's envelope. Silent and cheap while its level is 0. Plain;
    no heap. */
struct SpringReverbOutput
{
    static constexpr int humTableSize = 2048;
    static constexpr int hissBands = 9;

    std::array<BiquadSection<double>, hissBands> bands;
    std::array<double, hissBands> bandGains {};
    BiquadSection<double> highPass;
    /** One guard point before the table and two after it, for the four-point interpolation. */
    std::array<double, humTableSize + 3> humTable {};
    /** Table points, 0..2048. */
    double humPhase = 0.0;
    double humStep = 0.0;
    uint64_t rngState = 0;
    double hissGain = 0.0;
    float attack = 0.0f;
    float release = 0.0f;
    float rampCoefficient = 1.0f;
    float envelope = 0.0f;
    float envelopeMode = 0.0f;
    float fade = 0.0f;
    bool prepared = false;
    bool running = false;
    /** The squared noise level, over 10 ms. */
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> levelRamp;

    /** Message thread. Designs the stage for `sampleRate` (held to 8000..192000 Hz, non-finite: 48000) and
        takes the noise level 0..1 and the envelope switch at once. */
    void prepare (double sampleRate, float level, bool followEnvelope) noexcept;

    /** Audio thread; never allocates. One noise sample from the tank's output frame, the noise level 0..1
        (faded over 10 ms) and the envelope switch. */
    float process (float tankL, float tankR, float level, bool followEnvelope) noexcept;

    /** Audio thread. `count` samples into `noise`, exactly as `count` calls of `process`. */
    void processBlock (const float* tankL, const float* tankR, float level, bool followEnvelope, float* noise,
                       int count) noexcept;
};
} // namespace nodewharf
