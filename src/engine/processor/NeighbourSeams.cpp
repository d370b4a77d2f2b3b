/*
 * Gives the fixed answer false, without looking at the patch it is handed.
 */
#include "engine/processor/NeighbourSeams.h"

namespace nodewharf
{
bool takeHostedPluginStateChanges (const Patch&) { return false; }
} // namespace nodewharf
