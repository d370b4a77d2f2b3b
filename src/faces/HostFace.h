#pragma once

#include "document/ModuleRecord.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
/** Message thread. The Host module's face body in panel units: a dark panel with the hosted plug-in's name
    and status, or, without a plug-in, an invitation to load one and what can be loaded. */
void paintHostFace (juce::Graphics& g, const ModuleRecord& module);
} // namespace nodewharf
