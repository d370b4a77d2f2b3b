#pragma once

namespace nodewharf
{
// Band-limited wave samples shared by the oscillators, the LFOs and the complex oscillator. Phases are in
// cycles (0..1), increments in cycles per sample. Pure; audio thread; none allocates.

/** PolyBLEP correction at phase t for a unit-height step at phase 0, spread over one increment dt either
    side of the step; 0 elsewhere. */
float polyBlepResidual (double t, double dt) noexcept;

/** Wave shapes of `lfoWaveSample`; every other value plays the sine. */
namespace lfoShape
{
constexpr int sine = 0;
constexpr int triangle = 1;
constexpr int saw = 2;
constexpr int pulse = 3;
} // namespace lfoShape

/** One sample in -1..1 of the shape at the phase: triangle (-1 at phase 0, +1 at 0.5), a rising saw and a
    pulse (high below the pulse width) with PolyBLEP corrected edges, and the sine for any other shape. The
    oscillators limit the pulse width to 0.05..0.95; the LFOs pass 0.5. */
float lfoWaveSample (double phase, int shape, double dt, float pulseWidth) noexcept;

/** `count` samples of `lfoWaveSample` (phase[k], shape, dt[k], pulseWidth[k]), bit for bit; the sine, the
    triangle and the saw go over the block on lanes. The phases may be a span of one voice or one sample of
    many voices. `out` may not share memory with the other arrays. */
void lfoWaveBlock (const double* phase, int shape, const double* dt, const float* pulseWidth, float* out,
                   int count) noexcept;

/** The saw of `lfoWaveBlock` over the first whole groups of four phases, on AVX2 lanes (only where
    `fastmath::processorHasAvx2`): how many phases it did. */
int correctedSawBlockAvx2 (const double* phase, const double* dt, float* out, int count) noexcept;

/** (b - a) x t + a. */
inline float lerpFloat (float a, float b, float t) noexcept
{
    return (b - a) * t + a;
}

/** How far the complex oscillator's harmonic morph moves away from the sine: `amount` 0..1, and `balance`
    -1 (falling saw) .. +1 (rich sine with its third harmonic). */
struct MorphAmounts
{
    float amount = 0.0f;
    float balance = 0.0f;
};

/** The complex oscillator's harmonic morph of the sine s of the phase. The third harmonic fades out as
    three times the frequency approaches half the sample rate; dt = 0 draws one cycle for the face. */
float complexOscillatorMorphSample (double phase, double dt, float s, MorphAmounts amounts) noexcept;
} // namespace nodewharf
