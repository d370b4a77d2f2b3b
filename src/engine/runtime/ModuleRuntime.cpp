#include "engine/runtime/ModuleRuntime.h"

#include "hosting/HostedPluginAudio.h"

namespace nodewharf
{
GraphEngine::Runtime::Runtime() = default;

GraphEngine::Runtime::~Runtime()
{
    if (hostedPlugin != nullptr)
        hostedPlugin->releaseFromRuntime();
}

void GraphEngine::Runtime::resetDspState() noexcept
{
    // A delay forgets its history: reads beyond what was written since give silence.
    if (feedbackDelay != nullptr)
        feedbackDelay->writePos = feedbackDelay->filled = 0;
    if (digitalDelay != nullptr)
        digitalDelay->head.line.writePos = digitalDelay->head.line.filled = 0;
    render.noteFlags = {};
}

void GraphEngine::Runtime::silenceVoice() noexcept
{
    resetDspState();
    adsrReset (adsr);
    dahdReset (dahd);
}
} // namespace nodewharf
