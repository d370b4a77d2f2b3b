/*
 * Wraps SSE2 registers in small value types with operators and named functions, so that lane
 * arithmetic reads like scalar code. Values pass through `asBits` to integer lanes for work on
 * exponents or signs and return through `fromBits`. Comparisons produce masks, which go to
 * `select` for a choice per lane or to the lane tests for a branch on the whole register. Nothing
 * here keeps state.
 */
#pragma once

#include "dsp/ScalarLanes.h"

#include <cstdint>
#include <emmintrin.h>

namespace nodewharf::fastmath
{
/* SSE2 lanes for the fast functions: four floats or two doubles, with the operations the functions use.
   Comparisons give masks of all ones or zeros in the value's own type, as the instructions do. */

struct I32x4
{
    __m128i v;
    // Implicit, so the operators below can return a raw register and have it wrapped.
    I32x4 (__m128i x) noexcept
        : v (x)
    {
    }
    I32x4 (uint32_t x) noexcept
        : v (_mm_set1_epi32 ((int) x))
    {
    }
};

struct F32x4
{
    static constexpr int lanes = 4;
    __m128 v;
    F32x4 (__m128 x) noexcept
        : v (x)
    {
    }
    // Implicit as well: a plain float in an expression with lanes is copied to all four.
    F32x4 (float x) noexcept
        : v (_mm_set1_ps (x))
    {
    }
    // No alignment is required, but four floats must be readable at `p`.
    static F32x4 load (const float* p) noexcept { return _mm_loadu_ps (p); }
};

struct I64x2
{
    __m128i v;
    I64x2 (__m128i x) noexcept
        : v (x)
    {
    }
    I64x2 (uint64_t x) noexcept
        : v (_mm_set1_epi64x ((long long) x))
    {
    }
};

struct F64x2
{
    static constexpr int lanes = 2;
    __m128d v;
    F64x2 (__m128d x) noexcept
        : v (x)
    {
    }
    F64x2 (double x) noexcept
        : v (_mm_set1_pd (x))
    {
    }
    static F64x2 load (const double* p) noexcept { return _mm_loadu_pd (p); }
};

inline I32x4 operator+ (I32x4 a, I32x4 b) noexcept
{
    return _mm_add_epi32 (a.v, b.v);
}
inline I32x4 operator- (I32x4 a, I32x4 b) noexcept
{
    return _mm_sub_epi32 (a.v, b.v);
}
inline I32x4 operator& (I32x4 a, I32x4 b) noexcept
{
    return _mm_and_si128 (a.v, b.v);
}

// The shift is a compile-time constant. For a normal float exponent n, shifting n + 127 left by 23
// builds the bits of 2^n.
template <int count>
I32x4 shiftLeft (I32x4 i) noexcept
{
    return _mm_slli_epi32 (i.v, count);
}

// Copies of the sign bit come in from the left, so the result rounds down: -5 shifted by 1 is -3.
template <int count>
I32x4 shiftRightSigned (I32x4 i) noexcept
{
    return _mm_srai_epi32 (i.v, count);
}

inline F32x4 operator+ (F32x4 a, F32x4 b) noexcept
{
    return _mm_add_ps (a.v, b.v);
}
inline F32x4 operator- (F32x4 a, F32x4 b) noexcept
{
    return _mm_sub_ps (a.v, b.v);
}
inline F32x4 operator* (F32x4 a, F32x4 b) noexcept
{
    return _mm_mul_ps (a.v, b.v);
}
inline F32x4 operator/ (F32x4 a, F32x4 b) noexcept
{
    return _mm_div_ps (a.v, b.v);
}
// False in a lane where either value is NaN.
inline F32x4 operator<(F32x4 a, F32x4 b) noexcept
{
    return _mm_cmplt_ps (a.v, b.v);
}
inline F32x4 operator== (F32x4 a, F32x4 b) noexcept
{
    return _mm_cmpeq_ps (a.v, b.v);
}
// True in a lane where either value is NaN, so `x != x` finds NaNs.
inline F32x4 operator!= (F32x4 a, F32x4 b) noexcept
{
    return _mm_cmpneq_ps (a.v, b.v);
}
// Operand order matters: if either lane is NaN the result is `b`, so min (NaN, 1) is 1 but min (1,
// NaN) is NaN. `maxLanes` behaves the same way.
inline F32x4 minLanes (F32x4 a, F32x4 b) noexcept
{
    return _mm_min_ps (a.v, b.v);
}
inline F32x4 maxLanes (F32x4 a, F32x4 b) noexcept
{
    return _mm_max_ps (a.v, b.v);
}
// Works bit by bit, so a mask lane must be all ones or all zeros. Both `a` and `b` are already
// computed, whichever is taken.
inline F32x4 select (F32x4 mask, F32x4 a, F32x4 b) noexcept
{
    return _mm_or_ps (_mm_and_ps (mask.v, a.v), _mm_andnot_ps (mask.v, b.v));
}
// -0.0f has just the sign bit set, and the and-not clears that bit.
inline F32x4 absLanes (F32x4 x) noexcept
{
    return _mm_andnot_ps (_mm_set1_ps (-0.0f), x.v);
}
inline F32x4 orBits (F32x4 a, F32x4 b) noexcept
{
    return _mm_or_ps (a.v, b.v);
}
inline I32x4 asBits (F32x4 x) noexcept
{
    return _mm_castps_si128 (x.v);
}
inline F32x4 fromBits (I32x4 i) noexcept
{
    return _mm_castsi128_ps (i.v);
}
// Converts the value, unlike `fromBits`, which keeps the bits. Integers beyond 2^24 in magnitude
// may be rounded.
inline F32x4 toFloat (I32x4 i) noexcept
{
    return _mm_cvtepi32_ps (i.v);
}

inline I64x2 operator+ (I64x2 a, I64x2 b) noexcept
{
    return _mm_add_epi64 (a.v, b.v);
}
inline I64x2 operator- (I64x2 a, I64x2 b) noexcept
{
    return _mm_sub_epi64 (a.v, b.v);
}
inline I64x2 operator& (I64x2 a, I64x2 b) noexcept
{
    return _mm_and_si128 (a.v, b.v);
}

template <int count>
I64x2 shiftLeft (I64x2 i) noexcept
{
    return _mm_slli_epi64 (i.v, count);
}

inline F64x2 isZero (I64x2 i) noexcept
{
    // SSE2 compares 32 bits at a time: a 64-bit lane is 0 when both of its halves are.
    const __m128i halves = _mm_cmpeq_epi32 (i.v, _mm_setzero_si128());
    // The shuffle swaps the halves within each lane. For 1 << 32 the low half matches zero and the
    // high half does not, so the AND clears the whole lane.
    return _mm_castsi128_pd (_mm_and_si128 (halves, _mm_shuffle_epi32 (halves, _MM_SHUFFLE (2, 3, 0, 1))));
}

inline F64x2 operator+ (F64x2 a, F64x2 b) noexcept
{
    return _mm_add_pd (a.v, b.v);
}
inline F64x2 operator- (F64x2 a, F64x2 b) noexcept
{
    return _mm_sub_pd (a.v, b.v);
}
inline F64x2 operator* (F64x2 a, F64x2 b) noexcept
{
    return _mm_mul_pd (a.v, b.v);
}
inline F64x2 operator/ (F64x2 a, F64x2 b) noexcept
{
    return _mm_div_pd (a.v, b.v);
}
inline F64x2 operator<(F64x2 a, F64x2 b) noexcept
{
    return _mm_cmplt_pd (a.v, b.v);
}
inline F64x2 operator!= (F64x2 a, F64x2 b) noexcept
{
    return _mm_cmpneq_pd (a.v, b.v);
}
inline F64x2 minLanes (F64x2 a, F64x2 b) noexcept
{
    return _mm_min_pd (a.v, b.v);
}
inline F64x2 maxLanes (F64x2 a, F64x2 b) noexcept
{
    return _mm_max_pd (a.v, b.v);
}
inline F64x2 select (F64x2 mask, F64x2 a, F64x2 b) noexcept
{
    return _mm_or_pd (_mm_and_pd (mask.v, a.v), _mm_andnot_pd (mask.v, b.v));
}
inline F64x2 absLanes (F64x2 x) noexcept
{
    return _mm_andnot_pd (_mm_set1_pd (-0.0), x.v);
}
// With -0.0 as one operand this flips the sign of the other.
inline F64x2 xorBits (F64x2 a, F64x2 b) noexcept
{
    return _mm_xor_pd (a.v, b.v);
}
inline I64x2 asBits (F64x2 x) noexcept
{
    return _mm_castpd_si128 (x.v);
}
inline F64x2 fromBits (I64x2 i) noexcept
{
    return _mm_castsi128_pd (i.v);
}

/** Whether every lane of a mask is set, or none. */
inline bool allLanes (F32x4 mask) noexcept
{
    // The move collects the sign bit of each lane, so it expects a full mask. For a mixed mask
    // `allLanes` and `noLanes` are both false.
    return _mm_movemask_ps (mask.v) == 0xf;
}
inline bool allLanes (F64x2 mask) noexcept
{
    return _mm_movemask_pd (mask.v) == 0x3;
}
inline bool noLanes (F64x2 mask) noexcept
{
    return _mm_movemask_pd (mask.v) == 0;
}
/** The set lanes of a mask as bits, lane 0 in bit 0. */
inline int laneBits (F64x2 mask) noexcept
{
    return _mm_movemask_pd (mask.v);
}

/** Entries 2i and 2i + 1 of `table` for each lane's index i. */
inline LanePair<F64x2> lookUpPairs (const double* table, I64x2 i) noexcept
{
    // The indices are not checked: entries 2i and 2i + 1 must exist for both lanes. The scalar
    // move reads just the low lane, so the unpack brings the high one down first.
    const __m128d a = _mm_loadu_pd (table + 2 * _mm_cvtsi128_si64 (i.v));
    const __m128d b = _mm_loadu_pd (table + 2 * _mm_cvtsi128_si64 (_mm_unpackhi_epi64 (i.v, i.v)));
    // Regroups by entry: indices 3 and 5 give entries {6, 10} first and {7, 11} second.
    return { _mm_unpacklo_pd (a, b), _mm_unpackhi_pd (a, b) };
}

// Writes four floats, with no alignment needed; the double version writes two.
inline void store (float* p, F32x4 x) noexcept
{
    _mm_storeu_ps (p, x.v);
}
inline void store (double* p, F64x2 x) noexcept
{
    _mm_storeu_pd (p, x.v);
}
} // namespace nodewharf::fastmath
