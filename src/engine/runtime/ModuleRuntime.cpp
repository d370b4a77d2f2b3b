#include "engine/runtime/ModuleRuntime.h"

namespace nodewharf
{
void GraphEngine::Runtime::resetDspState() noexcept
{
    // Preparing the filter again only clears memories and ramps at the rate it already has; it allocates
    // nothing.
    if (multimodeFilter != nullptr)
        multimodeFilterPairPrepare (*multimodeFilter, multimodeFilter->left.sampleRate);
    adsrReset (adsr);
    dahdReset (dahd);
    render.noteFlags = {};
}
} // namespace nodewharf
