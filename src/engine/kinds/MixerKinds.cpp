#include "engine/kinds/MixerKinds.h"

#include "catalogue/entries/CountedIndexes.h"
#include "engine/runtime/ModuleRuntime.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
void publishMixerMeters (SlotPublisher& p) noexcept
{
    if (! p.facePublished())
        return;
    const auto& first = p.first;
    const auto listDecay = (float) p.listDecay;
    std::array<float, 16> levels {};
    float masterLeft = 0.0f, masterRight = 0.0f;
    for (int v = 0; v < first.voiceCount; ++v)
    {
        const auto& record = p.voice (v);
        masterLeft = std::max (masterLeft, record.peakLeft);
        masterRight = std::max (masterRight, record.peakRight);
        if (record.processingState == nullptr)
            continue;
        auto& peaks = record.processingState->render.displayPeaks;
        for (size_t j = 0; j < levels.size(); ++j)
        {
            levels[j] = std::max (levels[j], peaks[j]);
            peaks[j] *= listDecay;
        }
    }

    const bool passive = first.kind == kind::passiveMixer;
    const auto channels = first.mixers.mixerChannelLayouts.size();
    for (size_t j = 0; j < levels.size(); ++j)
    {
        const auto input = passiveMixerModule::channelInput ((int) j);
        const bool hasInput =
            passive ? (uint64_t) input < first.inputCount && ! inputCableList (first, input).cables.empty()
                    : j / 2 < channels;
        p.slot.displayPeaks[j] = hasInput ? levels[j] : 0.0f;
    }
    p.slot.peakLeft = masterLeft;
    p.slot.peakRight = masterRight;
}
} // namespace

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

void publishMixerSlot (SlotPublisher& p) noexcept
{
    publishStandardWords (p);
    publishMixerMeters (p);
}

void publishQuadMixerSlot (SlotPublisher& p) noexcept
{
    publishDisplayScalars (p);
    publishStandardWords (p);
    publishMixerMeters (p);
}

void publishCvMixerSlot (SlotPublisher& p) noexcept
{
    if (! p.facePublished())
        return;
    publishDisplayScalars (p);
    publishStandardWords (p);
    const auto bypassed = p.first.bypassed;
    const auto& mixer = p.state->mixers.cvMixer;
    p.slot.cvMixerLevel = bypassed ? 0.0f : mixer.master;
    for (int i = 0; i < cvMixerModule::readoutCount; ++i)
        p.slot.displayScalars[cvMixerModule::amountReadout (i)] = bypassed ? 0.0f : mixer.amount[(size_t) i];
}
} // namespace nodewharf
