#pragma once

#include "engine/graph/CompiledGraph.h"
#include "engine/graph/GraphEngine.h"

namespace nodewharf::test
{
/** The first record of module `id` in a program, or null. */
inline const RuntimeModule* findEntry (const CompiledGraph* graph, int32_t id, int voice = 0)
{
    if (graph == nullptr)
        return nullptr;
    for (const auto& entry : graph->entries)
        if (entry.moduleId == id && entry.voiceIndex == voice)
            return &entry;
    return nullptr;
}

/** The evaluation order of a program, as module ids (voice 0 records only). */
inline std::vector<int32_t> evaluationOrder (const CompiledGraph* graph)
{
    std::vector<int32_t> ids;
    for (const auto& entry : graph->entries)
        if (entry.voiceIndex == 0)
            ids.push_back (entry.moduleId);
    return ids;
}

/** Plays one block as the audio thread would, so that a pending program becomes current. */
inline void renderOneBlock (GraphEngine& engine, int samples = 16)
{
    juce::AudioBuffer<float> audio (2, samples);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    engine.renderBlock (audio, midi);
}
} // namespace nodewharf::test
