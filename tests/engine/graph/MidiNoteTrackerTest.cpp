/*
 * These tests drive MidiNoteTracker through blocks and compare the exact MIDI bytes it writes. A
 * caller declares the wanted notes anew for each sample with want, and emitChanges turns the
 * difference from what already sounds into note-ons and note-offs at that sample. The cases cover
 * note length, velocity, the per-block limit on note-ons, releaseAll and out-of-range
 * declarations. The last one checks that rendering into a reserved buffer allocates nothing.
 */
#include "engine/graph/MidiNoteTracker.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace nodewharf;

namespace
{
// One three-byte message with its sample position. The status keeps the channel in its low four
// bits, counted from zero, so a note-on for channel 5 reads 0x94.
struct Event
{
    int position, status, note, velocity;

    bool operator== (const Event& o) const
    {
        return position == o.position && status == o.status && note == o.note && velocity == o.velocity;
    }
};

std::ostream& operator<< (std::ostream& out, const Event& e)
{
    // Hex stays set on a stream, so it is switched back before the note and velocity are printed.
    return out << "{" << e.position << ", 0x" << std::hex << e.status << std::dec << ", " << e.note << ", "
               << e.velocity << "}";
}

std::vector<Event> eventsOf (const juce::MidiBuffer& buffer)
{
    std::vector<Event> events;
    // The buffer's own order is kept, so a comparison of the vectors also checks the order of
    // messages at the same position.
    for (const auto metadata : buffer)
    {
        EXPECT_EQ (metadata.numBytes, 3);
        events.push_back ({ metadata.samplePosition, metadata.data[0], metadata.data[1], metadata.data[2] });
    }
    return events;
}

/** Drives the tracker as the renderer does: a budget per block, and per sample the declarations of the
    MIDI output modules followed by the changes they cause. */
template <typename Declare>
void renderBlock (MidiNoteTracker& tracker, juce::MidiBuffer& out, int samples, Declare&& declare)
{
    tracker.resetBudget();
    for (int i = 0; i < samples; ++i)
    {
        // Wanted notes last for one sample only: a note that declare does not repeat after this
        // call counts as ended.
        tracker.clearWanted();
        declare (i);
        tracker.emitChanges (out, i);
    }
}
} // namespace

TEST (MidiNoteTracker, NoteSoundsExactlyAsLongAsItIsDeclared)
{
    MidiNoteTracker tracker;
    juce::MidiBuffer out;

    renderBlock (tracker, out, 64, [&] (int) { tracker.want (1, 60, 100); });
    // Positions restart at 0 with each block. The note is declared for samples 0 to 9 here, so its
    // note-off falls on 10, and a repeated note-on would show as an extra event.
    renderBlock (tracker, out, 64,
                 [&] (int i)
                 {
                     if (i < 10)
                         tracker.want (1, 60, 100);
                 });
    EXPECT_EQ (eventsOf (out), (std::vector<Event> { { 0, 0x90, 60, 100 }, { 10, 0x80, 60, 0 } }))
        << "one note-on over two blocks, then the note-off at the first sample without the note";
}

TEST (MidiNoteTracker, VelocityOfANewNote)
{
    struct Case
    {
        const char* what;
        std::vector<int> declared;
        int sent;
    };
    const Case cases[] = {
        { "the larger of two declarations in one sample", { 40, 90 }, 90 },
        { "larger first", { 90, 40 }, 90 },
        { "stored above 127 is sent as 127", { 200 }, 127 },
        { "beyond a byte still sent as 127", { 1000 }, 127 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MidiNoteTracker tracker;
        juce::MidiBuffer out;
        renderBlock (tracker, out, 1,
                     [&] (int)
                     {
                         for (auto v : c.declared)
                             tracker.want (5, 72, v);
                     });
        EXPECT_EQ (eventsOf (out), (std::vector<Event> { { 0, 0x94, 72, c.sent } }));
    }
}

TEST (MidiNoteTracker, NoteOnsBeyondTheBlockBudgetStartInTheNextBlock)
{
    MidiNoteTracker tracker;
    juce::MidiBuffer first, second;
    const auto declareAll = [&] (int)
    {
        // Declares 1100 different notes: n = 1023 gives channel 8, note 127, and n = 1024 starts
        // channel 9 at note 0.
        for (int n = 0; n < 1100; ++n)
            tracker.want (1 + n / 128, n % 128, 64);
    };

    // All notes stay wanted for the whole 32 samples, yet after 1024 note-ons at sample 0 nothing
    // more may start until the budget is reset.
    renderBlock (tracker, first, 32, declareAll);
    const auto firstEvents = eventsOf (first);
    ASSERT_EQ (firstEvents.size(), 1024u);
    EXPECT_EQ (firstEvents.back(), (Event { 0, 0x97, 127, 64 })) << "lower channels and notes go first";
    for (const auto& e : firstEvents)
        EXPECT_EQ (e.position, 0);

    // The 1024 notes already sounding send nothing again, so the new budget goes to the remaining
    // 1100 - 1024 = 76, from channel 9 (0x98) on.
    renderBlock (tracker, second, 32, declareAll);
    const auto secondEvents = eventsOf (second);
    ASSERT_EQ (secondEvents.size(), 76u);
    EXPECT_EQ (secondEvents.front(), (Event { 0, 0x98, 0, 64 }));
    for (const auto& e : secondEvents)
        EXPECT_EQ (e.position, 0);
}

TEST (MidiNoteTracker, ReleaseAllEndsEverySoundingNoteAtTheBlockStart)
{
    MidiNoteTracker tracker;
    juce::MidiBuffer out;
    renderBlock (tracker, out, 8,
                 [&] (int)
                 {
                     // Declared out of order on purpose: the releases below are expected by rising
                     // channel, then by rising note.
                     tracker.want (16, 30, 100);
                     tracker.want (2, 100, 100);
                     tracker.want (2, 10, 100);
                     tracker.want (2, 64, 100);
                 });

    juce::MidiBuffer released;
    tracker.releaseAll (released);
    EXPECT_EQ (eventsOf (released), (std::vector<Event> {
                                        { 0, 0x81, 10, 0 },
                                        { 0, 0x81, 64, 0 },
                                        { 0, 0x81, 100, 0 },
                                        { 0, 0x8F, 30, 0 },
                                    }));

    juce::MidiBuffer again;
    tracker.releaseAll (again);
    EXPECT_TRUE (again.isEmpty()) << "nothing left sounding";
}

TEST (MidiNoteTracker, NoNoteOnsBeforeABudgetIsGiven)
{
    MidiNoteTracker tracker;
    juce::MidiBuffer out;
    // Calls the tracker directly, because renderBlock would hand out a budget first.
    tracker.want (1, 60, 100);
    tracker.emitChanges (out, 0);
    EXPECT_TRUE (out.isEmpty());

    tracker.resetBudget();
    // No new declaration comes between the two calls, so the note can only start because the
    // refused attempt left it wanted.
    tracker.emitChanges (out, 3);
    EXPECT_EQ (eventsOf (out), (std::vector<Event> { { 3, 0x90, 60, 100 } })) << "the note stayed wanted";
}

TEST (MidiNoteTracker, DeclarationsOutsideTheMidiRangeAreIgnored)
{
    MidiNoteTracker tracker;
    juce::MidiBuffer out;
    renderBlock (tracker, out, 1,
                 [&] (int)
                 {
                     // Each call lies one step outside a limit: channels run from 1 to 16 and
                     // notes from 0 to 127.
                     tracker.want (0, 60, 100);
                     tracker.want (17, 60, 100);
                     tracker.want (1, -1, 100);
                     tracker.want (1, 128, 100);
                 });
    EXPECT_TRUE (out.isEmpty());
}

TEST (MidiNoteTracker, RenderingWithAReservedBufferAllocatesNothing)
{
    MidiNoteTracker tracker;
    juce::MidiBuffer out;
    // Reserved before the counter starts, so the buffer's own storage is not counted.
    out.ensureSize (64 * 1024);

    test::AllocationCounter allocations;
    for (int block = 0; block < 4; ++block)
    {
        renderBlock (tracker, out, 512,
                     [&] (int i)
                     {
                         // The silent notes change every 64 samples: n = 0, 3 and 6 rest during
                         // samples 0 to 63, n = 2 and 5 during 64 to 127. Notes therefore start
                         // and stop inside each block.
                         for (int n = 0; n < 8; ++n)
                             if ((i / 64 + n) % 3 != 0)
                                 tracker.want (1 + n, 36 + n * 9, 90);
                     });
        tracker.releaseAll (out);
        out.clear();
    }
    EXPECT_EQ (allocations.count(), 0u);
}
