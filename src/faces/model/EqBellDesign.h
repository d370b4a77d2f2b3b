#pragma once

#include <array>

namespace nodewharf
{
// The 4-Band Parametric EQ's bells as its face draws them: each band a state-variable bell, the analog bell
// (s^2 + s damping A^2 g + g^2) / (s^2 + s damping g + g^2) through the pre-warped bilinear transform. Pure;
// any thread.

/** One bell band. A fresh band is flat. */
struct EqBellBand
{
    float frequency = 0.0f;
    /** dB. */
    float gain = 0.0f;
    float q = 0.0f;
    /** tan(pi frequency / sample rate). */
    double g = 0.0;
    /** 10^(gain / 40). */
    double amplitude = 1.0;
    /** 1 / (q amplitude). */
    double damping = 1.0;
    /** (amplitude^2 - 1) damping: 0 for a flat band. */
    double bellAmount = 0.0;
};

struct EqBellDesign
{
    double sampleRate = 48000.0;
    std::array<EqBellBand, 4> bands;
};

/** The four bands' frequency, gain and Q (parameters 3b, 3b + 1, 3b + 2 of `parameters`), frequency limited
    to min(20, hi) .. hi with hi = min(0.475 x rate, 20000), Q to 0.1 .. 10. */
EqBellDesign designEqBandFilter (double sampleRate, const std::array<float, 12>& parameters);

/** The design's level in dB where tan(pi f / rate) is `tangent`: 0 for a tangent of 0 (at or above half
    the rate), at least -200. */
double eqBellResponseDb (const EqBellDesign& design, double tangent);
} // namespace nodewharf
