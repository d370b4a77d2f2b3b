#include "engine/kinds/ModulationEffectKinds.h"

#include "catalogue/entries/EffectIndexes.h"
#include "dsp/DecibelGain.h"
#include "dsp/Rounding.h"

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
} // namespace nodewharf
