// Compiled for AVX2 (nodewharf_core_avx2_sources); nothing here runs unless `processorHasAvx2`. It calls no
// inline function that baseline files use too, only its own lane types and `sineOfCycles` out of line.
#include "dsp/Avx2Lanes.h"
#include "dsp/SineOfCyclesLanes.h"

namespace nodewharf
{
void sineOfCyclesBlockAvx2 (const double* phase, float* out, int count) noexcept
{
    using fastmath::F64x4;
    const auto sure = [] (const SineOfCyclesBounds<F64x4>& bounds)
    {
        const __m128 below = _mm256_cvtpd_ps (bounds.below.v), above = _mm256_cvtpd_ps (bounds.above.v);
        const auto same = _mm_movemask_ps (
            _mm_castsi128_ps (_mm_cmpeq_epi32 (_mm_castps_si128 (below), _mm_castps_si128 (above))));
        return SureFloats { below, same };
    };
    sineOfCyclesLanes<F64x4> (phase, out, count, sure,
                              [] (float* to, __m128 floats) { _mm_storeu_ps (to, floats); });
}
} // namespace nodewharf
