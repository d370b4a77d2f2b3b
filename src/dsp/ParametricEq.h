#pragma once

#include "catalogue/entries/ToneIndexes.h"
#include "dsp/StereoDelayLine.h"
#include "dsp/TrapezoidalSvf.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

namespace nodewharf
{
/** Number of CV inputs of the parametric equaliser: a FREQ, GAIN and Q per band. */
constexpr int parametricEqCvCount = parametricEqModule::valuesPerBand * parametricEqModule::bandCount;

/** The CV values in input order (band by band, frequency, gain, Q); unpatched inputs read 0. */
using ParametricEqCvs = std::array<float, parametricEqCvCount>;

/** One bell of the parametric equaliser: its ramps, its effective values and its section. */
struct ParametricEqBand
{
    using RatioRamp = juce::SmoothedValue<double, juce::ValueSmoothingTypes::Multiplicative>;
    using LinearRamp = juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear>;

    /** Frequency and Q along constant ratios, gain linearly (15 ms); the bypass crossfade over 5 ms. */
    RatioRamp frequency;
    RatioRamp q;
    LinearRamp gain;
    LinearRamp activeMix;

    /** The effective frequency (Hz), gain (dB) and Q after the CVs, as the face shows them. */
    std::array<double, parametricEqModule::valuesPerBand> effective { 0.0, 0.0, 0.0 };
    /** The frequency and gain g and A were computed for (-1 and NaN: none yet). */
    double gFrequency = -1.0;
    double aGain = -1000.0;
    double g = 0.0;
    double a = 1.0;
    TrapezoidalSvfCoefficients coefficients;
    /** activeMix x k (A^2 - 1): the band-pass's weight. */
    double gainTerm = 0.0;
    /** The section's states s1 and s2, each for L and R side by side. */
    std::array<std::array<double, 2>, 2> states {};
    bool active = false;
};

/** One band's block-rate settings: frequency in Hz, gain in dB, Q, and whether it is bypassed. */
struct ParametricEqBandSettings
{
    float frequency = 1000.0f;
    float gain = 0.0f;
    float q = 1.0f;
    bool bypassed = false;
};

using ParametricEqSettings = std::array<ParametricEqBandSettings, parametricEqModule::bandCount>;

/** State of one parametric equaliser, both channels. Plain and copyable; no heap. */
struct ParametricEqState
{
    double sampleRate = 44100.0;
    std::array<ParametricEqBand, parametricEqModule::bandCount> bands;
    /** The CVs and the mask of patched CV inputs (bit n for input n of `ParametricEqCvs`) last used. */
    ParametricEqCvs lastCvs {};
    uint32_t lastMask = 0;
    int activeBands = 0;
    bool rampsActive = false;
    /** Whether the coefficients were ever computed: the first update computes every band. */
    bool updated = false;
    bool pushed = false;
};

/** Message thread. A new equaliser for `sampleRate` (not finite or not above 0: 44100), every band
    inactive until the first push and tick. */
void parametricEqInit (ParametricEqState& state, double sampleRate);

/** Audio thread. The block's settings become the ramps' targets (taken at once on the first push). */
void parametricEqSetParameters (ParametricEqState& state, const ParametricEqSettings& settings) noexcept;

/** Audio thread; never allocates, locks or throws. One frame through the active bands; `cvMask` marks the
    patched CV inputs (a band with a patched input runs even at 0 dB). A non-finite input counts as
    silence. */
StereoFrame parametricEqTick (ParametricEqState& state, float left, float right, const ParametricEqCvs& cvs,
                              uint32_t cvMask) noexcept;

/** Audio thread. `n` frames, bit for bit what `n` ticks give; `cvs[i]` is the CV input i's block, or null
    when it reads 0 throughout. */
void parametricEqProcessBlock (ParametricEqState& state, const float* inL, const float* inR,
                               const std::array<const float*, parametricEqCvCount>& cvs, uint32_t cvMask,
                               float* outL, float* outR, int n) noexcept;

/** Effective value n of the last update: band n / 3, its frequency (Hz), gain (dB) or Q. */
inline float parametricEqBandValue (const ParametricEqState& state, int n) noexcept
{
    return (float) state.bands[(size_t) (n / parametricEqModule::valuesPerBand)]
        .effective[(size_t) (n % parametricEqModule::valuesPerBand)];
}
} // namespace nodewharf
