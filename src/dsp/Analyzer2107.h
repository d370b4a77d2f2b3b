#pragma once

#include "dsp/Oversampler4x.h"
#include "dsp/Pow10Smoother.h"
#include "dsp/SvfCoefficients.h"

#include <array>
#include <cmath>
#include <limits>

namespace nodewharf
{
/** State of one Analyzer 2107 voice: two tuned Wien-bridge selective stages (analysis) or a notch
    (rejection) run at eight times the rate, with input, output and meter gains and an RMS meter. Plain and
    copyable; no heap. */
struct Analyzer2107State
{
    /** The smoothed tuning in Hz, readout and display value. */
    double frequency = 1000.0;
    /** Mean square of the metered output over 125 ms. */
    double meterMeanSquare = 0.0;
    double sampleRate = 48000.0;
    double meterCoefficient = 0.0;
    OversamplingChain chain;
    SvfCoefficients wienSection;
    SvfCoefficients notchSection;
    std::array<SvfState, 2> wienStates {};
    SvfState notchState;
    Pow10Smoother frequencySmoother, inputGain, outputGain, meterGain, selectivitySmoother, analysisWeight,
        rejectionWeight;
    float lastFmOctaves = std::numeric_limits<float>::quiet_NaN();
    float fmFactor = 1.0f;
};

/** Message thread. Resets every memory for `sampleRate` (not finite or not above 0: 44100). */
void analyzer2107Prepare (Analyzer2107State& state, double sampleRate);

/** Audio thread; never allocates, locks or throws. One sample of the IN input `input`; `freq` is the FREQ
    input (+1 raises the tuning four octaves, at most +-16); `parameters` in bk2107Module::Param order. */
float analyzer2107Tick (Analyzer2107State& state, float input, const float* parameters, float freq) noexcept;

/** Audio thread. `n` samples with the parameters held: the same, bit for bit, as `n` ticks. */
void analyzer2107ProcessBlock (Analyzer2107State& state, const float* input, const float* parameters,
                               const float* freq, float* out, int n) noexcept;

/** Any thread. The meter's reading: the root of the mean square. */
inline double analyzer2107MeterLevel (const Analyzer2107State& state) noexcept
{
    return state.meterMeanSquare > 0.0 ? std::sqrt (state.meterMeanSquare) : 0.0;
}
} // namespace nodewharf
