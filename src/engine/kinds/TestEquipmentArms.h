#pragma once

#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "dsp/GeigerCounter.h"
#include "dsp/PinSequencer.h"
#include "engine/graph/ControlMailbox.h"
#include "engine/kinds/EffectClock.h"
#include "engine/kinds/TestEquipmentKinds.h"
#include "engine/render/BlockRenderPass.h"

#include <algorithm>

namespace nodewharf
{
/** The face asked, for this block, to reset the module `module` belongs to. */
forcedinline bool resetRequested (const ModuleContext& c) noexcept
{
    return c.timing.sampleIndex == 0 && matchesModule (c.pass.resetEvent, c.module);
}

/** Pin sequencer (kind 56): four lanes of sixteen pins stepping on their own times; a bypassed one keeps its
    steps and puts out silence. */
forcedinline void renderPinSequencer (ModuleContext& c) noexcept
{
    using namespace pinSequencer4030Module;
    auto& module = c.module;
    auto* sequencer = c.state.testEquipment.pinSequencer.get();
    if (sequencer == nullptr)
    {
        std::fill_n (module.outputValue.begin(), outputCount, 0.0f);
        return;
    }
    const auto frame = pinSequencerTick (*sequencer, module.values.data(), c.readInput (reset, 0.0f) > 0.5f,
                                         resetRequested (c), module.bypassed);
    for (int o = 0; o < outputCount; ++o)
        module.outputValue[(size_t) o] = finiteOrZero (frame[(size_t) o]);
    auto& scalars = c.state.render.displayScalars;
    for (size_t lane = 0; lane < (size_t) laneCount; ++lane)
    {
        scalars[lane] = (float) sequencer->steps[lane];
        scalars[lane + laneCount] = (float) sequencer->cycleCounters[lane];
    }
}

/** Geiger counter (kind 57): ticks at random on its own or a patched clock, hit by TRIG, with a count-rate
    meter for the face. */
forcedinline void renderGeigerCounter (ModuleContext& c) noexcept
{
    using namespace geigerCounterModule;
    auto& module = c.module;
    auto* geiger = c.state.testEquipment.geiger.get();
    if (module.bypassed || geiger == nullptr)
    {
        for (const auto o : { triggerOut, envelope, velocity, out })
            module.outputValue[o] = 0.0f;
        return;
    }

    const auto& v = module.values;
    const bool followsHost = v[host] > 0.5f;
    GeigerBlockSettings block;
    block.rateHz = module.syncedRate;
    block.clockPatched = c.isInputPatched (clock);
    block.running = block.clockPatched || ! followsHost || c.timing.hostPlaying;
    GeigerInputs inputs;
    inputs.clockHigh = c.readInput (clock, 0.0f) > 0.5f;
    inputs.trigHigh = c.readInput (trigger, 0.0f) > 0.5f;
    inputs.resetHigh = c.readInput (reset, 0.0f) > 0.5f || resetRequested (c);
    inputs.activity = c.readInput (activityCv, 0.0f);
    inputs.toneCv = c.readInput (toneCv, 0.0f);
    inputs.accent = c.readInput (accent, 1.0f);
    ClockPosition position;
    if (v[sync] > 0.5f)
        position = makeClockPosition (c.timing, followsHost, module.syncRatio);
    const auto frame =
        geigerCounterTick (*geiger, v.data(), block, inputs, v[sync] > 0.5f ? &position : nullptr);

    module.outputValue[triggerOut] = frame.trigger;
    module.outputValue[envelope] = frame.envelope;
    module.outputValue[velocity] = frame.velocity;
    module.outputValue[out] = finiteOrZero (frame.out);
    auto& scalars = c.state.render.displayScalars;
    scalars[0] = geiger->countLevel;
    scalars[1] = geiger->lampLevel;
    scalars[2] = (float) geiger->meter.position;
    scalars[3] = (float) geiger->meter.range;
    c.setDisplayValue (activityShown, geiger->activity);
    c.setDisplayValue (toneShown, geiger->tone);
}
} // namespace nodewharf
