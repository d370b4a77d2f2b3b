#pragma once

#include "render/MidiFileReader.h"
#include "render/RenderOptions.h"

#include <optional>

namespace nodewharf::render
{
/** Allocates. The MIDI to play, in time order with time stamps in seconds, from the options' notes and MIDI
    file; empty with the message in `error` when the MIDI file cannot be read. Only a regular file of at most
    `maximumMidiFileBytes` is opened. */
std::optional<MidiEvents> collectMidi (const RenderOptions& options, juce::String& error);

/** The end of the last event in seconds, 0 when there is none. */
double lastEventTime (const MidiEvents& events);

/** Hands each block, in order, the events that fall within it. An event plays on sample
    floor (time x rate) of the render. */
class BlockMidiFeed
{
public:
    /** Keeps a reference to `events`, which must outlive the feed. */
    BlockMidiFeed (const MidiEvents& events, double sampleRate);

    /** Replaces the content of `block` with the events on samples [position, position + samples), each
        at its offset from `position`. Blocks must follow one another. Costs time linear in the events
        handed over, however many fall into one block. */
    void fillBlock (juce::MidiBuffer& block, juce::int64 position, int samples);

private:
    const MidiEvents& events;
    const double sampleRate;
    size_t next = 0;
};

/** Adds the channel message `message` to `buffer` at `sample`, which must not be earlier than the buffer's
   last event. The result is what `juce::MidiBuffer::addEvent` gives, without its search from the buffer's
   start. */
void appendMidiInOrder (juce::MidiBuffer& buffer, const juce::MidiMessage& message, int sample);
} // namespace nodewharf::render
