#include "engine/kinds/HostIoKinds.h"

#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "dsp/DecibelGain.h"
#include "dsp/KindConversions.h"
#include "engine/runtime/ModuleRuntime.h"
#include "plugin/LinkedEdition.h"

namespace nodewharf
{
void applyHostSettings (RuntimeModule& module, const KindSetup& setup)
{
    const auto& record = setup.record;
    module.hostedPlugin = record.hostedPlugin;
    module.hostBufferSize = record.hostBufferSize;
    if (record.hostedPlugin != nullptr && ! record.bypassed)
        module.hostIo.hostCvAssignments = record.hostCvAssignments;
    for (int n = 0; n < hostModule::cvCount; ++n)
        if (setup.isPatched (hostModule::cvInput (n))
            && ((hostCvInputMask (record.hostCvAssignments) >> n) & 1u) != 0)
            module.hostIo.hostCvMask |= 1 << n;
}

void setUpOutputState (GraphEngine::Runtime& state, const RuntimeModule& module, double)
{
    if (isEffectEditionLinked())
        state.fadeRamps[0].setCurrentAndTargetValue (module.values[outputModule::mix]);
}

void setUpHostState (GraphEngine::Runtime& state, const RuntimeModule& module, double)
{
    state.hostedPlugin = module.hostedPlugin;
}

void updateHostIoForSampleRate (RuntimeModule& module, double, double) noexcept
{
    // The outputs' level and the inputs' gain come first.
    static_assert ((int) multiOutModule::level == outputModule::level
                   && (int) audioInputModule::gain == outputModule::level
                   && (int) sidechainInputModule::gain == outputModule::level);
    module.outputGain = gainAboveFloor (module.values[outputModule::level]);
}
} // namespace nodewharf
