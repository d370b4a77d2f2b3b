/*
 * Checks how midiOutTick turns one sample of channel, gate, velocity and pitch inputs into note
 * requests on a tracker. The rounding and limiting rules run against a recorder that stores the
 * requests as they arrive. The handling of two voices on one note runs against the real
 * MidiNoteTracker, whose emitChanges writes the outcome into a MIDI buffer.
 */
#include "dsp/MidiOutNotes.h"
#include "engine/graph/MidiNoteTracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace nodewharf;

namespace
{
struct Note
{
    int channel, note, velocity;
    bool operator== (const Note& o) const
    {
        return channel == o.channel && note == o.note && velocity == o.velocity;
    }
};

struct RecordingTracker
{
    // midiOutTick accepts this type as well as MidiNoteTracker, so the signature has to stay in
    // step with the way midiOutTick calls want.
    void want (int channel, int note, int velocity) { notes.push_back ({ channel, note, velocity }); }
    std::vector<Note> notes;
};
} // namespace

TEST (MidiOutNotes, VelocityNoteAndChannelRules)
{
    struct Case
    {
        const char* what;
        float channel, gate, velocity, pitch;
        std::vector<Note> expected;
    };
    // Velocities are scaled by 127 and rounded: 0.8 gives 101.6, sent as 102, while 0.003 gives
    // 0.38, which rounds to 0 and drops the note. A gate of 0.1 is enough to send.
    const std::vector<Case> cases = {
        { "an unpatched VEL (0.8) sends 102", 1.0f, 1.0f, 0.8f, 60.0f, { { 1, 60, 102 } } },
        { "full velocity on channel 10", 10.0f, 0.1f, 1.0f, 64.4f, { { 10, 64, 127 } } },
        { "VEL 0 sends nothing", 1.0f, 1.0f, 0.0f, 60.0f, {} },
        { "a velocity rounding to 0 sends nothing", 1.0f, 1.0f, 0.003f, 60.0f, {} },
        { "GATE 0 sends nothing", 1.0f, 0.0f, 1.0f, 60.0f, {} },
        { "GATE NaN sends nothing", 1.0f, NAN, 1.0f, 60.0f, {} },
        { "notes and velocity limited", 1.0f, 1.0f, 3.0f, 200.0f, { { 1, 127, 127 } } },
        { "low notes limited", 1.0f, 1.0f, 0.5f, -5.0f, { { 1, 0, 64 } } },
        { "note 60.5 rounds to even", 1.0f, 1.0f, 0.5f, 60.5f, { { 1, 60, 64 } } },
        { "channel limited to 16", 40.0f, 1.0f, 0.5f, 61.0f, { { 16, 61, 64 } } },
        { "channel below 1 is 1", -3.0f, 1.0f, 0.5f, 61.0f, { { 1, 61, 64 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RecordingTracker tracker;
        const int sent = midiOutTick (tracker, c.channel, &c.gate, &c.velocity, &c.pitch, 1);
        EXPECT_EQ (sent, (int) c.expected.size());
        EXPECT_EQ (tracker.notes, c.expected);
    }
}

TEST (MidiOutNotes, TwoVoicesOnOneNoteSendTheHigherVelocity)
{
    MidiNoteTracker tracker;
    tracker.resetBudget();
    const float gates[] = { 1.0f, 1.0f, 1.0f };
    const float velocities[] = { 0.4f, 0.9f, 0.5f };
    const float pitches[] = { 62.0f, 62.2f, 65.0f };
    // The result counts requests, not distinct notes: 62.0 and 62.2 both round to note 62, yet
    // three are reported.
    EXPECT_EQ (midiOutTick (tracker, 2.0f, gates, velocities, pitches, 3), 3);

    juce::MidiBuffer buffer;
    tracker.emitChanges (buffer, 17);
    std::vector<juce::MidiMessage> messages;
    for (const auto event : buffer)
        messages.push_back (event.getMessage());
    // ASSERT stops the test here on a wrong count, because the lines below index both messages.
    ASSERT_EQ (messages.size(), 2u);
    EXPECT_TRUE (messages[0].isNoteOn());
    EXPECT_EQ (messages[0].getChannel(), 2);
    EXPECT_EQ (messages[0].getNoteNumber(), 62);
    EXPECT_EQ (messages[0].getVelocity(), 114) << "0.9 x 127, the higher of the two";
    EXPECT_EQ (messages[1].getNoteNumber(), 65);
    for (const auto event : buffer)
        EXPECT_EQ (event.samplePosition, 17);
}
