/*
 * Renders a drum for a whole span with one parameter set, or returns false with nothing rendered.
 * It applies the same ranges and memo slots as the per-sample arm in PercussionArms.h, with the
 * CVs taken as 0 and the note as 60. Gates and accents still vary by sample and reach the voice as
 * rows.
 */
#pragma once

#include "engine/kinds/PercussionArms.h"
#include "engine/kinds/SpanFrames.h"

#include <array>

namespace nodewharf
{
/** Audio thread. A drum over a span whose tune, decay and colour CVs have no cable and whose level ramp
    rests: one set of parameters, the gates as rows, the face's hit on the first sample, through the voice's
    block form. */
[[gnu::noinline]] inline bool renderPercussionSpan (ModuleSpan& s) noexcept
{
    auto& module = s.module;
    auto& render = s.state.render;
    auto* voice = s.state.percussion.voice.get();
    const bool isTinware = module.kind == kind::tinware;
    // These tests come before the posted trigger is taken and before the voice advances, so a
    // refused span leaves the face's hit pending for whoever renders it instead.
    if (module.bypassed || voice == nullptr || ! s.isUnseen() || module.morphCount != 0
        || ! s.isRampAtRest (kickModule::level, module.values[kickModule::level])
        || (isTinware ? ! s.areInputsFree ({ tinwareModule::colorCv, tinwareModule::decayCv })
                      : ! s.areInputsFree ({ kickModule::pitch, kickModule::decayCv })))
        return false;

    const auto& v = module.values;
    PercussionParameters parameters;
    std::copy_n (v.begin(), parameters.size(), parameters.begin());
    if (isTinware)
    {
        using namespace tinwareModule;
        parameters[color] = std::clamp (v[color] + 100.0f * 0.0f, 0.0f, 100.0f);
        // With a CV of 0 the factor is 2^0 = 1, so the result is the knob held to 0.015..0.5
        // seconds: a knob at 0.6 gives 0.5.
        parameters[decay] = (float) memoised (module.memo[1], 0.0f,
                                              [&] { return modulatedDecay (v[decay], 0.0f, 0.015, 0.5); });
    }
    else
    {
        using namespace kickModule;
        const bool isKick = module.kind == kind::kick;
        const double lo = isKick ? 25.0 : (module.kind == kind::snare ? 80.0 : 200.0);
        const double hi = isKick ? 150.0 : (module.kind == kind::snare ? 400.0 : 8000.0);
        // Note 60 gives 0 octaves and a factor of 1, so the tune is the knob within the drum's
        // range: a kick knob at 20 becomes 25.
        parameters[frequency] =
            (float) memoised (module.memo[0], 60.0f,
                              [&]
                              {
                                  const auto octaves = std::clamp ((60.0f - 60.0) / 12.0, -8.0, 8.0);
                                  return std::clamp (std::exp2 (octaves) * v[frequency], lo, hi);
                              });
        parameters[decay] = (float) memoised (
            module.memo[1], 0.0f,
            [&] { return modulatedDecay (v[decay], 0.0f, isKick ? 0.04 : 0.03, isKick ? 3.0 : 2.0); });
    }
    // The ramp was checked to be at rest, so its current value holds for the whole span.
    parameters[kickModule::level] = s.state.render.parameterRamps[kickModule::level].current;

    // The face's hit, taken once, lands on the span's first sample with a full accent.
    const auto posted = std::exchange (render.pendingTrigger, 0);
    const auto face = posted == 0                ? percussionFaceTrigger::none
                      : isTinware && posted == 2 ? percussionFaceTrigger::openHit
                                                 : percussionFaceTrigger::hit;
    const auto accentInput = isTinware ? (int) tinwareModule::accent : (int) kickModule::accent;
    // Scratch rows hold subBlockCapacity samples, so the span's length must not exceed that.
    std::array<float, subBlockCapacity> triggers, opens, chokes, accents, outScratch, envelopeScratch;
    const auto* triggerRows = s.inputRows (0, 0.0f, triggers.data());
    const auto* openRows = isTinware ? s.inputRows (tinwareModule::open, 0.0f, opens.data()) : nullptr;
    const auto* chokeRows = isTinware ? s.inputRows (tinwareModule::choke, 0.0f, chokes.data()) : nullptr;
    const auto* accentRows = s.inputRows (accentInput, 1.0f, accents.data());
    if (face != percussionFaceTrigger::none)
    {
        // The rows may lie outside the local array, and they are read-only here. Copying them
        // first confines the full accent to this voice: rows of 0.5, 0.5, 0.5 become 1, 0.5, 0.5.
        if (accentRows != accents.data())
            std::copy_n (accentRows, s.length, accents.data());
        accents[0] = 1.0f;
        accentRows = accents.data();
    }
    auto* out = s.rowsOf (kickModule::out, outScratch.data());
    auto* envelopes = s.rowsOf (kickModule::envelope, envelopeScratch.data());
    percussionProcessBlock (*voice, parameters, face, triggerRows, openRows, chokeRows, accentRows, out,
                            envelopes, s.length);
    s.storeFiniteRows (kickModule::out, out);
    s.storeFiniteRows (kickModule::envelope, envelopes);
    s.finishSpan();
    // The level word is taken from the module's output value, so the envelope rows have to be
    // stored and the span finished first.
    render.levelWord = module.outputValue[kickModule::envelope];
    render.stageWord = percussionVoiceActivity (*voice);
    render.displayPosition = (float) voice->timeSinceTrigger;
    return true;
}
} // namespace nodewharf
