#pragma once

#include "dsp/GaussianNoise.h"
#include "dsp/PinkingFilter.h"
#include "dsp/Pow10Smoother.h"
#include "dsp/ServoCompressor.h"
#include "dsp/SvfCoefficients.h"

#include <array>
#include <cstdint>

namespace nodewharf
{
/** State of one Noise Generator 1405 voice: white (wide or 20 kHz), pink and -10 dB pink noise, or the EXT
    input pinked or plain, crossfaded by mode, under the level servo. Plain and copyable; no heap. */
struct NoiseGenerator1405State
{
    static constexpr int modeCount = 6;

    /** The servo's gain reduction, the GR readout. */
    double gainReductionDb = 0.0;
    double sampleRate = 48000.0;
    /** 20 Hz follower subtracted from the noise. */
    double dcCoefficient = 0.0;
    double dcState = 0.0;
    double lowpassCoefficient = 0.0;
    double lowpassState = 0.0;
    /** The previous OUT, the servo's sidechain while COMPR is unpatched. */
    double lastOutput = 0.0;
    GaussianNoise noise;
    PinkingFilter noiseFilter;
    PinkingFilter externalFilter;
    /** EXT has brought something other than 0: until then the external filter's memories are all 0 and it
        would put out 0, so it does not run. */
    bool externalHeard = false;
    SvfCoefficients svf;
    SvfState svfState;
    ServoCompressor servo;
    Pow10Smoother levelSmoother;
    Pow10Smoother runSmoother;
    std::array<Pow10Smoother, modeCount> modeWeights {};
};

/** OUT, GEN and GR (the gain reduction / 80 dB). */
struct NoiseGenerator1405Outputs
{
    float out, generator, gainReduction;
};

/** Any thread. The defaults: nothing prepared, seed 1. */
void noiseGenerator1405Init (NoiseGenerator1405State& state) noexcept;

/** Message thread. Rebuilds the state from the defaults for `sampleRate` (not finite or not above 0:
    44100) and the noise seed (0 counts as 1): filters designed, servo and smoothers reset. */
void noiseGenerator1405Prepare (NoiseGenerator1405State& state, double sampleRate, uint32_t seed);

/** Audio thread; never allocates, locks or throws. One sample. `external` and `compressor` are the EXT and
    COMPR inputs (0 unpatched), `compressorPatched` whether COMPR has a cable (else the servo hears the last
    OUT), `stopGate` STOP > 0.5; `parameters` in bk1405Module::Param order. */
NoiseGenerator1405Outputs noiseGenerator1405Tick (NoiseGenerator1405State& state, float external,
                                                  float compressor, bool compressorPatched, bool stopGate,
                                                  const float* parameters) noexcept;

/** Audio thread. `n` samples with the parameters and the patched flag held: the same, bit for bit, as `n`
    ticks. */
void noiseGenerator1405ProcessBlock (NoiseGenerator1405State& state, const float* external,
                                     const float* compressor, bool compressorPatched, const bool* stopGate,
                                     const float* parameters, float* out, float* generator,
                                     float* gainReduction, int n) noexcept;

/** Any thread. Whether a `mode` value is one of the two modes that play the EXT input, which bypass
    passes through. */
inline bool noiseGenerator1405PassesExternal (float mode) noexcept
{
    return mode >= 4.0f;
}
} // namespace nodewharf
