#pragma once

#include "catalogue/entries/SequencerIndexes.h"
#include "dsp/PatternBuilder.h"
#include "dsp/Phase.h"
#include "dsp/StepSequencer.h"
#include "engine/kinds/EffectClock.h"
#include "engine/kinds/SequencerKinds.h"
#include "engine/kinds/TestEquipmentArms.h"
#include "engine/render/BlockRenderPass.h"

#include <algorithm>

namespace nodewharf
{
/** The sockets in which the step and euclidean sequencers differ; the euclidean alone has HITS, OFFSET and
    CYCLE. */
struct StepSequencerPorts
{
    int pitch, note, gate, clockOut, cycle;
    bool euclidean;
};

constexpr StepSequencerPorts stepSequencerPorts { stepSequencerModule::pitch,
                                                  stepSequencerModule::note,
                                                  stepSequencerModule::gate,
                                                  stepSequencerModule::clockOut,
                                                  -1,
                                                  false };
constexpr StepSequencerPorts euclideanPorts { euclideanModule::pitch, euclideanModule::note,
                                              euclideanModule::gate,  euclideanModule::clockOut,
                                              euclideanModule::cycle, true };

/** Audio thread. The position of the current sample on the module's step grid while it plays synced. */
forcedinline const ClockPosition* sequencerPosition (const ModuleContext& c, ClockPosition& position) noexcept
{
    const auto& fields = c.module.sequencers;
    if (! fields.usePosition)
        return nullptr;
    position = makeClockPosition (c.timing, fields.followHost, c.module.syncRatio);
    return &position;
}

/** Step sequencer and euclidean sequencer (kinds 10 and 11): the step's note, tuned and moved by PITCH,
    with its gate and the clock, free, clocked by CLOCK or on the tempo's grid. */
forcedinline void renderStepSequencerVoice (ModuleContext& c, const StepSequencerPorts& ports) noexcept
{
    static_assert ((int) euclideanModule::clock == stepSequencerModule::clock
                   && (int) euclideanModule::reset == stepSequencerModule::reset
                   && (int) euclideanModule::random == stepSequencerModule::random);
    using stepSequencerModule::clock, stepSequencerModule::reset, stepSequencerModule::random;
    auto& module = c.module;
    auto& voice = c.state.sequencers.stepSequencer;
    if (module.bypassed)
    {
        voice.clock = {};
        std::fill_n (module.outputValue.begin(),
                     ports.euclidean ? euclideanModule::outputCount : stepSequencerModule::outputCount, 0.0f);
        return;
    }

    const auto& settings = module.sequencers.stepSettings;
    StepSequencerInputs in;
    in.clockHigh = settings.external && c.readInput (clock, 0.0f) > 0.5f;
    in.resetHigh = c.readInput (reset, 0.0f) > 0.5f || resetRequested (c);
    in.randomHigh = settings.randomPatched && c.readInput (random, 0.0f) > 0.5f;
    if (settings.hitsRotatePatched)
    {
        in.hitsCv = c.readInput (euclideanModule::hitsCv, 0.0f);
        in.rotateCv = c.readInput (euclideanModule::rotateCv, 0.0f);
        c.setDisplayValue (euclideanModule::hitsShown, (float) voice.hitsInUse);
        c.setDisplayValue (euclideanModule::rotateShown, (float) voice.rotationInUse);
    }
    ClockPosition position;
    in.position = sequencerPosition (c, position);

    const auto serial = voice.pattern.randomSerial;
    if (stepSequencerTick (voice, c.state.voiceSeed, settings, in))
    {
        const auto& engine = c.pass.engine;
        voice.tunedPitch = engine.tunedPitch (voice.heldNote, 1);
        voice.mapped = engine.isNotePlayable (voice.heldNote, 1);
    }
    // Every fill reaches the face's steps at the block's end.
    if (voice.pattern.randomSerial != serial)
        c.pass.state.stepPatternsDirty = true;

    const auto transpose = c.isInputPatched (ports.pitch) ? c.readPitchInput (ports.pitch) - 60.0f : 0.0f;
    const auto out = stepSequencerOutputs (voice, transpose);
    module.outputValue[(size_t) ports.note] = finiteOrZero (out.note);
    module.outputValue[(size_t) ports.gate] = out.gate ? 1.0f : 0.0f;
    module.outputValue[(size_t) ports.clockOut] = out.clock ? 1.0f : 0.0f;
    if (ports.cycle >= 0)
        module.outputValue[(size_t) ports.cycle] = out.cycle ? 1.0f : 0.0f;

    if (c.publishes)
    {
        auto& render = c.state.render;
        render.stageWord = voice.clock.step;
        render.note = (int32_t) std::nearbyint (out.note);
        render.displayPosition = (float) phaseFraction (voice.clock.phase);
    }
}

forcedinline void renderStepSequencer (ModuleContext& c) noexcept
{
    renderStepSequencerVoice (c, stepSequencerPorts);
}

forcedinline void renderEuclidean (ModuleContext& c) noexcept
{
    renderStepSequencerVoice (c, euclideanPorts);
}

/** Pattern builder (kind 101): sixteen CV steps, gliding when asked, free, clocked or on the tempo's grid.
    Every voice plays the first voice's pattern, which the first voice fills on RANDOM. */
// sample order: the voices after the first read the first voice's pattern, which a RANDOM fill changes; the
// step table runs its voices samplewise together
forcedinline void renderPatternBuilder (ModuleContext& c) noexcept
{
    using namespace patternBuilderModule;
    auto& module = c.module;
    auto& builder = c.state.sequencers.patternBuilder;
    if (module.bypassed)
    {
        builder.clock = {};
        builder.glideActive = false;
        module.outputValue[cv] = module.outputValue[clockOut] = 0.0f;
        return;
    }

    const auto& settings = module.sequencers.patternSettings;
    const auto& first =
        module.voiceIndex == 0
            ? builder
            : c.graph.entries[(size_t) module.firstRecordIndex].processingState->sequencers.patternBuilder;
    if (module.voiceIndex == 0 && c.isInputPatched (random)
        && builder.pattern.randomizeCvOnTrigger (c.readInput (random, 0.0f) > 0.5f, c.state.voiceSeed,
                                                 settings.steps))
        c.pass.state.stepPatternsDirty = true;

    ClockPosition position;
    const auto out = patternBuilderTick (builder, first.pattern, settings,
                                         settings.external && c.readInput (clock, 0.0f) > 0.5f,
                                         c.readInput (reset, 0.0f) > 0.5f || resetRequested (c),
                                         sequencerPosition (c, position), c.timing.sampleIndex == 0);
    module.outputValue[cv] = finiteOrZero (out.cv);
    module.outputValue[clockOut] = out.clock ? 1.0f : 0.0f;

    if (c.publishes)
    {
        auto& render = c.state.render;
        render.stageWord = builder.clock.step;
        render.displayPosition = (float) phaseFraction (builder.clock.phase);
    }
    if (module.displayRequested)
        module.peakLeft = std::max (module.peakLeft, std::abs (module.outputValue[cv]));
}
} // namespace nodewharf
