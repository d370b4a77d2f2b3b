/*
 * Instantiates the shared span code for the `fastmath::F32x4` lane type.
 */
#include "dsp/SvfLanes.h"

#include "dsp/Sse2Lanes.h"

namespace nodewharf::svfLanes
{
void runSse2 (Span& frames) noexcept
{
    runSpan<fastmath::F32x4> (frames);
}
} // namespace nodewharf::svfLanes
