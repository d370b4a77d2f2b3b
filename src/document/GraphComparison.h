#pragma once

#include "document/Patch.h"

namespace nodewharf
{
/** Any thread. The two patches compile to the same runtime: same tuning (names aside), tempo, voices,
    latency compensation, modules by id (`moduleRecordsEqual`) and cables in order. Groups, macros and the
    performance layout do not count, nor does module order. */
bool graphsEqual (const Patch& a, const Patch& b);

/** Any thread. The two records sound the same: everything the engine reads is equal (floats exactly, assets
    and plug-ins by identity); layout fields, locks, MIDI mappings, tokens and keys do not count. */
bool moduleRecordsEqual (const ModuleRecord& a, const ModuleRecord& b);
} // namespace nodewharf
