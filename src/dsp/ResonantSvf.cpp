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
} // namespace nodewharf
