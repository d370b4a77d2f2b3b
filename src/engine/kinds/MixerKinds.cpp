#include "engine/kinds/MixerKinds.h"

#include "catalogue/entries/CountedIndexes.h"
#include "engine/runtime/ModuleRuntime.h"

namespace nodewharf
{
void applyMixerSettings (RuntimeModule& module, const KindSetup& setup)
{
    const auto& record = setup.record;
    for (int channel = 0; channel < record.extraInputs + mixerMinChannels; ++channel)
        module.mixers.mixerChannelLayouts.push_back (
            mixerControlLayout (record.kind, channel, mixerGroupedChannels));
}

void applyCvMixerSettings (RuntimeModule& module, const KindSetup& setup)
{
    module.mixers.cvMixerInputCount = setup.record.extraInputs + mixerMinChannels;
}

void applyXyMixerSettings (RuntimeModule& module, const KindSetup& setup)
{
    module.patchedInputMask = setup.patchedInputMask();
}

void applyPassiveMixerSettings (RuntimeModule& module, const KindSetup& setup)
{
    module.patchedInputs = setup.patchedInputsFrom (passiveMixerModule::channelInput (0));
}

void setUpMixerState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (! module.bypassed)
        mixerPrepare (state.mixers.mixer, sampleRate);
}

void setUpCvMixerState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (! module.bypassed)
        cvMixerPrepare (state.mixers.cvMixer, sampleRate);
}

void setUpXyMixerState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (! module.bypassed)
        xyMixerPrepare (state.mixers.xyMixer, sampleRate);
}
} // namespace nodewharf
