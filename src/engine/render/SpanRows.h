#pragma once

#include "dsp/Sse2Lanes.h"
#include "engine/render/ModuleContext.h"

#include <algorithm>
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

/** The first values of four rows of a column, 0 past `count`. */
inline F32x4 loadLefts (const CableSample* rows, int count) noexcept
{
    if (count >= 4)
        return _mm_setr_ps (rows[0].left, rows[1].left, rows[2].left, rows[3].left);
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
} // namespace spanRows
} // namespace nodewharf
