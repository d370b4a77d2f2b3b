#pragma once

#include <cmath>

namespace nodewharf
{
/** Coefficients of a topology-preserving state-variable filter: damping k = 1/Q, g = tan(pi f / fs) and
    h = 1 / ((g + k) g + 1). The tangent is recomputed only when the frequency changes. Plain value. */
struct SvfCoefficients
{
    /** -1 so that the first update computes. */
    double frequency = -1.0;
    double damping = 0.0;
    double g = 0.0;
    double h = 1.0;

    /** Audio thread. Refreshes g when `newFrequency` differs (exactly) and h when either value does; a change
        of the damping alone keeps the previous g. */
    void update (double newFrequency, double newDamping, double sampleRate) noexcept
    {
        if (newFrequency != frequency)
            g = std::tan (juce::MathConstants<double>::pi * newFrequency / sampleRate);
        else if (newDamping == damping)
            return;
        frequency = newFrequency;
        damping = newDamping;
        h = 1.0 / ((g + damping) * g + 1.0);
    }
};

/** The two integrator memories of one state-variable section. */
struct SvfState
{
    double s1 = 0.0;
    double s2 = 0.0;
};

/** The three responses of one state-variable step. */
struct SvfSectionOutputs
{
    double low, band, high;
};

/** Audio thread. One TPT state-variable step of `x` with `c` on `state`. */
inline SvfSectionOutputs svfStep (const SvfCoefficients& c, SvfState& state, double x) noexcept
{
    const double high = (x - (c.g + c.damping) * state.s1 - state.s2) * c.h;
    const double band = state.s1 + c.g * high;
    state.s1 = band + c.g * high;
    const double low = state.s2 + c.g * band;
    state.s2 = low + c.g * band;
    return { low, band, high };
}

/** Audio thread. One TPT one-pole low-pass step: coefficient G / (1 + G), memory `state`. */
inline double onePoleLowpassStep (double coefficient, double& state, double x) noexcept
{
    const double v = (x - state) * coefficient;
    const double y = v + state;
    state = y + v;
    return y;
}
} // namespace nodewharf
