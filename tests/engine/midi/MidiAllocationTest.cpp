/*
 * Checks that the MIDI half of the engine makes no counted allocation while blocks play. busyInput
 * builds one dense buffer, and the test replays it for four blocks under each mix of sample rate,
 * block length and zone layout. The trace text, rig, patch and buffer are all built before the
 * counter starts, so the count covers only the per-block work.
 */
#include "engine/midi/MidiInputCursor.h"

#include "engine/midi/MidiRig.h"
#include "support/AllocationCounter.h"

namespace nodewharf
{
namespace
{
/** A block's worth of busy input: notes on every member channel, bends, pressure, slides, pedals and an
    all-sound-off, one event every few samples. */
juce::MidiBuffer busyInput (int samples)
{
    juce::MidiBuffer midi;
    // The lower bound of 1 puts one event in even a zero-length request. For 64 samples the
    // offsets run 0, 3, up to 63, which gives 22 events; a block of 1 holds just the note on at
    // offset 0.
    for (int i = 0, t = 0; t < std::max (samples, 1); ++i, t += 3)
    {
        const int channel = 1 + i % 16;
        const int key = 36 + (i * 7) % 48;
        switch (i % 8)
        {
            case 0:
                midi.addEvent (juce::MidiMessage::noteOn (channel, key, (uint8_t) 100), t);
                break;
            case 1:
                midi.addEvent (juce::MidiMessage::pitchWheel (channel, (i * 997) % 16384), t);
                break;
            case 2:
                midi.addEvent (juce::MidiMessage::channelPressureChange (channel, i % 128), t);
                break;
            case 3:
                midi.addEvent (juce::MidiMessage::controllerEvent (channel, 74, i % 128), t);
                break;
            case 4:
                // Alternates pedal up and down: i = 4 sends 0, i = 12 sends 127, i = 20 sends 0
                // again.
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, (i / 8) % 2 * 127), t);
                break;
            case 5:
                midi.addEvent (juce::MidiMessage::noteOff (channel, key), t);
                break;
            case 6:
                midi.addEvent (juce::MidiMessage::controllerEvent (channel, 7, i % 128), t);
                break;
            default:
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 120, 0), t);
                break;
        }
    }
    return midi;
}

TEST (MidiAllocation, DispatchAndHousekeepingNeverAllocate)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const int block : { 1, 64, 512 })
            for (const auto zoneWord : { defaultMpeZoneWord, test::mpeZoneWord (7, 7) })
            {
                SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (block) + " samples, zones "
                              + juce::String::toHexString ((juce::int64) zoneWord));
                test::MidiRig rig;
                // Set before load, which unpacks this word for the capture side and then starts a
                // block.
                rig.engine->mpeWord = zoneWord;
                auto patch = test::midiInPatch (8);
                patch.tuning.mtsEsp = true;
                rig.load (patch, rate);
                const auto midi = busyInput (block);
                auto zones = MpeZoneSettings::unpack (zoneWord);
                RpnState rpn;

                const test::AllocationCounter counter;
                for (int b = 0; b < 4; ++b)
                {
                    rig.control.captureControlChanges (midi, -1, zones, -1, -1, rpn);
                    rig.engine->pendingPitchWheel = 9000;
                    rig.engine->pendingModWheel = 64;
                    // Posted anew for each block, so the counted work includes switches between
                    // the two words.
                    rig.engine->mpeResponseWord = b % 2 == 0 ? defaultMpeResponseWord : 0x6464646432;
                    rig.engine->midiRuntimeInstalled();
                    // With bit 0 of the zone word set the filter stays at -1; otherwise it steps
                    // from 0 to 3 and differs in each block.
                    rig.engine->beginMidiBlock (zoneWord & 1 ? -1 : b);
                    MidiInputCursor cursor (midi, *rig.engine, -1);
                    for (int sample = 0; sample < block; ++sample)
                        cursor.dispatchUpTo (sample);
                }
                EXPECT_EQ (counter.count(), 0u);
            }
}
} // namespace
} // namespace nodewharf
