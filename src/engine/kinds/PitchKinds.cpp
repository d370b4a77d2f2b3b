#include "engine/kinds/PitchKinds.h"

#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/ReverbIndexes.h"
#include "dsp/DecibelGain.h"
#include "dsp/KindConversions.h"
#include "dsp/Rounding.h"

namespace nodewharf
{
void updateResonatorForSampleRate (RuntimeModule& module, double, double) noexcept
{
    using namespace resonatorModule;
    const auto& v = module.values;
    module.outputGain = gainAboveFloor (v[level]);
    module.pitch.resonatorSettings = {
        roundedValue (v[material]), v[size],         v[density], v[brightness], v[mix], true,
        v[transient] > 0.5f,        v[chorus] > 0.5f
    };
}

bool pitchShifterKeepsState (const RuntimeModule& module, const RuntimeModule& old) noexcept
{
    return qualityModeFromParam (old.targetValues[pitchShifterModule::mode])
           == qualityModeFromParam (module.targetValues[pitchShifterModule::mode]);
}
} // namespace nodewharf
