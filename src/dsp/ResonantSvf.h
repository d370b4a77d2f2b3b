#pragma once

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

/** Coefficients for a stage at `frequency` Hz with the quality (Q) and resonance r (0..1); the boost starts
    above r = 0.9 and is full at 1. Costs a tan: call on coefficient refreshes only. */
ResonantSvfCoefficients computeResonantSvfCoefficients (double sampleRate, float frequency, float quality,
                                                        float resonance) noexcept;

/** One step of a stage on input x. A silent stage with a boost above its damping is seeded so that it
    starts to ring. Audio thread. */
SvfOutputs resonantSvfTick (SvfMemory& memory, const ResonantSvfCoefficients& c, float x) noexcept;
} // namespace nodewharf
