/*
 * A rig passes single samples to HostedPluginAudio, which gathers them into blocks, runs the
 * plug-in on each block and gives the result back one block later. The test plug-in records the
 * events, block sizes, inputs and play head positions it receives, and the tests compare those
 * records with the samples and MIDI they fed in. Two block lengths are in play: the engine's 128
 * samples, to which MIDI positions refer, and the bridge's shorter one, to which the recorded
 * positions refer. A plug-in must be loaded before its records are read.
 */
#include "hosting/HostedPluginAudio.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

#include <future>
#include <set>
#include <thread>

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
constexpr double rate = 48000.0;
constexpr int engineBlock = 128;

/** Feeds a bridge sample by sample as the engine does, in engine blocks of 128 samples whose MIDI is
    `midi`, which, as the engine's, stays unchanged within a block. */
struct BridgeRig
{
    explicit BridgeRig (int blockLength)
        : bridge (blockLength)
    {
    }

    // By default there is no note record, gate mode is off and the channel filter of -1 lets every
    // channel through.
    HostFrame run (HostedPlugin& plugin, float left = 0.0f, float right = 0.0f,
                   const HostNoteInput* notes = nullptr, bool gateMode = false, int channelFilter = -1)
    {
        const auto index = sample % engineBlock;
        // The fixed values are the program's tempo of 120, used when the transport gives none, and
        // the sidechain pair 0.25 and 0.5.
        const auto out = bridge.processSample (plugin, left, right, gateMode, midi, index, channelFilter,
                                               transport, rate, 120.0, notes, 0.25f, 0.5f, nullptr);
        // The buffer is emptied only after the block's last sample, so events have to be added at
        // the start of an engine block, at positions 0 to 127, and are gone when the next begins.
        if (++sample % engineBlock == 0)
            midi.clear();
        return out;
    }

    /** Runs until the engine block ends. */
    void finishEngineBlock (HostedPlugin& plugin, const HostNoteInput* notes = nullptr, bool gateMode = false)
    {
        // Runs at least one sample: at a block boundary it goes through a whole block of 128, and
        // after two samples it runs the other 126.
        do
            run (plugin, 0.0f, 0.0f, notes, gateMode);
        while (sample % engineBlock != 0);
    }

    HostedPluginAudio bridge;
    RenderTransport transport;
    juce::MidiBuffer midi;
    // Counts on through the whole test; its remainder by 128 is the place in the engine block.
    int sample = 0;
};

/** The note-on and note-off events a test instance received, as (status, note, velocity). */
std::vector<std::array<int, 3>> notesOf (const TestPluginInstance& instance)
{
    std::vector<std::array<int, 3>> notes;
    for (const auto& e : instance.events)
        if (e.size == 3 && ((e.bytes[0] & 0xF0) == 0x90 || (e.bytes[0] & 0xF0) == 0x80))
            notes.push_back ({ e.bytes[0], e.bytes[1], e.bytes[2] });
    return notes;
}

/** How many controller `number` = 0 events the instance received, and on how many channels. */
std::pair<int, int> resetsOf (const TestPluginInstance& instance, int number)
{
    // A result of { 16, 16 } means one reset on each channel; the second number rules out sixteen
    // on the same one.
    int count = 0;
    std::set<int> channels;
    for (const auto& e : instance.events)
        if (e.size == 3 && (e.bytes[0] & 0xF0) == 0xB0 && e.bytes[1] == number && e.bytes[2] == 0)
        {
            ++count;
            channels.insert (e.bytes[0] & 0x0F);
        }
    return { count, (int) channels.size() };
}

class HostedPluginAudioTest : public ::testing::Test
{
protected:
    std::shared_ptr<HostedPlugin> loaded (const juce::String& identifier = "effect", TestPluginSpec spec = {})
    {
        auto plugin = std::make_shared<HostedPlugin> (plugins.list (identifier, std::move (spec)));
        // ASSERT_TRUE cannot stand here, because it returns without a value and this function
        // returns the plug-in.
        EXPECT_TRUE (loadForRuntime (*plugin, rate));
        return plugin;
    }

    // The instance created last, so a test that loads one plug-in sees the same records
    // throughout.
    TestPluginInstance& instance() { return *plugins.lab().latest(); }

    TestPluginScope plugins;
};
} // namespace

TEST_F (HostedPluginAudioTest, AnImpulseComesOutExactlyOneBlockLater)
{
    const auto plugin = loaded();
    for (const int length : { 16, 32, 64 })
    {
        SCOPED_TRACE (length);
        BridgeRig rig (length);
        constexpr int impulseAt = 5;
        for (int n = 0; n < 4 * length; ++n)
        {
            const auto in = n == impulseAt ? 1.0f : 0.0f;
            const auto out = rig.run (*plugin, in, -in);
            // With blocks of 16, the impulse at sample 5 must come out at 21, and every other
            // sample must be exactly zero. The right channel carries the opposite sign, so swapped
            // or mixed channels would show.
            const auto expected = n == impulseAt + length ? 1.0f : 0.0f;
            ASSERT_EQ (out.left, expected) << n;
            ASSERT_EQ (out.right, -expected) << n;
        }
    }
}

TEST_F (HostedPluginAudioTest, TheBlockLengthChangesAtTheNextBlockStart)
{
    const auto plugin = loaded();
    BridgeRig rig (64);
    EXPECT_EQ (rig.bridge.setBlockLength (64), 0) << "already set";
    for (int n = 0; n < 10; ++n)
        rig.run (*plugin);
    // After 10 of 64 samples, 54 are left in the running block, and the first block of 16 follows:
    // 70 samples in all. The same length asked for again gives 0, although the change is still
    // waiting for the block to end.
    EXPECT_EQ (rig.bridge.setBlockLength (16), 64 - 10 + 16);
    EXPECT_EQ (rig.bridge.setBlockLength (16), 0);

    bool lastSeen = false;
    for (int n = 10; n < 64 + 3 * 16; ++n)
    {
        // Asked before the sample is run, so it speaks of the one about to be processed: 63 ends
        // the old block, then 79, 95 and 111 end the new ones.
        EXPECT_EQ (rig.bridge.isLastSampleOfBlock(), n == 63 || (n > 64 && (n - 64) % 16 == 15)) << n;
        lastSeen = lastSeen || rig.bridge.isLastSampleOfBlock();
        rig.run (*plugin);
    }
    EXPECT_TRUE (lastSeen);
    EXPECT_EQ (instance().blockSizes, (std::vector<int> { 64, 16, 16, 16 }));
    // The loop stopped at sample 112, where a block of 16 has just ended, so nothing is left over
    // and only the new length counts.
    EXPECT_EQ (rig.bridge.setBlockLength (32), 32) << "at a block boundary";
}

TEST_F (HostedPluginAudioTest, NothingPlaysWhileThePluginIsNotReady)
{
    const auto unloaded = std::make_shared<HostedPlugin> (plugins.list ("effect"));
    BridgeRig rig (16);
    for (int n = 0; n < 64; ++n)
    {
        // The input is 1 throughout, so zeros at the output show that it is not passed through
        // either.
        const auto out = rig.run (*unloaded, 1.0f, 1.0f);
        ASSERT_EQ (out.left, 0.0f);
        ASSERT_EQ (out.right, 0.0f);
    }
}

TEST_F (HostedPluginAudioTest, NotesHeldWhileLoadingSoundOnceThePluginIsReady)
{
    TestPluginSpec spec;
    spec.instrument = true;
    const auto plugin = std::make_shared<HostedPlugin> (plugins.list ("instrument", spec));
    BridgeRig rig (16);
    rig.midi.addEvent (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 90), 2);
    rig.midi.addEvent (juce::MidiMessage::noteOn (3, 62, (juce::uint8) 80), 4);
    // Note 62 ends before the plug-in is loaded, so only note 60 is still held and may sound
    // later.
    rig.midi.addEvent (juce::MidiMessage::noteOff (3, 62), 6);
    rig.finishEngineBlock (*plugin);

    ASSERT_TRUE (loadForRuntime (*plugin, rate));
    // The MIDI buffer was emptied at the end of the previous engine block, so the note-on can come
    // only from what the bridge remembered.
    rig.finishEngineBlock (*plugin);
    EXPECT_EQ (notesOf (instance()), (std::vector<std::array<int, 3>> { { 0x92, 60, 90 } }));
    EXPECT_EQ (instance().events.back().block, 0) << "in the first block";
    EXPECT_EQ (resetsOf (instance(), 123), (std::pair<int, int> { 16, 16 })) << "after all notes off";
}

TEST_F (HostedPluginAudioTest, MidiIsForwardedAtItsSampleThroughTheChannelFilter)
{
    const auto plugin = loaded();
    BridgeRig rig (32);
    rig.midi.addEvent (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100), 3);
    rig.midi.addEvent (juce::MidiMessage::noteOn (5, 61, (juce::uint8) 100), 3);
    rig.midi.addEvent (juce::MidiMessage::noteOff (2, 60), 40);
    rig.midi.addEvent (juce::MidiMessage::midiClock(), 41);
    rig.finishEngineBlock (*plugin);

    std::vector<std::tuple<int, int, int>> seen; // block, position, status
    // Leaves out controller messages, and with them the resets sent at the start.
    for (const auto& e : instance().events)
        if ((e.bytes[0] & 0xF0) != 0xB0)
            seen.emplace_back (e.block, e.position, e.bytes[0]);
    // In blocks of 32, the note-off at sample 40 falls in block 1 at position 40 - 32 = 8, and the
    // clock at 41 at position 9.
    EXPECT_EQ (seen, (std::vector<std::tuple<int, int, int>> {
                         { 0, 3, 0x91 }, { 0, 3, 0x94 }, { 1, 8, 0x81 }, { 1, 9, 0xF8 } }));
    EXPECT_EQ (resetsOf (instance(), 64).first, 16) << "only the first sample resets";

    rig.midi.addEvent (juce::MidiMessage::noteOn (5, 61, (juce::uint8) 100), 1);
    rig.midi.addEvent (juce::MidiMessage::noteOn (2, 62, (juce::uint8) 100), 2);
    for (int n = 0; n < engineBlock; ++n)
        rig.run (*plugin, 0.0f, 0.0f, nullptr, false, 2);
    EXPECT_EQ (resetsOf (instance(), 64).first, 32) << "a new channel filter is a change of mode";
    EXPECT_EQ (notesOf (instance()).back(), (std::array<int, 3> { 0x91, 62, 100 }))
        << "channel 5 is filtered";
    // Three notes events came from the first engine block and one from this. Note 61 on channel 5,
    // still held when the filter changed, gets no note-off of its own; the resets end it.
    EXPECT_EQ (notesOf (instance()).size(), 4u);
}

TEST_F (HostedPluginAudioTest, TheGateInputPlaysItsVoicesInsteadOfMidiNotes)
{
    const auto plugin = loaded();
    BridgeRig rig (16);
    // Gets the resets of the first sample out of the way, so that those caused by the gate can be
    // counted apart.
    rig.finishEngineBlock (*plugin);
    const auto resetsBefore = resetsOf (instance(), 123).first;

    HostNoteInput notes;
    notes.voiceCount = 3;
    // The pitches become notes 60, 64 and 127: 60.4 is rounded and 200 is held to the top of the
    // MIDI range.
    notes.pitch = { 60.4f, 64.0f, 200.0f };
    notes.gate = { true, false, true };
    rig.midi.addEvent (juce::MidiMessage::noteOn (1, 70, (juce::uint8) 100), 0);
    rig.midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 99), 0);
    rig.run (*plugin, 0.0f, 0.0f, &notes, true);
    // Voice 0 stays on and must not be struck again, voice 1 starts and voice 2 ends. The release
    // is sent before the new note.
    notes.gate = { true, true, false };
    rig.run (*plugin, 0.0f, 0.0f, &notes, true);
    rig.finishEngineBlock (*plugin, &notes, true);
    // Still in gate mode but without a note record, which releases the two voices that are
    // sounding.
    rig.finishEngineBlock (*plugin, nullptr, true);

    EXPECT_EQ (resetsOf (instance(), 123).first - resetsBefore, 16) << "connecting the gate ends every note";
    EXPECT_EQ (resetsOf (instance(), 66).first, 32);
    EXPECT_EQ (notesOf (instance()), (std::vector<std::array<int, 3>> {
                                         { 0x90, 60, 100 },
                                         { 0x90, 127, 100 }, // first sample
                                         { 0x80, 127, 0 },
                                         { 0x90, 64, 100 }, // second sample
                                         { 0x80, 60, 0 },
                                         { 0x80, 64, 0 }, // no record: all released
                                     }))
        << "MIDI notes are dropped in gate mode";
    EXPECT_TRUE (std::any_of (instance().events.begin(), instance().events.end(),
                              [] (const auto& e) { return e.bytes[0] == 0xB0 && e.bytes[1] == 7; }))
        << "other MIDI passes";
}

TEST_F (HostedPluginAudioTest, NotesMappedToOnePitchSoundOnceUntilBothAreReleased)
{
    const auto plugin = loaded();
    BridgeRig rig (64);
    HostNoteInput notes;
    // Both keys play note 50. The first note-on sounds it, the second and the first note-off send
    // nothing, and the last note-off ends it with its own velocity, 30.
    notes.mappedNote = 50;
    rig.midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 1);
    rig.midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 110), 2);
    rig.midi.addEvent (juce::MidiMessage::aftertouchChange (1, 64, 33), 3);
    // Key 65 was never pressed, so its pressure has no sounding note to follow.
    rig.midi.addEvent (juce::MidiMessage::aftertouchChange (1, 65, 33), 3);
    rig.midi.addEvent (juce::MidiMessage::noteOff (1, 60, (juce::uint8) 20), 4);
    rig.midi.addEvent (juce::MidiMessage::noteOff (1, 64, (juce::uint8) 30), 5);
    rig.finishEngineBlock (*plugin, &notes);

    EXPECT_EQ (notesOf (instance()),
               (std::vector<std::array<int, 3>> { { 0x90, 50, 100 }, { 0x80, 50, 30 } }));
    int pressures = 0;
    for (const auto& e : instance().events)
        if (e.bytes[0] == 0xA0)
        {
            EXPECT_EQ (e.bytes[1], 50) << "pressure of a sounding note follows it";
            ++pressures;
        }
    EXPECT_EQ (pressures, 1) << "pressure of a silent note is dropped";
}

TEST_F (HostedPluginAudioTest, ABusyPluginHearsItsMidiWithTheNextBlock)
{
    const auto plugin = loaded();
    BridgeRig rig (16);
    // Position 20 lies in the bridge's second block, samples 16 to 31, the one for which the
    // plug-in will be busy.
    rig.midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 20);
    for (int n = 0; n < 16; ++n)
        rig.run (*plugin);
    {
        std::promise<void> locked, released;
        // The lock is re-entrant, so it has to be held by another thread; taken on this one, it
        // would not keep the bridge out. The two promises make sure it is held before the second
        // block starts and let go only after that block ends.
        std::thread holder (
            [&]
            {
                const juce::ScopedLock lock (instance().getCallbackLock());
                locked.set_value();
                released.get_future().wait();
            });
        locked.get_future().wait();
        for (int n = 16; n < 32; ++n)
            rig.run (*plugin);
        released.set_value();
        holder.join();
    }
    for (int n = 32; n < 48; ++n)
        rig.run (*plugin);
    // Three blocks of samples passed but only two were processed. The note due at place 4 of the
    // missed block arrives at the very start of the next one.
    ASSERT_EQ (instance().processCount.load(), 2);
    ASSERT_EQ (notesOf (instance()).size(), 1u);
    EXPECT_EQ (instance().events.back().block, 1);
    EXPECT_EQ (instance().events.back().position, 0);
}

TEST_F (HostedPluginAudioTest, TooMuchCarriedMidiEndsEverySound)
{
    const auto plugin = loaded();
    BridgeRig rig (16);
    // Position 16 is the first sample of the second block, so all 8000 events belong to the block
    // that the busy plug-in misses and have to be carried over.
    for (int e = 0; e < 8000; ++e)
        rig.midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, e % 128), 16);
    for (int n = 0; n < 16; ++n)
        rig.run (*plugin);
    {
        std::promise<void> locked, released;
        std::thread holder (
            [&]
            {
                const juce::ScopedLock lock (instance().getCallbackLock());
                locked.set_value();
                released.get_future().wait();
            });
        locked.get_future().wait();
        for (int n = 16; n < 32; ++n)
            rig.run (*plugin);
        // Must come before the join, since the other thread waits for it and would otherwise never
        // end.
        released.set_value();
        holder.join();
    }
    for (int n = 32; n < 48; ++n)
        rig.run (*plugin);
    const auto before = resetsOf (instance(), 120).first;
    EXPECT_EQ (before, 16) << "all sound off on every channel instead";
    // None of the carried events gets through, not even those that would have fitted.
    EXPECT_FALSE (std::any_of (instance().events.begin(), instance().events.end(),
                               [] (const auto& e) { return e.bytes[0] == 0xB0 && e.bytes[1] == 1; }));
}

TEST_F (HostedPluginAudioTest, ThePlayHeadGivesTheBlocksPosition)
{
    const auto plugin = loaded();
    BridgeRig rig (32);
    rig.transport.bpm = 90.0;
    rig.transport.ppqValid = true;
    rig.transport.ppqPosition = 8.0;
    rig.transport.numerator = 3;
    rig.transport.denominator = 8;
    // The host's position in samples and in seconds; at 48000 Hz both stand for the same moment.
    rig.transport.hostValues[0] = 48000.0;
    rig.transport.hostValues[1] = 1.0;
    for (int n = 0; n < 64; ++n)
        rig.run (*plugin);

    ASSERT_EQ (instance().positions.size(), 2u);
    // The transport stays as it was, so the bridge itself adds the 32 samples of the first block.
    // At 90 beats a minute they are 32 / 48000 * 1.5 = 0.001 quarter notes, which gives 8.001.
    const auto& second = instance().positions[1];
    EXPECT_EQ (*second.getTimeInSamples(), 48000 + 32);
    EXPECT_DOUBLE_EQ (*second.getTimeInSeconds(), 1.0 + 32 / rate);
    EXPECT_DOUBLE_EQ (*second.getPpqPosition(), 8.0 + 32 / rate * 90.0 / 60.0);
    EXPECT_EQ (*second.getBpm(), 90.0);
    EXPECT_EQ (second.getTimeSignature()->numerator, 3);
    EXPECT_EQ (second.getTimeSignature()->denominator, 8);
    EXPECT_TRUE (second.getIsPlaying());

    // Without a host position the bridge counts for itself, at the program's tempo.
    BridgeRig own (32);
    for (int n = 0; n < 64; ++n)
        own.run (*plugin);
    const auto& counted = instance().positions.back();
    // This bridge starts from zero, so its second block begins at sample 32, at two quarter notes
    // a second.
    EXPECT_EQ (*counted.getTimeInSamples(), 32);
    EXPECT_DOUBLE_EQ (*counted.getPpqPosition(), 32 / rate * 2.0);
    EXPECT_EQ (*counted.getBpm(), 120.0);
}

TEST_F (HostedPluginAudioTest, NonFiniteOutputAndTheSidechainStayClean)
{
    TestPluginSpec spec;
    spec.sidechainInputs = 2;
    const auto plugin = loaded ("keyed", spec);
    BridgeRig rig (16);
    for (int n = 0; n < 16; ++n)
        rig.run (*plugin, 0.1f, 0.1f);
    EXPECT_FLOAT_EQ (instance().firstInputs.back()[1], 0.25f) << "the sidechain reaches its bus";

    instance().outputNaN = true;
    for (int n = 16; n < 64; ++n)
    {
        const auto out = rig.run (*plugin, 0.1f, 0.1f);
        ASSERT_TRUE (std::isfinite (out.left) && std::isfinite (out.right)) << n;
        // The output runs one block behind: samples 16 to 31 still play the block processed before
        // the switch, and the first block of NaN is heard from sample 32, as exact silence.
        if (n >= 32)
        {
            ASSERT_EQ (out.left, 0.0f);
        }
    }
}
