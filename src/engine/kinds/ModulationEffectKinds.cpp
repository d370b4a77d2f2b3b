/*
 * Builds and feeds the per-voice kernel states in `Runtime::modulationEffects`. A set-up function
 * leaves its pointer null for a bypassed module, and the block step reads those pointers to decide
 * what to do. Level travels from the module's values through `outputGain` on the record to the
 * voice's ramp, which the phaser and flanger share.
 */
#include "engine/kinds/ModulationEffectKinds.h"

#include "catalogue/entries/EffectIndexes.h"
#include "dsp/DecibelGain.h"
#include "dsp/Rounding.h"
#include "engine/runtime/ModuleRuntime.h"

namespace nodewharf
{
void setUpPhaserState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    auto& fields = state.modulationEffects;
    fields.phaser = std::make_unique<PhaserState>();
    phaserPrepare (*fields.phaser, sampleRate);
    // Prepared together with the kernel, so a non-null phaser here means the ramp is ready for
    // `prepareModulationEffectBlock` to push to.
    fields.outputGain.prepare (sampleRate);
}

void setUpRingModulatorState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    state.modulationEffects.ringModulator = std::make_unique<RingModulatorState>();
    ringModulatorPrepare (*state.modulationEffects.ringModulator, sampleRate);
}

void setUpEnvelopeFollowerState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    state.modulationEffects.envelopeFollower = std::make_unique<EnvelopeFollowerState>();
    envelopeFollowerPrepare (*state.modulationEffects.envelopeFollower, sampleRate);
}

void setUpFlangerState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    auto& fields = state.modulationEffects;
    fields.flanger = std::make_unique<FlangerState>();
    flangerInit (*fields.flanger);
    flangerPrepare (*fields.flanger, sampleRate);
    fields.outputGain.prepare (sampleRate);
}

void setUpChorusState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    // Voices of one module get different seeds, and a rebuild gets the same one again: voice 2 of
    // module 3 gives 2 + 93 + 1247104089 = 1247104184. Widening before the multiplication keeps a
    // large module id from overflowing 32 bits.
    const auto seed = (int64_t) module.voiceIndex + 31 * (int64_t) module.moduleId + 1247104089;
    state.modulationEffects.chorus = std::make_unique<ChorusState> (sampleRate, seed);
}

void updatePhaserForSampleRate (RuntimeModule& module, double, double) noexcept
{
    using namespace phaserModule;
    const auto& v = module.values;
    module.outputGain = gainAboveFloor (v[level]);
    // Filled by position, so the order must match `PhaserSettings`. `renderPhaserSpan` copies this
    // and replaces rate, depth and feedback; mix and the rounded stage count pass through
    // unchanged.
    module.modulationEffects.phaserSettings = {
        v[rate], v[depth], v[feedback], v[mix], roundedValue (v[stages]), true
    };
}

void updateFlangerForSampleRate (RuntimeModule& module, double, double) noexcept
{
    module.outputGain = gainAboveFloor (module.values[flangerModule::level]);
}

void prepareModulationEffectBlock (RuntimeModule& module) noexcept
{
    if (module.processingState == nullptr)
        return;
    auto& fields = module.processingState->modulationEffects;
    // Other kinds leave both pointers null and skip the push. While the pushed ramp still moves,
    // the phaser and flanger span arms decline the span.
    if (fields.phaser != nullptr || fields.flanger != nullptr)
        fields.outputGain.push (module.outputGain);
}

void publishSweepSlot (SlotPublisher& p) noexcept
{
    publishScalarSlot (p);
    publishDisplayPhase (p);
}

void publishRingModulatorSlot (SlotPublisher& p) noexcept
{
    publishDisplayScalars (p);
    publishStandardWords (p);
    publishDisplayPhase (p);
    publishLevelHistories (p);
}
} // namespace nodewharf
