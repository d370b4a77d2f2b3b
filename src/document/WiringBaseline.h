#pragma once

#include "document/DocumentState.h"

namespace nodewharf
{
/** Any thread; allocates. The baseline of a state as it is loaded: every module's bypass flag, position,
    kind and id in module order, and a copy of the cables. */
std::shared_ptr<const WiringSuggestionBaseline> makeWiringSuggestionBaseline (const DocumentState& state);

/** Any thread. The patch still is the loaded one: the same cables in the same order, and position by
    position modules of the same id, kind, position and bypass flag. */
bool matchesWiringBaseline (const Patch& patch, const WiringSuggestionBaseline& baseline);
} // namespace nodewharf
