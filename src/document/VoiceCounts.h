#pragma once

#include "document/Patch.h"

namespace nodewharf
{
/** Voice count of each module of a patch, by module index. */
using ModuleVoiceCounts = std::array<int32_t, maxModules>;

/** Any thread. Which modules run once per voice: with more than one patch voice, polyphony starts at the
    modules in Poly mode and the note sources in Auto mode, and spreads along cables through modules in Auto
    mode that follow voices. Entries of polyphonic modules are `voices`; all others, and entries past the
    module count, are 1. */
ModuleVoiceCounts computeModuleVoiceCounts (const Patch& patch);
} // namespace nodewharf
