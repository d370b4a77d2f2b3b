// Compiled for AVX2 (nodewharf_core_avx2_sources); nothing here runs unless `processorHasAvx2`. It calls no
// inline function that baseline files use too, only its own lane types and `libraryFilterCutoffHz` out of line.
#include "dsp/Avx2Lanes.h"
#include "dsp/FilterCutoff.h"
#include "dsp/FilterCutoffLanes.h"

namespace nodewharf
{
void filterCutoffHzBlockAvx2 (float knob, const float* cv, double sampleRate, float* hz, int count) noexcept
{
    filterCutoffHzLanes<fastmath::F64x4> (
        knob, cv, sampleRate, hz, count,
        [] (const float* at) { return fastmath::F64x4 (_mm256_cvtps_pd (_mm_loadu_ps (at))); },
        [] (fastmath::F64x4 x) { return _mm256_cvtpd_ps (x.v); });
}
} // namespace nodewharf
