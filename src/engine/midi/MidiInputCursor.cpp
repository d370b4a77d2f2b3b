#include "engine/midi/MidiInputCursor.h"

namespace nodewharf
{
MidiInputCursor::MidiInputCursor (const juce::MidiBuffer& buffer, GraphEngine& e, int filter) noexcept
    : next (buffer.cbegin())
    , end (buffer.cend())
    , engine (e)
    , channelFilter (filter)
{
}

void MidiInputCursor::dispatchUpTo (int sample) noexcept
{
    for (; next != end; ++next)
    {
        const auto event = *next;
        if (event.samplePosition > sample)
            return;
        if (event.numBytes >= 1 && event.numBytes <= 3 && event.data[0] < 0xF0)
            engine.handleMidiMessage (event.data, event.numBytes, channelFilter);
    }
}
} // namespace nodewharf
