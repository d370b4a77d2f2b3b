/*
 * Defines construction and destruction of a voice's processing state, releasing its hosted
 * plug-in, if any.
 */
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
} // namespace nodewharf
