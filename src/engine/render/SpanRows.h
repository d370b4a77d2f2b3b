#pragma once

#include "dsp/Sse2Lanes.h"
#include "engine/render/ModuleContext.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace nodewharf
{
// The block arms' row loops four rows at a time on SSE2 lanes, each row the bits of its scalar expression.
// A span's arrays hold `subBlockCapacity` rows; the last group of four may run past `length` into rows
// nobody reads.

namespace spanRows
{
using fastmath::F32x4;

/** As std::clamp (x, low, high) with low <= high, NaN and -0 included: max keeps x unless low > x, min
    keeps that unless high < it. */
inline F32x4 clampLanes (F32x4 x, float low, float high) noexcept
{
    return fastmath::minLanes (F32x4 (high), fastmath::maxLanes (F32x4 (low), x));
}

/** As `finiteOrZero`. */
inline F32x4 finiteOrZeroLanes (F32x4 x) noexcept
{
    return fastmath::select (fastmath::absLanes (x) < F32x4 (std::numeric_limits<float>::infinity()), x,
                             F32x4 (0.0f));
}

static_assert (sizeof (CableSample) == 3 * sizeof (float) && offsetof (CableSample, right) == sizeof (float)
               && offsetof (CableSample, stereo) == 2 * sizeof (float));

/** The first values of four rows of a column, 0 past `count`. */
inline F32x4 loadLefts (const CableSample* rows, int count) noexcept
{
    if (count >= 4)
    {
        // Four rows are twelve floats; their first values are floats 0, 3, 6 and 9.
        const auto* at = reinterpret_cast<const float*> (rows);
        const __m128 a = _mm_loadu_ps (at), b = _mm_loadu_ps (at + 4), c = _mm_loadu_ps (at + 8);
        const __m128 sixAndNine = _mm_shuffle_ps (b, c, _MM_SHUFFLE (1, 1, 2, 2));
        return _mm_shuffle_ps (a, sixAndNine, _MM_SHUFFLE (2, 0, 3, 0));
    }
    float lefts[4] = {};
    for (int k = 0; k < count; ++k)
        lefts[k] = rows[k].left;
    return F32x4::load (lefts);
}

/** `length` rounded up to whole groups of four rows. */
constexpr int paddedLength (int length) noexcept
{
    return (length + 3) & ~3;
}

/** Rows 0 .. length - 1 of an input `ModuleSpan::isInputPlainOrFree` accepts, as `ModuleSpan::readPlain`
    reads them (`fallback` while unpatched), and defined values up to `paddedLength`. */
inline void readPlainRows (const CableList& list, bool patched, int length, float fallback,
                           float* rows) noexcept
{
    if (! patched)
        std::fill (rows, rows + paddedLength (length), fallback);
    else if (list.directCount == 1)
        for (int i = 0; i < length; i += 4)
            fastmath::store (rows + i, finiteOrZeroLanes (loadLefts (list.direct + i, length - i)));
    else
    {
        for (int i = 0; i < length; ++i)
            rows[i] = ModuleSpan::readPlain (list, i, fallback);
        std::fill (rows + length, rows + paddedLength (length), 0.0f);
    }
}
/** `column[i] = monoCableSample (values[i])` for rows 0 .. length - 1: four rows as three stores of four
    floats each, the flag word (stereo false and its padding) stored as zero bits. */
inline void storeMonoRows (CableSample* column, const float* values, int length) noexcept
{
    const __m128 keepThird = _mm_castsi128_ps (_mm_setr_epi32 (-1, -1, 0, -1));
    const __m128 keepSecond = _mm_castsi128_ps (_mm_setr_epi32 (-1, 0, -1, -1));
    const __m128 keepMiddle = _mm_castsi128_ps (_mm_setr_epi32 (0, -1, -1, 0));
    int i = 0;
    for (; i + 4 <= length; i += 4)
    {
        // Rows i .. i + 3 are the floats v0 v0 0 | v1 v1 0 | v2 v2 0 | v3 v3 0.
        const __m128 v = _mm_loadu_ps (values + i);
        auto* to = reinterpret_cast<float*> (column + i);
        _mm_storeu_ps (to, _mm_and_ps (_mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 0, 0, 0)), keepThird));
        _mm_storeu_ps (to + 4, _mm_and_ps (_mm_shuffle_ps (v, v, _MM_SHUFFLE (2, 2, 1, 1)), keepSecond));
        _mm_storeu_ps (to + 8, _mm_and_ps (_mm_shuffle_ps (v, v, _MM_SHUFFLE (3, 3, 3, 3)), keepMiddle));
    }
    for (; i < length; ++i)
        column[i] = monoCableSample (values[i]);
}
} // namespace spanRows
} // namespace nodewharf
