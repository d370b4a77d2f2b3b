/*
 * Wraps the AVX2 registers in small value types, so that code written with ordinary operators and
 * free functions works on eight floats or four doubles at a time. Comparisons return a mask in the
 * float type itself, each lane all ones or all zeros; select, allLanes, noLanes and laneBits read
 * its sign bits. A per-lane choice is therefore made with select, after both alternatives have
 * been computed. asBits and fromBits pass between the float and integer types without changing a
 * bit.
 */
#pragma once

#ifndef __AVX2__
#error "Avx2Lanes.h belongs in files compiled for AVX2 (nodewharf_core_avx2_sources)"
#endif

#include "dsp/ScalarLanes.h"

#include <cstdint>
#include <immintrin.h>

namespace nodewharf::fastmath
{
/* AVX2 lanes for the fast functions: eight floats or four doubles, the same operations as Sse2Lanes.h. Only
   files compiled for AVX2 include this, and the processor is checked before any of their code runs. */

struct I32x8
{
    __m256i v;
    I32x8 (__m256i x) noexcept
        : v (x)
    {
    }
    // Puts the same 32 bits in all eight lanes; the cast changes the type, not the pattern. As the
    // constructor is implicit, a plain uint32_t can stand as one operand of the operators below.
    I32x8 (uint32_t x) noexcept
        : v (_mm256_set1_epi32 ((int) x))
    {
    }
};

struct F32x8
{
    static constexpr int lanes = 8;
    __m256 v;
    F32x8 (__m256 x) noexcept
        : v (x)
    {
    }
    F32x8 (float x) noexcept
        : v (_mm256_set1_ps (x))
    {
    }
    // Reads p[0] to p[7], all of which must be readable; p needs no 32-byte alignment.
    static F32x8 load (const float* p) noexcept { return _mm256_loadu_ps (p); }
};

struct I64x4
{
    __m256i v;
    I64x4 (__m256i x) noexcept
        : v (x)
    {
    }
    I64x4 (uint64_t x) noexcept
        : v (_mm256_set1_epi64x ((long long) x))
    {
    }
};

struct F64x4
{
    static constexpr int lanes = 4;
    __m256d v;
    F64x4 (__m256d x) noexcept
        : v (x)
    {
    }
    F64x4 (double x) noexcept
        : v (_mm256_set1_pd (x))
    {
    }
    static F64x4 load (const double* p) noexcept { return _mm256_loadu_pd (p); }
};

// Integer lanes wrap modulo 2^32, so the same sum serves signed and unsigned values.
inline I32x8 operator+ (I32x8 a, I32x8 b) noexcept
{
    return _mm256_add_epi32 (a.v, b.v);
}
inline I32x8 operator- (I32x8 a, I32x8 b) noexcept
{
    return _mm256_sub_epi32 (a.v, b.v);
}
inline I32x8 operator& (I32x8 a, I32x8 b) noexcept
{
    return _mm256_and_si256 (a.v, b.v);
}

template <int count>
I32x8 shiftLeft (I32x8 i) noexcept
{
    return _mm256_slli_epi32 (i.v, count);
}

// Copies of the sign bit move in from the left, so the result rounds down: -7 shifted by 2 gives
// -2, where the division -7 / 4 gives -1.
template <int count>
I32x8 shiftRightSigned (I32x8 i) noexcept
{
    return _mm256_srai_epi32 (i.v, count);
}

inline F32x8 operator+ (F32x8 a, F32x8 b) noexcept
{
    return _mm256_add_ps (a.v, b.v);
}
inline F32x8 operator- (F32x8 a, F32x8 b) noexcept
{
    return _mm256_sub_ps (a.v, b.v);
}
inline F32x8 operator* (F32x8 a, F32x8 b) noexcept
{
    return _mm256_mul_ps (a.v, b.v);
}
inline F32x8 operator/ (F32x8 a, F32x8 b) noexcept
{
    return _mm256_div_ps (a.v, b.v);
}
// A lane with a NaN on either side compares false, so select then takes its b.
inline F32x8 operator<(F32x8 a, F32x8 b) noexcept
{
    return _mm256_cmp_ps (a.v, b.v, _CMP_LT_OS);
}
inline F32x8 operator== (F32x8 a, F32x8 b) noexcept
{
    return _mm256_cmp_ps (a.v, b.v, _CMP_EQ_OQ);
}
// The unordered predicate is true if either side is NaN, so x != x marks the NaN lanes, as it does
// for scalars.
inline F32x8 operator!= (F32x8 a, F32x8 b) noexcept
{
    return _mm256_cmp_ps (a.v, b.v, _CMP_NEQ_UQ);
}
// The operand order matters: where either lane is NaN the result is b. minLanes (x, limit) thus
// turns a NaN x into limit, while the swapped call lets it through. maxLanes follows the same
// rule.
inline F32x8 minLanes (F32x8 a, F32x8 b) noexcept
{
    return _mm256_min_ps (a.v, b.v);
}
inline F32x8 maxLanes (F32x8 a, F32x8 b) noexcept
{
    return _mm256_max_ps (a.v, b.v);
}
// The intrinsic takes its second operand where the mask's sign bit is set, hence b before a: a set
// lane yields a, a clear one b.
inline F32x8 select (F32x8 mask, F32x8 a, F32x8 b) noexcept
{
    return _mm256_blendv_ps (b.v, a.v, mask.v);
}
// -0.0f has just the sign bit set, and andnot clears that bit while keeping the others.
inline F32x8 absLanes (F32x8 x) noexcept
{
    return _mm256_andnot_ps (_mm256_set1_ps (-0.0f), x.v);
}
inline F32x8 orBits (F32x8 a, F32x8 b) noexcept
{
    return _mm256_or_ps (a.v, b.v);
}
inline I32x8 asBits (F32x8 x) noexcept
{
    return _mm256_castps_si256 (x.v);
}
inline F32x8 fromBits (I32x8 i) noexcept
{
    return _mm256_castsi256_ps (i.v);
}
// Converts the value, unlike fromBits: integer 1 becomes 1.0f. Lanes are read as signed, and
// magnitudes above 2^24 may be rounded.
inline F32x8 toFloat (I32x8 i) noexcept
{
    return _mm256_cvtepi32_ps (i.v);
}

inline I64x4 operator+ (I64x4 a, I64x4 b) noexcept
{
    return _mm256_add_epi64 (a.v, b.v);
}
inline I64x4 operator- (I64x4 a, I64x4 b) noexcept
{
    return _mm256_sub_epi64 (a.v, b.v);
}
inline I64x4 operator& (I64x4 a, I64x4 b) noexcept
{
    return _mm256_and_si256 (a.v, b.v);
}

template <int count>
I64x4 shiftLeft (I64x4 i) noexcept
{
    return _mm256_slli_epi64 (i.v, count);
}

// Compares as integers because a double compare would also accept the pattern with only the top
// bit set, which is -0.0.
inline F64x4 isZero (I64x4 i) noexcept
{
    return _mm256_castsi256_pd (_mm256_cmpeq_epi64 (i.v, _mm256_setzero_si256()));
}

inline F64x4 operator+ (F64x4 a, F64x4 b) noexcept
{
    return _mm256_add_pd (a.v, b.v);
}
inline F64x4 operator- (F64x4 a, F64x4 b) noexcept
{
    return _mm256_sub_pd (a.v, b.v);
}
inline F64x4 operator* (F64x4 a, F64x4 b) noexcept
{
    return _mm256_mul_pd (a.v, b.v);
}
inline F64x4 operator/ (F64x4 a, F64x4 b) noexcept
{
    return _mm256_div_pd (a.v, b.v);
}
inline F64x4 operator<(F64x4 a, F64x4 b) noexcept
{
    return _mm256_cmp_pd (a.v, b.v, _CMP_LT_OS);
}
inline F64x4 operator!= (F64x4 a, F64x4 b) noexcept
{
    return _mm256_cmp_pd (a.v, b.v, _CMP_NEQ_UQ);
}
inline F64x4 minLanes (F64x4 a, F64x4 b) noexcept
{
    return _mm256_min_pd (a.v, b.v);
}
inline F64x4 maxLanes (F64x4 a, F64x4 b) noexcept
{
    return _mm256_max_pd (a.v, b.v);
}
inline F64x4 select (F64x4 mask, F64x4 a, F64x4 b) noexcept
{
    return _mm256_blendv_pd (b.v, a.v, mask.v);
}
inline F64x4 absLanes (F64x4 x) noexcept
{
    return _mm256_andnot_pd (_mm256_set1_pd (-0.0), x.v);
}
inline F64x4 xorBits (F64x4 a, F64x4 b) noexcept
{
    return _mm256_xor_pd (a.v, b.v);
}
inline I64x4 asBits (F64x4 x) noexcept
{
    return _mm256_castpd_si256 (x.v);
}
inline F64x4 fromBits (I64x4 i) noexcept
{
    return _mm256_castsi256_pd (i.v);
}

inline bool allLanes (F32x8 mask) noexcept
{
    return _mm256_movemask_ps (mask.v) == 0xff;
}
inline bool allLanes (F64x4 mask) noexcept
{
    return _mm256_movemask_pd (mask.v) == 0xf;
}
inline bool noLanes (F64x4 mask) noexcept
{
    return _mm256_movemask_pd (mask.v) == 0;
}
/** The set lanes of a mask as bits, lane 0 in bit 0. */
inline int laneBits (F64x4 mask) noexcept
{
    return _mm256_movemask_pd (mask.v);
}

// Index i selects the neighbours table[2i] and table[2i + 1]. Indices 3, 0, 5, 1 give table[6],
// [0], [10], [2] in the first result and table[7], [1], [11], [3] in the second. No index is
// range-checked.
inline LanePair<F64x4> lookUpPairs (const double* table, I64x4 i) noexcept
{
    // Four 16-byte loads and two unpacks; the gather instructions are slower on several processors.
    const __m128i low = _mm256_castsi256_si128 (i.v);
    const __m128i high = _mm256_extracti128_si256 (i.v, 1);
    const __m128d a = _mm_loadu_pd (table + 2 * _mm_cvtsi128_si64 (low));
    const __m128d b = _mm_loadu_pd (table + 2 * _mm_extract_epi64 (low, 1));
    const __m128d c = _mm_loadu_pd (table + 2 * _mm_cvtsi128_si64 (high));
    const __m128d d = _mm_loadu_pd (table + 2 * _mm_extract_epi64 (high, 1));
    // The unpacks work within each 128-bit half, so a is joined with c and b with d; interleaving
    // then restores the lane order a, b, c, d.
    const __m256d ac = _mm256_insertf128_pd (_mm256_castpd128_pd256 (a), c, 1);
    const __m256d bd = _mm256_insertf128_pd (_mm256_castpd128_pd256 (b), d, 1);
    return { _mm256_unpacklo_pd (ac, bd), _mm256_unpackhi_pd (ac, bd) };
}

inline void store (float* p, F32x8 x) noexcept
{
    _mm256_storeu_ps (p, x.v);
}
inline void store (double* p, F64x4 x) noexcept
{
    _mm256_storeu_pd (p, x.v);
}
} // namespace nodewharf::fastmath
