// Compiled for AVX2 (nodewharf_core_avx2_sources); nothing here runs unless `processorHasAvx2`. It calls no
// inline function that baseline files use too, only intrinsics.
#include "dsp/CutoffRowMoves.h"

#include <immintrin.h>

namespace nodewharf
{
CutoffRowMoves cutoffRowMovesAvx2 (const float* input, const float* cutoff, const float* log2s,
                                   int count) noexcept
{
    constexpr int lanes = 8;
    // As `rampTargetsMatch` compares: below the smallest normal float, or within epsilon of the larger.
    const __m256 smallest = _mm256_set1_ps (0x1p-126f), epsilon = _mm256_set1_ps (0x1p-23f),
                 magnitude = _mm256_castsi256_ps (_mm256_set1_epi32 (0x7fffffff)), zero = _mm256_setzero_ps();
    // Any lane that moves onto a matching target; inputs times 0, which stay 0 only while they are finite.
    __m256 stale = zero, zeros = zero;
    uint64_t moved = 0;
    const auto rowsAt = [&] (int k)
    {
        const __m256 moves =
            _mm256_cmp_ps (_mm256_loadu_ps (cutoff + k), _mm256_loadu_ps (cutoff + k - 1), _CMP_NEQ_UQ);
        const __m256 before = _mm256_loadu_ps (log2s + k - 1), now = _mm256_loadu_ps (log2s + k);
        const __m256 difference = _mm256_and_ps (magnitude, _mm256_sub_ps (before, now));
        const __m256 larger =
            _mm256_max_ps (_mm256_and_ps (magnitude, before), _mm256_and_ps (magnitude, now));
        const __m256 match =
            _mm256_or_ps (_mm256_cmp_ps (difference, smallest, _CMP_LT_OS),
                          _mm256_cmp_ps (difference, _mm256_mul_ps (epsilon, larger), _CMP_LE_OS));
        stale = _mm256_or_ps (stale, _mm256_and_ps (moves, match));
        zeros = _mm256_add_ps (zeros, _mm256_mul_ps (_mm256_loadu_ps (input + k), zero));
        moved |= (uint64_t) (uint32_t) _mm256_movemask_ps (moves) << k;
    };
    int k = 1;
    for (; k + lanes <= count; k += lanes)
        rowsAt (k);
    // The last rows through one vector that overlaps the ones before: each row gives the same bits again.
    if (k < count)
        rowsAt (count - lanes);

    CutoffRowMoves rows;
    rows.moved = moved;
    rows.stale = _mm256_movemask_ps (stale) != 0;
    rows.finite = _mm256_movemask_ps (_mm256_cmp_ps (zeros, zero, _CMP_EQ_OQ)) == 0xff;
    return rows;
}
} // namespace nodewharf
