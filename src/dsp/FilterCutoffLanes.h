#pragma once

#include "dsp/FastExp2.h"
#include "dsp/FastMath.h"
#include "dsp/LaneStretches.h"
#include "dsp/ScalarLanes.h"

#include <cstdint>
#include <immintrin.h>

namespace nodewharf
{
/** `(float) std::clamp ((double) knob * std::exp2 (4.0 * (double) cv), lowest, highest)`: the rows the lanes
    leave to the library. Out of line, so that AVX2 files call the baseline copy. */
float libraryFilterCutoffHz (float knob, float cv, double lowest, double highest) noexcept;

/** `filterCutoffHzBlock` on a double lane type (F64x2, F64x4): `widen` loads `V::lanes` CVs as doubles,
    `narrow` rounds a vector to floats in the low lanes of an __m128. The lanes' 2^x rounds once, and the
    library's is within a unit in the last place; a product within 2^-40 of the lanes' one rounds to the same
    float unless a float midpoint lies that close, where the library gives the row. Clamping and rounding keep
    the order, so the bounds' floats frame every value. No std:: or scalar inline helper here: AVX2 files
    instantiate it. */
template <typename V, typename Widen, typename Narrow>
[[gnu::always_inline]] inline void filterCutoffHzLanes (float knob, const float* cv, double sampleRate,
                                                        float* hz, int count, Widen widen,
                                                        Narrow narrow) noexcept
{
    constexpr int lanes = V::lanes;
    // As std::min (0.45 * sampleRate, 20000.0) chooses.
    const double lowest = 20.0, highest = 20000.0 < 0.45 * sampleRate ? 20000.0 : 0.45 * sampleRate;
    constexpr double margin = 0x1p-40;
    const V low (lowest), high (highest), scale ((double) knob), four (4.0), under (1.0 - margin),
        over (1.0 + margin);
    // A vector's floats into `to`, and the rows whose bounds disagree as bits.
    const auto lanesAt = [&](const float* at, float* to) __attribute__ ((always_inline))
    {
        const V product = scale * fastmath::exp2Lanes64 (widen (at) * four);
        // As std::clamp compares, so that a NaN stays NaN (and goes to the library).
        const V limited = select (product < low, low, select (high < product, high, product));
        const __m128 below = narrow (limited * under), above = narrow (limited * over);
        if constexpr (lanes == 4)
            _mm_storeu_ps (to, below);
        else
            _mm_storel_pi ((__m64*) to, below);
        return ~_mm_movemask_ps (_mm_cmpeq_ps (below, above)) & ((1 << lanes) - 1);
    };

    runLaneStretches<lanes> (cv, hz, count, lanesAt,
                             [&] (int k) { return libraryFilterCutoffHz (knob, cv[k], lowest, highest); });
}
/** The stage's g of every refresh, `resonantSvfG (sampleRate, hz[k])` bit for bit, on a double lane type (F64x2,
    F64x4) with `widen` and `narrow` as `filterCutoffHzLanes` takes them: the angle and `tanToFloat`'s rational
    approximation on the lanes, and the rows whose two bounds round to different floats (or whose angle lies
    outside the approximation's range) from `fallback (k)`. No std:: or scalar inline helper here: AVX2 files
    instantiate it. */
template <typename V, typename Widen, typename Narrow, typename Fallback>
[[gnu::always_inline]] inline void stageGLanes (const float* hz, double sampleRate, float* g, int count,
                                                Widen widen, Narrow narrow, Fallback fallback) noexcept
{
    constexpr int lanes = V::lanes;
    // juce::MathConstants<double>::pi, as `resonantSvfG` multiplies by it.
    constexpr double pi = 3.141592653589793238;
    constexpr double margin = 4.0 * fastmath::tanToFloatApproximationError;
    const V rate (sampleRate), under (1.0 - margin), over (1.0 + margin), zero (0.0),
        limit (fastmath::tanToFloatFastLimit);
    const auto lanesAt = [&](const float* at, float* to) __attribute__ ((always_inline))
    {
        const V x = V (pi) * widen (at) / rate;
        // `tanApproximation`, the same steps in the same order.
        const V z = x * x;
        const V p = (((z - V (990.0)) * z + V (135135.0)) * z - V (4729725.0)) * z + V (34459425.0);
        const V q =
            ((((V (45.0) * z - V (13860.0)) * z + V (945945.0)) * z) - V (16216200.0)) * z + V (34459425.0);
        const V t = x * p / q;
        const __m128 below = narrow (t * under), above = narrow (t * over);
        if constexpr (lanes == 4)
            _mm_storeu_ps (to, below);
        else
            _mm_storel_pi ((__m64*) to, below);
        // Below 0 or not below the limit (NaN included) goes to the library, as in `tanToFloat`.
        const int inRange = laneBits (select (x < zero, zero, x < limit));
        const int agree = _mm_movemask_ps (_mm_cmpeq_ps (below, above));
        return ~(inRange & agree) & ((1 << lanes) - 1);
    };
    runLaneStretches<lanes> (hz, g, count, lanesAt, fallback);
}

} // namespace nodewharf
