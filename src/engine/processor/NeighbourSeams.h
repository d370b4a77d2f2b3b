#pragma once

#include "document/PatchDocument.h"
#include "engine/graph/EngineDisplayExchange.h"
#include "engine/graph/GraphEngine.h"
#include "engine/render/RenderRecords.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace nodewharf
{
// Stand-ins for hosted plug-ins' state flags, which the processor calls but which are still being built. Each
// keeps the processor's side of the call as it will be, and goes when the real operation arrives.

/** Message thread, under the document lock. Takes every hosted plug-in's changed-state flag in `patch`; true
    when one was set. Hosted plug-ins carry no such flag yet, so false. */
bool takeHostedPluginStateChanges (const Patch& patch);
} // namespace nodewharf
