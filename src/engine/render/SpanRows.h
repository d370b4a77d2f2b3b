#pragma once

#include "dsp/Sse2Lanes.h"
#include "engine/render/ModuleContext.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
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

/** The first values of four rows of a column from row `first` on (rows past the span hold finite values of
    an earlier one). */
inline F32x4 loadLefts (const OutputColumn& column, int first) noexcept
{
    return F32x4::load (column.left.data() + first);
}

/** Lanes of all ones where four rows of a column from row `first` on hold a pair, zeros past `count`. */
inline F32x4 loadStereoFlags (const OutputColumn& column, int first, int count) noexcept
{
    if (! column.pairs)
        return F32x4 (0.0f);
    int32_t bytes = 0;
    std::memcpy (&bytes, column.stereo.data() + first, sizeof (bytes));
    // Each flag byte widened to a lane, then the lanes past the span cleared.
    const __m128i wide = _mm_unpacklo_epi16 (
        _mm_unpacklo_epi8 (_mm_cvtsi32_si128 (bytes), _mm_setzero_si128()), _mm_setzero_si128());
    const __m128i live = _mm_cmplt_epi32 (_mm_setr_epi32 (0, 1, 2, 3), _mm_set1_epi32 (count));
    const __m128i pair = _mm_andnot_si128 (_mm_cmpeq_epi32 (wide, _mm_setzero_si128()), live);
    return _mm_castsi128_ps (pair);
}

/** `length` rounded up to whole groups of four rows. */
constexpr int paddedLength (int length) noexcept
{
    return (length + 3) & ~3;
}

/** `rows[0 .. paddedLength (length) - 1] = value`, four rows a store (two for doubles). */
inline void fillPadded (float* rows, int length, float value) noexcept
{
    for (int i = 0; i < length; i += 4)
        fastmath::store (rows + i, F32x4 (value));
}

inline void fillPadded (double* rows, int length, double value) noexcept
{
    const __m128d lanes = _mm_set1_pd (value);
    for (int i = 0; i < length; i += 4)
    {
        _mm_storeu_pd (rows + i, lanes);
        _mm_storeu_pd (rows + i + 2, lanes);
    }
}

/** Rows 0 .. length - 1 of an input `ModuleSpan::isInputDirectOrFree` accepts, as `ModuleSpan::readPlain`
    reads them row after row (`fallback` while unpatched, a gate cable through its hysteresis) or, for several
    plain cables or one that sums a source's voices, as `readInputSample` sums them; and defined values up to
    `paddedLength`. */
inline void readPlainRows (const CableList& list, bool patched, int length, float fallback,
                           float* rows) noexcept
{
    // The lane stores may alias anything, so the columns are held in locals, or each group would load them
    // again.
    if (! patched)
        fillPadded (rows, length, fallback);
    else if (list.directCount == 1)
    {
        // A column's values are finite already.
        const auto* column = list.direct->left.data();
        for (int i = 0; i < length; i += 4)
            fastmath::store (rows + i, F32x4::load (column + i));
    }
    else if (list.directCount > 1 || list.summedColumns != nullptr)
    {
        // As `readInputSample` sums them: the finite values in cable order (or a summed cable's voices in
        // voice order). The sum is never -0, so adding 0 for a value that is not finite leaves it as
        // skipping the value does.
        const auto count = list.directCount > 1 ? list.directCount : list.summedCount;
        const auto* const* columns = list.directCount > 1 ? list.directList : list.summedColumns;
        for (int i = 0; i < length; i += 4)
        {
            F32x4 sum (0.0f);
            for (int k = 0; k < count; ++k)
                sum = sum + loadLefts (*columns[k], i);
            fastmath::store (rows + i, finiteOrZeroLanes (sum));
        }
    }
    else if (list.directGate != nullptr)
    {
        // The levels in lanes, then the hysteresis row by row: it opens above 0.1, closes at or below 0.05.
        auto& open = list.directGate->open[(size_t) list.directGateVoice];
        bool isOpen = open;
        const auto& column = *list.direct;
        for (int i = 0; i < length; i += 4)
        {
            const auto level = loadLefts (column, i);
            const auto opens = _mm_movemask_ps ((F32x4 (0.1f) < level).v);
            const auto stays = _mm_movemask_ps ((F32x4 (0.05f) < level).v);
            const auto count = std::min (4, length - i);
            const auto live = (1 << count) - 1;
            // Rows all above 0.1 open the gate whatever it was, rows all at or below 0.05 close it.
            if ((opens & live) == live || (stays & live) == 0)
            {
                isOpen = (opens & live) == live;
                fastmath::store (rows + i, F32x4 (isOpen ? 1.0f : 0.0f));
                continue;
            }
            for (int k = 0; k < 4; ++k)
            {
                if (k < count)
                    isOpen = (((isOpen ? stays : opens) >> k) & 1) != 0;
                rows[i + k] = k < count && isOpen ? 1.0f : 0.0f;
            }
        }
        open = isOpen;
    }
    else
    {
        for (int i = 0; i < length; ++i)
            rows[i] = ModuleSpan::readPlain (list, i, fallback);
        std::fill (rows + length, rows + paddedLength (length), 0.0f);
    }
}
/** The rows `readPlainRows` gives: a single plain cable's where they are, its source's column (padded with
    finite values of earlier spans), else in `scratch`. */
inline const float* plainRows (const CableList& list, bool patched, int length, float fallback,
                               float* scratch) noexcept
{
    if (patched && list.directCount == 1)
        return list.direct->left.data();
    readPlainRows (list, patched, length, fallback, scratch);
    return scratch;
}

/** A row's host bus sums: bus b, left 0 and right 1. */
using BusSums = std::array<std::array<float, 2>, renderBusCount>;

/** The left and right sums of bus `bus` in four rows from `rows` on. */
inline void loadBusRows (const BusSums* rows, size_t bus, F32x4& left, F32x4& right) noexcept
{
    const auto pair = [&] (int k) { return reinterpret_cast<const __m64*> (rows[k][bus].data()); };
    const __m128 first = _mm_loadh_pi (_mm_loadl_pi (_mm_setzero_ps(), pair (0)), pair (1));
    const __m128 second = _mm_loadh_pi (_mm_loadl_pi (_mm_setzero_ps(), pair (2)), pair (3));
    left = _mm_shuffle_ps (first, second, _MM_SHUFFLE (2, 0, 2, 0));
    right = _mm_shuffle_ps (first, second, _MM_SHUFFLE (3, 1, 3, 1));
}

/** As `loadBusRows`, the other way. */
inline void storeBusRows (BusSums* rows, size_t bus, F32x4 left, F32x4 right) noexcept
{
    const __m128 first = _mm_unpacklo_ps (left.v, right.v), second = _mm_unpackhi_ps (left.v, right.v);
    const auto pair = [&] (int k) { return reinterpret_cast<__m64*> (rows[k][bus].data()); };
    _mm_storel_pi (pair (0), first);
    _mm_storeh_pi (pair (1), first);
    _mm_storel_pi (pair (2), second);
    _mm_storeh_pi (pair (3), second);
}

/** Rows 0 .. length - 1 of `column` the mono values `values[i]`, 0 for one that is not finite; the rows
    after them left as they are. */
inline void storeMonoRows (OutputColumn& column, const float* values, int length) noexcept
{
    auto* to = column.left.data();
    int i = 0;
    for (; i + 4 <= length; i += 4)
        fastmath::store (to + i, finiteOrZeroLanes (F32x4::load (values + i)));
    for (; i < length; ++i)
        to[i] = finiteOrZero (values[i]);
    column.pairs = false;
    column.heldRows = 0;
}

/** Rows `firstRow` .. length - 1 of `column` hold `value`, the rows before them as they are. Rows from the
    first on of a mono value are first values alone; after rows written whole, or for a pair, every side. */
inline void fillRows (OutputColumn& column, const CableSample& value, int firstRow, int length) noexcept
{
    // A held output's column from the span before, untouched since, holds these rows already.
    const auto& held = column.heldValue;
    const bool same = std::memcmp (&held.left, &value.left, sizeof (float)) == 0
                      && std::memcmp (&held.right, &value.right, sizeof (float)) == 0
                      && held.stereo == value.stereo;
    if (firstRow == 0 && column.heldRows >= length && same)
        return;
    column.heldRows = firstRow == 0 ? length : 0;
    column.heldValue = value;

    const F32x4 left (finiteOrZero (value.left));
    if (firstRow == 0 && ! value.stereo)
    {
        for (int i = 0; i < length; i += 4)
            fastmath::store (column.left.data() + i, left);
        column.pairs = false;
        return;
    }
    if (firstRow == 0)
        column.pairs = true;
    if (! column.pairs)
    {
        // Rows stored mono, then a pair: the earlier rows' sides as they read.
        std::copy_n (column.left.data(), firstRow, column.right.data());
        std::fill_n (column.stereo.data(), firstRow, uint8_t { 0 });
        column.pairs = true;
    }
    // What `store` leaves on each row, a side at a time: the rows of a held note pair are most of a span.
    const float leftValue = finiteOrZero (value.left), rightValue = finiteOrZero (value.right);
    const F32x4 right (rightValue);
    int i = firstRow;
    for (; i + 4 <= length; i += 4)
    {
        fastmath::store (column.left.data() + i, left);
        fastmath::store (column.right.data() + i, right);
    }
    for (; i < length; ++i)
    {
        column.left[(size_t) i] = leftValue;
        column.right[(size_t) i] = rightValue;
    }
    std::memset (column.stereo.data() + firstRow, value.stereo ? 1 : 0, (size_t) (length - firstRow));
}
} // namespace spanRows
} // namespace nodewharf
