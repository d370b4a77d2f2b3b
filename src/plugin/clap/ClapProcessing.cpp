/*
 * Renders one block: host events become MIDI and parameter values, the processor runs in place on
 * a shared buffer, and audio, MIDI and parameter changes go back to the host. `process` drives
 * this order and uses `scratch` and `midi`, which `activate` has sized. `midi` serves both
 * directions: `readEvents` fills it, the processor may change it, and `writeMidiOutput` sends what
 * is left. Note expressions are translated to MPE, where a channel carries one note.
 */
#include "plugin/clap/ClapPluginInstance.h"

#include "engine/processor/NodewharfAudioProcessor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nodewharf::clap
{
namespace
{
constexpr int midiChannels = 16;
constexpr int midiKeys = 128;
constexpr int maxSevenBit = 127;
constexpr int pitchBendCentre = 8192;
constexpr int maxPitchBend = 16383;
constexpr int brightnessController = 74;
constexpr uint16_t outputPort = 0;

bool isChannel (int channel)
{
    return channel >= 0 && channel < midiChannels;
}

bool isKey (int key)
{
    return key >= 0 && key < midiKeys;
}

// Maps 0..1 to 0..127, rounding to the nearest step and clamping the rest: 0.5 gives 63.5 and so
// 64, while 1.2 gives 127.
uint8_t sevenBit (double unit)
{
    return (uint8_t) juce::jlimit (0, maxSevenBit, (int) std::lround (unit * maxSevenBit));
}

/** The pitch-bend range of a member channel (0..15) of the processor's MPE zones, in semitones. */
double noteBendRange (const MpeZoneSettings& zones, int channel)
{
    // The upper zone counts down from channel 15, its master: with 3 members it covers 12 to 15,
    // as 15 - 3 = 12. With no members there is no upper zone and the lower zone's range applies.
    const bool inUpperZone = zones.upperMembers > 0 && channel >= midiChannels - 1 - zones.upperMembers;
    return (double) (inUpperZone ? zones.upperNoteBend : zones.lowerNoteBend);
}
} // namespace

void ClapPluginInstance::readNoteEvent (const clap_event_header& header, int time)
{
    // The host states the event's real size, so a shorter one is dropped before the cast would
    // read past its end.
    if (header.size < sizeof (clap_event_note))
        return;
    const auto& note = reinterpret_cast<const clap_event_note&> (header);
    if (header.type == CLAP_EVENT_NOTE_ON)
    {
        // A MIDI note-on with velocity 0 means note-off, so a very soft note is raised to 1: 0.002
        // would round to 0. JUCE counts channels from 1, hence the + 1. A wildcard of -1 is no
        // valid target for a note-on and is dropped.
        if (isChannel (note.channel) && isKey (note.key))
            midi.addEvent (
                juce::MidiMessage::noteOn (note.channel + 1, note.key,
                                           (juce::uint8) juce::jmax (1, (int) sevenBit (note.velocity))),
                time);
        return;
    }

    // Off and choke; -1 in the channel or the key stands for every one.
    const bool choke = header.type == CLAP_EVENT_NOTE_CHOKE;
    // A wildcard channel with key 60 sends 16 note-offs, one per channel; channel 2 with a
    // wildcard key sends a single all-notes-off there. A choke becomes a note-off with velocity 0.
    for (int channel = 0; channel < midiChannels; ++channel)
    {
        if (note.channel != -1 && note.channel != channel)
            continue;
        if (note.key == -1)
            midi.addEvent (juce::MidiMessage::allNotesOff (channel + 1), time);
        else if (isKey (note.key))
            midi.addEvent (juce::MidiMessage::noteOff (channel + 1, note.key,
                                                       choke ? (juce::uint8) 0 : sevenBit (note.velocity)),
                           time);
    }
}

void ClapPluginInstance::readNoteExpression (const clap_event_note_expression& event, int time)
{
    // MPE: one note per member channel, so a note's expression is its channel's.
    if (! isChannel (event.channel))
        return;
    const auto channel = event.channel + 1;
    switch (event.expression_id)
    {
        // Tuning is in semitones and is scaled to the zone's bend range around the centre: 12
        // semitones at a range of 48 give 8192 + 2048 = 10240. The full +48 would give 16384, one
        // past the 14-bit limit, so it is clamped. A range of 0 sends the centre and avoids
        // dividing by zero.
        case CLAP_NOTE_EXPRESSION_TUNING:
        {
            const auto range = noteBendRange (processor->getMpeZoneSettings(), event.channel);
            const auto bend =
                range > 0.0 ? pitchBendCentre + event.value / range * pitchBendCentre : pitchBendCentre;
            midi.addEvent (juce::MidiMessage::pitchWheel (
                               channel, juce::jlimit (0, maxPitchBend, (int) std::lround (bend))),
                           time);
            break;
        }
        case CLAP_NOTE_EXPRESSION_PRESSURE:
            midi.addEvent (juce::MidiMessage::channelPressureChange (channel, sevenBit (event.value)), time);
            break;
        case CLAP_NOTE_EXPRESSION_BRIGHTNESS:
            midi.addEvent (
                juce::MidiMessage::controllerEvent (channel, brightnessController, sevenBit (event.value)),
                time);
            break;
        default:
            break;
    }
}

void ClapPluginInstance::readEvents (const clap_input_events& events, uint32_t frames)
{
    if (events.size == nullptr || events.get == nullptr)
        return;
    const auto count = events.size (&events);
    for (uint32_t i = 0; i < count; ++i)
    {
        const auto* header = events.get (&events, i);
        if (header == nullptr || header->space_id != CLAP_CORE_EVENT_SPACE_ID)
            continue;
        // Keeps a late event inside the block: time 300 in a block of 256 frames becomes 255.
        // `frames` must be at least 1 or the subtraction wraps; `process` sees to that.
        const auto time = (int) juce::jmin (header->time, frames - 1);
        switch (header->type)
        {
            case CLAP_EVENT_NOTE_ON:
            case CLAP_EVENT_NOTE_OFF:
            case CLAP_EVENT_NOTE_CHOKE:
                readNoteEvent (*header, time);
                break;
            case CLAP_EVENT_NOTE_EXPRESSION:
                if (header->size >= sizeof (clap_event_note_expression))
                    readNoteExpression (reinterpret_cast<const clap_event_note_expression&> (*header), time);
                break;
            // Parameter values bypass `midi` and are applied at once, so they are set before
            // rendering begins.
            case CLAP_EVENT_PARAM_VALUE:
                if (header->size >= sizeof (clap_event_param_value))
                    parameters->applyHostValue (reinterpret_cast<const clap_event_param_value&> (*header));
                break;
            case CLAP_EVENT_MIDI:
                if (header->size >= sizeof (clap_event_midi))
                {
                    const auto& event = reinterpret_cast<const clap_event_midi&> (*header);
                    // The event has room for three bytes, but the status byte decides how many
                    // count: a program change uses 2. Passing all three would add a stray byte.
                    const auto length = juce::MidiMessage::getMessageLengthFromFirstByte (event.data[0]);
                    if (length >= 1 && length <= 3)
                        midi.addEvent (event.data, length, time);
                }
                break;
            case CLAP_EVENT_MIDI_SYSEX:
                if (header->size >= sizeof (clap_event_midi_sysex))
                {
                    const auto& event = reinterpret_cast<const clap_event_midi_sysex&> (*header);
                    // JUCE's buffer takes an int length and copies the bytes, so the host's memory
                    // is not needed after this call.
                    if (event.buffer != nullptr && event.size > 0
                        && event.size <= (uint32_t) std::numeric_limits<int>::max())
                        midi.addEvent (event.buffer, (int) event.size, time);
                }
                break;
            default:
                break;
        }
    }
}

void ClapPluginInstance::writeMidiOutput (const clap_output_events& out, uint32_t frames)
{
    if (out.try_push == nullptr)
        return;
    for (const auto event : midi)
    {
        const auto time = (uint32_t) juce::jlimit (0, (int) frames - 1, event.samplePosition);
        if (event.numBytes <= 3)
        {
            clap_event_midi message {};
            message.header = { sizeof (message), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI, 0 };
            message.port_index = outputPort;
            std::copy (event.data, event.data + event.numBytes, message.data);
            out.try_push (&out, &message.header);
        }
        else
        {
            clap_event_midi_sysex message {};
            message.header = { sizeof (message), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI_SYSEX, 0 };
            message.port_index = outputPort;
            // Points into `midi` without copying; the bytes stay valid because `midi` is not
            // changed until the next block clears it.
            message.buffer = event.data;
            message.size = (uint32_t) event.numBytes;
            out.try_push (&out, &message.header);
        }
    }
}

int32_t ClapPluginInstance::process (const clap_process& block)
{
    const auto frames = block.frames_count;
    // An empty block is legal and leaves the state as it is. A block longer than `maxFrames` would
    // overrun `scratch`, so it is an error.
    if (! active || frames == 0 || frames > maxFrames)
        return active && frames == 0 ? CLAP_PROCESS_CONTINUE : CLAP_PROCESS_ERROR;

    const juce::ScopedNoDenormals noDenormals;
    midi.clear();
    if (block.in_events != nullptr)
        readEvents (*block.in_events, frames);

    // JUCE's layout: each direction's buses one after the other, inputs and outputs sharing the channels.
    const auto channels = scratch.getNumChannels();
    // Clears what the last block left, so output-only channels and inputs the host does not supply
    // start silent.
    for (int channel = 0; channel < channels; ++channel)
        scratch.clear (channel, 0, (int) frames);
    int offset = 0;
    for (int bus = 0; bus < processor->getBusCount (true); ++bus)
    {
        const auto width = processor->getChannelCountOfBus (true, bus);
        if ((uint32_t) bus < block.audio_inputs_count && block.audio_inputs != nullptr)
        {
            const auto& input = block.audio_inputs[bus];
            for (int c = 0; c < width && (uint32_t) c < input.channel_count && input.data32 != nullptr; ++c)
                if (input.data32[c] != nullptr)
                    scratch.copyFrom (offset + c, 0, input.data32[c], (int) frames);
        }
        // Advances even if the host gave no buffer for this bus, so later buses keep their place:
        // after a missing stereo bus the next one still starts at channel 2.
        offset += width;
    }

    // Refers to the memory of `scratch` but has the length of this block, so the processor sees
    // `frames` samples rather than the maximum.
    juce::AudioBuffer<float> rendered (scratch.getArrayOfWritePointers(), channels, (int) frames);
    playHead.setBlock (block.transport, playHeadPosition, sampleRate);
    {
        const juce::ScopedLock callbackLock (processor->getCallbackLock());
        if (parameters->isHostBypassed())
            processor->processBlockBypassed (rendered, midi);
        else
            processor->processBlock (rendered, midi);
    }
    // Advanced after rendering, so the processor sees the block's start: with blocks of 512 the
    // third one begins at 1024.
    playHeadPosition += frames;

    offset = 0;
    for (int bus = 0; bus < processor->getBusCount (false); ++bus)
    {
        const auto width = processor->getChannelCountOfBus (false, bus);
        if ((uint32_t) bus < block.audio_outputs_count && block.audio_outputs != nullptr)
        {
            auto& output = block.audio_outputs[bus];
            // Tells the host that no channel is promised to hold a constant value, whatever the
            // mask held before.
            output.constant_mask = 0;
            for (uint32_t c = 0; c < output.channel_count && output.data32 != nullptr; ++c)
            {
                if (output.data32[c] == nullptr)
                    continue;
                // Channels beyond the bus's width are silenced, since the host's buffer may hold
                // old data.
                if ((int) c < width)
                    juce::FloatVectorOperations::copy (
                        output.data32[c], scratch.getReadPointer (offset + (int) c), (int) frames);
                else
                    juce::FloatVectorOperations::clear (output.data32[c], (int) frames);
            }
        }
        offset += width;
    }

    if (block.out_events != nullptr)
    {
        writeMidiOutput (*block.out_events, frames);
        parameters->pushPluginChanges (*block.out_events);
    }
    return CLAP_PROCESS_CONTINUE;
}
} // namespace nodewharf::clap
