/*
 * Sends raw MIDI bytes through a MidiVoiceTable whose MPE zone is switched on, then compares what
 * came out with what the table holds. Each test starts with a new table and sink, because the
 * fixture builds both and applies the layout before the body runs. The results show in three
 * places: the note events the sink records, the table's own entries for channels and keys, and the
 * Change value that handleMessage returns. The sink also feeds back into the table, since its
 * answer on whether a note still sounds decides which released notes are kept.
 */
#include "engine/midi/MidiVoiceTable.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <set>

namespace nodewharf
{
namespace
{
/** Records every note event; notes listed in `sounding` count as still played by the engine. */
struct RecordingSink final : MpeNoteSink
{
    // Holds a copy of each note as it was when the event was sent, so later changes in the table
    // do not alter what a test reads here.
    std::vector<std::pair<NoteEventType, MpeNote>> events;
    std::set<uint64_t> sounding;
    // Overrides `sounding`, so a test with many notes need not list their ids.
    bool everyNoteSounds = false;

    void routeNote (NoteEventType type, const MpeNote& note) noexcept override
    {
        events.emplace_back (type, note);
    }
    // Steers the released list: with neither the flag nor the id set, a note counts as finished
    // and may be dropped when the list is compacted.
    bool isNoteStillSounding (uint64_t id) const noexcept override
    {
        return everyNoteSounds || sounding.count (id) != 0;
    }

    int count (NoteEventType type) const
    {
        return (int) std::count_if (events.begin(), events.end(),
                                    [type] (const auto& e) { return e.first == type; });
    }
};

struct MidiVoiceTableTest : ::testing::Test
{
    MidiVoiceTable table;
    RecordingSink sink;

    // A default zone record has 15 lower members but is switched off, so `enabled` must be set
    // before packing. The result has channel 1 as manager and channels 2 to 16 as members.
    void SetUp() override
    {
        MpeZoneSettings zones;
        zones.enabled = true;
        table.applyMpeLayout (MpeZoneSettings::pack (zones));
    }

    // Notes go to the sink, while the returned value tells the caller whether the message altered
    // the zone layout.
    MidiVoiceTable::Change send (const juce::MidiMessage& m)
    {
        return table.handleMessage (m.getRawData(), m.getRawDataSize(), sink);
    }
};

// The release sends `changed` before `keyReleased`, so the lift velocity is already in the note
// when the key goes up. `ended` follows at once because no pedal holds the note.
TEST_F (MidiVoiceTableTest, NoteLifeReportsOnReleasedAndEndedInOrder)
{
    send (juce::MidiMessage::noteOn (2, 60, (uint8_t) 127));
    send (juce::MidiMessage::noteOff (2, 60, (uint8_t) 127));

    std::vector<NoteEventType> types;
    for (const auto& e : sink.events)
        types.push_back (e.first);
    EXPECT_EQ (types, (std::vector<NoteEventType> { NoteEventType::noteOn, NoteEventType::changed,
                                                    NoteEventType::keyReleased, NoteEventType::ended }));
    // Ids start at 1, which leaves 0 free to mark an entry without a note.
    EXPECT_EQ (sink.events[0].second.id, 1u);
    EXPECT_FLOAT_EQ (sink.events[0].second.strikeVelocity, 1.0f);
    EXPECT_FLOAT_EQ (sink.events[1].second.liftVelocity, 1.0f);
}

// No note-off comes between the two strikes, so the table itself must end note 1 before key 60 can
// hold note 2.
TEST_F (MidiVoiceTableTest, StrikingASoundingKeyEndsTheOldNoteAndGivesANewId)
{
    send (juce::MidiMessage::noteOn (2, 60, (uint8_t) 100));
    send (juce::MidiMessage::noteOn (2, 60, (uint8_t) 100));
    EXPECT_EQ (sink.count (NoteEventType::ended), 1);
    EXPECT_EQ (table.noteAt (2, 60).id, 2u);
}

TEST_F (MidiVoiceTableTest, SystemMessagesAndMpeOffChangeNothing)
{
    send (juce::MidiMessage::midiClock());
    send (juce::MidiMessage::createSysExMessage ("\x7E", 1));
    // The default word has MPE off. It is applied after the system messages, so those are tested
    // with MPE on and the note-on with MPE off.
    table.applyMpeLayout (defaultMpeZoneWord);
    send (juce::MidiMessage::noteOn (2, 60, (uint8_t) 100));
    EXPECT_TRUE (sink.events.empty());
}

TEST_F (MidiVoiceTableTest, RepeatingAPedalStateSendsNothing)
{
    send (juce::MidiMessage::noteOn (2, 60, (uint8_t) 100));
    // The pedal goes down on the manager channel and so holds the note on member channel 2.
    send (juce::MidiMessage::controllerEvent (1, 64, 127));
    const auto before = sink.events.size();
    // 127 and 100 are both pedal-down values, so the state stays the same and no event may follow.
    send (juce::MidiMessage::controllerEvent (1, 64, 100));
    send (juce::MidiMessage::noteOff (2, 60));
    EXPECT_EQ (sink.count (NoteEventType::ended), 0);
    EXPECT_EQ (sink.events.size(), before + 2); // only the release's changed and key-released
}

TEST_F (MidiVoiceTableTest, ReleasedListKeepsNotesTheEngineStillPlaysAndDropsThe145th)
{
    sink.everyNoteSounds = true;
    // 145 released notes over 15 member channels, all still in their release.
    for (int i = 0; i < MidiVoiceTable::releasedCapacity + 1; ++i)
    {
        // Channels run over 2 to 16 and keys over 0 to 9, so each pair occurs once and no strike
        // ends an earlier note. The last note, i = 144, is on channel 11, key 9.
        const int channel = 2 + i % 15;
        const int key = i / 15;
        send (juce::MidiMessage::noteOn (channel, key, (uint8_t) 100));
        send (juce::MidiMessage::noteOff (channel, key));
    }
    // A note that is kept in the released list has still had its `ended` event; the list serves
    // the sound that remains after it.
    EXPECT_EQ (sink.count (NoteEventType::ended), MidiVoiceTable::releasedCapacity + 1);
    EXPECT_EQ (table.releasedCount(), (uint64_t) MidiVoiceTable::releasedCapacity);

    // A manager bend reaches the 144 kept notes, not the dropped one.
    sink.events.clear();
    send (juce::MidiMessage::pitchWheel (1, 16383));
    EXPECT_EQ (sink.count (NoteEventType::changed), MidiVoiceTable::releasedCapacity);
}

TEST_F (MidiVoiceTableTest, AFullReleasedListIsCompactedToTheNotesStillPlayed)
{
    // Fills the list to exactly its capacity, so the next release has to make room.
    sink.everyNoteSounds = true;
    for (int i = 0; i < MidiVoiceTable::releasedCapacity; ++i)
    {
        send (juce::MidiMessage::noteOn (2 + i % 15, i / 15, (uint8_t) 100));
        send (juce::MidiMessage::noteOff (2 + i % 15, i / 15));
    }
    sink.everyNoteSounds = false;
    // From here the engine is said to play just three of the 144 released notes.
    sink.sounding = { 1, 2, 3 };
    send (juce::MidiMessage::noteOn (2, 100, (uint8_t) 100));
    // The new note must count as playing too, otherwise it could be dropped with the finished
    // ones. The result is 3 old notes + 1 new = 4.
    sink.sounding.insert (table.noteAt (2, 100).id);
    send (juce::MidiMessage::noteOff (2, 100));
    EXPECT_EQ (table.releasedCount(), 4u);
}

TEST_F (MidiVoiceTableTest, AllSoundOffKillsAndAllNotesOffEndsUnlessHeld)
{
    send (juce::MidiMessage::noteOn (2, 60, (uint8_t) 100));
    send (juce::MidiMessage::noteOn (3, 62, (uint8_t) 100));
    send (juce::MidiMessage::controllerEvent (1, 64, 127));
    // All notes off releases the key on channel 2, but the manager's sustain pedal keeps the note
    // from ending.
    send (juce::MidiMessage::controllerEvent (2, 123, 0));
    EXPECT_EQ (sink.count (NoteEventType::ended), 0); // sustained
    EXPECT_FALSE (table.noteAt (2, 60).keyDown);
    EXPECT_TRUE (table.noteAt (3, 62).keyDown); // other channel

    // All sound off on the manager reaches both member channels, ignores the pedal and also clears
    // the sustain state, so later notes are not held by it.
    send (juce::MidiMessage::controllerEvent (1, 120, 0));
    EXPECT_EQ (sink.count (NoteEventType::killed), 2);
    EXPECT_EQ (table.noteAt (2, 60).id, 0u);
    EXPECT_FALSE (table.channelAt (1).sustain);
}

TEST_F (MidiVoiceTableTest, AConfigurationMessageKillsTheNotesOfChannelsThatChangeZone)
{
    send (juce::MidiMessage::noteOn (2, 60, (uint8_t) 100));
    send (juce::MidiMessage::noteOn (15, 62, (uint8_t) 100));
    // Upper zone of 3 members: channels 13..16 leave the lower zone.
    send (juce::MidiMessage::controllerEvent (16, 101, 0));
    send (juce::MidiMessage::controllerEvent (16, 100, 6));
    // The data entry completes the message. Two managers leave 14 channels, so 3 upper members cut
    // the lower zone to 11, on channels 2 to 12. The note on channel 15 is killed and the one on
    // channel 2 plays on.
    EXPECT_EQ (send (juce::MidiMessage::controllerEvent (16, 6, 3)), MidiVoiceTable::layoutChanged);

    EXPECT_EQ (table.zoneLayout().lowerMembers, 11);
    EXPECT_EQ (table.zoneLayout().upperMembers, 3);
    EXPECT_EQ (sink.count (NoteEventType::killed), 1);
    EXPECT_EQ (table.noteAt (15, 62).id, 0u);
    EXPECT_TRUE (table.noteAt (2, 60).sounding);
}

TEST_F (MidiVoiceTableTest, ControllersOutsideTheZonesStillReachTheRpnParser)
{
    MpeZoneSettings zones;
    zones.enabled = true;
    // The lower zone now covers channels 1 to 4, so channel 16 belongs to no zone, yet it must
    // still be able to open an upper one.
    zones.lowerMembers = 3;
    table.applyMpeLayout (MpeZoneSettings::pack (zones));

    send (juce::MidiMessage::controllerEvent (16, 101, 0));
    send (juce::MidiMessage::controllerEvent (16, 100, 6));
    EXPECT_EQ (send (juce::MidiMessage::controllerEvent (16, 6, 4)), MidiVoiceTable::layoutChanged);
    EXPECT_EQ (table.zoneLayout().upperMembers, 4);
}

TEST_F (MidiVoiceTableTest, StrikeControllerIsUsedOnlyAfterAValueArrived)
{
    MpeResponseSettings response;
    response.strikeCc = 20;
    // Returns true when the settings differ from those in use and false for a repeat, so a caller
    // can apply them repeatedly without new events.
    EXPECT_TRUE (table.applyResponse (response, sink));
    EXPECT_FALSE (table.applyResponse (response, sink));

    send (juce::MidiMessage::noteOn (2, 60, (uint8_t) 127));
    EXPECT_FLOAT_EQ (table.noteAt (2, 60).strikeVelocity, 1.0f);
    // A value of 0 counts as received, so the next strike on channel 2 is 0 despite its velocity
    // of 127. Channel 3 has had no value and still uses the velocity.
    send (juce::MidiMessage::controllerEvent (2, 20, 0));
    send (juce::MidiMessage::noteOn (2, 61, (uint8_t) 127));
    EXPECT_FLOAT_EQ (table.noteAt (2, 61).strikeVelocity, 0.0f);
    send (juce::MidiMessage::noteOn (3, 62, (uint8_t) 127));
    EXPECT_FLOAT_EQ (table.noteAt (3, 62).strikeVelocity, 1.0f);
}

TEST_F (MidiVoiceTableTest, ApplyingResponseSendsEverySoundingNoteThroughTheNewScaling)
{
    send (juce::MidiMessage::noteOn (2, 60, (uint8_t) 100));
    send (juce::MidiMessage::channelPressureChange (2, 64));
    // Clears the events of the strike and the pressure, so what remains comes from applyResponse
    // alone.
    sink.events.clear();

    MpeResponseSettings response;
    // Pressure 64 is about half of full scale; at 200 percent it reaches the limit of 1.
    response.sensitivities[MpeResponseSettings::press] = 200;
    EXPECT_TRUE (table.applyResponse (response, sink));
    ASSERT_EQ (sink.events.size(), 1u);
    EXPECT_FLOAT_EQ (sink.events[0].second.pressure, 1.0f);
}

// Sensitivities are percentages, the three inputs are normalised gestures, and `expectPitch` is in
// semitones.
struct CopyCase
{
    const char* what;
    int glide, slide, press;
    float noteBend, slideIn, pressureIn;
    float expectBend, expectSlide, expectPressure, expectPitch;
};

TEST (MpeNote, CopyForTheEngineScalesBySensitivity)
{
    const CopyCase cases[] = {
        { "100 passes values through", 100, 100, 100, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 24.0f },
        { "200 doubles and clamps", 200, 200, 200, 0.8f, -0.7f, 0.6f, 1.0f, -1.0f, 1.0f, 48.0f },
        { "0 removes the gesture", 0, 0, 0, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MpeNote n;
        n.noteBend = c.noteBend;
        // Keeps the offset in step with the bend for a range of 48 semitones, as in a note whose
        // manager channel is not bent.
        n.pitchOffset = c.noteBend * 48.0f;
        n.slide = c.slideIn;
        n.pressure = c.pressureIn;
        // The pitch follows the limited bend, not the plain product: 0.8 at 200 percent gives 1.6,
        // limited to 1, so the offset is 48 semitones and not 76.8.
        const auto copy = n.copyWithZoneBend (c.glide, c.slide, c.press, 48);
        EXPECT_FLOAT_EQ (copy.noteBend, c.expectBend);
        EXPECT_FLOAT_EQ (copy.slide, c.expectSlide);
        EXPECT_FLOAT_EQ (copy.pressure, c.expectPressure);
        EXPECT_NEAR (copy.pitchOffset, c.expectPitch, 1.0e-5f);
    }
}
} // namespace
} // namespace nodewharf
