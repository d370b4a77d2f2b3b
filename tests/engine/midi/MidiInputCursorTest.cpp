/*
 * Plays buffers through a cursor into a loaded one-voice rig and reads back the engine's note
 * state, to show that events land on their own sample and that the channel filter is obeyed.
 */
#include "engine/midi/MidiInputCursor.h"

#include "engine/midi/MidiRig.h"

namespace nodewharf
{
namespace
{
TEST (MidiInputCursor, EventsTakeEffectAtTheirSampleAndSystemMessagesNeverArrive)
{
    test::MidiRig rig;
    rig.load (test::midiInPatch (1));

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (uint8_t) 100), 3);
    midi.addEvent (juce::MidiMessage::midiClock(), 5);
    midi.addEvent (juce::MidiMessage::createSysExMessage ("\x01\x02\x03", 3), 5);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 7);

    MidiInputCursor cursor (midi, *rig.engine, -1);
    std::vector<bool> gates;
    for (int sample = 0; sample < 10; ++sample)
    {
        cursor.dispatchUpTo (sample);
        gates.push_back (rig.module (1).midiGate);
    }
    // The gate rises in the pass for sample 3 and falls in the pass for sample 7; the clock and
    // SysEx at 5 leave it up.
    EXPECT_EQ (gates,
               (std::vector<bool> { false, false, false, true, true, true, true, false, false, false }));
    // Only the note on advances the counter, so the other three events leave it at 1.
    EXPECT_EQ (rig.engine->noteOrderCounter(), 1u);
}

TEST (MidiInputCursor, PassesTheChannelFilter)
{
    test::MidiRig rig;
    // Set before load, whose first block already starts with this filter.
    rig.channelFilter = 2;
    rig.load (test::midiInPatch (1));

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (uint8_t) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (2, 62, (uint8_t) 100), 0);
    MidiInputCursor cursor (midi, *rig.engine, 2);
    cursor.dispatchUpTo (0);
    EXPECT_FALSE (rig.isHeld (60, 1));
    EXPECT_TRUE (rig.isHeld (62, 2));
}
} // namespace
} // namespace nodewharf
