#pragma once

#include "catalogue/entries/PercussionIndexes.h"
#include "dsp/PercussionVoice.h"
#include "engine/kinds/PercussionKinds.h"
#include "engine/midi/ParameterConversions.h"
#include "engine/render/BlockRenderPass.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace nodewharf
{
/** 2^(4 x `cv`), the exponent held to -8..8, times `knob`, within `lo`..`hi`: a drum's decay as DECAY moves
    it. */
inline double modulatedDecay (float knob, float cv, double lo, double hi) noexcept
{
    return std::clamp (std::exp2 (std::clamp (4.0 * cv, -8.0, 8.0)) * knob, lo, hi);
}

/** What the face posted, taken once: the tinware reads an accented post as an open hit, the others any post
    as a hit. */
forcedinline int takeFaceTrigger (ModuleContext& c) noexcept
{
    const auto posted = std::exchange (c.state.render.pendingTrigger, 0);
    if (posted == 0)
        return percussionFaceTrigger::none;
    return c.module.kind == kind::tinware && posted == 2 ? percussionFaceTrigger::openHit
                                                         : percussionFaceTrigger::hit;
}

/** Kick, snare, tinware and clapper (kinds 45, 46, 47, 63): one drum voice, hit by its first gate input or
    the face. The pitched drums' PITCH moves the tune and DECAY the decay; the tinware's COLOR moves the
    colour and DECAY the closed decay. */
forcedinline void renderPercussion (ModuleContext& c) noexcept
{
    // The three pitched drums share their socket and parameter numbers.
    static_assert (
        (int) snareModule::pitch == kickModule::pitch && (int) clapperModule::pitch == kickModule::pitch
        && (int) snareModule::decayCv == kickModule::decayCv
        && (int) clapperModule::decayCv == kickModule::decayCv
        && (int) snareModule::level == kickModule::level && (int) clapperModule::level == kickModule::level
        && (int) tinwareModule::level == kickModule::level);
    auto& module = c.module;
    auto& render = c.state.render;
    auto* voice = c.state.percussion.voice.get();
    if (module.bypassed || voice == nullptr)
    {
        module.outputValue[kickModule::out] = 0.0f;
        module.outputValue[kickModule::envelope] = 0.0f;
        render.stageWord = 0;
        return;
    }

    const auto& v = module.values;
    PercussionParameters parameters;
    std::copy_n (v.begin(), parameters.size(), parameters.begin());
    const bool isTinware = module.kind == kind::tinware;
    if (isTinware)
    {
        using namespace tinwareModule;
        const auto colour = std::clamp (v[color] + 100.0f * c.readInput (colorCv, 0.0f), 0.0f, 100.0f);
        const auto decayInput = c.readInput (decayCv, 0.0f);
        const auto closedDecay = (float) memoised (
            module.memo[1], decayInput, [&] { return modulatedDecay (v[decay], decayInput, 0.015, 0.5); });
        parameters[color] = colour;
        parameters[decay] = closedDecay;
        c.setDisplayValue (colorShown, colour);
        c.setDisplayValue (decayShown, closedDecay);
    }
    else
    {
        using namespace kickModule;
        const bool isKick = module.kind == kind::kick;
        const double lo = isKick ? 25.0 : (module.kind == kind::snare ? 80.0 : 200.0);
        const double hi = isKick ? 150.0 : (module.kind == kind::snare ? 400.0 : 8000.0);
        const auto note = c.readPitchInput (pitch);
        const auto tune =
            (float) memoised (module.memo[0], note,
                              [&]
                              {
                                  const auto octaves = std::clamp ((note - 60.0) / 12.0, -8.0, 8.0);
                                  return std::clamp (std::exp2 (octaves) * v[frequency], lo, hi);
                              });
        const auto decayInput = c.readInput (decayCv, 0.0f);
        const auto decaySeconds = (float) memoised (
            module.memo[1], decayInput,
            [&] { return modulatedDecay (v[decay], decayInput, isKick ? 0.04 : 0.03, isKick ? 3.0 : 2.0); });
        parameters[frequency] = tune;
        parameters[decay] = decaySeconds;
        c.setDisplayValue (frequencyShown, tune);
        c.setDisplayValue (decayShown, decaySeconds);
    }
    parameters[kickModule::level] = c.smoothedParameter (kickModule::level);

    const auto face = takeFaceTrigger (c);
    const auto accentInput = isTinware ? (int) tinwareModule::accent : (int) kickModule::accent;
    const auto accent = face != percussionFaceTrigger::none ? 1.0f : c.readInput (accentInput, 1.0f);
    const bool trigger = c.readInput (0, 0.0f) > 0.5f;
    const bool open = isTinware && c.readInput (tinwareModule::open, 0.0f) > 0.5f;
    const bool choke = isTinware && c.readInput (tinwareModule::choke, 0.0f) > 0.5f;
    const auto frame = percussionTick (*voice, trigger, open, choke, accent, parameters, face);

    c.finishSingleValue (frame.out);
    module.outputValue[kickModule::envelope] = finiteOrZero (frame.envelope);
    render.levelWord = module.outputValue[kickModule::envelope];
    render.stageWord = percussionVoiceActivity (*voice);
    render.displayPosition = (float) voice->timeSinceTrigger;
}
} // namespace nodewharf
