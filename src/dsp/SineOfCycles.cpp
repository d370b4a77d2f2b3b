/*
 * Turns phases in cycles into sine samples, singly or in blocks; the block call picks AVX2 or SSE2
 * at run time, and both leave unsure phases to the scalar function.
 */
#include "dsp/SineOfCycles.h"

#include "dsp/FastMath.h"
#include "dsp/SineOfCyclesLanes.h"

namespace nodewharf
{
float sineOfCycles (double phase) noexcept
{
    return (float) fastmath::sin (twoPiDouble * phase);
}

void sineOfCyclesBlockSse2 (const double* phase, float* out, int count) noexcept
{
    using fastmath::F64x2;
    const auto sure = [] (const SineOfCyclesBounds<F64x2>& bounds)
    {
        const __m128 below = _mm_cvtpd_ps (bounds.below.v), above = _mm_cvtpd_ps (bounds.above.v);
        // Rounding is monotonic, so equal floats at both bounds fix the sine's float too. The
        // conversion zeroes the upper two lanes, which would compare equal, so the mask drops
        // them.
        const auto same = _mm_movemask_ps (_mm_castsi128_ps (
                              _mm_cmpeq_epi32 (_mm_castps_si128 (below), _mm_castps_si128 (above))))
                          & 0x3;
        return SureFloats { below, same };
    };
    sineOfCyclesLanes<F64x2> (phase, out, count, sure,
                              [] (float* to, __m128 floats) { _mm_storel_pi ((__m64*) to, floats); });
}

void sineOfCyclesBlock (const double* phase, float* out, int count) noexcept
{
    if (fastmath::processorHasAvx2())
        sineOfCyclesBlockAvx2 (phase, out, count);
    else
        sineOfCyclesBlockSse2 (phase, out, count);
}
} // namespace nodewharf
