#pragma once

#include <emmintrin.h>

namespace nodewharf
{
/** Eight floats in two SSE2 vectors: the lines of a feedback delay network side by side. Every operation
    rounds each lane as the scalar operation would. */
struct EightLanes
{
    __m128 lo, hi;

    static EightLanes load (const float* p) noexcept { return { _mm_loadu_ps (p), _mm_loadu_ps (p + 4) }; }
    static EightLanes broadcast (float x) noexcept { return { _mm_set1_ps (x), _mm_set1_ps (x) }; }
    static EightLanes of (float a0, float a1, float a2, float a3, float a4, float a5, float a6,
                          float a7) noexcept
    {
        return { _mm_setr_ps (a0, a1, a2, a3), _mm_setr_ps (a4, a5, a6, a7) };
    }

    void store (float* p) const noexcept
    {
        _mm_storeu_ps (p, lo);
        _mm_storeu_ps (p + 4, hi);
    }
};

inline EightLanes operator+ (EightLanes a, EightLanes b) noexcept
{
    return { _mm_add_ps (a.lo, b.lo), _mm_add_ps (a.hi, b.hi) };
}
inline EightLanes operator- (EightLanes a, EightLanes b) noexcept
{
    return { _mm_sub_ps (a.lo, b.lo), _mm_sub_ps (a.hi, b.hi) };
}
inline EightLanes operator* (EightLanes a, EightLanes b) noexcept
{
    return { _mm_mul_ps (a.lo, b.lo), _mm_mul_ps (a.hi, b.hi) };
}

inline EightLanes absLanes (EightLanes a) noexcept
{
    const __m128 sign = _mm_set1_ps (-0.0f);
    return { _mm_andnot_ps (sign, a.lo), _mm_andnot_ps (sign, a.hi) };
}

/** The unnormalised fast Walsh-Hadamard transform in natural order: butterflies (u, v) -> (u + v, u - v)
    over spans 1, 2 and 4, as the scalar loops compute them. */
inline EightLanes hadamard (EightLanes a) noexcept
{
    const auto spanOne = [] (__m128 v)
    {
        const __m128 u = _mm_shuffle_ps (v, v, _MM_SHUFFLE (2, 2, 0, 0));
        const __m128 w = _mm_shuffle_ps (v, v, _MM_SHUFFLE (3, 3, 1, 1));
        return _mm_add_ps (u, _mm_xor_ps (w, _mm_setr_ps (0.0f, -0.0f, 0.0f, -0.0f)));
    };
    const auto spanTwo = [] (__m128 v)
    {
        const __m128 u = _mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 0, 1, 0));
        const __m128 w = _mm_shuffle_ps (v, v, _MM_SHUFFLE (3, 2, 3, 2));
        return _mm_add_ps (u, _mm_xor_ps (w, _mm_setr_ps (0.0f, 0.0f, -0.0f, -0.0f)));
    };
    const __m128 lo = spanTwo (spanOne (a.lo));
    const __m128 hi = spanTwo (spanOne (a.hi));
    return { _mm_add_ps (lo, hi), _mm_sub_ps (lo, hi) };
}

/** The sum of the eight lanes, each first multiplied by its sign (+1 or -1) in `signs`. */
inline float signedSum (EightLanes a, EightLanes signs) noexcept
{
    const __m128 v = _mm_add_ps (_mm_mul_ps (a.lo, signs.lo), _mm_mul_ps (a.hi, signs.hi));
    const __m128 pairs = _mm_add_ps (v, _mm_movehl_ps (v, v));
    return _mm_cvtss_f32 (_mm_add_ss (pairs, _mm_shuffle_ps (pairs, pairs, _MM_SHUFFLE (1, 1, 1, 1))));
}
} // namespace nodewharf
