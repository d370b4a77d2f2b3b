#include "render/RenderMidi.h"

#include "framework/platform/RegularFile.h"

#include <cstring>

namespace nodewharf::render
{
std::optional<MidiEvents> collectMidi (const RenderOptions& options, juce::String& error)
{
    MidiEvents events;
    for (const auto& note : options.notes)
    {
        events.push_back (
            juce::MidiMessage::noteOn (1, note.note, (juce::uint8) note.velocity).withTimeStamp (note.start));
        events.push_back (juce::MidiMessage::noteOff (1, note.note).withTimeStamp (note.start + note.length));
    }

    sortMidiEvents (events);

    if (options.midiFile != juce::File())
    {
        // Only a regular file is opened: a device or a pipe could block the program for ever.
        juce::MemoryBlock bytes;
        if (torvel::readRegularFile (options.midiFile, maximumMidiFileBytes, bytes)
                != torvel::FileRefusal::none
            || ! readMidiFile (bytes.getData(), bytes.getSize(), events))
        {
            error = "The MIDI file " + options.midiFile.getFullPathName() + " could not be read.";
            return std::nullopt;
        }
    }
    return events;
}

double lastEventTime (const MidiEvents& events)
{
    return events.empty() ? 0.0 : events.back().getTimeStamp();
}

BlockMidiFeed::BlockMidiFeed (const MidiEvents& eventsToPlay, double rate)
    : events (eventsToPlay)
    , sampleRate (rate)
{
}

void BlockMidiFeed::fillBlock (juce::MidiBuffer& block, juce::int64 position, int samples)
{
    block.clear();
    const auto end = (double) (position + samples);
    for (; next < events.size(); ++next)
    {
        // Compared as doubles first: a time far past the render must not be converted to a sample number.
        const auto at = events[next].getTimeStamp() * sampleRate;
        if (! (at < end))
            break;
        appendMidiInOrder (block, events[next], (int) ((juce::int64) at - position));
    }
}

void appendMidiInOrder (juce::MidiBuffer& buffer, const juce::MidiMessage& message, int sample)
{
    // addEvent looks for its place from the start of the buffer, so a block of n events would cost n
    // squared. In order, an event goes at the end, in the buffer's own layout: position, size, bytes.
    const auto size = message.getRawDataSize();
    const auto position = (juce::int32) sample;
    const auto size16 = (juce::uint16) size;
    auto& data = buffer.data;
    const auto start = data.size();
    data.resize (start + (int) (sizeof position + sizeof size16) + size);
    auto* d = data.begin() + start;
    std::memcpy (d, &position, sizeof position);
    std::memcpy (d + sizeof position, &size16, sizeof size16);
    std::memcpy (d + sizeof position + sizeof size16, message.getRawData(), (size_t) size);
}
} // namespace nodewharf::render
