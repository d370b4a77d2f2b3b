/*
 * Filters a signal through two tuned band-pass stages in series and, side by side with them, a
 * notch, then mixes the two results by the chosen function. Each tick smooths its settings,
 * updates the filter coefficients, runs the filters oversampled, and applies the output gain. The
 * meter follows the output without altering it. Prepare has to run first, as it sets the smoothing
 * times and the meter's coefficient.
 */
#include "dsp/Analyzer2107.h"

#include "catalogue/entries/TestEquipmentIndexes.h"
#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
namespace p = bk2107Module;

/** The Wien stages' t for each selectivity choice: two stages together attenuate one octave off by 20, 25,
    30, 35, 40 and 45 dB. */
constexpr std::array<double, 6> selectivityT { 6.782329983125,  9.214877671567, 12.414261275179,
                                               16.648443248399, 22.27105745132, 29.751297535057 };
constexpr double notchDamping = 0.5;
constexpr int oversampling = 8;

enum Function
{
    analysis,
    rejection
};

double limitedFrequency (double f, double fs) noexcept
{
    // The upper end is 19845 Hz at a sample rate of 44100 and 20000 Hz at 48000.
    return f < 2.0 ? 2.0 : std::min ({ f, 0.45 * fs, 20000.0 });
}
} // namespace

void analyzer2107Prepare (Analyzer2107State& state, double sampleRate)
{
    const double fs = validSampleRate (sampleRate);
    state = Analyzer2107State {};
    state.sampleRate = fs;
    for (auto* smoother : { &state.frequencySmoother, &state.inputGain, &state.outputGain, &state.meterGain,
                            &state.selectivitySmoother, &state.analysisWeight, &state.rejectionWeight })
        smoother->setTime (0.005, fs);
    // A one-pole average with a time constant of 125 ms: at 48000 each sample closes about 1/6000
    // of the gap.
    state.meterCoefficient = 1.0 - std::exp (-1.0 / (0.125 * fs));
}

float analyzer2107Tick (Analyzer2107State& state, float input, const float* parameters, float freq) noexcept
{
    const float octaves = std::clamp (4.0f * freq, -16.0f, 16.0f);
    // The stored value starts as NaN, which equals nothing, so the first tick computes the factor;
    // later ones do so only when FREQ moves. An input of 0.25 is one octave, a factor of 2.
    if (! (octaves == state.lastFmOctaves))
    {
        state.lastFmOctaves = octaves;
        state.fmFactor = std::exp2 (octaves);
    }
    const float tuned = state.fmFactor * parameters[p::frequency];
    state.frequency = state.frequencySmoother.stepToward (limitedFrequency (tuned, state.sampleRate));

    const int choice = roundHalfEvenInRange (parameters[p::selectivity], 0, (int) selectivityT.size() - 1);
    const double t = state.selectivitySmoother.stepToward (selectivityT[(size_t) choice]);
    const double in = state.inputGain.next (parameters[p::inputGain] / 20.0) * input;

    // The filters step inside the oversampled core, so their coefficients need its rate: 384000 at
    // 48000.
    const double coreRate = oversampling * state.sampleRate;
    state.wienSection.update (state.frequency, 3.0 / t, coreRate);
    state.notchSection.update (state.frequency, notchDamping, coreRate);

    const int function = roundedValue (parameters[p::function]);
    // Both filters run whatever the function, so a switch is a crossfade between filters whose
    // states are up to date.
    const double aw = state.analysisWeight.stepToward (function == analysis ? 1.0 : 0.0);
    const double rw = state.rejectionWeight.stepToward (function == rejection ? 1.0 : 0.0);

    auto wienAnalyzerCore = [&state, t, aw, rw] (double x) noexcept
    {
        const auto& c = state.wienSection;
        double s = x;
        for (auto& stage : state.wienStates)
        {
            const auto o = svfStep (c, stage, s);
            // At the tuning low and high cancel and the damped band part remains; far from it the
            // stage passes about 1/t. With t = 6.78 the two stages then leave about 1/46.
            s = (o.low + o.high) / t + c.damping * o.band;
        }
        const auto n = svfStep (state.notchSection, state.notchState, x);
        return aw * s + rw * (n.low + n.high);
    };
    const double result = oversample8x (state.chain, in, wienAnalyzerCore);

    const double out = state.outputGain.next (parameters[p::outputGain] / 20.0) * result;
    const double metered = state.meterGain.next (parameters[p::meterGain] / 20.0) * out;
    state.meterMeanSquare += (metered * metered - state.meterMeanSquare) * state.meterCoefficient;
    return (float) out;
}

void analyzer2107ProcessBlock (Analyzer2107State& state, const float* input, const float* parameters,
                               const float* freq, float* out, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        out[i] = analyzer2107Tick (state, input[i], parameters, freq[i]);
}
} // namespace nodewharf
