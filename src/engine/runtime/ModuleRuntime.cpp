#include "engine/runtime/ModuleRuntime.h"

namespace nodewharf
{
void GraphEngine::Runtime::resetDspState() noexcept
{
    // A delay forgets its history: reads beyond what was written since give silence.
    if (delays.feedbackDelay != nullptr)
        delays.feedbackDelay->writePos = delays.feedbackDelay->filled = 0;
    if (delays.digitalDelay != nullptr)
        delays.digitalDelay->head.line.writePos = delays.digitalDelay->head.line.filled = 0;
    render.noteFlags = {};
}

void GraphEngine::Runtime::silenceVoice() noexcept
{
    resetDspState();
    adsrReset (modulators.adsr);
    dahdReset (modulators.dahd);
}
} // namespace nodewharf
