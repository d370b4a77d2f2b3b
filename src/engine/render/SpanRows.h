#pragma once

#include "dsp/Sse2Lanes.h"
#include "engine/render/ModuleContext.h"

#include <algorithm>
#include <array>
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

/** The first values of four whole rows of a column. */
inline F32x4 loadFourLefts (const CableSample* rows) noexcept
{
    // Four rows are twelve floats; their first values are floats 0, 3, 6 and 9.
    const auto* at = reinterpret_cast<const float*> (rows);
    const __m128 a = _mm_loadu_ps (at), b = _mm_loadu_ps (at + 4), c = _mm_loadu_ps (at + 8);
    const __m128 sixAndNine = _mm_shuffle_ps (b, c, _MM_SHUFFLE (1, 1, 2, 2));
    return _mm_shuffle_ps (a, sixAndNine, _MM_SHUFFLE (2, 0, 3, 0));
}

/** The first values of four rows of a column, 0 past `count`. */
inline F32x4 loadLefts (const CableSample* rows, int count) noexcept
{
    if (count >= 4)
        return loadFourLefts (rows);
    float lefts[4] = {};
    for (int k = 0; k < count; ++k)
        lefts[k] = rows[k].left;
    return F32x4::load (lefts);
}

/** Lanes of all ones where four rows of a column hold a pair, zeros past `count`. */
inline F32x4 loadStereoFlags (const CableSample* rows, int count) noexcept
{
    if (count >= 4)
    {
        // The flags are the low bytes of floats 2, 5, 8 and 11; the padding bytes after them are not read.
        const auto* at = reinterpret_cast<const float*> (rows);
        const __m128 a = _mm_loadu_ps (at), b = _mm_loadu_ps (at + 4), c = _mm_loadu_ps (at + 8);
        const __m128 twoAndFive = _mm_shuffle_ps (a, b, _MM_SHUFFLE (1, 1, 2, 2));
        const __m128i words = _mm_castps_si128 (_mm_shuffle_ps (twoAndFive, c, _MM_SHUFFLE (3, 0, 2, 0)));
        const __m128i mono =
            _mm_cmpeq_epi32 (_mm_and_si128 (words, _mm_set1_epi32 (0xff)), _mm_setzero_si128());
        return _mm_castsi128_ps (_mm_xor_si128 (mono, _mm_set1_epi32 (-1)));
    }
    alignas (16) int32_t flags[4] = {};
    for (int k = 0; k < count; ++k)
        flags[k] = rows[k].stereo ? -1 : 0;
    return _mm_castsi128_ps (_mm_load_si128 (reinterpret_cast<const __m128i*> (flags)));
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
    plain cables, as `readInputSample` sums them; and defined values up to `paddedLength`. */
inline void readPlainRows (const CableList& list, bool patched, int length, float fallback,
                           float* rows) noexcept
{
    // The lane stores may alias anything, so the columns are held in locals, or each group would load them
    // again; whole groups go first, without the check for a short one.
    const auto whole = length & ~3;
    if (! patched)
        fillPadded (rows, length, fallback);
    else if (list.directCount == 1)
    {
        const auto* column = list.direct;
        for (int i = 0; i < whole; i += 4)
            fastmath::store (rows + i, finiteOrZeroLanes (loadFourLefts (column + i)));
        if (whole < length)
            fastmath::store (rows + whole, finiteOrZeroLanes (loadLefts (column + whole, length - whole)));
    }
    else if (list.directCount > 1)
    {
        // As `readInputSample` sums them: the finite values in cable order. The sum is never -0, so adding 0
        // for a value that is not finite leaves it as skipping the value does.
        const auto count = list.directCount;
        const auto* const* columns = list.directList;
        for (int i = 0; i < length; i += 4)
        {
            F32x4 sum (0.0f);
            for (int k = 0; k < count; ++k)
                sum = sum + finiteOrZeroLanes (loadLefts (columns[k] + i, length - i));
            fastmath::store (rows + i, finiteOrZeroLanes (sum));
        }
    }
    else if (list.directGate != nullptr)
    {
        // The levels in lanes, then the hysteresis row by row: it opens above 0.1, closes at or below 0.05.
        auto& open = list.directGate->open[(size_t) list.directGateVoice];
        bool isOpen = open;
        const auto* column = list.direct;
        for (int i = 0; i < length; i += 4)
        {
            const auto level = finiteOrZeroLanes (loadLefts (column + i, length - i));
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

/** `column[i] = monoCableSample (values[i])` for rows 0 .. length - 1: four rows as three stores of four
    floats each, the flag word (stereo false and its padding) stored as zero bits. */
inline void storeMonoRows (CableSample* column, const float* values, int length) noexcept
{
    const __m128i keepThird = _mm_setr_epi32 (-1, -1, 0, -1);
    const __m128i keepSecond = _mm_setr_epi32 (-1, 0, -1, -1);
    const __m128i keepMiddle = _mm_setr_epi32 (0, -1, -1, 0);
    int i = 0;
    for (; i + 4 <= length; i += 4)
    {
        // Rows i .. i + 3 are the floats v0 v0 0 | v1 v1 0 | v2 v2 0 | v3 v3 0: moved as bits, by shuffles
        // that leave their source as it is, so no copy of it is needed for the next.
        const __m128i v = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (values + i));
        auto* to = reinterpret_cast<__m128i*> (column + i);
        _mm_storeu_si128 (to, _mm_and_si128 (_mm_shuffle_epi32 (v, _MM_SHUFFLE (1, 0, 0, 0)), keepThird));
        _mm_storeu_si128 (to + 1,
                          _mm_and_si128 (_mm_shuffle_epi32 (v, _MM_SHUFFLE (2, 2, 1, 1)), keepSecond));
        _mm_storeu_si128 (to + 2,
                          _mm_and_si128 (_mm_shuffle_epi32 (v, _MM_SHUFFLE (3, 3, 3, 3)), keepMiddle));
    }
    for (; i < length; ++i)
        column[i] = monoCableSample (values[i]);
}
/** `column[firstRow .. length - 1] = value`: four rows as three stores of four floats each, the flag word
    (stereo and its padding) stored as 0 or 1. */
inline void fillRows (CableSample* column, const CableSample& value, int firstRow, int length) noexcept
{
    const auto flag = _mm_castsi128_ps (_mm_cvtsi32_si128 (value.stereo ? 1 : 0));
    const __m128 sides = _mm_unpacklo_ps (_mm_set_ss (value.left), _mm_set_ss (value.right));
    // sides is L R 0 0, flag F 0 0 0: the rows' floats repeat L R F, three groups of four per four rows.
    const __m128 lrf = _mm_movelh_ps (sides, flag);
    const __m128 first = _mm_shuffle_ps (lrf, lrf, _MM_SHUFFLE (0, 2, 1, 0));
    const __m128 second = _mm_shuffle_ps (lrf, lrf, _MM_SHUFFLE (1, 0, 2, 1));
    const __m128 third = _mm_shuffle_ps (lrf, lrf, _MM_SHUFFLE (2, 1, 0, 2));
    int i = firstRow;
    for (; i + 4 <= length; i += 4)
    {
        auto* to = reinterpret_cast<float*> (column + i);
        _mm_storeu_ps (to, first);
        _mm_storeu_ps (to + 4, second);
        _mm_storeu_ps (to + 8, third);
    }
    for (; i < length; ++i)
        column[i] = value;
}
} // namespace spanRows
} // namespace nodewharf
