#pragma once

#include "dsp/GaussianNoise.h"
#include "dsp/Pow10Smoother.h"
#include "dsp/ServoCompressor.h"
#include "dsp/SvfCoefficients.h"

#include <array>
#include <cstdint>
#include <limits>

namespace nodewharf
{
/** One band of random noise around the centre: Gaussian in-phase and quadrature noise low-passed to half the
    bandwidth (Butterworth, sections shared by both), then mixed up by the centre oscillator. */
struct NoiseBand
{
    std::array<SvfCoefficients, 2> sections {};
    std::array<SvfState, 2> iStates {};
    std::array<SvfState, 2> qStates {};
    double iOnePole = 0.0;
    double qOnePole = 0.0;
    int32_t sectionCount = 1;
    /** 0 when the band has no one-pole section. */
    double onePoleCoefficient = 0.0;
    /** Brings the filtered noise to unit variance. */
    double gain = 1.0;
};

/** State of one Sine-Random 1024 voice: a sine, one of four noise bands (10, 30, 100, 300 Hz) around the
    centre, or wide noise, crossfaded by the bandwidth choice, under the level servo. Plain; no heap. */
struct SineRandom1024State
{
    static constexpr int bandCount = 4;
    static constexpr int choiceCount = 6;
    static constexpr int wideSections = 3;

    /** The smoothed centre frequency in Hz, readout and display value. */
    double frequency = 440.0;
    /** 300 ms mean of OUT squared: ENV is its root. */
    double meanSquare = 0.0;
    double gainReductionDb = 0.0;
    double sampleRate = 48000.0;
    double phase = 0.0;
    double lastOutput = 0.0;
    double meanSquareCoefficient = 0.0;
    double noiseHighpassCoefficient = 0.0;
    double noiseHighpassState = 0.0;
    bool previousReset = false;
    /** Above 40 kHz the wide noise is held to 20 kHz. */
    bool highRate = false;
    double noiseGain = 0.35;
    std::array<SvfCoefficients, wideSections> wideLowpass {};
    std::array<SvfState, wideSections> wideStates {};
    std::array<NoiseBand, bandCount> bands {};
    std::array<bool, bandCount> bandActive {};
    GaussianNoise noise;
    ServoCompressor servo;
    Pow10Smoother frequencySmoother;
    Pow10Smoother levelSmoother;
    Pow10Smoother runSmoother;
    std::array<Pow10Smoother, choiceCount> modeWeights {};
    double lastOctaveOffset = std::numeric_limits<double>::quiet_NaN();
    double octaveFactor = 1.0;
    double lastAttenuatorExponent = std::numeric_limits<double>::quiet_NaN();
    double attenuatorFactor = 0.0;
};

/** OUT and ENV (the root mean square of OUT over 300 ms). */
struct SineRandom1024Outputs
{
    float out, envelope;
};

/** Any thread. The defaults: nothing prepared, seed 1. */
void sineRandom1024Init (SineRandom1024State& state) noexcept;

/** Message thread. Rebuilds the state from the defaults for `sampleRate` (not finite or not above 0: 44100)
    and the noise seed (0 counts as 1): bands and the wide low-pass designed, servo and smoothers reset. */
void sineRandom1024Prepare (SineRandom1024State& state, double sampleRate, uint32_t seed);

/** Audio thread; never allocates, locks or throws. One sample. `note` is PITCH as a note number (60
    unpatched), `fm` the FM input, `reset` RESET > 0.5 (a rising edge restarts the phase), `compressor` and
    `compressorPatched` the COMPR input and whether it has a cable; `parameters` in bk1024Module::Param
    order. Wide noise never engages the servo. */
SineRandom1024Outputs sineRandom1024Tick (SineRandom1024State& state, float note, float fm, bool reset,
                                          float compressor, bool compressorPatched,
                                          const float* parameters) noexcept;

/** Audio thread. `n` samples with the parameters and the patched flag held: the same, bit for bit, as `n`
    ticks. */
void sineRandom1024ProcessBlock (SineRandom1024State& state, const float* note, const float* fm,
                                 const bool* reset, const float* compressor, bool compressorPatched,
                                 const float* parameters, float* out, float* envelope, int n) noexcept;
} // namespace nodewharf
