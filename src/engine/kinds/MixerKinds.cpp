/*
 * Serves the mixers, and for pairs the VCA, outside their sample rendering: it fills compile-step
 * fields, prepares smoothing state, works out which outputs carry pairs and publishes meters to
 * the face. The set-up functions write into the module record, and the layouts and input count
 * stored there are read later by the pair and publishing functions. Publishing the channel meters
 * merges the voices into one slot and also decays the levels the voices hold. The pair functions
 * change nothing: they take a bit mask of paired inputs and return one of paired outputs.
 */
#include "engine/kinds/MixerKinds.h"

#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "engine/kinds/OutputPairs.h"
#include "engine/runtime/ModuleRuntime.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
void publishMixerMeters (SlotPublisher& p) noexcept
{
    // Without a published face the voices' levels are neither read nor decayed here.
    if (! p.facePublished())
        return;
    const auto& first = p.first;
    const auto listDecay = (float) p.listDecay;
    std::array<float, 16> levels {};
    float masterLeft = 0.0f, masterRight = 0.0f;
    for (int v = 0; v < first.voiceCount; ++v)
    {
        // The master peaks count even for a voice without a processing state; only its channel
        // levels are skipped.
        const auto& record = p.voice (v);
        masterLeft = std::max (masterLeft, record.peakLeft);
        masterRight = std::max (masterRight, record.peakRight);
        if (record.processingState == nullptr)
            continue;
        auto& peaks = record.processingState->render.displayPeaks;
        for (size_t j = 0; j < levels.size(); ++j)
        {
            // The level is read before it decays, so the slot gets the undecayed maximum: voices
            // at 0.8 and 0.5 show 0.8, and with a decay of 0.5 they keep 0.4 and 0.25 afterwards.
            levels[j] = std::max (levels[j], peaks[j]);
            peaks[j] *= listDecay;
        }
    }

    const bool passive = first.kind == kind::passiveMixer;
    const auto channels = first.mixers.mixerChannelLayouts.size();
    for (size_t j = 0; j < levels.size(); ++j)
    {
        const auto input = passiveMixerModule::channelInput ((int) j);
        // The passive mixer has one meter per input, and the bounds test has to come before the
        // cable lookup. The other mixers have two meters per channel, so three layouts feed meters
        // 0 to 5 and leave 6 to 15 at 0.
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
    // Layouts are appended, so the record has to arrive with an empty list or channels would
    // repeat. With no extra inputs there are still `mixerMinChannels` layouts.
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

namespace
{
/** A cable into the input comes from an output that always carries a note. */
bool carriesNotes (const SlotPublisher& p, int input) noexcept
{
    // A negative record index would turn into a huge `size_t`, so it is ruled out before the
    // lookup. One note cable among several is enough; port 2 tests bit 2 of the source's mask.
    for (const auto& cable : inputCableList (p.first, input).cables)
        if (cable.sourceRecordIndex >= 0
            && ((p.pass.graph->entries[(size_t) cable.sourceRecordIndex].fixedPairedOutputs
                 >> cable.sourcePort)
                & 1u)
                   != 0)
            return true;
    return false;
}
} // namespace

void publishCvMixerSlot (SlotPublisher& p) noexcept
{
    if (! p.facePublished())
        return;
    publishDisplayScalars (p);
    publishStandardWords (p);
    const auto bypassed = p.first.bypassed;
    const auto& mixer = p.state->mixers.cvMixer;
    // While bypassed the state may never have been prepared, so zeros stand in for its values.
    // These writes come after `publishDisplayScalars` so that the readouts have the last word.
    p.slot.cvMixerLevel = bypassed ? 0.0f : mixer.master;
    for (int i = 0; i < cvMixerModule::readoutCount; ++i)
        p.slot.displayScalars[cvMixerModule::amountReadout (i)] = bypassed ? 0.0f : mixer.amount[(size_t) i];
    // Each channel's value after its amount and the master, and which channels a note output feeds.
    int32_t pitchMask = 0;
    // A stored count of 0, the field's default, becomes `mixerMinChannels`, and no count goes past
    // the loop's end.
    const auto count = std::clamp (p.first.mixers.cvMixerInputCount, mixerMinChannels, maxCvMixerInputs);
    for (int i = 0; i < maxCvMixerInputs; ++i)
    {
        const bool used = i < count && ! bypassed;
        p.slot.displayPeaks[i] = used ? mixer.contribution[(size_t) i] : 0.0f;
        // Notes into channels 0 and 2 give 1 | 4 = 5. An unused channel keeps a clear bit and a
        // level of 0.
        if (used && carriesNotes (p, cvMixerModule::channelInput (i)))
            pitchMask |= 1 << i;
    }
    p.slot.statusValue = pitchMask;
}

uint64_t vcaPairs (const RuntimeModule& module, uint64_t paired) noexcept
{
    using namespace vcaModule;
    // A pair on L alone marks both outputs while R has no cable, but only the left one once R is
    // cabled.
    if (! hasCables (module, right))
        return hasBit (paired, left) ? bitOf (leftOut) | bitOf (rightOut) : 0;
    return (hasBit (paired, left) ? bitOf (leftOut) : 0u) | (hasBit (paired, right) ? bitOf (rightOut) : 0u);
}

uint64_t mixerPairs (const RuntimeModule& module, uint64_t paired) noexcept
{
    bool anyLeft = false, anyRight = false;
    for (const auto& layout : module.mixers.mixerChannelLayouts)
    {
        const bool left = hasBit (paired, layout.input);
        // Only a missing right input or cable falls back to the left side. A cabled right input
        // without a pair counts as unpaired, even when the left has one.
        const bool right = layout.rightInput >= 0 && hasCables (module, layout.rightInput)
                               ? hasBit (paired, layout.rightInput)
                               : left;
        anyLeft = anyLeft || left;
        anyRight = anyRight || right;
    }
    // The mono mixer's one output sits where the others' left output does.
    static_assert ((int) mixerModule::out == quadMixerModule::leftOut);
    // The fallback above can set `anyRight` for the mono mixer too, so the kind test keeps a
    // second output's bit out of its mask.
    return (anyLeft ? bitOf (quadMixerModule::leftOut) : 0u)
           | (anyRight && module.kind != kind::mixer ? bitOf (quadMixerModule::rightOut) : 0u);
}

uint64_t cvMixerPairs (const RuntimeModule& module, uint64_t paired) noexcept
{
    using namespace cvMixerModule;
    // Keeps the bits below `inPlaceInputCount`; a count of 4, for example, would give the mask
    // binary 1111. Pairs on higher inputs alone return 0.
    const uint64_t inputs = paired & ((1ull << inPlaceInputCount) - 1);
    if (module.bypassed || inputs == 0)
        return 0;
    uint64_t outputs = bitOf (sum) | bitOf (inv);
    // With submixes, a pair on channel 0 alone marks `sum`, `inv` and `aPlusB`, but not `cPlusD`.
    if (! module.submixes)
        return outputs;
    if (hasBit (paired, channelInput (2)) || hasBit (paired, channelInput (3)))
        outputs |= bitOf (cPlusD);
    if (hasBit (paired, channelInput (0)) || hasBit (paired, channelInput (1)))
        outputs |= bitOf (aPlusB);
    return outputs;
}

uint64_t xyMixerPairs (const RuntimeModule&, uint64_t paired) noexcept
{
    using namespace xyMixerModule;
    // A pair on an input other than the four corners leaves the mix unmarked.
    const auto corners = bitOf (inputA) | bitOf (inputB) | bitOf (inputC) | bitOf (inputD);
    return (paired & corners) != 0 ? bitOf (mixOut) : 0;
}

uint64_t passiveMixerPairs (const RuntimeModule&, uint64_t paired) noexcept
{
    return paired != 0 ? bitOf (passiveMixerModule::out) : 0;
}
} // namespace nodewharf
