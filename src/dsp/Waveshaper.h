#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace nodewharf
{
/** The curve's constants for a drive and a fold (both 0..1): shared by the kernel and the face. */
struct WaveshaperShape
{
    /** Drive 0..1. */
    float drive = 0.0f;
    /** Input gain 10^(1.2 drive), up to +24 dB. */
    float gain = 1.0f;
    /** tanh (gain), at least 0.001: the saturation's peak, divided out. */
    float norm = 1.0f;
    /** Smoothstep of the fold: the share of sine folding against tanh. */
    float blend = 0.0f;
    /** How far the output moves from the input: the larger of blend and drive. */
    float amount = 0.0f;
    /** Radians per unit input of the fold sine. */
    float foldFreq = 1.0f;
    /** The symmetric antiderivative at 0, which the asymmetric halves subtract to meet there. */
    float offset = 0.0f;
};

/** Per-sample settings from the render arm: drive and fold (with their CVs), tone and mix, all 0..1. */
struct WaveshaperSettings
{
    float drive = 0.58f, fold = 0.36f, tone = 1.0f, mix = 0.54f;
    bool asymmetric = false;
};

/** One channel's memories: the last input, its antiderivative, and the DC blocker and tone lowpass. */
struct WaveshaperChannel
{
    float prevInput = 0.0f;
    float cachedAntiderivative = 0.0f;
    float prevShaped = 0.0f;
    float dcOut = 0.0f;
    float toneOut = 0.0f;
    bool hasHistory = false;
    bool cacheValid = false;
};

/** State of one Waveshaper: tanh saturation blended with sine folding, antialiased by the mean of the curve
    over each step between inputs, then a 5 Hz DC blocker, a tone lowpass and the mix. Plain; no heap. */
struct WaveshaperState
{
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    Ramp activity, drive, fold, tone, mix;
    bool started = false;
    std::array<WaveshaperChannel, 2> channels {};
    /** Only the left channel runs, copied right, until the R input is first used. */
    bool monoMode = true;
    WaveshaperShape shape;
    float lastDrive = -1.0f, lastFold = -1.0f, lastTone = -1.0f;
    bool lastAsymmetric = false;
    float toneCoeff = 1.0f;
    bool toneActive = false;
    double sampleRate = 44100.0;
    double dcCoeff = 0.0;
};

/** Any thread. The curve's constants for `drive` and `fold`, each clamped to 0..1. */
WaveshaperShape waveshaperShapeParams (float drive, float fold) noexcept;

/** Any thread. The transfer curve at `x`: symmetric, or driving the positive half harder with an even
    component when `asymmetric`. */
float waveshaperTransfer (float x, const WaveshaperShape& shape, bool asymmetric) noexcept;

/** Any thread. The antiderivative of the curve, 0 at x = 0; its difference quotient is the antialiased
    output. */
float waveshaperAntiderivative (float x, const WaveshaperShape& shape, bool asymmetric) noexcept;

/** Message thread. Sets the state up for `sampleRate` (not finite or not above 0: 44100), memories cleared. */
void waveshaperPrepare (WaveshaperState& state, double sampleRate);

/** Audio thread; never allocates. One stereo frame in place; `mono` while the R input has no cable (then
    `right` is ignored and gets the left result). */
void waveshaperTick (WaveshaperState& state, float& left, float& right, const WaveshaperSettings& settings,
                     bool mono) noexcept;

/** Audio thread. `n` frames with constant settings; the same as `n` ticks. */
void waveshaperProcessBlock (WaveshaperState& state, const WaveshaperSettings& settings, bool mono,
                             const float* inL, const float* inR, float* outL, float* outR, int n) noexcept;
} // namespace nodewharf
