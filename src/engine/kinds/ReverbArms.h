#pragma once

#include "catalogue/entries/ReverbIndexes.h"
#include "engine/kinds/DelayArms.h"
#include "engine/kinds/ReverbKinds.h"
#include "engine/midi/ParameterConversions.h"
#include "engine/render/ModuleContext.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
/** Diffuser (kind 21): decay in seconds, 0.2 .. 20, from the knob and DECAY (3 octaves per unit, at most 4
    each way), recomputed only when DECAY moves. */
inline float diffuserDecaySeconds (MemoSlot& slot, float knob, float cv) noexcept
{
    return (float) memoised (slot, cv,
                             [&]
                             {
                                 const auto octaves = std::clamp (3.0f * cv, -4.0f, 4.0f);
                                 return std::clamp (knob * std::exp2 (octaves), 0.2f, 20.0f);
                             });
}

/** Diffuser (kind 21): four modulated all-pass lines that smear a stereo signal, with a freeze that holds
    what they hold. */
forcedinline void renderDiffuser (ModuleContext& c) noexcept
{
    using namespace diffuserModule;
    auto& module = c.module;
    const auto& v = module.values;
    const auto inL = c.readInput (diffuserModule::left, 0.0f);
    const auto inR = c.readInput (diffuserModule::right, inL);
    auto* diffuser = c.state.reverbs.diffuser.get();
    if (module.bypassed || diffuser == nullptr)
    {
        writeStereoFrame (module, { inL, inR });
        return;
    }

    DiffuserValues working;
    working[size] = std::clamp (v[size] + c.readInput (sizeCv, 0.0f), 0.0f, 1.0f);
    working[decay] = diffuserDecaySeconds (module.memo[0], v[decay], c.readInput (decayCv, 0.0f));
    working[damping] = v[damping];
    working[width] = v[width];
    working[mix] = v[mix];
    working[freeze] = v[freeze] > 0.5f || c.readInput (freezeIn, 0.0f) > 0.5f ? 1.0f : 0.0f;
    writeStereoFrame (module, diffuserTick (*diffuser, inL, inR, working));

    std::copy (working.begin(), working.end(), c.state.render.displayScalars.begin());
    c.setDisplayValue (sizeShown, working[size]);
    c.setDisplayValue (decayShown, working[decay]);
    c.setDisplayValue (freezeShown, working[freeze]);
    c.trackPeaks (0.0f);
}

/** Room reverb (kind 70): image-source early reflections of a shoebox room into a modulated feedback network;
    a changed room crossfades to its new design. */
forcedinline void renderRoomReverb (ModuleContext& c) noexcept
{
    using namespace roomReverbModule;
    auto& module = c.module;
    const auto inL = c.readInput (roomReverbModule::left, 0.0f);
    const auto inR = c.readInput (roomReverbModule::right, inL);
    auto* room = c.state.reverbs.roomReverb.get();
    if (module.bypassed || room == nullptr)
    {
        writeStereoFrame (module, { inL, inR });
        return;
    }

    const auto mixIn = c.readInput (mixCv, 0.0f);
    writeStereoFrame (module, roomReverbTick (*room, inL, inR, mixIn));
    c.setDisplayValue (mixShown, std::clamp (module.values[mix] + mixIn, 0.0f, 1.0f));
    if (module.displayRequested)
        module.peakLeft = std::max (module.peakLeft, std::abs (module.outputValue[leftOut]));
}

/** Hall reverb (kind 104): a long modulated hall that can also play its tail reversed, by its Direction or
    while REV is high. */
forcedinline void renderHallReverb (ModuleContext& c) noexcept
{
    using namespace hallReverbModule;
    auto& module = c.module;
    const auto& v = module.values;
    const auto inL = c.readInput (hallReverbModule::left, 0.0f);
    const auto inR = c.readInput (hallReverbModule::right, inL);
    auto* hall = c.state.reverbs.hallReverb.get();
    if (module.bypassed || hall == nullptr)
    {
        writeStereoFrame (module, { inL, inR });
        return;
    }

    const auto mixIn = c.readInput (mixCv, 0.0f);
    const bool reverseGate = c.readInput (reverseIn, 0.0f) > 0.5f;
    writeStereoFrame (module, hallReverbTick (*hall, inL, inR, mixIn, reverseGate));
    c.setDisplayValue (mixShown, std::clamp (v[mix] + mixIn, 0.0f, 1.0f));
    c.setDisplayValue (reverseShown, v[direction] > 0.5f || reverseGate ? 1.0f : 0.0f);
    if (module.displayRequested)
        module.peakLeft = std::max (module.peakLeft, std::abs (module.outputValue[leftOut]));
}

/** Spring reverb (kind 43): a tank of dispersive springs, with hum and hiss added after it. */
forcedinline void renderSpringReverb (ModuleContext& c) noexcept
{
    using namespace springReverbModule;
    auto& module = c.module;
    const auto& v = module.values;
    const auto inL = c.readInput (springReverbModule::left, 0.0f);
    const auto inR = c.readInput (springReverbModule::right, inL);
    auto* tank = c.state.reverbs.springTank.get();
    auto* stage = c.state.reverbs.springOutput.get();
    if (module.bypassed || tank == nullptr || stage == nullptr)
    {
        writeStereoFrame (module, { inL, inR });
        return;
    }

    // Without a cable on DISP or DAMP the knobs reach the tank through its settings alone.
    auto& fields = module.reverbs;
    if (c.isInputPatched (dispersionCv) || c.isInputPatched (dampingCv))
    {
        const auto d = std::clamp (v[dispersion] + c.readInput (dispersionCv, 0.0f), 0.0f, 1.0f);
        const auto m = std::clamp (v[damping] + c.readInput (dampingCv, 0.0f), 0.0f, 1.0f);
        if (d != fields.springDispersion || m != fields.springDamping)
        {
            fields.springDispersion = d;
            fields.springDamping = m;
            springReverbSetDispersionDamping (*tank, d, m);
        }
    }
    c.setDisplayValue (dispersionShown, fields.springDispersion);
    c.setDisplayValue (dampingShown, fields.springDamping);

    // The input excites every spring the face shows; the published peaks then decay.
    if (c.publishes)
    {
        const auto fed =
            std::min (1.0f, std::max (std::abs (finiteOrZero (inL)), std::abs (finiteOrZero (inR))));
        const auto shown = std::clamp ((int) std::lround (v[springs]), 1, maxSprings);
        auto& peaks = c.state.render.displayPeaks;
        for (int i = 0; i < shown; ++i)
            peaks[(size_t) i] = std::max (peaks[(size_t) i], fed);
    }
    const auto wet = springReverbTick (*tank, inL, inR);
    const auto hum = stage->process (wet.left, wet.right, v[noise], v[noiseEnvelope] > 0.5f) * v[mix];
    writeStereoFrame (module, { wet.left + hum, wet.right + hum });
}
} // namespace nodewharf
