/*
 * Plays MIDI notes and controllers into small patches, renders them through the engine and
 * compares the values the note modules put out with worked-out ones. Many tests walk a table of
 * cases, with a trace naming the case that failed. Each case builds a patch, sets module values,
 * starts the engine with prepare() or start(), and then plays timed events. Values, bypass flags
 * and connections must be in the patch before that start. A run through output() returns a single
 * output, so checking two outputs over the same events takes two runs, each from a fresh
 * prepare().
 */
#include "engine/support/ArmRig.h"

#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/NoteUtilityIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "engine/midi/MpeSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

namespace nodewharf
{
namespace
{
namespace out = midiInModule;
using test::ArmRig;

// The cast picks JUCE's noteOn() overload with a 0 to 127 velocity; a plain int would be ambiguous
// between that and the 0 to 1 float one. Channels count from 1.
juce::MidiMessage on (int key, int velocity = 100, int channel = 1)
{
    return juce::MidiMessage::noteOn (channel, key, (juce::uint8) velocity);
}

juce::MidiMessage off (int key, int channel = 1)
{
    return juce::MidiMessage::noteOff (channel, key);
}

// GoogleTest builds a new fixture for each test, so nothing carries over from one test to another.
// The cases inside a test do share the rig, and anything set on it lasts into the next case unless
// it is set again.
class NoteArmsTest : public ::testing::Test
{
protected:
    test::ArmRig rig;

    /** A patch of one MIDI In module (with `voices` voices) and returns its id. */
    int32_t midiInPatch (test::TestPatch& patch, int voices = 1)
    {
        // The voice count belongs to the whole patch, not to the module, and has to be set before
        // the patch is handed to prepare().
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
        // Four samples each, 199 to 202. Index 1 is sample 200, where the second key is struck:
        // with legato off the gate reads 0 there, and the gate and the trigger both rise at 201.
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
        // Replays the same notes from a fresh start for the second output. Without it 64 would
        // still be held from the first run, and with legato on the strike at 100 would not count
        // as a first attack.
        rig.prepare (patch.patch);
        const auto trigger = rig.output (midi, out::trigger, 210, notes);

        EXPECT_EQ (gate[99], 0.0f);
        EXPECT_EQ (gate[100], 1.0f);
        EXPECT_EQ (trigger[100], 1.0f) << "the first attack triggers";
        EXPECT_EQ (trigger[101], 0.0f) << "for one sample";
        // The end iterator is exclusive, so 199 to 203 takes four samples; the run of 210 samples
        // has to reach at least that far.
        EXPECT_EQ (std::vector<float> (gate.begin() + 199, gate.begin() + 203), c.gateFrom199);
        EXPECT_EQ (std::vector<float> (trigger.begin() + 199, trigger.begin() + 203), c.triggerFrom199);
    }
}

// Two triggers without a gap would merge into one pulse two samples long, and an input that looks
// for a rising edge would miss the second. So the strike at 11 first gives a low sample and its
// trigger comes out at 12: samples 9 to 14 read 0, 1, 0, 1, 0, 0.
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

// Drives the harness directly, because the position of the event relative to the block's length is
// the point here.
TEST_F (NoteArmsTest, ANoteOffStampedAtTheBlocksEndStillEndsTheNote)
{
    test::TestPatch patch;
    const auto midi = midiInPatch (patch);
    rig.prepare (patch.patch);

    rig.harness.midiIn.clear();
    rig.harness.midiIn.addEvent (on (60), 0);
    rig.harness.render (rig.engine, 64);
    // Read after the block has been rendered, so this is the gate as the block left it.
    EXPECT_EQ (test::findEntry (rig.engine.getCurrentGraph(), midi)->outputValue[out::gate], 1.0f);

    // Some hosts stamp an event at the block's length, one past its last sample.
    rig.harness.midiIn.clear();
    // The valid offsets in a block of 64 samples are 0 to 63. A loop that takes events only at
    // offsets below 64 would drop this one and leave the note hanging.
    rig.harness.midiIn.addEvent (off (60), 64);
    rig.harness.render (rig.engine, 64);
    // No further block is rendered, so the note-off has to take effect within the block that
    // carried it.
    EXPECT_EQ (test::findEntry (rig.engine.getCurrentGraph(), midi)->outputValue[out::gate], 0.0f);
}

TEST_F (NoteArmsTest, NoteCarriesOctaveAndBendAndOutlivesItsGate)
{
    struct NoteCase
    {
        const char* what;
        float octave;
        // A 14-bit wheel position, with the centre at 8192. -1 sends no wheel message, since 0 is
        // a real position, fully down.
        int wheel;
        float expectNote;
    };
    // The octave value is in semitones, and the wheel adds 2 x (position - 8192) / 8192. At 16383
    // that is 2 x 8191 / 8192, just short of two semitones; at 0 it is exactly -2. The last case
    // adds up to 62 - 24 - 2 = 36.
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
        // Velocity 127 is full scale, which makes the velocity output exactly 1 and lets it be
        // compared without a tolerance.
        test::TimedMidi events = { { 2, on (62, 127) }, { 20, off (62) } };
        // Stands last in the list but is stamped at sample 1, ahead of the note at 2, so the note
        // starts already bent.
        if (c.wheel >= 0)
            events.push_back ({ 1, juce::MidiMessage::pitchWheel (1, c.wheel) });
        const auto note = rig.output (midi, out::note, 30, events);
        // Sample 10 lies while the key is held, sample 29 after its release at 20. The gate checks
        // below use the same two samples.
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

// Renders the same script along both paths and demands the same bits, so a change to one path that
// is not matched in the other shows up here.
TEST_F (NoteArmsTest, SpansGiveWhatSamplesGive)
{
    // With a display open every record runs sample by sample; without, MIDI In runs its spans. Two of its
    // outputs at a time reach the host buses, under notes, retriggers, a bend and notes at a block's edges.
    struct SpanCase
    {
        const char* what;
        const char* left;
        const char* right;
        int voices;
        float legato;
    };
    const SpanCase cases[] = {
        { "gate and trigger, retriggering", "GATE", "TRIG", 1, 0.0f },
        { "gate and trigger, legato", "GATE", "TRIG", 1, 1.0f },
        { "note and velocity", "NOTE", "VEL", 1, 0.0f },
        { "gate and trigger, two voices", "GATE", "TRIG", 2, 0.0f },
        { "note and velocity, two voices", "NOTE", "VEL", 2, 0.0f },
    };
    // Block, sample in the block, message.
    const std::vector<std::tuple<int, int, juce::MidiMessage>> script = {
        { 0, 0, on (60, 90) },  { 1, 37, on (64, 70) },
        { 1, 38, on (64, 80) }, { 2, 5, juce::MidiMessage::pitchWheel (1, 12000) },
        { 3, 63, off (60) },    { 4, 63, on (67, 40) },
        { 5, 0, off (64) },     { 6, 20, off (67) },
    };
    // Builds its own engine and harness on each call, so both renders start from the same state
    // and differ only in whether the exchange is attached.
    const auto play = [&script] (const Patch& patch, bool displays)
    {
        GraphEngine e;
        e.prepareLocked (48000.0, patch);
        test::RenderHarness h;
        if (displays)
            h.withExchange();
        std::vector<float> rendered;
        // The script ends in block 6; block 7 renders what follows the last note-off.
        for (int b = 0; b < 8; ++b)
        {
            h.midiIn.clear();
            for (const auto& [block, at, message] : script)
                if (block == b)
                    h.midiIn.addEvent (message, at);
            h.render (e, 64);
            // Appends 64 samples of the left channel and then 64 of the right for each block, 8 x
            // 2 x 64 = 1024 values in all. Both renders use this layout, so equal positions mean
            // the same channel and sample.
            for (int c = 0; c < 2; ++c)
                rendered.insert (rendered.end(), h.main.getReadPointer (c), h.main.getReadPointer (c) + 64);
        }
        return rendered;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::NamedPatch p;
        const auto midi = p.add (kind::midi, { { "legato", c.legato } });
        const auto output = p.add (kind::output);
        p.connect (midi, c.left, output, "L");
        p.connect (midi, c.right, output, "R");
        p.patch.patch.voices = c.voices;
        const auto samples = play (p.patch.patch, true);
        const auto spans = play (p.patch.patch, false);
        // Has to stop the test on a mismatch, because the memcmp below reads spans.size() values
        // from both vectors.
        ASSERT_EQ (samples.size(), spans.size());
        // Two silent renders would match as well, so this makes sure that something was played.
        EXPECT_NE (*std::max_element (spans.begin(), spans.end()), 0.0f);
        // Compares bits rather than values, with no tolerance for rounding; even 0 and -0 count as
        // different.
        EXPECT_EQ (std::memcmp (samples.data(), spans.data(), spans.size() * sizeof (float)), 0);
    }
}

// Each case holds a note from sample 1 and sends one control message at sample 5. The output is
// read at sample 11, when the message has taken effect.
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
        // The filter stays on the shared harness from case to case, so it is set each time: the 3
        // of the second case has to go back to -1 for the third.
        rig.harness.channelFilter = c.filter;
        rig.prepare (patch.patch);
        // Picks a channel on which the note gets through: the filter's if there is one, else the
        // module's own, else 4. In the first case the note is therefore on 4 while the wheel moves
        // on 5, which shows that Omni does not tie the wheel to the note's channel. In the
        // pressure case both are on 4.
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
    // Half depth at velocity 100 gives 0.5 x 100 / 127, about 0.394. The bypassed case still plays
    // a note at full depth, so its 0 can only come from the bypass.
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
        // Without a note the list stays empty and the module is read with no voice playing.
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
    // 100 + 48 = 148 is held at 127, and 20 - 48 = -28 at 0. Wheel position 10240 is a quarter of
    // the way up, (10240 - 8192) / 8192 = 0.25, or half a semitone, so 60.5 + 5 = 65.5: the note
    // is moved, not rounded.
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
        // The note goes through the patch from MIDI In, so the transposer receives it with the
        // bend already added.
        patch.connect (midi, out::note, transpose, midiTransposeModule::note);
        rig.prepare (patch.patch);
        test::TimedMidi events = { { 2, on (c.key) } };
        if (c.wheel >= 0)
            events.push_back ({ 1, juce::MidiMessage::pitchWheel (1, c.wheel) });
        EXPECT_NEAR (rig.output (transpose, midiTransposeModule::noteOut, 6, events)[5], c.expect, 1e-4f);
    }

    test::TestPatch unpatched;
    const auto alone = unpatched.add (kind::midiTranspose);
    // With nothing connected to the input and no MIDI played, the result shows the input's resting
    // value: 60 - 3 = 57.
    unpatched.module (alone).values[midiTransposeModule::transpose] = -3.0f;
    rig.prepare (unpatched.patch);
    EXPECT_EQ (rig.output (alone, midiTransposeModule::noteOut, 2)[1], 57.0f) << "an unpatched NOTE is C4";
}

/** A steady `value` beyond a constant's range: a constant of value / 8 times 8. */
int32_t addValue (ArmRig& rig, float value)
{
    // Dividing by 8 and multiplying by 8 again is exact in binary floating point, so a value such
    // as 65.8 comes back without a rounding error of its own.
    const auto eighth = rig.addConstant (value / 8.0f);
    const auto times = rig.patch.add (kind::signalMath);
    rig.patch.module (times).values[signalMathModule::constant] = 8.0f;
    rig.patch.connect (eighth, signalMathModule::out, times, signalMathModule::a);
    // Callers connect from this module's signalMathModule::out. It adds two modules to the rig's
    // patch, so it has to be called before rig.start().
    return times;
}

TEST (NoteArms, QuantizerRoundsOntoTheScale)
{
    // Scale 1 is Major; root 2 is D.
    using namespace quantizerModule;
    struct QuantizerCase
    {
        const char* what;
        // A rounding of 0 takes the nearest note, 1 the one below and 2 the one above. Mode 0
        // reads the input as a note number, mode 1 as a CV around note 60.
        float root, roundingChoice, mode, spanValue, transposeBy, in;
        bool bypassed;
        float expected;
    };
    // 61 lies midway between 60 and 62 and goes to 60; 65.8 is 0.8 from 65 but 1.2 from 67. In D
    // major 65 is not in the scale and ties between 64 and 66, so it gives 64. The transposition
    // comes after the rounding and may leave the scale: 61 becomes 60, then 61. In CV mode 60 + 12
    // x 0.42 = 65.04 gives 65.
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
        // The writes through this reference are finished before addValue() adds more modules to
        // the patch.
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
    // 60 + 12 x CV runs from 48 to 72 over the sweep, which are the bounds asserted in the loop.
    module.values[span] = 12.0f;
    rig.patch.connect (sweep, lfoModule::mix, quantizer, input);
    rig.start();

    const int major[] = { 0, 2, 4, 5, 7, 9, 11 };
    float last = 0.0f;
    int changes = 0, triggerStarts = 0;
    float lastTrigger = 0.0f;
    // 24000 samples are half a second at 48 kHz, one period of a 2 Hz sweep.
    for (int i = 0; i < 24000; ++i)
    {
        rig.step();
        const auto n = rig.value (quantizer, note);
        ASSERT_EQ (n, std::round (n)) << i;
        // The remainder of a negative int is negative in C++, so 12 is added and the remainder
        // taken again; -1 would give 11.
        const auto pitchClass = ((int) n % 12 + 12) % 12;
        // ASSERT ends the test at the first wrong sample instead of reporting up to 24000 of them.
        ASSERT_NE (std::find (std::begin (major), std::end (major), pitchClass), std::end (major)) << n;
        ASSERT_GE (n, 48.0f);
        ASSERT_LE (n, 72.0f);
        const auto t = rig.value (quantizer, trigger);
        if (i >= 200 && i < 23800)
        {
            changes += n != last ? 1 : 0;
            // Counts rising edges, so a trigger that stays high for a millisecond, 48 samples,
            // counts once. A semitone of the sweep lasts about 1000 samples, which leaves room for
            // the trigger to fall before the next.
            triggerStarts += t > 0.5f && lastTrigger <= 0.5f ? 1 : 0;
        }
        // Updated outside the counting window too, so the first comparison at sample 200 is with
        // the real value at 199 and not with the initial 0.
        last = n;
        lastTrigger = t;
    }
    // From 48 to 72 C major has 15 notes, counting both ends, and so 14 changes between them.
    EXPECT_EQ (changes, 14) << "a rise over two octaves passes every note of the scale";
    EXPECT_EQ (triggerStarts, changes);
}

/** An arpeggiator stepping freely at 40 Hz (1200 samples a step at 48 kHz) in a patch of `voices` voices. */
int32_t freeArpeggiator (test::TestPatch& patch, int voices = 1)
{
    using namespace arpeggiatorModule;
    patch.patch.voices = voices;
    const auto arpeggiator = patch.add (kind::arpeggiator);
    // Turns off the sync to the host, so that the rate below sets the steps and no transport is
    // needed.
    patch.module (arpeggiator).values[sync] = 0.0f;
    patch.module (arpeggiator).values[rate] = 40.0f;
    return arpeggiator;
}

// 48000 / 40 samples. It has to follow the rate set in freeArpeggiator(), as the tests find their
// steps by multiplying with it.
constexpr int arpeggiatorStep = 1200;

/** G4, C4 and E4 struck in that order on the first sample. */
const test::TimedMidi heldChord = { { 0, on (67) }, { 0, on (60) }, { 0, on (64) } };

TEST (NoteArms, ArpeggiatorPlaysTheHeldChordByOrderDirectionAndRange)
{
    using namespace arpeggiatorModule;
    struct OrderCase
    {
        const char* what;
        // Direction 0 is up, 1 up and down, 2 down. Order 0 is by pitch, 1 as played, 2 the whole
        // chord at once.
        float directionChoice, orderChoice, range;
        // The patch's voice count, and the index from 0 of the voice that is read.
        int voices, voice;
        // One note per step; its length also sets how many steps are rendered.
        std::vector<float> notes;
    };
    // Up and down turns without repeating its end notes: 60, 64, 67, 64 and then 60 again. Two
    // octaves play the chord and then the chord 12 higher, six steps before it wraps. In chord
    // order the octaves advance per step, so the third voice alternates between 67 and 67 + 12 =
    // 79.
    const OrderCase cases[] = {
        { "up by pitch", 0, 0, 1, 1, 0, { 60, 64, 67, 60, 64, 67, 60 } },
        { "up in the order played", 0, 1, 1, 1, 0, { 67, 60, 64, 67, 60, 64, 67 } },
        { "down: the lowest first, then from the top", 2, 0, 1, 1, 0, { 60, 67, 64, 60, 67, 64, 60 } },
        { "up and down", 1, 0, 1, 1, 0, { 60, 64, 67, 64, 60, 64, 67 } },
        { "two octaves", 0, 0, 2, 1, 0, { 60, 64, 67, 72, 76, 79, 60 } },
        { "a chord on one voice plays its lowest note", 0, 2, 1, 1, 0, { 60, 60, 60, 60, 60, 60, 60 } },
        { "a chord's third voice plays its third note, octave by octave",
          0,
          2,
          2,
          3,
          2,
          { 67, 79, 67, 79, 67, 79, 67 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::TestPatch patch;
        const auto arpeggiator = freeArpeggiator (patch, c.voices);
        auto& module = patch.module (arpeggiator);
        module.values[direction] = c.directionChoice;
        module.values[order] = c.orderChoice;
        module.values[octaves] = c.range;
        test::ArmRig rig;
        rig.prepare (patch.patch);
        const auto steps = (int) c.notes.size();
        const auto played = rig.output (arpeggiator, note, steps * arpeggiatorStep, heldChord, c.voice);
        rig.prepare (patch.patch);
        const auto gates = rig.output (arpeggiator, gate, steps * arpeggiatorStep, heldChord, c.voice);
        std::vector<float> notes;
        for (int k = 0; k < steps; ++k)
        {
            // Takes the note in the middle of the step, 600 samples in, well clear of the change
            // at either edge.
            notes.push_back (played[(size_t) (k * arpeggiatorStep + arpeggiatorStep / 2)]);
            EXPECT_EQ (gates[(size_t) (k * arpeggiatorStep + 5)], 1.0f) << "step " << k << " opens its gate";
            // 1200 x 9 / 10 = 1080, which is past the gate's end at 960 and before the next step
            // at 1200.
            EXPECT_EQ (gates[(size_t) (k * arpeggiatorStep + arpeggiatorStep * 9 / 10)], 0.0f)
                << "and closes it after 80 % of the step";
        }
        EXPECT_EQ (notes, c.notes);
    }
}

TEST (NoteArms, ArpeggiatorChordVoicesOpenAndCloseOnTheSameSamples)
{
    // Every voice of a chord plays from the first voice's step, sample for sample, in blocks of any length:
    // the voices' gates summed into the output stay level over the gate and fall together.
    using namespace arpeggiatorModule;
    std::vector<float> levels;
    // One voice gives the reference level, three voices the sum to hold against it.
    for (const int voices : { 1, 3 })
    {
        test::TestPatch patch;
        const auto arpeggiator = freeArpeggiator (patch, voices);
        patch.module (arpeggiator).values[order] = 2.0f;
        const auto output = patch.add (kind::output);
        patch.connect (arpeggiator, gate, output, outputModule::left);
        test::ArmRig rig;
        // Keeps the output from clipping, so that three summed gates can reach three times the
        // level of one.
        rig.harness.io.noClip = true;
        rig.prepare (patch.patch);
        const auto bus = rig.bus (0, 2 * arpeggiatorStep, heldChord, 256);
        // Sample 10 lies inside the first gate and serves as the level for the rest of the render.
        const auto open = bus[10];
        // With a level of 0 a silent render would pass the checks below.
        ASSERT_GT (open, 0.0f);
        for (int i = 0; i < 2 * arpeggiatorStep; ++i)
        {
            // Clear of the samples where a step's length in floating point may move an edge by one.
            const auto phase = i % arpeggiatorStep;
            // The gate is 960 of 1200 samples long. With two samples left out around each edge,
            // phases 2 to 957 count as open and 963 to 1197 as closed. A voice that opened or
            // closed late would show as a lower level in the first range or a remainder in the
            // second.
            const bool gated = phase >= 2 && phase < arpeggiatorStep * 8 / 10 - 2;
            const bool closed = phase > arpeggiatorStep * 8 / 10 + 2 && phase < arpeggiatorStep - 2;
            if (gated)
            {
                ASSERT_NEAR (bus[(size_t) i], open, 1e-6f) << voices << " voices, sample " << i;
            }
            if (closed)
            {
                ASSERT_EQ (bus[(size_t) i], 0.0f) << voices << " voices, sample " << i;
            }
        }
        levels.push_back (open);
    }
    // A missing voice would give a steady level too, but only twice that of one voice.
    EXPECT_NEAR (levels[1], 3.0f * levels[0], 1e-5f) << "three voices sound";
}

TEST (NoteArms, ArpeggiatorTakesThePatchsMidiAsItArrives)
{
    using namespace arpeggiatorModule;
    const auto controller = [] (int number, int value, int channel = 1)
    { return juce::MidiMessage::controllerEvent (channel, number, value); };
    // Sample 100 lies well inside the first step's gate, which would otherwise stay open until
    // 960, so a drop there comes from the release and not from the step's end.
    const test::TimedMidi releaseAll = { { 100, off (67) }, { 100, off (60) }, { 100, off (64) } };
    struct MidiCase
    {
        const char* what;
        // Events added after the chord, which is struck at sample 0 in each case.
        test::TimedMidi after;
        float holdSwitch, midiChannel;
        bool mpe;
        /** The gate while the second step would sound. */
        float gateAtSecondStep;
        /** From sample 100 on the gate is 0 until then. */
        bool silentFrom100;
    };
    // Controller 64 is the sustain pedal, 123 all notes off and 120 all sound off. Controllers 101
    // = 0 and 100 = 6 select the MPE configuration parameter, and controller 6 = 1 then sets a
    // zone of one member channel, so these three have to arrive in this order. Hold is on where
    // such a message has to silence the chord, which shows that Hold does not keep notes against
    // it.
    const MidiCase cases[] = {
        { "releasing every key stops it at once", releaseAll, 0, 0, false, 0.0f, true },
        { "Hold keeps the chord after the keys go up", releaseAll, 1, 0, false, 1.0f, false },
        { "the sustain pedal keeps released notes",
          { { 50, controller (64, 127) }, { 100, off (67) }, { 100, off (60) }, { 100, off (64) } },
          0,
          0,
          false,
          1.0f,
          false },
        { "the pedal going up drops them",
          { { 50, controller (64, 127) },
            { 90, off (67) },
            { 90, off (60) },
            { 90, off (64) },
            { 100, controller (64, 0) } },
          0,
          0,
          false,
          0.0f,
          true },
        { "all notes off silences it at once", { { 100, controller (123, 0) } }, 1, 0, false, 0.0f, true },
        { "set to channel 2 it ignores channel 1", {}, 0, 2, false, 0.0f, true },
        { "with MPE on it plays the zone's notes", {}, 0, 0, true, 1.0f, false },
        { "with MPE on all sound off on the manager channel silences the zone",
          { { 100, controller (120, 0) } },
          1,
          0,
          true,
          0.0f,
          true },
        { "with MPE on a new zone layout drops the notes of the zone it changes",
          { { 100, controller (101, 0) }, { 100, controller (100, 6) }, { 100, controller (6, 1) } },
          1,
          0,
          true,
          0.0f,
          true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::TestPatch patch;
        const auto arpeggiator = freeArpeggiator (patch);
        patch.module (arpeggiator).values[hold] = c.holdSwitch;
        patch.module (arpeggiator).values[channel] = c.midiChannel;
        test::ArmRig rig;
        rig.prepare (patch.patch);
        if (c.mpe)
        {
            MpeZoneSettings zones;
            zones.enabled = true;
            // The zone settings go to the engine packed into a single word, after prepare() and
            // before the chord's first event.
            rig.engine.mpeWord.store (MpeZoneSettings::pack (zones));
        }
        // Under MPE the chord is played on member channels of the lower zone.
        test::TimedMidi midi;
        // 2 + key % 3 puts 60 on channel 2 and both 67 and 64 on channel 3, clear of channel 1,
        // the lower zone's manager, on which the controllers arrive.
        for (const auto key : { 67, 60, 64 })
            midi.push_back ({ 0, c.mpe ? on (key, 100, 2 + (key % 3)) : on (key) });
        midi.insert (midi.end(), c.after.begin(), c.after.end());
        const auto gates = rig.output (arpeggiator, gate, 2 * arpeggiatorStep, midi);
        // 100 samples into the second step, where its gate is open if the arpeggiator still has
        // notes to play.
        EXPECT_EQ (gates[(size_t) (arpeggiatorStep + 100)], c.gateAtSecondStep);
        if (c.silentFrom100)
            EXPECT_EQ (*std::max_element (gates.begin() + 100, gates.end()), 0.0f);
        else
            EXPECT_EQ (gates[50], 1.0f);
    }

    // A new channel filter empties the engine's notes, and the arpeggiator's table with them.
    test::TestPatch patch;
    const auto arpeggiator = freeArpeggiator (patch);
    // With Hold on the chord would go on sounding, so the silence below comes from the filter
    // change.
    patch.module (arpeggiator).values[hold] = 1.0f;
    test::ArmRig rig;
    rig.prepare (patch.patch);
    rig.output (arpeggiator, gate, 100, heldChord);
    // Shows that the chord was sounding before the filter changed; sample 100 is still inside the
    // first gate.
    EXPECT_EQ (rig.value (arpeggiator, gate), 1.0f);
    // Channel 1 is the one the chord was played on, so it is the change itself that drops the
    // notes and not their being filtered out.
    rig.harness.channelFilter = 1;
    // Carries on from the run above without a prepare() and without new events, so only the filter
    // differs.
    const auto gates = rig.output (arpeggiator, gate, 2 * arpeggiatorStep);
    EXPECT_EQ (*std::max_element (gates.begin(), gates.end()), 0.0f);
}

TEST (NoteArms, ArpeggiatorBarResetRestartsTheSequenceOnTheHostsBarLines)
{
    // C, E and G on 1/16 steps of a host at 480 BPM (1500 samples a step): without a bar reset the 17th
    // step plays E (16 steps after C); reset at each bar it plays C on the bar line, as long as the bar is
    // the host's.
    using namespace arpeggiatorModule;
    struct BarCase
    {
        const char* what;
        float barResetChoice;
        double beatsPerBar;
        // Counts from 0, so step 16 is the 17th.
        int checkedStep;
        float expected;
    };
    // Without a reset step 16 plays note 16 % 3 = 1 of the chord, the E. Four steps make a beat,
    // so step 16 is beat 4 and step 20 is beat 5. Step 20 would play 20 % 3 = 2, the G, if the 5/4
    // bar line had not restarted the sequence on C.
    const BarCase cases[] = {
        { "no bar reset", 0, 4.0, 16, 64 },
        { "every bar of 4/4", 1, 4.0, 16, 60 },
        { "every bar of 5/4: not yet on beat 4", 1, 5.0, 16, 64 },
        { "every bar of 5/4: on beat 5", 1, 5.0, 20, 60 },
    };
    constexpr double bpm = 480.0;
    // A beat at 480 BPM lasts 0.125 s, 6000 samples at 48 kHz, and a sixteenth is a quarter of
    // that.
    constexpr int step = 1500;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::TestPatch patch;
        const auto arpeggiator = patch.add (kind::arpeggiator);
        patch.module (arpeggiator).values[barReset] = c.barResetChoice;
        test::ArmRig rig;
        rig.prepare (patch.patch);
        auto& transport = rig.harness.transport;
        transport.bpm = bpm;
        transport.followHost = true;
        transport.ppqValid = true;
        transport.beatsPerBar = c.beatsPerBar;
        // Stops in the middle of the checked step; for step 16 that is 24000 + 750.
        const auto end = c.checkedStep * step + step / 2;
        // Steps one sample at a time, so that the host position can be set anew for each sample.
        for (int i = 0; i <= end; ++i)
        {
            // Beats since the start, i / 6000 at 48 kHz: sample 24000 is exactly beat 4, the first
            // bar line in 4/4.
            transport.ppqPosition = (double) i * bpm / (60.0 * rig.rate);
            rig.harness.midiIn.clear();
            // The chord is struck once and no key is released; the buffer stays empty on later
            // samples because it is cleared each time.
            if (i == 0)
                for (const auto& [at, message] : heldChord)
                    rig.harness.midiIn.addEvent (message, 0);
            rig.step();
        }
        EXPECT_EQ (rig.value (arpeggiator, note), c.expected);
    }
}

TEST (NoteArms, MidiRangeLimitsFiltersAndSelects)
{
    using namespace midiRangeModule;
    struct RangeCase
    {
        const char* what;
        float noteIn, velocityIn, filterMode, transposeBy;
        /** Key toggles: all on, or only C; with Reject. */
        bool onlyC, reject, bypassed;
        float noteExpected, gateExpected, velocityExpected;
    };
    const float v = 100.0f / 127.0f;
    // 80 + 12 = 92 is held at Note Max, 84; limiting before transposing would have passed 92.
    // Velocity 1 is 127 and comes down to 110. A rejected note gives no gate and no velocity, and
    // as nothing has been accepted yet the note output shows its starting value of 60. The
    // bypassed case sets a filter, a transposition and a key choice that would each change the
    // result.
    const RangeCase cases[] = {
        { "a note inside passes", 64, v, 0, 0, false, false, false, 64, 1, v },
        { "Limit clamps a low note to Note Min", 20, v, 0, 0, false, false, false, 36, 1, v },
        { "Filter rejects it: the last accepted note, no gate", 20, v, 1, 0, false, false, false, 60, 0, 0 },
        { "transposed first, then limited", 80, v, 0, 12, false, false, false, 84, 1, v },
        { "velocity kept within its range", 64, 1.0f, 0, 0, false, false, false, 64, 1, 110.0f / 127.0f },
        { "a velocity of 0 gives no gate", 64, 0.0f, 0, 0, false, false, false, 64, 0, 0 },
        { "only C kept: E is rejected", 64, v, 0, 0, true, false, false, 60, 0, 0 },
        { "only C rejected: E passes", 64, v, 0, 0, true, true, false, 64, 1, v },
        { "bypassed the inputs pass", 20, 1.0f, 1, 12, true, false, true, 20, 1, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArmRig rig;
        const auto range = rig.patch.add (kind::midiRange);
        auto& module = rig.patch.module (range);
        module.values[noteMin] = 36.0f;
        module.values[noteMax] = 84.0f;
        module.values[velocityMax] = 110.0f;
        module.values[mode] = c.filterMode;
        module.values[transpose] = c.transposeBy;
        module.values[selection] = c.reject ? 1.0f : 0.0f;
        // Starts at 1 and leaves key 0, C, as the patch has it, so switching off the others leaves
        // only C chosen.
        for (int k = 1; k < keyCount; ++k)
            module.values[(size_t) keyParam (k)] = c.onlyC ? 0.0f : 1.0f;
        module.bypassed = c.bypassed;
        // Notes go through addValue() because they exceed a constant's range; the gate and the
        // velocity stay within 0 to 1 and use a constant directly.
        rig.patch.connect (addValue (rig, c.noteIn), signalMathModule::out, range, note);
        rig.patch.connect (rig.addConstant (1.0f), signalMathModule::out, range, gate);
        rig.patch.connect (rig.addConstant (c.velocityIn), signalMathModule::out, range, velocity);
        rig.start();
        rig.run (3);
        EXPECT_NEAR (rig.value (range, noteOut), c.noteExpected, 1e-5f);
        EXPECT_EQ (rig.value (range, gateOut), c.gateExpected);
        EXPECT_NEAR (rig.value (range, velocityOut), c.velocityExpected, 1e-6f);
    }
}

TEST (NoteArms, RandomNotesDrawsItsRangeOnEveryStepAndRepeatsAfterReset)
{
    // Free at 40 Hz (1200 samples a step), C major between C4 and C5, two voices played by two held keys
    // (a polyphonic module sounds while its voice plays a note): every step plays a note of the range and
    // scale, the voices play streams of their own, and RESET, fed the keys' gates, starts each voice's
    // stream again when the keys are struck anew.
    using namespace randomNotesModule;
    ArmRig rig;
    rig.patch.patch.voices = 2;
    const auto notes = rig.patch.add (kind::randomNotes);
    auto& module = rig.patch.module (notes);
    module.voiceMode = 2;
    module.values[sync] = 0.0f;
    module.values[rate] = 40.0f;
    module.values[noteMin] = 60.0f;
    module.values[noteMax] = 72.0f;
    // Switches off the five black keys, which leaves C major; the pitch class check below lists
    // the seven that remain.
    for (const int black : { 1, 3, 6, 8, 10 })
        module.values[(size_t) keyParam (black)] = 0.0f;
    const auto midi = rig.patch.add (kind::midi);
    // Both the first strike and the later one raise the gates and so reset the streams, which lets
    // the two passes start alike.
    rig.patch.connect (midi, midiInModule::gate, notes, reset);
    rig.start();

    // Only queues the events; the next rig.step() plays them.
    const auto keys = [&] (bool down)
    {
        rig.harness.midiIn.clear();
        // Keys 40 and 41 lie outside the drawn range of 60 to 72, so a key passed through as a
        // note would fail the range check.
        for (const int key : { 40, 41 })
            rig.harness.midiIn.addEvent (down ? on (key) : off (key), 0);
    };
    // Collects one note per voice and step. It expects events queued by keys(): its first step()
    // plays them, and the clear() after it keeps them from being struck again on each following
    // sample.
    const auto streams = [&] (int steps)
    {
        std::array<std::vector<float>, 2> drawn;
        for (int i = 0; i < steps * 1200; ++i)
        {
            rig.step();
            rig.harness.midiIn.clear();
            // Sample 300 of each 1200 is a quarter into the step, where the note is settled and
            // the gate open.
            if (i % 1200 == 300)
                for (int voice = 0; voice < 2; ++voice)
                {
                    drawn[(size_t) voice].push_back (rig.value (notes, note, voice));
                    EXPECT_EQ (rig.value (notes, gate, voice), 1.0f);
                }
        }
        return drawn;
    };
    keys (true);
    const auto first = streams (8);
    // The streams are read for voices 0 and 1, so the module has to run both.
    ASSERT_EQ (rig.entry (notes).voiceCount, 2);
    for (const auto& stream : first)
        for (const auto n : stream)
        {
            EXPECT_GE (n, 60.0f);
            EXPECT_LE (n, 72.0f);
            const auto pitchClass = (int) n % 12;
            EXPECT_TRUE (pitchClass == 0 || pitchClass == 2 || pitchClass == 4 || pitchClass == 5
                         || pitchClass == 7 || pitchClass == 9 || pitchClass == 11)
                << n;
        }
    EXPECT_NE (first[0], first[1]) << "each voice draws its own stream";

    keys (false);
    // Delivers the note-offs; the buffer is then cleared so that the run below does not repeat
    // them.
    rig.step();
    rig.harness.midiIn.clear();
    // With the step above this makes 600 samples, half a step. The keys are struck again off the
    // old step grid, so the match also needs the steps to start afresh with the reset.
    rig.run (599);
    keys (true);
    // Compares both voices' eight notes exactly, in order.
    EXPECT_EQ (streams (8), first);
}

TEST (NoteArms, RandomNotesAndTheArpeggiatorBypassed)
{
    // Bypassed, both put out 0 on all four outputs.
    for (const Kind k : { kind::arpeggiator, kind::randomNotes })
    {
        SCOPED_TRACE (k);
        ArmRig rig;
        const auto id = rig.patch.add (k);
        rig.patch.module (id).bypassed = true;
        rig.start();
        // Run for its effect, not its result: it strikes the chord and renders 100 samples, so the
        // zeros below are read while keys are held.
        rig.output (id, 0, 100, heldChord);
        for (int port = 0; port < 4; ++port)
            EXPECT_EQ (rig.value (id, port), 0.0f) << port;
    }
}
} // namespace
} // namespace nodewharf
