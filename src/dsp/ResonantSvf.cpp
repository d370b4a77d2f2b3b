#include "dsp/ResonantSvf.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
ResonantSvfCoefficients computeResonantSvfCoefficients (double sampleRate, float frequency, float quality,
                                                        float resonance) noexcept
{
    ResonantSvfCoefficients c;
    c.g = (float) std::tan (3.14159265358979323846 * (double) frequency / sampleRate);
    c.k = 1.0f / quality;
    c.a1 = 1.0f / (1.0f + c.g * c.k + c.g * c.g);

    const float amount = std::clamp ((resonance - 0.9f) * 10.0f, 0.0f, 1.0f);
    c.boost = (c.k + 0.35f) * amount;
    c.boostScale = c.boost > 0.0f ? 0.35f / (0.36f * c.k) : 0.0f;
    return c;
}

SvfOutputs resonantSvfTick (SvfMemory& m, const ResonantSvfCoefficients& c, float x) noexcept
{
    float k = c.k;
    float gain = c.a1;

    if (c.boost > 0.0f)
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
    out.notch = c.boost > 0.0f ? x - u * c.k : out.low + out.high;
    return out;
}
} // namespace nodewharf
