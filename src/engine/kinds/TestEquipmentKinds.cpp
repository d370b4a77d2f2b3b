#include "engine/kinds/TestEquipmentKinds.h"

#include "catalogue/entries/TestEquipmentIndexes.h"
#include "engine/kinds/OutputPairs.h"
#include "engine/runtime/ModuleRuntime.h"

namespace nodewharf
{
void setUpPinSequencerState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    state.testEquipment.pinSequencer = std::make_unique<PinSequencerState>();
    const auto seed = (uint32_t) module.moduleId * 4030u + (uint32_t) module.voiceIndex * 7919u;
    pinSequencerPrepare (*state.testEquipment.pinSequencer, sampleRate, seed);
}

void setPinSequencerTempo (RuntimeModule& module, double bpm) noexcept
{
    if (module.processingState != nullptr && module.processingState->testEquipment.pinSequencer != nullptr)
        module.processingState->testEquipment.pinSequencer->setTempo (module.values.data(), bpm);
}

void setUpGeigerCounterState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    // The module id stays out of the seed: the first voices of two counters tick alike.
    state.testEquipment.geiger = std::make_unique<GeigerCounter>();
    geigerCounterPrepare (*state.testEquipment.geiger, sampleRate, module.voiceIndex);
}

void publishVisualizerSlot (SlotPublisher& p) noexcept
{
    if (! p.facePublished())
        return;
    publishStandardWords (p);
    p.slot.scopeValid = 1;
}

uint64_t vintageScopePairs (const RuntimeModule&, uint64_t paired) noexcept
{
    return hasBit (paired, vintageScopeModule::y) ? bitOf (vintageScopeModule::through) : 0;
}

bool visualizerKeepsState (const RuntimeModule& module, const RuntimeModule& old) noexcept
{
    return RuntimeModule::sameInputTopology (old, module);
}
} // namespace nodewharf
