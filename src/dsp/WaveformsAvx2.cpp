// Compiled for AVX2 (nodewharf_core_avx2_sources); nothing here runs unless `processorHasAvx2`. It calls no
// inline function that baseline files use too, only intrinsics.
#include "dsp/Waveforms.h"

#include <immintrin.h>

namespace nodewharf
{
int correctedSawBlockAvx2 (const double* phase, const double* dt, float* out, int count) noexcept
{
    const __m256d one = _mm256_set1_pd (1.0);
    const __m256d two = _mm256_set1_pd (2.0);
    int k = 0;
    for (; k + 4 <= count; k += 4)
    {
        const __m256d t = _mm256_loadu_pd (phase + k);
        const __m256d d = _mm256_loadu_pd (dt + k);
        const __m256d afterStep = _mm256_cmp_pd (t, d, _CMP_LT_OQ);
        const __m256d beforeStep =
            _mm256_andnot_pd (afterStep, _mm256_cmp_pd (t, _mm256_sub_pd (one, d), _CMP_GT_OQ));
        const __m256d ramp = _mm256_sub_pd (_mm256_mul_pd (two, t), one);
        // As on SSE2 lanes: away from the step the plain ramp is the sample.
        if (_mm256_movemask_pd (_mm256_or_pd (afterStep, beforeStep)) == 0)
        {
            _mm_storeu_ps (out + k, _mm256_cvtpd_ps (ramp));
            continue;
        }
        const __m256d uRise = _mm256_div_pd (t, d);
        const __m256d rise =
            _mm256_sub_pd (_mm256_sub_pd (_mm256_mul_pd (two, uRise), _mm256_mul_pd (uRise, uRise)), one);
        const __m256d uFall = _mm256_div_pd (_mm256_sub_pd (t, one), d);
        const __m256d fall =
            _mm256_add_pd (_mm256_add_pd (_mm256_mul_pd (uFall, uFall), _mm256_mul_pd (two, uFall)), one);
        const __m256d residual =
            _mm256_or_pd (_mm256_and_pd (afterStep, rise), _mm256_and_pd (beforeStep, fall));
        _mm_storeu_ps (out + k, _mm_sub_ps (_mm256_cvtpd_ps (ramp), _mm256_cvtpd_ps (residual)));
    }
    return k;
}
} // namespace nodewharf
