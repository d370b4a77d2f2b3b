/*
 * Feeds a plug-in that works in blocks from an engine that calls once per sample. processSample
 * swaps one input sample for one output sample in the shared buffer io, queues MIDI in midiIn at
 * the current writePosition, and hands both to the plug-in when the block is full. beginBlock has
 * to run before anything is queued, since it clears midiIn and takes over a changed block length.
 * Notes reach the plug-in by one of three routes: gate voices, incoming MIDI as it is, or incoming
 * MIDI folded onto one mapped note. The last two inputs of each route are remembered, so that a
 * change of route can silence what the old one left sounding.
 */
#include "hosting/HostedPluginAudio.h"

#include "engine/midi/MidiControllers.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
/** Room reserved in each MIDI buffer, so that a block's events never make it grow. */
constexpr size_t midiBufferBytes = 98312;
/** The most MIDI a busy plug-in's blocks may leave for the next block. */
constexpr int maxCarriedMidiBytes = 65536;
// The io buffer is sized from this once, so each block length passed in has to stay within it.
constexpr int maxBlockLength = 64;
constexpr int ioChannels = 4;

// The order is the channel order of the buffer the plug-in receives; its main output comes back in
// the first two.
enum IoChannel
{
    mainLeft,
    mainRight,
    sidechainLeft,
    sidechainRight
};

constexpr uint8_t noteOff = 0x80, noteOn = 0x90, polyPressure = 0xA0, controller = 0xB0;
using midiController::allNotesOff, midiController::allSoundOff, midiController::sostenutoPedal,
    midiController::sustainPedal;
constexpr uint8_t gateVelocity = 100;

// Status bytes from 0xF0 up are system messages: their low four bits are no channel, so they must
// not be filtered or mapped by channel.
bool isChannelMessage (uint8_t status) noexcept
{
    return status >= 0x80 && status < 0xF0;
}

// A MIDI data byte above 127 would read as a status byte, so values are held to seven bits.
uint8_t capped (int value) noexcept
{
    return (uint8_t) std::clamp (value, 0, 127);
}
} // namespace

HostedPluginAudio::HostedPluginAudio (int length)
    : io (ioChannels, maxBlockLength)
    , blockLength (length)
    , pendingBlockLength (length)
{
    position.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    io.clear();
    midiIn.ensureSize (midiBufferBytes);
    midiCarry.ensureSize (midiBufferBytes);
}

int HostedPluginAudio::setBlockLength (int length) noexcept
{
    if (length == pendingBlockLength)
        return 0;
    pendingBlockLength = length;
    // Between blocks the new length applies at once. Inside one, the current block ends first: at
    // position 10 of 64 with a new length of 16 the result is 54 + 16 = 70.
    return writePosition == 0 ? length : blockLength - writePosition + length;
}

bool HostedPluginAudio::isLastSampleOfBlock() const noexcept
{
    // At position 0 beginBlock has not yet taken over the pending length, so blockLength may still
    // be the old one here.
    if (writePosition == 0)
        return pendingBlockLength == 1;
    return writePosition + 1 == blockLength;
}

HostFrame HostedPluginAudio::processSample (HostedPlugin& plugin, float inLeft, float inRight, bool gateMode,
                                            const juce::MidiBuffer& midi, int sampleIndex, int channelFilter,
                                            const RenderTransport& transport, double sampleRate, double tempo,
                                            const HostNoteInput* notes, float scLeft, float scRight,
                                            const HostCvEdits* edits) noexcept
{
    // The read position is kept between calls, so a block's events are walked once rather than
    // searched for each sample. This relies on sampleIndex rising within a block and starting
    // again at 0.
    if (sampleIndex == 0 || &midi != midiSource)
    {
        midiSource = &midi;
        midiReadPosition = midi.cbegin();
    }
    const auto end = midi.cend();
    // Events of samples for which this was not called are passed over, not played late.
    while (midiReadPosition != end && (*midiReadPosition).samplePosition < sampleIndex)
        ++midiReadPosition;
    const auto eventsEnd = [&]
    { return midiReadPosition == end || (*midiReadPosition).samplePosition != sampleIndex; };

    const auto mappedNote = gateMode || notes == nullptr ? std::optional<int>() : notes->mappedNote;
    const bool mappingOn = mappedNote.has_value();
    // The channel filter counts only outside gate mode. A mapped note that merely moves is no mode
    // change, because noteMap still knows which note each key started.
    const bool modeChanged = gateMode != lastGateMode || mappingOn != lastMappingOn
                             || (! gateMode && channelFilter != lastChannelFilter);
    if (modeChanged)
        heldNotes = {};
    lastGateMode = gateMode;
    lastMappingOn = mappingOn;
    lastChannelFilter = channelFilter;

    // Without an instance the result is silence and the block stays where it was. Events are still
    // consumed, and notes are recorded so that keys held down now can sound once a plug-in is
    // there.
    if (! plugin.isInstancePublished())
    {
        for (; ! eventsEnd(); ++midiReadPosition)
            if (revoicePending)
                recordHeldNotes (*midiReadPosition);
        return {};
    }

    if (writePosition == 0)
        beginBlock (transport, sampleIndex, sampleRate, tempo);

    if (modeChanged || revoicePending)
    {
        // Both pedals are lifted before the notes are ended, as a held pedal could keep them
        // sounding.
        for (int channel = 1; channel <= 16; ++channel)
            for (const auto number : { sustainPedal, sostenutoPedal, allNotesOff })
                addMessage (juce::MidiMessage::controllerEvent (channel, number, 0));
        // With these records empty, gates that are still high count as new notes, and note-offs
        // for mapped keys from before find nothing to release.
        cvNotes.reset();
        noteMap = {};
    }
    if (revoicePending)
    {
        // Velocity 0 marks a note that is not held. Mapped notes go through forwardMapped rather
        // than straight to the buffer, so that noteMap counts their keys and the later note-offs
        // are matched.
        for (int channel = 0; channel < 16; ++channel)
            for (int note = 0; note < 128; ++note)
                if (const auto velocity = heldNotes[(size_t) channel][(size_t) note]; velocity > 0)
                {
                    const uint8_t event[] = { (uint8_t) (noteOn | channel), (uint8_t) note,
                                              capped (velocity) };
                    if (mappingOn)
                        forwardMapped (event, *mappedNote);
                    else
                        midiIn.addEvent (event, 3, writePosition);
                }
        heldNotes = {};
        revoicePending = false;
    }

    HostFrame out;
    // The output must be read before the input overwrites it, because both share io. Past
    // outputLength there is no output: after a change from 16 to 64 samples, positions 16 to 63 of
    // the first longer block are silent.
    if (writePosition < outputLength)
        out = { io.getSample (mainLeft, writePosition), io.getSample (mainRight, writePosition) };
    io.setSample (mainLeft, writePosition, inLeft);
    io.setSample (mainRight, writePosition, inRight);
    io.setSample (sidechainLeft, writePosition, scLeft);
    io.setSample (sidechainRight, writePosition, scRight);

    if (gateMode)
        sendGateNotes (notes);
    for (; ! eventsEnd(); ++midiReadPosition)
        forward (*midiReadPosition, gateMode, channelFilter, mappedNote);

    // Keeps the position running for blocks in which the host gives neither samples nor seconds.
    if (transport.isPlaying)
        ++samplePosition;
    if (++writePosition >= blockLength)
        finishBlock (plugin, transport, edits);
    return out;
}

void HostedPluginAudio::beginBlock (const RenderTransport& transport, int sampleIndex, double sampleRate,
                                    double runtimeTempo) noexcept
{
    blockLength = pendingBlockLength;
    const auto rate = sampleRate > 0.0 ? sampleRate : 44100.0;
    // The host's values belong to the start of the engine's block, and this block may begin later
    // in it. A stopped transport does not advance, so nothing is added then.
    const auto offset = transport.isPlaying ? (int64_t) sampleIndex : 0;
    const auto& samples = transport.hostValues[0];
    const auto& seconds = transport.hostValues[1];
    // The host's sample count comes first, then its seconds; with neither, the bridge's own
    // running count stands.
    if (samples.has_value() && std::isfinite (*samples))
        samplePosition = (int64_t) *samples + offset;
    else if (seconds.has_value())
        samplePosition = (int64_t) std::llround (*seconds * rate) + offset;

    const auto tempo = std::isfinite (transport.bpm) && transport.bpm > 0.0 ? transport.bpm : runtimeTempo;
    const bool ppqValid = transport.ppqValid && std::isfinite (transport.ppqPosition);
    position.setTimeSignature (
        juce::AudioPlayHead::TimeSignature { transport.numerator, transport.denominator });
    position.setBpm (tempo);
    // At 120 bpm and 48000 Hz, a block starting at sample 24 adds 24 / 48000 * 120 / 60 = 0.001
    // quarter notes. Without a valid host value the position is worked out from the sample count,
    // as if the tempo had been constant.
    position.setPpqPosition (ppqValid ? transport.ppqPosition
                                            + (transport.isPlaying ? sampleIndex / rate * tempo / 60.0 : 0.0)
                                      : (double) samplePosition / rate * tempo / 60.0);
    position.setIsPlaying (transport.isPlaying);
    position.setTimeInSamples (samplePosition);
    position.setTimeInSeconds (seconds.has_value() ? (double) offset / rate + *seconds
                                                   : (double) samplePosition / rate);

    // Swapping keeps both buffers' reserved room and leaves midiCarry empty. The carried events
    // sit at position 0, ahead of whatever this block adds.
    midiIn.clear();
    if (! midiCarry.isEmpty())
        midiIn.swapWith (midiCarry);
}

void HostedPluginAudio::recordHeldNotes (const juce::MidiMessageMetadata& event) noexcept
{
    if (event.numBytes != 3 || ! isChannelMessage (event.data[0]))
        return;
    const auto type = (uint8_t) (event.data[0] & 0xF0);
    auto& channel = heldNotes[(size_t) (event.data[0] & 0x0F)];
    const auto note = (size_t) (event.data[1] & 0x7F);
    // A note-on with velocity 0 stores 0, which is the same as a release.
    if (type == noteOn)
        channel[note] = event.data[2];
    else if (type == noteOff)
        channel[note] = 0;
    else if (type == controller && (event.data[1] == allSoundOff || event.data[1] == allNotesOff))
        channel = {};
}

void HostedPluginAudio::sendGateNotes (const HostNoteInput* notes) noexcept
{
    std::bitset<128> held;
    if (notes != nullptr)
        for (int v = 0; v < std::min (notes->voiceCount, hostNoteVoices); ++v)
            if (notes->gate[(size_t) v] && std::isfinite (notes->pitch[(size_t) v]))
                held.set ((size_t) std::lround (std::clamp (notes->pitch[(size_t) v], 0.0f, 127.0f)));
    if (held == cvNotes)
        return;

    // Releases go out before new notes, so a voice that changes pitch frees its old note first.
    for (size_t note = 0; note < 128; ++note)
        if (cvNotes[note] && ! held[note])
        {
            const uint8_t event[] = { noteOff, (uint8_t) note, 0 };
            midiIn.addEvent (event, 3, writePosition);
        }
    for (size_t note = 0; note < 128; ++note)
        if (held[note] && ! cvNotes[note])
        {
            const uint8_t event[] = { noteOn, (uint8_t) note, gateVelocity };
            midiIn.addEvent (event, 3, writePosition);
        }
    cvNotes = held;
}

void HostedPluginAudio::forward (const juce::MidiMessageMetadata& event, bool gateMode, int channelFilter,
                                 std::optional<int> mappedNote) noexcept
{
    const auto status = event.data[0];
    if (isChannelMessage (status))
    {
        const auto type = (uint8_t) (status & 0xF0);
        // In gate mode the gates alone play notes; other channel messages, such as controllers and
        // pitch bend, still pass.
        if (gateMode && (type == noteOn || type == noteOff))
            return;
        if (channelFilter >= 1 && channelFilter <= 16 && (status & 0x0F) + 1 != channelFilter)
            return;
        // Shorter channel messages, such as program change, carry no note and go on unchanged.
        if (mappedNote.has_value() && event.numBytes == 3)
        {
            forwardMapped (event.data, *mappedNote);
            return;
        }
    }
    midiIn.addEvent (event.data, event.numBytes, writePosition);
}

// Several keys can hold the same output note, which starts with the first and ends with the last.
// With 60 mapped, keys 64 and 67 both store 61 and bring entry 188 to 2; releasing 64 leaves 1 and
// sends nothing, releasing 67 sends the note-off for 60.
void HostedPluginAudio::forwardMapped (const uint8_t* data, int mapped) noexcept
{
    const auto status = data[0];
    const auto type = (uint8_t) (status & 0xF0);
    auto& map = noteMap[(size_t) (status & 0x0F)];
    const auto incoming = (size_t) (data[1] & 0x7F);
    const auto send = [this, status] (uint8_t newType, int note, uint8_t value)
    {
        const uint8_t event[] = { (uint8_t) (newType | (status & 0x0F)), (uint8_t) note, value };
        midiIn.addEvent (event, 3, writePosition);
    };
    const auto release = [&] (uint8_t velocity)
    {
        if (map[incoming] == 0)
            return;
        // Entries hold the note plus one, so that 0 can mean that the key sounds nothing. Using
        // the stored note releases the right one even if the mapping has moved since.
        const auto sounding = map[incoming] - 1;
        map[incoming] = 0;
        auto& holders = map[128 + (size_t) sounding];
        if (holders > 0 && --holders == 0)
            send (noteOff, sounding, velocity);
    };

    if (type == noteOn && data[2] > 0)
    {
        // A key struck again without a note-off gives up its earlier hold first, or it would be
        // counted twice.
        release (0);
        map[incoming] = (uint8_t) (mapped + 1);
        if (map[128 + (size_t) mapped]++ == 0)
            send (noteOn, mapped, capped (data[2]));
    }
    else if (type == noteOn || type == noteOff)
        release (capped (data[2]));
    else if (type == polyPressure)
    {
        if (map[incoming] != 0)
            send (polyPressure, map[incoming] - 1, data[2]);
    }
    else
    {
        // These messages end the channel's notes, so its holds are forgotten and later note-offs
        // for those keys send nothing.
        if (type == controller && (data[1] == allSoundOff || data[1] == allNotesOff))
            map = {};
        midiIn.addEvent (data, 3, writePosition);
    }
}

void HostedPluginAudio::addMessage (const juce::MidiMessage& message) noexcept
{
    midiIn.addEvent (message, writePosition);
}

void HostedPluginAudio::finishBlock (HostedPlugin& plugin, const RenderTransport& transport,
                                     const HostCvEdits* edits) noexcept
{
    // This only refers to io's memory, so the plug-in's output lands where the next block's calls
    // read it.
    juce::AudioBuffer<float> block (io.getArrayOfWritePointers(), ioChannels, blockLength);
    if (! plugin.processBlock (block, midiIn, this, transport.offline, edits))
    {
        // A busy plug-in hears this block's MIDI with the next one; what does not fit ends every sound.
        if (midiCarry.data.size() + midiIn.data.size() > maxCarriedMidiBytes)
        {
            midiCarry.clear();
            for (int channel = 1; channel <= 16; ++channel)
                midiCarry.addEvent (juce::MidiMessage::controllerEvent (channel, allSoundOff, 0), 0);
            // Gates that are still high are struck again in the next block.
            cvNotes.reset();
        }
        else
            for (const auto event : midiIn)
                midiCarry.addEvent (event.data, event.numBytes, 0);
    }

    // One NaN or infinity could spread through later processing. The sidechain channels are
    // skipped because they are never read back.
    for (const auto channel : { mainLeft, mainRight })
    {
        auto* samples = io.getWritePointer (channel);
        for (int i = 0; i < blockLength; ++i)
            if (! std::isfinite (samples[i]))
                samples[i] = 0.0f;
    }
    outputLength = blockLength;
    writePosition = 0;
}
} // namespace nodewharf
