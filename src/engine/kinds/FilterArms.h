#pragma once

#include "catalogue/entries/ToneIndexes.h"
#include "dsp/MultimodeFilter.h"
#include "engine/midi/ParameterConversions.h"
#include "engine/render/BlockRenderPass.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
/** Multimode filter (kind 2): both channels through the same modulated cutoff and resonance; the right
    channel comes to life, from the left one's state, when R is patched. */
forcedinline void renderMultimodeFilter (ModuleContext& c) noexcept
{
    using namespace multimodeFilterModule;
    auto& module = c.module;
    const auto inL = c.readInput (left, 0.0f);
    const bool rightPatched = c.isInputPatched (right);
    const auto inR = c.readInput (right, inL);
    auto* pair = c.state.filters.multimodeFilter.get();
    if (module.bypassed || pair == nullptr)
    {
        module.outputValue[leftOut] = inL;
        module.outputValue[rightOut] = inR;
        return;
    }

    const auto fm = c.readInput (freq, 0.0f);
    auto settings = module.filters.filterSettings;
    settings.cutoff =
        (float) filterCutoffHz (module.memo[0], module.values[cutoff], fm, pair->left.sampleRate);
    settings.resonance = std::clamp (module.values[resonance] + c.readInput (res, 0.0f), 0.0f, 1.0f);
    c.setDisplayValue (cutoffShown, settings.cutoff);
    c.setDisplayValue (resonanceShown, settings.resonance);
    c.state.render.auxWord = settings.cutoff;

    float outL = 0.0f, outR = 0.0f;
    multimodeFilterPairTick (*pair, inL, inR, rightPatched, settings, outL, outR);
    module.outputValue[leftOut] = finiteOrZero (outL);
    module.outputValue[rightOut] = finiteOrZero (outR);
    c.pushFilterScope (0.5f * (module.outputValue[leftOut] + module.outputValue[rightOut]));
}
} // namespace nodewharf
