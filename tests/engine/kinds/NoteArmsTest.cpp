#include "engine/support/ArmRig.h"

#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/NoteUtilityIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf
{
namespace
{
namespace out = midiInModule;
using test::ArmRig;

juce::MidiMessage on (int key, int velocity = 100, int channel = 1)
{
    return juce::MidiMessage::noteOn (channel, key, (juce::uint8) velocity);
}

juce::MidiMessage off (int key, int channel = 1)
{
    return juce::MidiMessage::noteOff (channel, key);
}

class NoteArmsTest : public ::testing::Test
{
protected:
    test::ArmRig rig;

    /** A patch of one MIDI In module (with `voices` voices) and returns its id. */
    int32_t midiInPatch (test::TestPatch& patch, int voices = 1)
    {
        patch.patch.voices = voices;
        return patch.add (kind::midi);
    }
};

TEST_F (NoteArmsTest, LegatoDecidesWhetherANewNoteRetriggersTheGate)
{
    struct LegatoCase
    {
        const char* what;
        float legato;
        std::vector<float> gateFrom199, triggerFrom199;
    };
    // 60 is struck at sample 100 and still held when 64 is struck at sample 200.
    const LegatoCase cases[] = {
        { "legato on: the gate stays up and nothing retriggers", 1.0f, { 1, 1, 1, 1 }, { 0, 0, 0, 0 } },
        { "legato off: the gate drops for exactly one sample, then a trigger",
          0.0f,
          { 1, 0, 1, 1 },
          { 0, 0, 1, 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::TestPatch patch;
        const auto midi = midiInPatch (patch);
        patch.module (midi).values[midiInModule::legato] = c.legato;
        rig.prepare (patch.patch);
        const test::TimedMidi notes = { { 100, on (60) }, { 200, on (64) } };
        const auto gate = rig.output (midi, out::gate, 210, notes);
        rig.prepare (patch.patch);
        const auto trigger = rig.output (midi, out::trigger, 210, notes);

        EXPECT_EQ (gate[99], 0.0f);
        EXPECT_EQ (gate[100], 1.0f);
        EXPECT_EQ (trigger[100], 1.0f) << "the first attack triggers";
        EXPECT_EQ (trigger[101], 0.0f) << "for one sample";
        EXPECT_EQ (std::vector<float> (gate.begin() + 199, gate.begin() + 203), c.gateFrom199);
        EXPECT_EQ (std::vector<float> (trigger.begin() + 199, trigger.begin() + 203), c.triggerFrom199);
    }
}

TEST_F (NoteArmsTest, TriggersOnConsecutiveSamplesComeOutHighLowHigh)
{
    test::TestPatch patch;
    const auto midi = midiInPatch (patch, 2);
    rig.prepare (patch.patch);
    // Striking a sounding key again restarts its own voice, which wants a new trigger at once.
    const auto trigger = rig.output (midi, out::trigger, 16, { { 10, on (60) }, { 11, on (60) } });
    EXPECT_EQ (std::vector<float> (trigger.begin() + 9, trigger.begin() + 15),
               (std::vector<float> { 0, 1, 0, 1, 0, 0 }));
}

TEST_F (NoteArmsTest, ANoteOffStampedAtTheBlocksEndStillEndsTheNote)
{
    test::TestPatch patch;
    const auto midi = midiInPatch (patch);
    rig.prepare (patch.patch);

    rig.harness.midiIn.clear();
    rig.harness.midiIn.addEvent (on (60), 0);
    rig.harness.render (rig.engine, 64);
    EXPECT_EQ (test::findEntry (rig.engine.getCurrentGraph(), midi)->outputValue[out::gate], 1.0f);

    // Some hosts stamp an event at the block's length, one past its last sample.
    rig.harness.midiIn.clear();
    rig.harness.midiIn.addEvent (off (60), 64);
    rig.harness.render (rig.engine, 64);
    EXPECT_EQ (test::findEntry (rig.engine.getCurrentGraph(), midi)->outputValue[out::gate], 0.0f);
}

TEST_F (NoteArmsTest, NoteCarriesOctaveAndBendAndOutlivesItsGate)
{
    struct NoteCase
    {
        const char* what;
        float octave;
        int wheel;
        float expectNote;
    };
    const NoteCase cases[] = {
        { "the key as it is", 0.0f, -1, 62.0f },
        { "an octave up", 12.0f, -1, 74.0f },
        { "the wheel fully up bends two semitones", 0.0f, 16383, 62.0f + 2.0f * 8191.0f / 8192.0f },
        { "fully down two below", 0.0f, 0, 60.0f },
        { "both", -24.0f, 0, 36.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::TestPatch patch;
        const auto midi = midiInPatch (patch);
        patch.module (midi).values[midiInModule::octave] = c.octave;
        rig.prepare (patch.patch);
        test::TimedMidi events = { { 2, on (62, 127) }, { 20, off (62) } };
        if (c.wheel >= 0)
            events.push_back ({ 1, juce::MidiMessage::pitchWheel (1, c.wheel) });
        const auto note = rig.output (midi, out::note, 30, events);
        EXPECT_NEAR (note[10], c.expectNote, 1e-4f);
        EXPECT_NEAR (note[29], c.expectNote, 1e-4f) << "a released note keeps its pitch";

        rig.prepare (patch.patch);
        const auto gate = rig.output (midi, out::gate, 30, events);
        EXPECT_EQ (gate[10], 1.0f);
        EXPECT_EQ (gate[29], 0.0f);
        rig.prepare (patch.patch);
        EXPECT_EQ (rig.output (midi, out::velocity, 30, events)[10], 1.0f);
    }
}

TEST_F (NoteArmsTest, ModulationAndPressureComeFromTheChannelsInEffect)
{
    struct ControlCase
    {
        const char* what;
        float moduleChannel;
        int filter;
        juce::MidiMessage message;
        int output;
        float expect;
    };
    const ControlCase cases[] = {
        { "Omni without a filter: the latest wheel of any channel", 0.0f, -1,
          juce::MidiMessage::controllerEvent (5, 1, 127), out::modulation, 1.0f },
        { "Omni reads the wheel of the channel the filter lets in", 0.0f, 3,
          juce::MidiMessage::controllerEvent (3, 1, 64), out::modulation, 64.0f / 127.0f },
        { "a module on channel 2 reads channel 2", 2.0f, -1, juce::MidiMessage::controllerEvent (2, 1, 32),
          out::modulation, 32.0f / 127.0f },
        { "pressure of the held note's channel", 0.0f, -1, juce::MidiMessage::channelPressureChange (4, 64),
          out::pressure, 64.0f / 127.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::TestPatch patch;
        const auto midi = midiInPatch (patch);
        patch.module (midi).values[midiInModule::channel] = c.moduleChannel;
        rig.harness.channelFilter = c.filter;
        rig.prepare (patch.patch);
        const auto channel = c.filter > 0 ? c.filter : (c.moduleChannel > 0 ? (int) c.moduleChannel : 4);
        const auto values =
            rig.output (midi, c.output, 12, { { 1, on (60, 100, channel) }, { 5, c.message } });
        EXPECT_NEAR (values[11], c.expect, 1e-6f);
    }
}

TEST_F (NoteArmsTest, MpeControlsScaleTheNotesValuesByTheirDepths)
{
    struct DepthCase
    {
        const char* what;
        float strike;
        bool bypassed;
        bool played;
        float expect;
    };
    const DepthCase cases[] = {
        { "strike is its depth times the velocity", 0.5f, false, true, 0.5f * 100.0f / 127.0f },
        { "full depth", 1.0f, false, true, 100.0f / 127.0f },
        { "without a note every output is 0", 1.0f, false, false, 0.0f },
        { "bypassed every output is 0", 1.0f, true, true, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::TestPatch patch;
        const auto mpe = patch.add (kind::mpeControls);
        patch.module (mpe).values[mpeControlsModule::strikeDepth] = c.strike;
        patch.module (mpe).bypassed = c.bypassed;
        rig.prepare (patch.patch);
        test::TimedMidi events;
        if (c.played)
            events.push_back ({ 3, on (60, 100) });
        EXPECT_NEAR (rig.output (mpe, mpeControlsModule::strike, 8, events)[7], c.expect, 1e-6f);
    }
}

TEST_F (NoteArmsTest, TransposeMovesTheNoteInWholeSemitonesWithinTheMidiRange)
{
    struct TransposeCase
    {
        const char* what;
        int key;
        int wheel;
        float transpose;
        bool bypassed;
        float expect;
    };
    const TransposeCase cases[] = {
        { "an octave up", 60, -1, 12.0f, false, 72.0f },
        { "held at 127", 100, -1, 48.0f, false, 127.0f },
        { "held at 0", 20, -1, -48.0f, false, 0.0f },
        { "a bent note keeps its fraction", 60, 10240, 5.0f, false, 65.5f },
        { "bypassed it passes the note", 64, -1, 12.0f, true, 64.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::TestPatch patch;
        const auto midi = patch.add (kind::midi);
        const auto transpose = patch.add (kind::midiTranspose);
        patch.module (transpose).values[midiTransposeModule::transpose] = c.transpose;
        patch.module (transpose).bypassed = c.bypassed;
        patch.connect (midi, out::note, transpose, midiTransposeModule::note);
        rig.prepare (patch.patch);
        test::TimedMidi events = { { 2, on (c.key) } };
        if (c.wheel >= 0)
            events.push_back ({ 1, juce::MidiMessage::pitchWheel (1, c.wheel) });
        EXPECT_NEAR (rig.output (transpose, midiTransposeModule::noteOut, 6, events)[5], c.expect, 1e-4f);
    }

    test::TestPatch unpatched;
    const auto alone = unpatched.add (kind::midiTranspose);
    unpatched.module (alone).values[midiTransposeModule::transpose] = -3.0f;
    rig.prepare (unpatched.patch);
    EXPECT_EQ (rig.output (alone, midiTransposeModule::noteOut, 2)[1], 57.0f) << "an unpatched NOTE is C4";
}

/** A steady `value` beyond a constant's range: a constant of value / 8 times 8. */
int32_t addValue (ArmRig& rig, float value)
{
    const auto eighth = rig.addConstant (value / 8.0f);
    const auto times = rig.patch.add (kind::signalMath);
    rig.patch.module (times).values[signalMathModule::constant] = 8.0f;
    rig.patch.connect (eighth, signalMathModule::out, times, signalMathModule::a);
    return times;
}

TEST (NoteArms, QuantizerRoundsOntoTheScale)
{
    // Scale 1 is Major; root 2 is D.
    using namespace quantizerModule;
    struct QuantizerCase
    {
        const char* what;
        float root, roundingChoice, mode, spanValue, transposeBy, in;
        bool bypassed;
        float expected;
    };
    const QuantizerCase cases[] = {
        { "on the scale stays", 0.0f, 0.0f, 0.0f, 12.0f, 0.0f, 64.0f, false, 64.0f },
        { "nearest takes the lower note at the middle", 0.0f, 0.0f, 0.0f, 12.0f, 0.0f, 61.0f, false, 60.0f },
        { "nearest", 0.0f, 0.0f, 0.0f, 12.0f, 0.0f, 65.8f, false, 65.0f },
        { "down", 0.0f, 1.0f, 0.0f, 12.0f, 0.0f, 63.9f, false, 62.0f },
        { "up", 0.0f, 2.0f, 0.0f, 12.0f, 0.0f, 62.1f, false, 64.0f },
        { "the root moves the scale", 2.0f, 0.0f, 0.0f, 12.0f, 0.0f, 65.0f, false, 64.0f },
        { "transpose after quantizing", 0.0f, 0.0f, 0.0f, 12.0f, 1.0f, 61.0f, false, 61.0f },
        { "CV mode: 60 + span x CV", 0.0f, 0.0f, 1.0f, 12.0f, 0.0f, 0.42f, false, 65.0f },
        { "CV mode with a span of 24", 0.0f, 0.0f, 1.0f, 24.0f, 0.0f, 0.5f, false, 72.0f },
        { "bypassed passes IN", 0.0f, 0.0f, 0.0f, 12.0f, 0.0f, 61.3f, true, 61.3f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto quantizer = rig.patch.add (kind::quantizer);
        auto& module = rig.patch.module (quantizer);
        module.bypassed = c.bypassed;
        module.values[root] = c.root;
        module.values[scale] = 1.0f;
        module.values[rounding] = c.roundingChoice;
        module.values[inputMode] = c.mode;
        module.values[span] = c.spanValue;
        module.values[transpose] = c.transposeBy;
        rig.patch.connect (addValue (rig, c.in), signalMathModule::out, quantizer, input);
        rig.start();
        rig.run (2);
        EXPECT_NEAR (rig.value (quantizer, note), c.expected, 1e-5f);
    }
}

TEST (NoteArms, AQuantizedSweepPlaysTheScaleWithATriggerPerNote)
{
    // A saw LFO over -1..1 in CV mode sweeps two octaves around C4; every note out is in C major, and each
    // change of note starts a one-millisecond trigger. The saw's rounded start and end move faster than a
    // note per millisecond, so the count keeps to the rise between them.
    using namespace quantizerModule;
    ArmRig rig;
    const auto sweep = rig.addLfo (2.0f, 2.0f);
    const auto quantizer = rig.patch.add (kind::quantizer);
    auto& module = rig.patch.module (quantizer);
    module.values[scale] = 1.0f;
    module.values[inputMode] = 1.0f;
    module.values[span] = 12.0f;
    rig.patch.connect (sweep, lfoModule::mix, quantizer, input);
    rig.start();

    const int major[] = { 0, 2, 4, 5, 7, 9, 11 };
    float last = 0.0f;
    int changes = 0, triggerStarts = 0;
    float lastTrigger = 0.0f;
    for (int i = 0; i < 24000; ++i)
    {
        rig.step();
        const auto n = rig.value (quantizer, note);
        ASSERT_EQ (n, std::round (n)) << i;
        const auto pitchClass = ((int) n % 12 + 12) % 12;
        ASSERT_NE (std::find (std::begin (major), std::end (major), pitchClass), std::end (major)) << n;
        ASSERT_GE (n, 48.0f);
        ASSERT_LE (n, 72.0f);
        const auto t = rig.value (quantizer, trigger);
        if (i >= 200 && i < 23800)
        {
            changes += n != last ? 1 : 0;
            triggerStarts += t > 0.5f && lastTrigger <= 0.5f ? 1 : 0;
        }
        last = n;
        lastTrigger = t;
    }
    EXPECT_EQ (changes, 14) << "a rise over two octaves passes every note of the scale";
    EXPECT_EQ (triggerStarts, changes);
}
} // namespace
} // namespace nodewharf
