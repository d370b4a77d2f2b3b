/*
 * Generates a voice that crossfades between a sine, noise bands centred on that sine's frequency,
 * and wide noise. Each tick settles the frequency, reads the oscillator, draws noise if some noise
 * choice is audible, mixes the sources, then applies servo gain, level and run fade. The output is
 * kept in the state, as the servo listens to it on the next tick when no side-chain is patched.
 * Prepare must run before the first tick, because it designs the filters and sets the smoothing
 * times.
 */
#include "dsp/SineRandom1024.h"

#include "catalogue/entries/TestEquipmentIndexes.h"
#include "dsp/FastMath.h"
#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
namespace p = bk1024Module;

constexpr double pi = juce::MathConstants<double>::pi;
constexpr double bandMix = 0.35;

// Values of the bandwidth parameter and indexes into the mode weights. Band b sits at firstBand +
// b, so the four bands take 1 to 4.
enum Choice
{
    sine,
    firstBand,
    wideNoise = 5
};

/** A band's Butterworth low-pass at half its bandwidth: order 2 (one section), 4 (two) or 5 (two and a
    one-pole). */
struct BandDesign
{
    double cutoff;
    int order;
};
constexpr std::array<BandDesign, SineRandom1024State::bandCount> bandDesigns {
    { { 5.0, 2 }, { 15.0, 4 }, { 50.0, 4 }, { 150.0, 5 } }
};

void designBand (NoiseBand& band, const BandDesign& design, double fs) noexcept
{
    const int n = design.order;
    // Integer division: order 5 gives two sections, and its odd pole becomes the one-pole below.
    // The sections' Butterworth damping is 0.765 and 1.848 for order 4.
    band.sectionCount = n / 2;
    for (int s = 0; s < band.sectionCount; ++s)
        band.sections[(size_t) s].update (design.cutoff, 2.0 * std::sin ((2 * s + 1) * pi / (2.0 * n)), fs);
    band.onePoleCoefficient = 0.0;
    if (n % 2 != 0)
    {
        // The tangent prewarps the cutoff for the bilinear transform.
        const double g = std::tan (design.cutoff * pi / fs);
        band.onePoleCoefficient = g / (1.0 + g);
    }
    // Order 2 at 5 Hz and 48 kHz gives a gain of about 65.7: the narrower the band, the less noise
    // power passes and the more gain it needs.
    const double piOver2n = pi / (2.0 * n);
    // sqrt((fs / 2) / B), B = f_c (pi / 2n) / sin(pi / 2n) the noise bandwidth of order n.
    band.gain = std::sqrt (fs * std::sin (piOver2n) / (design.cutoff * pi / n));
}

/** One channel of a band: the sections, then the one-pole when there is one, times the gain. */
double filterBandChannel (NoiseBand& band, std::array<SvfState, 2>& states, double& onePole,
                          double x) noexcept
{
    for (int s = 0; s < band.sectionCount; ++s)
        x = svfStep (band.sections[(size_t) s], states[(size_t) s], x).low;
    if (band.onePoleCoefficient != 0.0)
        x = onePoleLowpassStep (band.onePoleCoefficient, onePole, x);
    return x * band.gain;
}

// Clears only the filter memories; coefficients and gain stay valid.
void clearBand (NoiseBand& band) noexcept
{
    band.iStates = {};
    band.qStates = {};
    band.iOnePole = 0.0;
    band.qOnePole = 0.0;
}
} // namespace

void sineRandom1024Init (SineRandom1024State& state) noexcept
{
    state = SineRandom1024State {};
}

void sineRandom1024Prepare (SineRandom1024State& state, double sampleRate, uint32_t seed)
{
    const double fs = validSampleRate (sampleRate);
    // Must come before the settings below, which it would otherwise wipe.
    sineRandom1024Init (state);
    state.sampleRate = fs;
    state.noise.state = gaussianNoiseSeed (seed);
    state.frequencySmoother.setTime (0.0005, fs);
    state.levelSmoother.setTime (0.005, fs);
    state.runSmoother.setTime (0.005, fs);
    for (auto& weight : state.modeWeights)
        weight.setTime (0.005, fs);
    for (int b = 0; b < SineRandom1024State::bandCount; ++b)
        designBand (state.bands[(size_t) b], bandDesigns[(size_t) b], fs);
    state.servo.prepare (fs);
    state.meanSquareCoefficient = 1.0 - std::exp (-1.0 / (0.3 * fs));
    // Growing with the root of the rate keeps the noise density per Hz constant: 0.35 at 48 kHz,
    // about 0.495 at 96 kHz.
    state.noiseGain = 0.35 * std::sqrt (fs / 48000.0);
    state.noiseHighpassCoefficient = 1.0 - std::exp (-2.0 * pi * 8.0 / fs);
    // At 40 kHz or less, 20 kHz is not below half the rate and the tangent below would reach or
    // pass its pole.
    state.highRate = fs > 40000.0;
    if (state.highRate)
    {
        // Sixth-order Butterworth placed 1 dB down at 20 kHz.
        const double cutoff =
            std::atan (std::tan (pi * 20000.0 / fs) / std::pow (std::pow (10.0, 0.1) - 1.0, 1.0 / 12.0)) * fs
            / pi;
        // Dividing the prewarped 20 kHz by (10^0.1 - 1)^(1/12), about 0.894, puts the cutoff near
        // 20.4 kHz at a rate of 48 kHz. Three sections make order 6.
        for (int s = 0; s < SineRandom1024State::wideSections; ++s)
            state.wideLowpass[(size_t) s].update (cutoff, 2.0 * std::sin ((2 * s + 1) * pi / 12.0), fs);
    }
}

SineRandom1024Outputs sineRandom1024Tick (SineRandom1024State& state, float note, float fm, bool reset,
                                          float compressor, bool compressorPatched,
                                          const float* parameters) noexcept
{
    const double fs = state.sampleRate;
    const int m = roundHalfEvenInRange (parameters[p::bandwidth], sine, wideNoise);

    const double offset = std::clamp ((note - 60.0) / 12.0 + 4.0 * fm, -20.0, 20.0);
    // The cached offset starts as NaN, which differs from everything, so the first tick computes
    // the factor; later ticks call exp2 only on a change.
    if (offset != state.lastOctaveOffset)
    {
        state.lastOctaveOffset = offset;
        state.octaveFactor = std::exp2 (offset);
    }
    double f = (double) (parameters[p::frequency] + parameters[p::increment]) * state.octaveFactor;
    // At 44.1 kHz the upper limit is 0.45 x 44100 = 19845 Hz; at 48 kHz it is 20000 Hz.
    f = f < 2.0 ? 2.0 : std::min ({ f, 0.45 * fs, 20000.0 });
    state.frequency = state.frequencySmoother.stepToward (f);

    // Acts on the rising edge only, so a held reset lets the phase run on. It comes before the
    // sines, so the restart is heard in this sample.
    if (reset && ! state.previousReset)
        state.phase = 0.0;
    state.previousReset = reset;

    // A quarter cycle ahead of the sine, which makes it the cosine.
    const double c = fastmath::sin (2.0 * pi * (state.phase + 0.25));
    const double s = fastmath::sin (2.0 * pi * state.phase);
    std::array<double, SineRandom1024State::choiceCount> w {};
    bool noisy = false;
    for (int k = 0; k < SineRandom1024State::choiceCount; ++k)
    {
        // All weights step on every tick, so the old choice fades out while the new one fades in.
        // Noise is drawn until the last noise weight reaches 0.
        w[(size_t) k] = state.modeWeights[(size_t) k].stepToward (m == k ? 1.0 : 0.0);
        noisy = noisy || (k != sine && w[(size_t) k] > 0.0);
    }

    // The pure sine draws no noise: three Gaussian values cost more than the rest of the sample.
    double nI = 0.0, nQ = 0.0, wide = 0.0;
    if (noisy)
    {
        nI = state.noise.next();
        nQ = state.noise.next();
        const double x = state.noise.next() * state.noiseGain;
        // A one-pole low-pass tracks the content below about 8 Hz, and subtracting it leaves the
        // high-passed noise.
        state.noiseHighpassState += (x - state.noiseHighpassState) * state.noiseHighpassCoefficient;
        wide = x - state.noiseHighpassState;
        if (state.highRate)
            for (int k = 0; k < SineRandom1024State::wideSections; ++k)
                wide = svfStep (state.wideLowpass[(size_t) k], state.wideStates[(size_t) k], wide).low;
    }

    double signal = w[wideNoise] * wide + w[sine] * s;
    for (int b = 0; b < SineRandom1024State::bandCount; ++b)
    {
        auto& band = state.bands[(size_t) b];
        const double weight = w[(size_t) (firstBand + b)];
        if (weight > 0.0)
        {
            const double i = filterBandChannel (band, band.iStates, band.iOnePole, nI);
            const double q = filterBandChannel (band, band.qStates, band.qOnePole, nQ);
            // Quadrature mixing moves the low-passed pair up to the oscillator: a 5 Hz cutoff at
            // 440 Hz becomes a band from about 435 to 445 Hz.
            signal += (i * c - q * s) * bandMix * weight;
        }
        else if (state.bandActive[(size_t) b])
        {
            // Runs once, on the first tick after the band has faded out, so that it later restarts
            // from rest and not from old filter memory.
            clearBand (band);
        }
        state.bandActive[(size_t) b] = weight > 0.0;
    }

    const double sidechain = compressorPatched ? (double) compressor : state.lastOutput;
    const int speed = m == wideNoise ? 0 : roundedValue (parameters[p::speed]);
    const double gain = state.servo.next (sidechain, parameters[p::reference], speed);
    const double run = state.runSmoother.stepToward (parameters[p::stop] <= 0.5f ? 1.0 : 0.0);

    // Each attenuator step is 10 dB: a value of 2 gives 10^-1 = 0.1. The cached exponent starts as
    // NaN, as the offset does.
    const double exponent = -parameters[p::attenuator] / 2.0;
    if (exponent != state.lastAttenuatorExponent)
    {
        state.lastAttenuatorExponent = exponent;
        state.attenuatorFactor = std::pow (10.0, exponent);
    }
    // Smoothing the product lets changes of level and attenuator glide alike.
    const double level = state.levelSmoother.stepToward (parameters[p::level] * state.attenuatorFactor);

    const double out = gain * signal * level * run;
    state.lastOutput = out;
    state.meanSquare += (out * out - state.meanSquare) * state.meanSquareCoefficient;
    state.gainReductionDb = state.servo.gainReductionDb;

    // Advancing after the output makes a restarted sine begin at exactly phase 0. The floor keeps
    // the phase below 1, so precision does not fade over time.
    state.phase += state.frequency / fs;
    state.phase -= std::floor (state.phase);
    return { (float) out, (float) std::sqrt (std::max (state.meanSquare, 0.0)) };
}

void sineRandom1024ProcessBlock (SineRandom1024State& state, const float* note, const float* fm,
                                 const bool* reset, const float* compressor, bool compressorPatched,
                                 const float* parameters, float* out, float* envelope, int n) noexcept
{
    // All memory between samples is in the state, so splitting a block differently changes
    // nothing.
    for (int i = 0; i < n; ++i)
    {
        const auto o = sineRandom1024Tick (state, note[i], fm[i], reset[i], compressor[i], compressorPatched,
                                           parameters);
        out[i] = o.out;
        envelope[i] = o.envelope;
    }
}
} // namespace nodewharf
