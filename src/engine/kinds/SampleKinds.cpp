#include "engine/kinds/SampleKinds.h"

#include "engine/runtime/ModuleRuntime.h"

namespace nodewharf
{
void setUpGranularOscillatorState (GraphEngine::Runtime& state, const RuntimeModule& module,
                                   double sampleRate)
{
    if (! module.bypassed && ! module.sampleMissing)
        state.samples.granularOscillator =
            std::make_unique<GranularOscillator> (sampleRate, module.moduleId, module.voiceIndex);
}

void setUpGranularFxState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (! module.bypassed)
        state.samples.granularFx =
            std::make_unique<GranularFx> (sampleRate, module.moduleId, module.voiceIndex);
}
} // namespace nodewharf
