/*
 * Creates and deletes compiled programs, saves hosted plug-in states from a program about to go,
 * and converts pitch tables to semitone offsets.
 */
#include "engine/graph/CompiledGraph.h"

#include "assets/ScalaTuning.h"

#include <cmath>

namespace nodewharf
{
std::unique_ptr<CompiledGraph> CompiledGraph::create (int outputBusMask)
{
    auto graph = std::make_unique<CompiledGraph>();
    graph->outputBusMask = outputBusMask;
    fillTwelveTetTable (graph->pitchTable);
    return graph;
}

void deleteCompiledGraph (CompiledGraph* graph) noexcept
{
    delete graph;
}

void collectHostedPlugins (GraphEngine::HostedStateList& hosted, CompiledGraph* graph)
{
    // Takes ownership first, so the graph is freed even if push_back throws.
    std::unique_ptr<CompiledGraph, void (*) (CompiledGraph*)> owned (graph, deleteCompiledGraph);
    if (graph == nullptr)
        return;
    for (auto& entry : graph->entries)
        if (entry.processingState != nullptr && entry.processingState->hostedPlugin != nullptr)
            hosted.push_back (std::move (entry.processingState));
}

void fillTuningOffsets (const std::array<double, 128>& pitchTable, std::array<float, 128>& offsets)
{
    TuningTable equal;
    fillTwelveTetTable (equal);
    for (size_t n = 0; n < 128; ++n)
    {
        const auto f = pitchTable[n];
        // The guard keeps zero and negative frequencies away from the logarithm. A note at 880 Hz
        // where the equal table has 440 gives 12.
        offsets[n] = f > 0.0 && f != equal[n] ? (float) (12.0 * std::log2 (f / equal[n])) : 0.0f;
    }
}
} // namespace nodewharf
