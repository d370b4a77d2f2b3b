#pragma once

#include "engine/kinds/LevelHistorySums.h"
#include "engine/render/BlockRenderPass.h"

#include <cmath>

namespace nodewharf
{
/** Audio thread, per sample, for the voice the face shows while it is shown: averages |input| and |output|
    over the pass's history period into the state's two 48-entry level histories. */
forcedinline void feedLevelHistory (ModuleContext& c, LevelHistorySums& sums, float input,
                                    float output) noexcept
{
    if (! c.module.displayRequested || ! c.isRepresentativeVoice())
        return;
    auto& render = c.state.render;
    sums.input += std::abs (input);
    sums.output += std::abs (output);
    if (++render.historySamples < c.pass.historyPeriod)
        return;
    render.historyA[(size_t) render.historyPosition] = sums.input / (float) render.historySamples;
    render.historyB[(size_t) render.historyPosition] = sums.output / (float) render.historySamples;
    render.historyPosition = (render.historyPosition + 1) % (int32_t) render.historyA.size();
    render.historySamples = 0;
    sums = {};
}
} // namespace nodewharf
