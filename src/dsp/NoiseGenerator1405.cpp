/*
 * Produces one sample at a time of white or pink noise, or of an external input, and levels it
 * with a servo. Each tick makes all the noise colours from a single random value, sums them by
 * smoothed mode weights, then multiplies by the smoothed level and the servo's gain. The result is
 * kept in the state, because the servo may listen to it on the next tick. Preparing comes first,
 * as it designs the filters and sets the smoothing times the ticks rely on.
 */
#include "dsp/NoiseGenerator1405.h"

#include "catalogue/entries/TestEquipmentIndexes.h"
#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
namespace p = bk1405Module;

constexpr double pi = juce::MathConstants<double>::pi;
constexpr double noiseScale = 0.18;
// -10 dB as an amplitude factor: 10^(-10 / 20) = 0.3162.
constexpr double pinkMinus10Db = 0.316227766;
constexpr double maxReductionDb = 80.0;

// The values index the mode weights, and the two external modes stay last because the header's
// bypass test accepts 4 and above.
enum Mode
{
    whiteWideMode,
    white20kMode,
    pinkMode,
    pinkMinus10Mode,
    externalPinkedMode,
    externalPlainMode
};

// Holds the corner below half the sample rate, where the tangent taken from it stays finite: 48000
// gives 20000, 32000 gives 14400.
double whiteTop (double fs) noexcept
{
    return std::min (0.45 * fs, 20000.0);
}
} // namespace

void noiseGenerator1405Init (NoiseGenerator1405State& state) noexcept
{
    state = NoiseGenerator1405State {};
}

void noiseGenerator1405Prepare (NoiseGenerator1405State& state, double sampleRate, uint32_t seed)
{
    const double fs = validSampleRate (sampleRate);
    // This wipes the whole state, so the seed, rate and filter designs have to come after it.
    noiseGenerator1405Init (state);
    state.noise.state = gaussianNoiseSeed (seed);
    state.sampleRate = fs;
    state.noiseFilter.design (fs);
    state.externalFilter.design (fs);
    state.servo.prepare (fs);
    state.levelSmoother.setTime (0.005, fs);
    state.runSmoother.setTime (0.005, fs);
    for (auto& weight : state.modeWeights)
        weight.setTime (0.005, fs);
    state.dcCoefficient = 1.0 - std::exp (-2.0 * pi * 20.0 / fs);
    const double g = std::tan (pi * whiteTop (fs) / fs);
    state.lowpassCoefficient = g / (1.0 + g);
}

NoiseGenerator1405Outputs noiseGenerator1405Tick (NoiseGenerator1405State& state, float external,
                                                  float compressor, bool compressorPatched, bool stopGate,
                                                  const float* parameters) noexcept
{
    const int m = roundHalfEvenInRange (parameters[p::mode], whiteWideMode, externalPlainMode);

    const double n = noiseScale * state.noise.next();
    state.dcState += (n - state.dcState) * state.dcCoefficient;
    const double white = n - state.dcState;
    // One pole followed by a two-pole stage at the same corner gives this noise a slope of 18 dB
    // per octave.
    const double lowpassed = onePoleLowpassStep (state.lowpassCoefficient, state.lowpassState, white);
    state.svf.update (whiteTop (state.sampleRate), 1.0, state.sampleRate);
    const double white20k = svfStep (state.svf, state.svfState, lowpassed).low;

    const double pinkNoise = state.noiseFilter.process (white);
    // A latch: zeros that follow the first nonzero sample still go through the filter, so its tail
    // rings out.
    state.externalHeard = state.externalHeard || external != 0.0f;
    const double externalPink = state.externalHeard ? state.externalFilter.process (external) : 0.0;

    const bool running = ! stopGate && ! (parameters[p::stop] > 0.5f);
    const double run = state.runSmoother.stepToward (running ? 1.0 : 0.0);

    std::array<double, NoiseGenerator1405State::modeCount> w {};
    // Unselected weights step toward 0 while the chosen one rises, so the old and new modes
    // overlap during a change.
    for (int k = 0; k < NoiseGenerator1405State::modeCount; ++k)
        w[(size_t) k] = state.modeWeights[(size_t) k].stepToward (m == k ? 1.0 : 0.0);

    // Run/Stop mutes only the internal noise: the external modes always pass.
    const double generated =
        run
            * (white * w[whiteWideMode] + white20k * w[white20kMode] + pinkNoise * w[pinkMode]
               + pinkMinus10Db * pinkNoise * w[pinkMinus10Mode])
        + externalPink * w[externalPinkedMode] + external * w[externalPlainMode];

    // Unpatched, the loop closes through the previous sample, since the current output depends on
    // the gain computed here.
    const double sidechain = compressorPatched ? (double) compressor : state.lastOutput;
    const double gain =
        state.servo.next (sidechain, parameters[p::reference], roundedValue (parameters[p::speed]));
    const double level = state.levelSmoother.stepToward (parameters[p::level]);

    state.gainReductionDb = state.servo.gainReductionDb;
    const double out = level * generated * gain;
    state.lastOutput = out;
    // The generator output is taken ahead of level and servo gain; a reduction of 20 dB reads 20 /
    // 80 = 0.25.
    return { (float) out, (float) generated, (float) (state.gainReductionDb / maxReductionDb) };
}

void noiseGenerator1405ProcessBlock (NoiseGenerator1405State& state, const float* external,
                                     const float* compressor, bool compressorPatched, const bool* stopGate,
                                     const float* parameters, float* out, float* generator,
                                     float* gainReduction, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto o = noiseGenerator1405Tick (state, external[i], compressor[i], compressorPatched,
                                               stopGate[i], parameters);
        out[i] = o.out;
        generator[i] = o.generator;
        gainReduction[i] = o.gainReduction;
    }
}
} // namespace nodewharf
