/*
 * Turns tuning, quality and resonance into stage coefficients; the sample-rate overload only
 * derives g and forwards, so both share one path.
 */
#include "dsp/ResonantSvf.h"

#include <algorithm>

namespace nodewharf
{
ResonantSvfCoefficients computeResonantSvfCoefficients (float g, float quality, float resonance) noexcept
{
    ResonantSvfCoefficients c;
    c.k = 1.0f / quality;
    // Needs k already set, because the gain depends on it.
    retuneResonantSvf (c, g);

    const float amount = std::clamp ((resonance - 0.9f) * 10.0f, 0.0f, 1.0f);
    // At full amount the boost exceeds k by 0.35, so a quiet stage gets negative damping.
    c.boost = (c.k + 0.35f) * amount;
    c.boostScale = c.boost > 0.0f ? 0.35f / (0.36f * c.k) : 0.0f;
    return c;
}

ResonantSvfCoefficients computeResonantSvfCoefficients (double sampleRate, float frequency, float quality,
                                                        float resonance) noexcept
{
    return computeResonantSvfCoefficients (resonantSvfG (sampleRate, frequency), quality, resonance);
}
} // namespace nodewharf
