/*
 * Checks that merging on-screen keyboard notes into a host's block works in both directions: the
 * keyboard state reports the host's note to its listeners, and the block gains the note clicked on
 * the keyboard. A recording listener catches the first direction, and a count over the merged
 * buffer's messages the second. The run is repeated with a SysEx message in the block, which must
 * come through exactly once.
 */
#include "engine/processor/KeyboardMerge.h"

#include <gtest/gtest.h>

namespace nodewharf::test
{
namespace
{
struct Seen : juce::MidiKeyboardState::Listener
{
    void handleNoteOn (juce::MidiKeyboardState*, int, int note, float) override { notes.add (note); }
    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}
    juce::Array<int> notes;
};

juce::Array<juce::MidiMessage> messagesOf (const juce::MidiBuffer& midi)
{
    juce::Array<juce::MidiMessage> messages;
    for (const auto event : midi)
        messages.add (event.getMessage());
    return messages;
}
} // namespace

TEST (KeyboardMerge, TheKeyboardSeesTheHostsNotesAndAddsItsOwn)
{
    for (const bool withSysEx : { false, true })
    {
        SCOPED_TRACE (withSysEx ? "with a SysEx message" : "short messages only");
        juce::MidiKeyboardState keyboard;
        Seen seen;
        keyboard.addListener (&seen);
        keyboard.noteOn (1, 72, 1.0f); // a click on the on-screen keyboard, queued for the next block
        // The click has already called the listener with 72, so the list is emptied here to leave
        // only what the merge reports.
        seen.notes.clear();

        juce::MidiBuffer midi, scratch;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 10);
        const juce::uint8 sysEx[] = { 0x7D, 0x01, 0x02, 0x03 };
        // Added after the note but at sample 5, so the buffer, which orders events by time, holds
        // it ahead of the note at 10.
        if (withSysEx)
            midi.addEvent (juce::MidiMessage::createSysExMessage (sysEx, (int) sizeof sysEx), 5);

        mergeKeyboardEvents (keyboard, scratch, midi, 64);

        EXPECT_EQ (seen.notes, juce::Array<int> { 60 });
        const auto messages = messagesOf (midi);
        int keyboardNotes = 0, hostNotes = 0, sysExMessages = 0;
        for (const auto& message : messages)
        {
            keyboardNotes += message.isNoteOn() && message.getNoteNumber() == 72 ? 1 : 0;
            hostNotes += message.isNoteOn() && message.getNoteNumber() == 60 ? 1 : 0;
            sysExMessages += message.isSysEx() ? 1 : 0;
        }
        EXPECT_EQ (keyboardNotes, 1);
        EXPECT_EQ (hostNotes, 1);
        EXPECT_EQ (sysExMessages, withSysEx ? 1 : 0);
        keyboard.removeListener (&seen);
    }
}
} // namespace nodewharf::test
