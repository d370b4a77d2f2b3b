// Compiled for AVX2 (nodewharf_core_avx2_sources); nothing here runs unless `processorHasAvx2`. It calls no
// inline function that baseline files use too, only its own lane types and `carrierIncrement` out of line.
#include "dsp/Avx2Lanes.h"
#include "dsp/NoteIncrementLanes.h"

namespace nodewharf
{
void carrierIncrementBlockAvx2 (const float* notes, double sampleRate, double* increments, int count) noexcept
{
    carrierIncrementLanes<fastmath::F64x4> (
        notes, sampleRate, increments, count,
        [] (const float* at) { return fastmath::F64x4 (_mm256_cvtps_pd (_mm_loadu_ps (at))); });
}
} // namespace nodewharf
