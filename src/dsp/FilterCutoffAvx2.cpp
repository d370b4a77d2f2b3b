// Compiled for AVX2 (nodewharf_core_avx2_sources); nothing here runs unless `processorHasAvx2`. It calls no
// inline function that baseline files use too, only its own lane types and `libraryFilterCutoffHz` out of line.
#include "dsp/Avx2Lanes.h"
#include "dsp/FastExp2.h"
#include "dsp/FastLog2.h"
#include "dsp/FilterCutoff.h"
#include "dsp/FilterCutoffLanes.h"
#include "dsp/LaneBlocks.h"

namespace nodewharf
{
void filterCutoffHzBlockAvx2 (float knob, const float* cv, double sampleRate, float* hz, int count) noexcept
{
    filterCutoffHzLanes<fastmath::F64x4> (
        knob, cv, sampleRate, hz, count,
        [] (const float* at) { return fastmath::F64x4 (_mm256_cvtps_pd (_mm_loadu_ps (at))); },
        [] (fastmath::F64x4 x) { return _mm256_cvtpd_ps (x.v); });
}

void clampedCutoffLog2sAvx2 (const float* frequency, FilterCutoffRange range, float* out, int count) noexcept
{
    using fastmath::F32x8;
    const F32x8 lowest (range.lowest), highest (range.highest), minusInfinity (-__builtin_inff());
    fastmath::runBlock<F32x8> (frequency, out, count,
                               [&] (F32x8 x)
                               {
                                   // As `clampFilterCutoffs` limits them: NaN and +infinity go to the highest.
                                   const auto limited = maxLanes (minLanes (x, highest), lowest);
                                   return log2Lanes (select (x == minusInfinity, highest, limited));
                               });
}

void cutoffHzAndGsAvx2 (const float* log2s, FilterCutoffRange range, double sampleRate, float* hz, float* g,
                        int count) noexcept
{
    using fastmath::F32x8;
    const F32x8 lowest (range.lowest), highest (range.highest);
    fastmath::runBlock<F32x8> (
        log2s, hz, count, [&] (F32x8 x) { return maxLanes (minLanes (exp2Lanes (x), highest), lowest); });
    stageGLanes<fastmath::F64x4> (
        hz, sampleRate, g, count,
        [] (const float* at) { return fastmath::F64x4 (_mm256_cvtps_pd (_mm_loadu_ps (at))); },
        [] (fastmath::F64x4 x) { return _mm256_cvtpd_ps (x.v); },
        [&] (int k) { return libraryStageG (sampleRate, hz[k]); });
}
} // namespace nodewharf
