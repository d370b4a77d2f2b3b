/*
 * Runs one byte buffer through readMidiFile and then through BlockMidiFeed, and returns whether
 * both kept their rules. The read events must extend the given list in time order. Their delivery
 * is then counted over two seconds of fixed-size blocks. A buffer the reader refuses still counts
 * as a pass if the list is untouched.
 */
#include "assets/ReaderFeeds.h"

#include "render/RenderMidi.h"

#include <algorithm>
#include <cmath>

namespace nodewharf::test
{
bool feedMidiFile (const uint8_t* data, size_t size)
{
    // Marks what the list held before the read: a refusal must leave it alone, and a success must
    // leave it first.
    const auto sentinel = juce::MidiMessage::noteOn (16, 1, (juce::uint8) 1).withTimeStamp (-1.0);
    render::MidiEvents events { sentinel };
    if (! render::readMidiFile (data, size, events))
        return events.size() == 1 && events[0].getTimeStamp() == -1.0;

    if (events.empty() || events[0].getTimeStamp() != -1.0)
        return false;
    for (size_t i = 1; i < events.size(); ++i)
    {
        const auto& message = events[i];
        const auto seconds = message.getTimeStamp();
        const auto length = message.getRawDataSize();
        // A status byte from 0x80 to 0xEF is a channel message, two or three bytes long.
        if (! std::isfinite (seconds) || seconds < events[i - 1].getTimeStamp() || length < 2 || length > 3
            || message.getRawData()[0] < 0x80 || message.getRawData()[0] >= 0xF0)
            return false;
    }

    // Two seconds of blocks, as a render hands them to the processor: every offset within its block, and
    // every event before the end handed over once.
    events.erase (events.begin());
    constexpr double rate = 48000.0;
    constexpr int blockSize = 500;
    constexpr juce::int64 end = 2 * 48000;
    render::BlockMidiFeed feed (events, rate);
    juce::MidiBuffer block;
    size_t handed = 0;
    // 96000 samples in steps of 500 make 192 whole blocks.
    for (juce::int64 position = 0; position < end; position += blockSize)
    {
        feed.fillBlock (block, position, blockSize);
        for (const auto event : block)
            if (event.samplePosition < 0 || event.samplePosition >= blockSize)
                return false;
        handed += (size_t) block.getNumEvents();
    }
    const auto due = (size_t) std::count_if (events.begin(), events.end(),
                                             [] (const juce::MidiMessage& m)
                                             { return m.getTimeStamp() * rate < (double) end; });
    return handed == due;
}
} // namespace nodewharf::test
