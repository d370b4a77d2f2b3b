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

void clampFilterCutoffs (const float* frequency, FilterCutoffRange range, float* out, int count) noexcept
{
    using fastmath::F32x4;
    const F32x4 lowest (range.lowest), highest (range.highest), minusInfinity (-INFINITY);
    int k = 0;
    for (; k + F32x4::lanes <= count; k += F32x4::lanes)
    {
        // minps gives its second operand for a NaN, so NaN and +infinity come out as the highest cutoff, which
        // is what 20000 Hz limits to; the bounds are positive, so no signed zero tells min and max apart from
        // std::clamp.
        const auto x = F32x4::load (frequency + k);
        const auto limited = maxLanes (minLanes (x, highest), lowest);
        store (out + k, select (x == minusInfinity, highest, limited));
    }
    for (; k < count; ++k)
        out[k] = clampFilterCutoff (frequency[k], range);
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
    // Two CVs' products, limited; as std::clamp compares, so that a NaN stays NaN (and goes to the library).
    const auto limited = [&](__m128 twoCvs) __attribute__ ((always_inline))
    {
        const F64x2 product = scale * fastmath::exp2Lanes64 (F64x2 (_mm_cvtps_pd (twoCvs)) * four);
        return select (product < low, low, select (high < product, high, product));
    };
    // The floats of both bounds, two products in each half, and which rows they agree on.
    const auto rounded = [&](F64x2 first, F64x2 second, float* values) __attribute__ ((always_inline))
    {
        const __m128 below =
            _mm_movelh_ps (_mm_cvtpd_ps ((first * under).v), _mm_cvtpd_ps ((second * under).v));
        const __m128 above =
            _mm_movelh_ps (_mm_cvtpd_ps ((first * over).v), _mm_cvtpd_ps ((second * over).v));
        _mm_storeu_ps (values, below);
        return _mm_movemask_ps (_mm_cmpeq_ps (below, above));
    };

    // Four rows at a time; each row the bounds disagree on, the library gives.
    int k = 0;
    for (; k + 4 <= count; k += 4)
    {
        const __m128 cvs = _mm_loadu_ps (cv + k);
        alignas (16) float values[4];
        const int same = rounded (limited (cvs), limited (_mm_movehl_ps (cvs, cvs)), values);
        for (int i = 0; i < 4 && same != 0xf; ++i)
            if ((same >> i & 1) == 0)
                values[i] = libraryCutoffHz (knob, cv[k + i], lowest, highest);
        _mm_storeu_ps (hz + k, _mm_load_ps (values));
    }
    if (k == count)
        return;

    float rest[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    std::copy (cv + k, cv + count, rest);
    const __m128 cvs = _mm_loadu_ps (rest);
    alignas (16) float values[4];
    const int same = rounded (limited (cvs), limited (_mm_movehl_ps (cvs, cvs)), values);
    for (int i = 0; k + i < count; ++i)
        hz[k + i] = (same >> i & 1) != 0 ? values[i] : libraryCutoffHz (knob, cv[k + i], lowest, highest);
}

float filterResonanceGain (float resonance) noexcept
{
    const float r = std::isfinite (resonance) ? std::clamp (resonance, 0.0f, 1.0f) : 0.0f;
    return std::exp2 (2.0f * r * r);
}
} // namespace nodewharf
