#pragma once

#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "dsp/GranularFx.h"
#include "dsp/GranularOscillator.h"
#include "dsp/SamplePlayer.h"
#include "engine/kinds/DelayArms.h"
#include "engine/kinds/ModulatorArms.h"
#include "engine/render/ModuleContext.h"

#include <algorithm>

namespace nodewharf
{
/** The sample player has work: not bypassed, with a sample of at least one frame. */
inline bool samplePlayerSounds (const RuntimeModule& module) noexcept
{
    return ! module.bypassed && module.sampleData != nullptr && module.sampleData->audio.getNumSamples() > 0;
}

/** Sample player (kind 12): its sample at the played note's pitch over the region from start to end, looped
    or once. Without work its outputs stay as they were (0 in a new state). */
forcedinline void renderSamplePlayer (ModuleContext& c) noexcept
{
    using namespace samplePlayerModule;
    auto& module = c.module;
    if (! samplePlayerSounds (module))
        return;

    const auto& v = module.values;
    const auto& sample = *module.sampleData;
    auto& player = c.state.samples.samplePlayer;
    const auto semitones = c.readPitchInput (pitch) - 60.0f + v[tune];
    writeStereoFrame (module,
                      samplePlayerTick (player, sample, c.state.sampleRate, semitones,
                                        c.smoothedParameter (level), v[start], v[mode] > 0.5f,
                                        c.isInputPatched (trigger), c.readInput (trigger, 0.0f) > 0.5f,
                                        v[end], c.readInput (position, 0.0f), module.filteredPlayback));

    c.setDisplayValue (tuneShown, semitones);
    if (module.displayRequested)
        c.state.render.displayPosition = samplePlayerPlayhead (player, sample);
    c.trackPeaks (0.0f);
}

/** Granular oscillator (kind 72): grains of its sample (sine grains without one) at the played note's pitch,
    a grain at once on a new note. Without a state (bypassed, a sample missing or empty) both outputs are 0. */
forcedinline void renderGranularOscillator (ModuleContext& c) noexcept
{
    using namespace granularOscillatorModule;
    auto& module = c.module;
    auto* oscillator = c.state.samples.granularOscillator.get();
    const auto* sample = module.sampleData.get();
    if (oscillator == nullptr || (sample != nullptr && sample->audio.getNumSamples() == 0))
    {
        writeStereoFrame (module, {});
        return;
    }

    const auto& v = module.values;
    const bool gateHigh = c.readInput (gate, 1.0f) > 0.5f;
    const auto grainsPerSecond =
        c.isInputPatched (densityCv)
            ? std::clamp ((c.readInput (densityCv, 0.0f) + 1.0f) * v[Param::density], 1.0f, 100.0f)
            : v[Param::density];
    // PITCH, POS and SIZE are read only when a grain starts, or while the face shows them.
    const auto parameters = [&c, &v]
    {
        return granularOscillatorParameters (v[Param::tune], v[Param::position], v[Param::size], v[scatter],
                                             v[spread], c.readPitchInput (pitch),
                                             c.readInput (positionCv, 0.0f), c.readInput (sizeCv, 0.0f));
    };
    writeStereoFrame (module, oscillator->scheduleGrains (sample, grainsPerSecond, v[jitter],
                                                          c.smoothedParameter (level), gateHigh,
                                                          takeNewNote (c), parameters));

    if (c.publishes)
    {
        const auto shown = parameters();
        c.setDisplayValue (tuneShown, shown.tune);
        c.setDisplayValue (positionShown, shown.position);
        c.setDisplayValue (sizeShown, shown.size);
        c.setDisplayValue (densityShown, grainsPerSecond);
    }
    if (module.displayRequested)
        c.state.render.displayPosition = granularOscillatorPosition (*oscillator);
    c.trackPeaks (0.0f);
}

/** Granular FX (kind 97): grains read from the last 1.8 s of its own input, with freeze; bypassed, L and R
    pass (R reading L when unpatched). */
forcedinline void renderGranularFx (ModuleContext& c) noexcept
{
    using namespace granularFxModule;
    auto& module = c.module;
    const auto& v = module.values;
    const auto inL = c.readInput (granularFxModule::left, 0.0f);
    const auto inR = c.readInput (granularFxModule::right, inL);
    auto* fx = c.state.samples.granularFx.get();
    if (module.bypassed || fx == nullptr)
    {
        writeStereoFrame (module, { inL, inR });
        return;
    }

    const auto grainsPerSecond =
        std::clamp ((c.readInput (densityCv, 0.0f) + 1.0f) * v[Param::density], 1.0f, 100.0f);
    const auto wet = std::clamp (c.smoothedParameter (Param::mix) + c.readInput (mixCv, 0.0f), 0.0f, 1.0f);
    const bool frozen = v[freeze] > 0.5f || c.readInput (freezeIn, 0.0f) > 0.5f;
    // TIME, SIZE and TUNE are read only when a grain starts, or while the face shows them.
    const auto parameters = [&c, &v]
    {
        return granularFxParameters (v[lookback], v[Param::size], v[Param::tune], v[scatter], v[spread],
                                     c.readInput (timeCv, 0.0f), c.readInput (sizeCv, 0.0f),
                                     c.readInput (tuneCv, 0.0f));
    };
    writeStereoFrame (module,
                      granularFxTick (*fx, inL, inR, grainsPerSecond, v[jitter], wet, frozen, parameters));

    if (c.publishes)
    {
        const auto shown = parameters();
        c.setDisplayValue (lookbackShown, shown.lookback);
        c.setDisplayValue (sizeShown, shown.size);
        c.setDisplayValue (densityShown, grainsPerSecond);
        c.setDisplayValue (tuneShown, shown.tune);
        c.setDisplayValue (mixShown, wet);
        c.setDisplayValue (freezeShown, frozen ? 1.0f : 0.0f);
    }
    c.trackPeaks (0.0f);
}
} // namespace nodewharf
