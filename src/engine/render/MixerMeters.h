#pragma once

#include "catalogue/entries/CountedIndexes.h"
#include "engine/graph/CompiledGraph.h"
#include "engine/graph/DisplaySlot.h"
#include "engine/runtime/ModuleRuntime.h"

#include <algorithm>

namespace nodewharf
{
/** Audio thread, block end, for a shown mixer (kinds 7, 26, 59, 60) or passive mixer (87) whose voice-0
    record is `first`. The slot's display peaks become channel meters, the loudest voice's level of each
    side of each channel with an input (passive mixer: of each patched input; others: peak j is side j % 2
    of channel j / 2), 0 for the others; its first two peaks become the master meters, the loudest voice's
    output peaks. Every voice's levels then decay by `listDecay`. */
inline void publishMixerMeters (CompiledGraph& graph, const RuntimeModule& first, DisplaySlot& slot,
                                float listDecay) noexcept
{
    std::array<float, 16> levels {};
    float masterLeft = 0.0f, masterRight = 0.0f;
    for (int v = 0; v < first.voiceCount; ++v)
    {
        const auto& record = graph.entries[(size_t) (first.firstRecordIndex + v)];
        masterLeft = std::max (masterLeft, record.peakLeft);
        masterRight = std::max (masterRight, record.peakRight);
        if (record.processingState == nullptr)
            continue;
        auto& peaks = record.processingState->render.displayPeaks;
        for (size_t j = 0; j < levels.size(); ++j)
        {
            levels[j] = std::max (levels[j], peaks[j]);
            peaks[j] *= listDecay;
        }
    }

    const bool passive = first.kind == kind::passiveMixer;
    const auto channels = first.mixerChannelLayouts.size();
    for (size_t j = 0; j < levels.size(); ++j)
    {
        const auto input = passiveMixerModule::channelInput ((int) j);
        const bool hasInput = passive ? (uint64_t) input < first.inputCount
                                            && ! inputCableList (first, input).cables.empty()
                                      : j / 2 < channels;
        slot.displayPeaks[j] = hasInput ? levels[j] : 0.0f;
    }
    slot.peakLeft = masterLeft;
    slot.peakRight = masterRight;
}

/** Audio thread, block end, for a shown CV mixer (kind 27): its master level and the amount of each input
    from the shown voice's state, 0 while bypassed. */
inline void publishCvMixerLevels (const RuntimeModule& first, const GraphEngine::Runtime& state,
                                  DisplaySlot& slot) noexcept
{
    slot.cvMixerLevel = first.bypassed ? 0.0f : state.cvMixer.master;
    for (int i = 0; i < cvMixerModule::readoutCount; ++i)
        slot.displayScalars[cvMixerModule::amountReadout (i)] =
            first.bypassed ? 0.0f : state.cvMixer.amount[(size_t) i];
}
} // namespace nodewharf
