#pragma once

namespace nodewharf
{
/** Coefficients of a two-pole state-variable section in the trapezoidal (zero-delay) form, in double
    precision for the equalisers: with g = tan(pi f / fs) and damping k, a1 = 1 / (1 + g (g + k)),
    a2 = g a1, a3 = g a2. Plain value. */
struct TrapezoidalSvfCoefficients
{
    double a1 = 1.0;
    double a2 = 0.0;
    double a3 = 0.0;
};

/** The two states of one channel of a section. */
struct TrapezoidalSvfMemory
{
    double s1 = 0.0;
    double s2 = 0.0;
};

/** The band-pass and low-pass outputs of one step; the high-pass is x - k band - low. */
struct TrapezoidalSvfOutputs
{
    double band;
    double low;
};

/** Any thread. The coefficients for the warped frequency g and damping k. */
inline TrapezoidalSvfCoefficients trapezoidalSvfCoefficients (double g, double k) noexcept
{
    TrapezoidalSvfCoefficients c;
    c.a1 = 1.0 / (1.0 + g * (g + k));
    c.a2 = g * c.a1;
    c.a3 = g * c.a2;
    return c;
}

/** Audio thread. One step of one channel on input x. */
inline TrapezoidalSvfOutputs trapezoidalSvfTick (TrapezoidalSvfMemory& m, const TrapezoidalSvfCoefficients& c,
                                                 double x) noexcept
{
    const double e = x - m.s2;
    const double band = c.a1 * m.s1 + c.a2 * e;
    const double low = m.s2 + c.a2 * m.s1 + c.a3 * e;
    m.s1 = 2.0 * band - m.s1;
    m.s2 = 2.0 * low - m.s2;
    return { band, low };
}
} // namespace nodewharf
