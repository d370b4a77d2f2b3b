/*
 * Finds the cables that close feedback loops and tells whether an audio cable lies on one. Edges
 * are first grouped by source module, then a depth-first search marks the closing cables. The
 * reachability table is built just when that search marked something.
 */
#include "document/FeedbackLoops.h"

#include <array>

namespace nodewharf
{
namespace
{
using ModuleSet = std::bitset<maxModules>;

struct Search
{
    // Outgoing edges of each module, in cable order.
    std::array<std::vector<const CableEdge*>, maxModules> outgoing;
    // onPath holds the modules of the current recursion chain, finished those whose edges are all
    // explored.
    ModuleSet onPath, finished;
    DelayedCables closing;

    void visit (int module)
    {
        onPath.set ((size_t) module);
        for (auto* edge : outgoing[(size_t) module])
        {
            // A target still on the path closes a loop, and a module cabled to itself counts as
            // well.
            if (onPath.test ((size_t) edge->to))
                closing.set ((size_t) edge->cable);
            else if (! finished.test ((size_t) edge->to))
                visit (edge->to);
        }
        onPath.reset ((size_t) module);
        finished.set ((size_t) module);
    }
};

// Row i holds every module that module i reaches through one or more edges.
std::array<ModuleSet, maxModules> reachability (int moduleCount, const std::vector<CableEdge>& edges)
{
    std::array<ModuleSet, maxModules> reach {};
    for (auto& edge : edges)
        reach[(size_t) edge.from].set ((size_t) edge.to);

    // The intermediate module k must be the outer loop, or longer routes would be missed.
    for (int k = 0; k < moduleCount; ++k)
        for (int i = 0; i < moduleCount; ++i)
            if (reach[(size_t) i].test ((size_t) k))
                reach[(size_t) i] |= reach[(size_t) k];
    return reach;
}
} // namespace

LoopSearchResult searchFeedbackLoops (int moduleCount, const std::vector<CableEdge>& edges)
{
    Search search;
    std::vector<int> starts;
    for (auto& edge : edges)
    {
        if (search.outgoing[(size_t) edge.from].empty())
            starts.push_back (edge.from);
        // Points into the caller's vector, which must not change during the search.
        search.outgoing[(size_t) edge.from].push_back (&edge);
    }

    for (auto module : starts)
        if (! search.finished.test ((size_t) module))
            search.visit (module);

    LoopSearchResult result;
    result.closingCables = search.closing;
    if (search.closing.none())
        return result;

    const auto reach = reachability (moduleCount, edges);
    for (int module = 0; module < moduleCount && ! result.audioLoop; ++module)
        for (auto* edge : search.outgoing[(size_t) module])
            if (edge->audio && reach[(size_t) edge->to].test ((size_t) edge->from))
                result.audioLoop = true;
    return result;
}
} // namespace nodewharf
