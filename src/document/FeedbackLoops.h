#pragma once

#include "document/PatchLimits.h"

#include <bitset>
#include <vector>

namespace nodewharf
{
/** One bit per cable index: the cables that run one sample late. */
using DelayedCables = std::bitset<maxCables>;

/** A cable that orders two modules, by module index. */
struct CableEdge
{
    int from = 0, to = 0;
    /** Index of the cable in the patch. */
    int cable = 0;
    /** Either end carries audio. */
    bool audio = false;
};

/** What the loop search found. */
struct LoopSearchResult
{
    /** The cables that close a loop as the depth-first search meets them. */
    DelayedCables closingCables;
    /** Some audio cable lies on a loop: only a sample delay can break it. */
    bool audioLoop = false;
};

/** Any thread. One depth-first search over the edges (given in cable order, between at most 128 modules),
    started at each module in the order it first appears as a source; reachability is worked out only when a
    loop exists. */
LoopSearchResult searchFeedbackLoops (int moduleCount, const std::vector<CableEdge>& edges);
} // namespace nodewharf
