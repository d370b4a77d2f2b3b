#include "dsp/FilterCutoff.h"

#include "dsp/FastExp2.h"
#include "dsp/SampleRate.h"
#include "dsp/Sse2Lanes.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
float maxFilterCutoff (double sampleRate) noexcept
{
    return std::max (1.0f, std::min (20000.0f, (float) (0.45 * validSampleRate (sampleRate))));
}

FilterCutoffRange filterCutoffRange (double sampleRate) noexcept
{
    const float highest = maxFilterCutoff (sampleRate);
    return { std::min (20.0f, highest), highest };
}

float clampFilterCutoff (float frequency, double sampleRate) noexcept
{
    return clampFilterCutoff (frequency, filterCutoffRange (sampleRate));
}

namespace
{
float libraryCutoffHz (float knob, float cv, double lowest, double highest) noexcept
{
    return (float) std::clamp ((double) knob * std::exp2 (4.0 * (double) cv), lowest, highest);
}
} // namespace

void filterCutoffHzBlock (float knob, const float* cv, double sampleRate, float* hz, int count) noexcept
{
    using fastmath::F64x2;
    const double lowest = 20.0, highest = std::min (0.45 * sampleRate, 20000.0);

    // The lanes' 2^x rounds once, and the library's is within a unit in the last place; a product within
    // 2^-40 of the lanes' one rounds to the same float unless a float midpoint lies that close, where the
    // library gives the row. Clamping and rounding keep the order, so the bounds' floats frame every value.
    constexpr double margin = 0x1p-40;
    const F64x2 low (lowest), high (highest), scale ((double) knob), four (4.0), under (1.0 - margin),
        over (1.0 + margin);
    for (int k = 0; k < count; k += F64x2::lanes)
    {
        const bool whole = k + 1 < count;
        float pair[F64x2::lanes] = { cv[k], whole ? cv[k + 1] : 0.0f };
        const F64x2 x (_mm_cvtps_pd (_mm_castsi128_ps (_mm_loadl_epi64 ((const __m128i*) pair))));
        const F64x2 product = scale * fastmath::exp2Lanes64 (x * four);
        // As std::clamp compares, so that a NaN stays NaN (and goes to the library).
        const F64x2 y = select (product < low, low, select (high < product, high, product));
        const __m128 below = _mm_cvtpd_ps ((y * under).v);
        const int same = _mm_movemask_ps (_mm_cmpeq_ps (below, _mm_cvtpd_ps ((y * over).v)));
        alignas (16) float values[4];
        _mm_store_ps (values, below);
        hz[k] = (same & 1) != 0 ? values[0] : libraryCutoffHz (knob, cv[k], lowest, highest);
        if (whole)
            hz[k + 1] = (same & 2) != 0 ? values[1] : libraryCutoffHz (knob, cv[k + 1], lowest, highest);
    }
}

float filterResonanceGain (float resonance) noexcept
{
    const float r = std::isfinite (resonance) ? std::clamp (resonance, 0.0f, 1.0f) : 0.0f;
    return std::exp2 (2.0f * r * r);
}
} // namespace nodewharf
