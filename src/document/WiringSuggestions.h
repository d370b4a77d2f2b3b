#pragma once

#include "document/Patch.h"

namespace nodewharf
{
/** Where a kind sits in an audio chain: 0 for the filters, 2 for the effects, 1 for everything else. A chain
    that runs from a higher rank into a lower one beside it costs more. Any thread. */
int32_t chainRank (Kind kind);

/** Any thread; allocates. The cables a user would most likely draw next in a patch of 2 to 128 modules with
    fewer than 256 cables, in the order they were chosen: the missing sides of half-patched stereo inputs,
    then the audio chain, note, envelope, clock and gate lines, then taps into unconnected Visualizers. No
    cable closes a loop, feeds an input the patch already feeds or is a feedback cable; the result depends
    on nothing but the patch. Empty when there is nothing to suggest, and for a patch with a cable whose
    module is missing. */
std::vector<CableRecord> suggestWiring (const Patch& patch);
} // namespace nodewharf
