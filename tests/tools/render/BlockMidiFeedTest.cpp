/*
 * Checks how timed MIDI events reach the blocks of a render: appending must build the same bytes
 * as JUCE's own insertion, and a feed must hand over each event in the block that holds its
 * sample. Blocks are requested consecutively, and positions are read relative to the block's
 * start.
 */
#include "render/RenderMidi.h"

#include <gtest/gtest.h>

namespace nodewharf::render
{
namespace
{
std::vector<std::pair<int, int>> notesAndPositions (const juce::MidiBuffer& block)
{
    std::vector<std::pair<int, int>> found;
    for (const auto event : block)
        found.emplace_back (event.getMessage().getNoteNumber(), event.samplePosition);
    return found;
}
} // namespace

TEST (BlockMidiFeed, AppendingInOrderGivesWhatAddEventGives)
{
    // Equal positions matter here: 60 and 61 both fall on sample 0 and must keep the order they
    // came in.
    const std::pair<int, int> events[] = {
        { 0, 60 }, { 0, 61 }, { 5, 62 }, { 5, 63 }, { 6, 64 }, { 255, 65 }
    };
    juce::MidiBuffer added, appended;
    for (const auto& [sample, note] : events)
    {
        const auto message = juce::MidiMessage::noteOn (1, note, (juce::uint8) 90);
        added.addEvent (message, sample);
        appendMidiInOrder (appended, message, sample);
    }
    // A program change has two bytes where a note-on has three, so messages of different lengths
    // are compared too.
    appendMidiInOrder (appended, juce::MidiMessage::programChange (2, 7), 255);
    added.addEvent (juce::MidiMessage::programChange (2, 7), 255);
    EXPECT_EQ (appended.data, added.data);
}

TEST (BlockMidiFeed, HandsEachBlockTheEventsOnItsSamples)
{
    // At 1000 Hz an event plays on sample floor (1000 x time).
    MidiEvents events;
    // 0.0099 s is 9.9 samples, so 61 stays in the first block on sample 9, while 62 and 63 both
    // land on sample 10. The last event lies at sample 10^15, beyond a 32-bit int.
    for (const auto& [note, seconds] : std::vector<std::pair<int, double>> {
             { 60, 0.0 }, { 61, 0.0099 }, { 62, 0.01 }, { 63, 0.0105 }, { 64, 0.0299 }, { 65, 1.0e12 } })
        events.push_back (juce::MidiMessage::noteOn (1, note, (juce::uint8) 90).withTimeStamp (seconds));

    BlockMidiFeed feed (events, 1000.0);
    juce::MidiBuffer block;
    block.addEvent (juce::MidiMessage::noteOn (1, 1, (juce::uint8) 1), 0);

    feed.fillBlock (block, 0, 10);
    EXPECT_EQ (notesAndPositions (block), (std::vector<std::pair<int, int>> { { 60, 0 }, { 61, 9 } }))
        << "the block is emptied first";
    feed.fillBlock (block, 10, 10);
    EXPECT_EQ (notesAndPositions (block), (std::vector<std::pair<int, int>> { { 62, 0 }, { 63, 0 } }));
    feed.fillBlock (block, 20, 10);
    EXPECT_EQ (notesAndPositions (block), (std::vector<std::pair<int, int>> { { 64, 9 } }));
    feed.fillBlock (block, 30, 1000000);
    EXPECT_TRUE (block.isEmpty()) << "an event far past the render never plays";
}
} // namespace nodewharf::render
