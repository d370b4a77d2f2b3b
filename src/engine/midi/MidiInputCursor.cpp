/*
 * Hands a block's MIDI events to the engine in step with rendering, moving forward through the
 * buffer without going back.
 */
#include "engine/midi/MidiInputCursor.h"

#include <limits>

namespace nodewharf
{
MidiInputCursor::MidiInputCursor (const juce::MidiBuffer& buffer, GraphEngine& e, int filter) noexcept
    : next (buffer.cbegin())
    , end (buffer.cend())
    , engine (e)
    , channelFilter (filter)
{
}

bool MidiInputCursor::dispatchUpTo (int sample) noexcept
{
    bool handed = false;
    for (; next != end; ++next)
    {
        const auto event = *next;
        if (event.samplePosition > sample)
            break;
        // Events failing this test are still passed over and do not count as handed on.
        if (event.numBytes >= 1 && event.numBytes <= 3 && event.data[0] < 0xF0)
        {
            engine.handleMidiMessage (event.data, event.numBytes, channelFilter);
            handed = true;
        }
    }
    return handed;
}

int MidiInputCursor::nextPosition() const noexcept
{
    // The largest int lets a caller take the minimum with a block end without a special case.
    return next != end ? (*next).samplePosition : std::numeric_limits<int>::max();
}
} // namespace nodewharf
