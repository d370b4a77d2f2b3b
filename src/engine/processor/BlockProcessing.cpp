/*
 * Connects the host's audio callbacks to the graph engine. Preparing sets up the engine and the
 * bypass ramp; both process calls then run one shared routine that merges keyboard events into the
 * MIDI, captures controllers, maps the host buses, renders, and applies the bypass gain. Results
 * for other threads go out through atomics in `displayExchange` and `snapshotRequest`. A latency
 * change can make the host release and prepare again, and `keepEngineOnRelease` carries the engine
 * through that cycle without a restart.
 */
#include "engine/processor/BlockTransport.h"
#include "engine/processor/KeyboardMerge.h"
#include "engine/processor/NodewharfAudioProcessor.h"
#include "plugin/Edition.h"

#include <cmath>

namespace nodewharf
{
namespace
{
/** Channels of the views built on the stack: JUCE's buffers refer to fewer than 32 channels without
    allocating. The processor has at most 18 outputs. */
constexpr int maxViewChannels = 31;
constexpr double bypassRampSeconds = 0.02;
} // namespace

// The parameter reads above one half while the plug-in processes, so the target is directly a gain
// or mix amount: 1 for running, 0 for bypassed.
float NodewharfAudioProcessor::bypassTarget() const noexcept
{
    return bypassParameter->getValue() > 0.5f ? 1.0f : 0.0f;
}

// Jumps to the target without a ramp, so the first block after a prepare or reset does not fade.
void NodewharfAudioProcessor::snapBypassRamp() noexcept
{
    bypassRamp.setCurrentAndTargetValue (bypassTarget());
}

void NodewharfAudioProcessor::clearHeldKeys() noexcept
{
    // Resetting the keyboard state sends no note-offs, so notes already sounding in the engine
    // must be ended separately.
    keyboardState.reset();
    for (auto& mask : noteChannelMasks)
        mask.store (0);
    displayExchange.heldNoteCount.store (0);
}

// Prepares the engine in full unless this call is the second half of a latency-only release and
// prepare at an unchanged rate in real time.
void NodewharfAudioProcessor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    const auto rate = std::isfinite (newSampleRate) && newSampleRate > 0.0 ? newSampleRate : 44100.0;
    // The exchange consumes the flag whatever the other conditions say, so it covers one prepare
    // only. The comparison needs the old `sampleRate` and must stay ahead of the assignment below.
    const bool sameRate = keepEngineOnRelease.exchange (false) && ! isNonRealtime() && rate == sampleRate;
    sampleRate = rate;
    blockSize = maximumBlockSize > 0 ? maximumBlockSize : 256;

    keyboardScratch.ensureSize (16384);
    engineMidiOut.ensureSize (65536);
    // Runs on both paths, as the bus layout may differ even when the engine is kept.
    numChannelsChanged();

    if (sameRate)
    {
        refreshLatency (false);
        return;
    }

    processedSinceRelease.store (false);
    clearHeldKeys();
    displayExchange.blockRendered.store (false);
    displayExchange.resetOutputMeters();
    displayExchange.metersActive.store (false);
    displayExchange.sampleRate.store (rate);
    displayExchange.transitionWord.store (0);

    // The document is copied before the engine mutex is taken, so the lock is not held during the
    // copy.
    const auto state = document.copyState();
    GraphEngine::HostedStateList hosted;
    {
        const std::lock_guard<std::mutex> engineLock (engine.mutex);
        engine.prepare (hosted, rate, state.patch, true);
    }
    // The last references to hosted plug-in states go here, outside the engine mutex.
    hosted.clear();

    refreshLatency (false);
    // At 48000 Hz this is 960 steps. Changing the step count comes before the snap, which then
    // sets both current value and target.
    bypassRamp.reset ((int) std::floor (bypassRampSeconds * rate));
    snapBypassRamp();
}

// Only reads `keepEngineOnRelease`; `prepareToPlay` clears it, and would prepare in full if it
// were cleared here.
void NodewharfAudioProcessor::releaseResources()
{
    // A host that only re-syncs the latency prepares again at once; the engine keeps running.
    if (keepEngineOnRelease.load())
        return;
    processedSinceRelease.store (false);
    engine.releaseResources();
    displayExchange.transitionWord.store (0);
    displayExchange.blockRendered.store (false);
    clearHeldKeys();
}

void NodewharfAudioProcessor::reset()
{
    clearHeldKeys();
    keyboardScratch.clear();
    engineMidiOut.clear();
    displayExchange.blockRendered.store (false);
    displayExchange.metersActive.store (false);
    displayExchange.resetOutputMeters();
    displayExchange.transitionWord.store (0);
    wasSuspended.store (false);

    // The counter is raised before and after the three words, so a reader can detect that it read
    // while they were changing.
    snapshotRequest.sequence.fetch_add (1);
    // The low 16 bits hold the snapshot index, and 0xFFFF lies outside the range 0..63, so a
    // request still waiting is overwritten.
    snapshotRequest.words[0].store (0xFFFF);
    snapshotRequest.words[1].store (0);
    snapshotRequest.words[2].store (0);
    snapshotRequest.sequence.fetch_add (1);

    engine.reprepare();
    snapBypassRamp();
}

// Builds one bit per output bus that has channels: buses 0 and 2 enabled give 1 + 4 = 5. The mask
// is complete before the lock is taken.
void NodewharfAudioProcessor::numChannelsChanged()
{
    int mask = 0;
    for (int bus = 0; bus < 9 && bus < getBusCount (false); ++bus)
        if (getChannelCountOfBus (false, bus) > 0)
            mask |= 1 << bus;
    const std::lock_guard<std::mutex> engineLock (engine.mutex);
    engine.outputBusMask = mask;
}

void NodewharfAudioProcessor::refreshLatency (bool fromTimer)
{
    const auto status = engine.refreshHostedPlugins (false);
    displayExchange.storeCompensationStatus (status);
    if (status.latency != getLatencySamples())
    {
        // Set before `setLatencySamples`, because the host may release and prepare from within
        // that call. It is set only after a real-time block was rendered since the last full
        // prepare or release.
        if (fromTimer && processedSinceRelease.load())
            keepEngineOnRelease.store (true);
        setLatencySamples (status.latency);
        updateHostDisplay (ChangeDetails().withLatencyChanged (true));
    }
}

void NodewharfAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processBlockInternal (buffer, midi, false);
}

void NodewharfAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processBlockInternal (buffer, midi, true);
}

// Publishes the wheel positions for the display. It must see the block's input MIDI, so it runs
// before the buffer is replaced by the engine's output.
void NodewharfAudioProcessor::publishWheels (const juce::MidiBuffer& midi, const MpeZoneSettings& zones)
{
    const auto filter = midiChannelFilter.load();
    bool changed = false;
    float lastCounted = displayExchange.modWheel.load();
    for (const auto event : midi)
    {
        if (event.numBytes != 3 || event.data[0] >= 0xF0)
            continue;
        const auto status = event.data[0] & 0xF0;
        const auto channel = (event.data[0] & 0x0F) + 1;
        if (status == 0xE0)
        {
            // 14-bit value, low byte first: 8192 is the centre and gives 0, 0 gives -1, and 16383
            // gives just under 1.
            const auto raw = event.data[2] * 128 + event.data[1];
            displayExchange.pitchWheel.store ((float) (raw - 8192) * (1.0f / 8192.0f));
        }
        else if (status == 0xB0 && event.data[1] == 1)
        {
            const auto w = (float) event.data[2] / 127.0f;
            if (zones.enabled)
                displayExchange.modWheel.store (w);
            // With MPE on, only the zones' master channels 1 and 16 count, each only while its
            // zone has members. Otherwise the channel filter decides, with -1 and 0 accepting
            // every channel.
            const bool ownChannel = zones.enabled ? (channel == 1 && zones.lowerMembers > 0)
                                                        || (channel == 16 && zones.upperMembers > 0)
                                                  : filter == -1 || filter == 0 || filter == channel;
            // Comparing with the last counted value keeps a repeated position from counting as a
            // movement.
            if (ownChannel && w != lastCounted)
            {
                changed = true;
                lastCounted = w;
            }
        }
    }
    // However often the wheel moved, a block adds at most one.
    if (changed)
        displayExchange.modWheelChanges.fetch_add (1);
}

// The order matters: the MIDI must be merged before it is captured and rendered, the ramp gets its
// target before the engine receives a pointer to it, and the input MIDI is cleared last.
void NodewharfAudioProcessor::processBlockInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi,
                                                    bool bypassed)
{
    const juce::ScopedNoDenormals noDenormals;

    const int n = juce::jmin (buffer.getNumChannels(), getTotalNumOutputChannels(), maxViewChannels);
    const int numSamples = buffer.getNumSamples();
    std::array<float*, maxViewChannels> viewChannels {};
    for (int channel = 0; channel < n; ++channel)
        viewChannels[(size_t) channel] = buffer.getWritePointer (channel);
    // Refers to the host's memory without copying, so clearing or scaling the view changes the
    // host's buffer.
    juce::AudioBuffer<float> view (viewChannels.data(), n, numSamples);

    if (isSuspended())
    {
        wasSuspended.store (true);
        displayExchange.resetOutputMeters();
        view.clear();
        // The input is dropped first, so that the buffer returned holds only what `releaseAll`
        // adds.
        midi.clear();
        if (numSamples >= 1)
            engine.midiOutTracker.releaseAll (midi);
        return;
    }

    if (wasSuspended.exchange (false))
    {
        clearHeldKeys();
        // After a suspension each channel gets all sound off (CC 120) and sustain off (CC 64),
        // since note-offs that arrived meanwhile were discarded.
        for (int channel = 1; channel <= 16; ++channel)
        {
            midi.addEvent (juce::MidiMessage::controllerEvent (channel, 120, 0), 0);
            midi.addEvent (juce::MidiMessage::controllerEvent (channel, 64, 0), 0);
        }
    }

    const bool offline = isNonRealtime();
    if (offline)
        applyHostMacroValues();

    // Runs ahead of the capture and the render, so both work on the merged events.
    if (numSamples >= 1)
        mergeKeyboardEvents (keyboardState, keyboardScratch, midi, numSamples);

    // Loaded once, so that the unpacked zones and the comparison with the engine's applied word
    // below refer to the same setting.
    const auto zoneWord = engine.mpeWord.load();
    const auto zones = MpeZoneSettings::unpack (zoneWord);
    const auto response = getMpeResponseSettings();
    // The capture parses MPE configuration messages on copies: only the renderer's MIDI dispatch changes
    // the engine's zones and RPN state.
    RpnState rpn;
    // The engine's RPN progress is taken over only while it runs the same zones with no channel
    // filter; otherwise the capture starts from an empty state.
    if (zones.enabled && zoneWord == engine.appliedMpeWord() && engine.channelFilter() == -1)
        rpn = engine.voiceTable().rpnState;
    auto captureZones = zones;
    midiControl.captureControlChanges (midi, midiChannelFilter.load(), captureZones, response.strikeCc,
                                       response.liftCc, rpn);
    if (offline)
        midiControl.applyPendingControlChanges();

    const auto transport =
        makeRenderTransport (getPlayHead(), isStandalone(), standaloneTempo.load(), offline);
    displayExchange.tempo.store ((float) transport.bpm);

    // Host buses: the main output, then outputs 2 to 9 in channel order after it.
    const auto mainChannels = getBusCount (false) > 0 ? getChannelCountOfBus (false, 0) : 0;
    juce::AudioBuffer<float> mainView (viewChannels.data(), juce::jmin (n, mainChannels), numSamples);
    AuxiliaryOutputs auxiliary {};
    // `index` moves on by the channels of each bus: with a stereo main output, a stereo bus 1
    // takes channels 2 and 3, and a mono bus 2 takes channel 4. A disabled bus takes none.
    for (int bus = 1, index = mainChannels; bus < 9 && bus < getBusCount (false) && index < n; ++bus)
    {
        const auto channels = getChannelCountOfBus (false, bus);
        if (channels > 0)
        {
            auxiliary[(size_t) bus - 1][0] = viewChannels[(size_t) index];
            if (channels > 1 && index + 1 < n)
                auxiliary[(size_t) bus - 1][1] = viewChannels[(size_t) index + 1];
        }
        index += channels;
    }

    // Finds an input bus by adding up the channels before it. A mono bus is returned as both left
    // and right; a missing or empty one gives two null pointers.
    auto inputPair = [&] (int bus) -> std::array<const float*, 2>
    {
        if (bus >= getBusCount (true))
            return {};
        int offset = 0;
        for (int before = 0; before < bus; ++before)
            offset += getChannelCountOfBus (true, before);
        const auto channels = getChannelCountOfBus (true, bus);
        if (channels < 1 || offset >= buffer.getNumChannels())
            return {};
        const auto* left = buffer.getReadPointer (offset);
        const auto* right =
            channels > 1 && offset + 1 < buffer.getNumChannels() ? buffer.getReadPointer (offset + 1) : left;
        return { left, right };
    };

    // Stays at 0, so a block the host bypasses is rendered with a silent ramp while `bypassRamp`
    // is advanced separately below.
    juce::LinearSmoothedValue<float> silentRamp (0.0f);
    RenderIo io;
    // The effect edition passes the ramp as a mix and has separate main and sidechain buses;
    // otherwise it is a gain, and one input bus feeds both.
    if (isEffectEdition)
    {
        io.mainInput = inputPair (0);
        io.sidechainInput = inputPair (1);
        io.noClip = true;
        io.mixRamp = bypassed ? &silentRamp : &bypassRamp;
    }
    else
    {
        io.mainInput = io.sidechainInput = inputPair (0);
        io.gainRamp = bypassed ? &silentRamp : &bypassRamp;
    }

    bypassRamp.setTargetValue (bypassTarget());
    engine.mpeResponseWord.store (MpeResponseSettings::pack (response));
    engineMidiOut.clear();

    const bool processing = ! bypassed && bypassParameter->getValue() > 0.5f;
    // MPE spreads the notes of one instrument over several channels, so the filter is lifted while
    // zones are on.
    const auto channelFilter = zones.enabled ? -1 : midiChannelFilter.load();
    // Read before rendering, so a snapshot request carries the generation that was published when
    // its block began.
    const auto generation = document.getPublishedGeneration();
    SnapshotSwitchIo snapshots;
    snapshots.availableMask = document.getPublishedSlotMask();
    snapshots.allowed = processing;

    engine.renderBlock (mainView, midi, channelFilter, &displayExchange, transport, io, auxiliary,
                        &engineMidiOut, processing, snapshots);

    if (! offline && numSamples >= 1)
        processedSinceRelease.store (true);

    if (snapshots.requestedSnapshot >= 0)
    {
        const auto index = snapshots.requestedSnapshot;
        const auto value = (uint64_t) (snapshots.requestType & 0xFFFF);
        // Offline the request is applied within this call, unless that snapshot is already
        // current; in real time it is only posted for another reader.
        if (offline)
        {
            if (index != document.getPublishedCurrentSnapshot())
                applySnapshotRequest (
                    index, generation,
                    { snapshots.requestingModuleId, snapshots.requestingToken, (int32_t) value });
        }
        else
        {
            snapshotRequest.sequence.fetch_add (1);
            // Module id in the upper 32 bits, request type in bits 16 to 31, index in the low 16:
            // type 2 and index 5 give a lower half of 2 x 65536 + 5 = 131077.
            snapshotRequest.words[0].store (((uint64_t) (uint32_t) snapshots.requestingModuleId << 32)
                                            | (value << 16) | (uint64_t) (index & 0xFFFF));
            snapshotRequest.words[1].store ((uint64_t) generation);
            snapshotRequest.words[2].store (snapshots.requestingToken);
            snapshotRequest.sequence.fetch_add (1);
        }
    }

    bypassRamp.setTargetValue (bypassTarget());
    if (! isEffectEdition)
    {
        if (bypassed)
        {
            // The ramp still advances by the block's length, so it is in the right place when
            // normal processing resumes.
            bypassRamp.skip (numSamples);
            view.clear();
        }
        else if (! bypassRamp.isSmoothing())
        {
            view.applyGain (bypassRamp.getCurrentValue());
        }
        else
        {
            // One ramp step per sample, shared by all channels; looping over channels outside
            // would advance the ramp once per channel and give each a different gain.
            for (int sample = 0; sample < numSamples; ++sample)
            {
                const auto gain = bypassRamp.getNextValue();
                for (int channel = 0; channel < n; ++channel)
                    viewChannels[(size_t) channel][sample] *= gain;
            }
        }
    }
    else if (bypassed)
    {
        bypassRamp.skip (numSamples);
    }

    publishWheels (midi, zones);
    displayExchange.outputGain.store (bypassRamp.getCurrentValue());

    // The exchange makes the reset happen once after metering is switched off, not in each
    // following block.
    if (displayExchange.metersEnabled.load())
        displayExchange.updateOutputMeters (mainView, sampleRate);
    else if (displayExchange.metersActive.exchange (false))
        displayExchange.resetOutputMeters();

    // The host reads this buffer as the plug-in's MIDI output, so the input has to go or it would
    // be passed through beside the engine's events.
    midi.clear();
    midi.addEvents (engineMidiOut, 0, numSamples, 0);
}
} // namespace nodewharf
