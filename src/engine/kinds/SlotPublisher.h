#pragma once

#include "engine/render/BlockRenderPass.h"

namespace nodewharf
{
/** Audio thread, block start, for the voice-0 record `first` of a kind whose level histories only feed its
    face: when the face was shown in the block before and is not now, every voice's histories start again. */
inline void restartHiddenLevelHistories (RuntimeModule& first, BlockRenderPass& pass) noexcept
{
    if (first.voiceIndex != 0 || ! first.displayWasRequested || first.displayRequested)
        return;
    for (int v = 0; v < first.voiceCount; ++v)
        if (auto* voiceState =
                pass.graph->entries[(size_t) (first.firstRecordIndex + v)].processingState.get())
        {
            auto& render = voiceState->render;
            render.historyA = {};
            render.historyB = {};
            render.historyPosition = render.historySamples = 0;
        }
}
} // namespace nodewharf
