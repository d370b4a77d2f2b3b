// Compiled for AVX2 (nodewharf_core_avx2_sources); nothing here runs unless `processorHasAvx2`. It calls
// only code of its own lane type.
#include "dsp/Avx2Lanes.h"
#include "dsp/SvfLanes.h"

namespace nodewharf::svfLanes
{
void runAvx2 (Span& frames) noexcept
{
    runSpan<fastmath::F32x8> (frames);
}
} // namespace nodewharf::svfLanes
