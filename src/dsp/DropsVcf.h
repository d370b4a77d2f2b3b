#pragma once

#include "catalogue/entries/ToneIndexes.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace nodewharf
{
/** The Drops VCF's modulation for one sample, from the render arm. */
struct DropsVcfModulation
{
    /** Octaves: (PITCH note - 60) / 12 when PITCH is patched, else 0. */
    float pitch = 0.0f;
    /** The FM input, scaled by FM Amount x 4 octaves. */
    float fm = 0.0f;
    /** Added to Resonance. */
    float res = 0.0f;
    /** The low-pass VCA: 1 unpatched, 0..1 linear, approaching 1.25 above 1. */
    float level = 1.0f;
};

/** The three simultaneous outputs of one channel. */
struct DropsVcfOutputs
{
    float lowPass = 0.0f;
    float bandPass = 0.0f;
    float highPass = 0.0f;
};

/** One channel of the Drops VCF: four one-pole low-pass stages with a saturating resonance feedback solved in
    closed form, a soft-limiting drive, and low-pass and band-pass outputs that glide between two and four
    poles. The parameters glide over 8 ms after each push. Plain and copyable; no heap. */
struct DropsVcfChannel
{
    using LinearRamp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    using RatioRamp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative>;
    using Parameters = std::array<float, wakeFilterModule::paramCount>;

    double maxCutoff = 19845.0;
    double piOverRate = juce::MathConstants<double>::pi / 44100.0;
    /** 8 ms in samples, and the samples left in the window in which the ramps advance. */
    int rampLength = 352;
    int rampCountdown = 0;

    RatioRamp cutoffRamp;
    LinearRamp resonanceRamp;
    LinearRamp driveRamp;
    LinearRamp fmAmountRamp;
    LinearRamp levelRamp;
    LinearRamp slopeRamp;
    /** The ramps' current values, in parameter order. */
    Parameters smoothed {};
    /** The values last pushed; NaN until the first push. */
    Parameters received {};

    /** The exponent in octaves the factor was taken for, and the effective cutoff the coefficients were
        computed for (0: none yet). */
    double lastExponent = 0.0;
    double exponentFactor = 1.0;
    double lastCutoff = 0.0;
    /** The effective resonance k was computed for (-1: none yet). */
    float lastResonance = -1.0f;

    /** Stage gain G = t / (1 + t) of the prewarped cutoff, its powers and 1 - G. */
    double G = 0.0, G2 = 0.0, G3 = 0.0, G4 = 0.0, oneMinusG = 1.0;
    /** Feedback 0..4.75 and 1 / (k + 1); with b = 1 + k G^4: k / b, 0.08 b and 0.75 b. */
    double k = 0.0;
    double highPassScale = 1.0;
    double kOverB = 0.0;
    double kneeB = 0.08;
    double rangeB = 0.75;

    /** What the face shows: Hz, 0..1, the low-pass gain and the slope 0..1. */
    float effectiveCutoff = 0.0f;
    float effectiveResonance = 0.0f;
    float lowPassGain = 0.0f;
    float slope = 0.0f;

    std::array<double, 4> stages {};
};

/** Message thread. A channel for `sampleRate` (not finite or not above 0: 44100) with cleared memories,
    waiting for its first parameter push. */
void wakeFilterPrepare (DropsVcfChannel& channel, double sampleRate);

/** Audio thread. Pushes the six parameter values (cutoff Hz, resonance, drive, FM amount, LP level, slope):
    nothing when they equal the last push; the first push sets them at once, later ones glide over 8 ms. */
void wakeFilterSetParameters (DropsVcfChannel& channel,
                              const DropsVcfChannel::Parameters& parameters) noexcept;

/** Audio thread; never allocates, locks or throws. One sample: a non-finite input or modulation value counts
    as 0. */
DropsVcfOutputs wakeFilterTick (DropsVcfChannel& channel, float input,
                                const DropsVcfModulation& modulation) noexcept;

/** Audio thread. `n` samples with the same modulation, bit for bit what `n` ticks give. */
void wakeFilterProcessBlock (DropsVcfChannel& channel, const DropsVcfModulation& modulation,
                             const float* input, float* lowPass, float* bandPass, float* highPass,
                             int n) noexcept;
} // namespace nodewharf
