#include "engine/kinds/DistortionKinds.h"

#include "catalogue/entries/EffectIndexes.h"
#include "dsp/DecibelGain.h"

namespace nodewharf
{
void updateWaveshaperForSampleRate (RuntimeModule& module, double, double) noexcept
{
    using namespace waveshaperModule;
    const auto& v = module.values;
    module.outputGain = gainAboveFloor (v[level]);
    module.distortion.waveshaperSettings = { v[drive], v[fold], v[tone], v[mix], v[asymmetric] > 0.5f, true };
}

void publishDiodeSlot (SlotPublisher& p) noexcept
{
    if (! p.facePublished())
        return;
    publishDisplayScalars (p);
    publishStandardWords (p);
    p.slot.reductionValue = 1.0f;
}
} // namespace nodewharf
