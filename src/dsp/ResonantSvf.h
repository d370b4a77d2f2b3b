#pragma once

#include "dsp/FastMath.h"

namespace nodewharf
{
/** Coefficients of one two-pole topology-preserving state-variable stage with the resonance boost that
    lets it self-oscillate above 90 % resonance. Plain value. */
struct ResonantSvfCoefficients
{
    /** tan(pi x frequency / sample rate). */
    float g = 0.0f;
    /** 1 / (1 + g k + g^2), the gain while the boost is off. */
    float a1 = 1.0f;
    /** Damping 1 / Q. */
    float k = 2.0f;
    /** Resonance boost; 0 is off. */
    float boost = 0.0f;
    /** How fast the boost fades as the stage's energy grows. */
    float boostScale = 0.0f;
};

/** The two integrator memories of one stage. */
struct SvfMemory
{
    float s1 = 0.0f;
    float s2 = 0.0f;
};

/** The four responses of one stage step. Band has unity gain at the centre. */
struct SvfOutputs
{
    float low, high, band, notch;
};

/** tan(pi x frequency / sample rate), the stage's g at `frequency` Hz. Costs a tan: call on coefficient
    refreshes only. Inline for the moving cutoff's refreshes; no AVX2 file may call it. */
inline float resonantSvfG (double sampleRate, float frequency) noexcept
{
    return fastmath::tanToFloat (juce::MathConstants<double>::pi * (double) frequency / sampleRate);
}

/** Coefficients for a stage with g from `resonantSvfG`, the quality (Q) and resonance r (0..1); the boost
    starts above r = 0.9 and is full at 1. */
ResonantSvfCoefficients computeResonantSvfCoefficients (float g, float quality, float resonance) noexcept;

/** Coefficients for a stage at `frequency` Hz: `computeResonantSvfCoefficients` with its g. */
ResonantSvfCoefficients computeResonantSvfCoefficients (double sampleRate, float frequency, float quality,
                                                        float resonance) noexcept;

/** Moves a stage to another g: what `computeResonantSvfCoefficients` gives for that g and the quality and
    resonance `c` was computed for, which only g and the gain depend on. */
inline void retuneResonantSvf (ResonantSvfCoefficients& c, float g) noexcept
{
    c.g = g;
    c.a1 = 1.0f / (1.0f + c.g * c.k + c.g * c.g);
}

/** One step of a stage on input x. A silent stage with a boost above its damping is seeded so that it
    starts to ring. `MayRing` false: the caller knows the boost is off, and the step leaves out its checks.
    Audio thread. Inline so that the filter's span loops keep a stage in registers; no AVX2 file may call it
    (the linker keeps one copy). */
template <bool MayRing = true>
inline SvfOutputs resonantSvfTick (SvfMemory& m, const ResonantSvfCoefficients& c, float x) noexcept
{
    float k = c.k;
    float gain = c.a1;
    const bool boosted = MayRing && c.boost > 0.0f;

    if (boosted)
    {
        const float energy = m.s2 * m.s2 + m.s1 * m.s1;
        if (c.boost > c.k && energy < 1.0e-12f)
            m.s2 = 1.0e-4f;
        // Below zero damping while quiet, so the stage rings; the boost fades as its energy grows.
        k = c.k - c.boost / (energy * c.boostScale + 1.0f);
        gain = 1.0f / (c.g * k + 1.0f + c.g * c.g);
    }

    SvfOutputs out;
    out.high = (x - (c.g + k) * m.s1 - m.s2) * gain;
    const float u = c.g * out.high + m.s1;
    m.s1 = u + c.g * out.high;
    out.low = c.g * u + m.s2;
    m.s2 = out.low + c.g * u;
    out.band = u * c.k;
    out.notch = boosted ? x - u * c.k : out.low + out.high;
    return out;
}
} // namespace nodewharf
