#include "engine/midi/MidiInputCursor.h"

#include "catalogue/entries/InputOutputIndexes.h"
#include "engine/midi/MidiRig.h"

#include <thread>

namespace nodewharf
{
namespace
{
Patch withMidiCc (Patch patch)
{
    patch.modules[0].midiCC[midiInModule::octave] = 7;
    return patch;
}

// One thread plays blocks of MIDI as the audio thread does while another changes the zone and response
// words, posts the on-screen wheels and runs learn and the controller hand-over as the message thread does.
// Under ThreadSanitizer every shared value must be a proper atomic or behind the right lock.
TEST (MidiStress, AudioAndMessageThreadsShareTheWordsWheelsAndControllers)
{
    test::MidiRig rig;
    rig.load (withMidiCc (test::midiInPatch (4)));

    juce::MidiBuffer midi;
    for (int i = 0; i < 32; ++i)
    {
        midi.addEvent (juce::MidiMessage::noteOn (1 + i % 3, 48 + i, (uint8_t) 90), i * 2);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, i), i * 2);
        midi.addEvent (juce::MidiMessage::noteOff (1 + i % 3, 48 + i), i * 2 + 1);
    }

    std::atomic<bool> running { true };
    std::thread audio (
        [&]
        {
            auto zones = MpeZoneSettings::unpack (rig.engine->mpeWord);
            RpnState rpn;
            for (int block = 0; block < 2000; ++block)
            {
                rig.control.captureControlChanges (midi, -1, zones, -1, -1, rpn);
                rig.engine->beginMidiBlock (-1);
                MidiInputCursor cursor (midi, *rig.engine, -1);
                for (int sample = 0; sample < 64; ++sample)
                    cursor.dispatchUpTo (sample);
            }
            running = false;
        });

    for (int i = 0; running; ++i)
    {
        rig.engine->mpeWord = i % 2 == 0 ? defaultMpeZoneWord : test::mpeZoneWord (7, 7);
        rig.engine->mpeResponseWord = i % 3 == 0 ? defaultMpeResponseWord : 0x6464646432;
        rig.engine->pendingPitchWheel = i % 16384;
        rig.engine->pendingModWheel = i % 128;
        rig.engine->mpeWordChangedByMidi.exchange (false);
        if (i % 5 == 0)
            rig.control.startLearn (1, 0);
        rig.control.applyPendingControlChanges();
        std::this_thread::yield();
    }
    audio.join();
    SUCCEED();
}
} // namespace
} // namespace nodewharf
