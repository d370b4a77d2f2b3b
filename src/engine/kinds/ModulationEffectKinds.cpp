#include "engine/kinds/ModulationEffectKinds.h"

#include "catalogue/entries/EffectIndexes.h"
#include "dsp/DecibelGain.h"
#include "dsp/Rounding.h"

#include <cmath>

namespace nodewharf
{
void updatePhaserForSampleRate (RuntimeModule& module, double, double) noexcept
{
    using namespace phaserModule;
    const auto& v = module.values;
    module.outputGain = gainAboveFloor (v[level]);
    module.modulationEffects.phaserSettings = {
        v[rate], v[depth], v[feedback], v[mix], roundedValue (v[stages]), true
    };
}

void updateFlangerForSampleRate (RuntimeModule& module, double, double) noexcept
{
    module.outputGain = gainAboveFloor (module.values[flangerModule::level]);
}

void prepareRingModulatorBlock (RuntimeModule& module, const BlockRenderPass& pass) noexcept
{
    if (module.bypassed || module.processingState == nullptr)
        return;
    auto& phase = module.processingState->render.displayPhase;
    phase = std::fmod (phase + (double) pass.blockLength / (4.0 * pass.sampleRate), 1.0);
}

void publishRingModulatorSlot (SlotPublisher& p) noexcept
{
    publishDisplayScalars (p);
    publishStandardWords (p);
    publishDisplayPhase (p);
    publishLevelHistories (p);
}
} // namespace nodewharf
