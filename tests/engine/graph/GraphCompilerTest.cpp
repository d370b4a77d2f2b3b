/*
 * Builds small patches, compiles them through GraphEngine and reads the resulting CompiledGraph:
 * which modules get entries and in what order they run, how an input reads its cables, and what
 * each voice keeps as state. A test that studies an edit compiles once, changes the patch, calls
 * applyPatch and then asks for the latest graph again, because applyPatch may put a new graph in
 * place of the first. Entries are looked up by module id and voice, and the graphs belong to the
 * engine, so the engine has to stay alive while a test reads them.
 */
#include "engine/graph/GraphEngine.h"

#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "engine/runtime/ModuleRuntime.h"
#include "engine/support/EngineProbe.h"
#include "engine/support/TestPatches.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using test::findEntry;
using test::TestPatch;

// The values written to a module's voiceMode in these tests.
constexpr int mono = 1, poly = 2;

// Prepares at 48 kHz, which the expected sample counts below rely on. The returned pointer belongs
// to the engine, so a caller keeps the engine in a local of its own for as long as it uses the
// graph.
const CompiledGraph* compile (GraphEngine& engine, const Patch& patch)
{
    engine.prepareLocked (48000.0, patch);
    return engine.getLatestGraph();
}

// The scale has twelve degrees and starts on note 60, so note 67 is its seventh degree, the 3/2.
// The table holds frequencies in hertz: 261.6256 * 1.5 is about 392.44.
TEST (GraphCompiler, ThePatchTuningSetsThePitchTableAndTheOffsetsOfTheNotesItMoves)
{
    TestPatch t;
    t.add (kind::oscillator);
    t.patch.tuning.enabled = true;
    // Equal temperament but for a fifth of 3/2, about 1.955 cents above 700.
    t.patch.tuning.sclText =
        "fifth\n12\n100.\n200.\n300.\n400.\n500.\n600.\n3/2\n800.\n900.\n1000.\n1100.\n2/1\n";

    GraphEngine engine;
    const auto* graph = compile (engine, t.patch);
    ASSERT_NE (graph, nullptr);
    EXPECT_NEAR (graph->pitchTable[67], 261.6255653 * 1.5, 1e-6) << "G above middle C, the 3/2 of C";
    // Offsets are counted in semitones from equal temperament: 701.955 - 700 = 1.955 cents, which
    // is 0.01955 of a semitone.
    EXPECT_NEAR (graph->tuningOffsets[67], 0.01955f, 1e-4f);
    // An exact comparison, because middle C is where the scale starts and must not move at all.
    EXPECT_EQ (graph->tuningOffsets[60], 0.0f);
}

TEST (GraphCompiler, FeedbackCableReadsOneSampleIntoThePast)
{
    TestPatch t;
    const auto a = t.add (kind::vca);
    const auto b = t.add (kind::vca);
    t.connect (a, vcaModule::leftOut, b, vcaModule::left);
    // The last argument marks the cable as feedback. Without it a and b would wait for each other
    // and the patch would be an undelayed loop.
    t.connect (b, vcaModule::leftOut, a, vcaModule::left, true);

    GraphEngine engine;
    const auto* graph = compile (engine, t.patch);
    ASSERT_NE (graph, nullptr);

    // The marked cable ends at a, so it is a's input that reads into the past.
    const auto& back = findEntry (graph, a)->inputs[vcaModule::left].cables.at (0);
    EXPECT_TRUE (back.feedback);
    EXPECT_TRUE (back.clampToUnit) << "a user-flagged cable between audio ports";
    EXPECT_EQ (back.alignmentDelay, 1);
    // The history is kept on the source side: b's output holds a delay line just long enough for
    // the one sample its reader looks back. The null check comes first because the next line
    // dereferences it.
    ASSERT_NE (findEntry (graph, b)->outputAlignmentDelays[0], nullptr);
    EXPECT_EQ (findEntry (graph, b)->outputAlignmentDelays[0]->length(), 1);
    EXPECT_EQ (findEntry (graph, a)->inputs[vcaModule::left].directCount, 0)
        << "a delayed cable has no fast path";
}

// Entries are collected in passes over the patch. In the first pass a is held back because b has
// not run yet, while b, c, d and e are taken in patch order; a follows in the second pass. Placing
// a directly after its source would give b, a, c, d, e instead, which this test rejects.
TEST (GraphCompiler, ModulesRunAfterTheirSourcesInPatchOrderPerPass)
{
    TestPatch t;
    const auto a = t.add (kind::vca), b = t.add (kind::vca), c = t.add (kind::vca), d = t.add (kind::vca),
               e = t.add (kind::vca);
    // The first module in the patch depends on the second, so plain patch order would be wrong
    // here.
    t.connect (b, vcaModule::leftOut, a, vcaModule::left);

    GraphEngine engine;
    EXPECT_EQ (test::evaluationOrder (compile (engine, t.patch)), (std::vector<int32_t> { b, c, d, e, a }));
}

// Having nothing to run is still a successful compile: the graph exists and is empty. A text
// module counts as nothing to run, so it gets no entry.
TEST (GraphCompiler, PatchesWithNothingToRunCompileToNoEntries)
{
    TestPatch empty, textOnly;
    textOnly.add (kind::text);

    for (const auto* patch : { &empty.patch, &textOnly.patch })
    {
        GraphEngine engine;
        const auto* graph = compile (engine, *patch);
        ASSERT_NE (graph, nullptr);
        EXPECT_TRUE (graph->entries.empty());
        EXPECT_EQ (graph->compensation.latency, 0);
        EXPECT_EQ (graph->compensation.state, 0);
    }
}

// The read mode follows from both ends of the cable: a poly source is summed, or for a gate
// combined, when the reader is mono, and is read voice by voice when the reader is poly. The
// source is poly in every case, so the target's mode and the kind of signal make the difference.
TEST (GraphCompiler, VoicesAreReadByWhatTheReaderIs)
{
    struct Case
    {
        const char* what;
        Kind sourceKind;
        int sourcePort;
        Kind targetKind;
        int targetPort, targetMode;
        CableReadMode expected;
        // True when voice v of the target must read voice v of the source; otherwise fixedVoice is
        // expected to stay 0.
        bool followsVoice;
    };
    const Case cases[] = {
        { "poly audio into a mono filter sums", kind::oscillator, oscillatorModule::out, kind::filter,
          multimodeFilterModule::left, mono, CableReadMode::sumOfVoices, false },
        { "poly audio into a poly filter follows the voice", kind::oscillator, oscillatorModule::out,
          kind::filter, multimodeFilterModule::left, poly, CableReadMode::fixedVoice, true },
        { "poly gate into a mono gate input opens on any voice", kind::midi, midiInModule::gate, kind::adsr,
          adsrModule::gate, mono, CableReadMode::gateOfAnyVoice, false },
        { "poly gate into a poly gate input reads its voice", kind::midi, midiInModule::gate, kind::adsr,
          adsrModule::gate, poly, CableReadMode::gateOfFixedVoice, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestPatch t;
        t.patch.voices = 4;
        const auto source = t.add (c.sourceKind);
        const auto target = t.add (c.targetKind);
        t.module (source).voiceMode = poly;
        t.module (target).voiceMode = c.targetMode;
        t.connect (source, c.sourcePort, target, c.targetPort);

        GraphEngine engine;
        const auto* graph = compile (engine, t.patch);
        // A poly target has one entry for each of the patch's four voices, a mono target a single
        // one at voice 0.
        const auto voices = c.targetMode == poly ? 4 : 1;
        for (int v = 0; v < voices; ++v)
        {
            const auto& cable = findEntry (graph, target, v)->inputs[(size_t) c.targetPort].cables.at (0);
            EXPECT_EQ (cable.readMode, c.expected);
            EXPECT_EQ (cable.fixedVoice, c.followsVoice ? v : 0);
        }
    }
}

// There is one channel mask per key priority, and bit n stands for MIDI channel n + 1. Channel 0
// in the module means all sixteen channels, hence 0xFFFF; channel 3 sets bit 2, which is the value
// 4.
TEST (GraphCompiler, MonoMidiInputsJoinTheChannelMaskOfTheirKeyPriority)
{
    struct Case
    {
        float channel, keyPriority;
        size_t mask;
        int32_t bits;
    };
    for (const auto& c : { Case { 0.0f, 0.0f, 0, 0xFFFF }, Case { 3.0f, 2.0f, 2, 1 << 2 } })
    {
        TestPatch t;
        const auto midi = t.add (kind::midi);
        t.module (midi).values[midiInModule::channel] = c.channel;
        t.module (midi).values[midiInModule::keyPriority] = c.keyPriority;

        GraphEngine engine;
        const auto* graph = compile (engine, t.patch);
        // The two masks of the other priorities must stay empty, so a module is not counted twice.
        for (size_t m = 0; m < 3; ++m)
            EXPECT_EQ (graph->channelMasks[m], m == c.mask ? c.bits : 0);
    }
}

// Voices must not share memory, and their seeds must differ too, or the voices of one module would
// start from identical seeds. The formula is pinned exactly: voice 0 uses a constant mixed with
// the module id, and voice 1 mixes in a second constant.
TEST (GraphCompiler, EveryVoiceHasItsOwnStateAndSeed)
{
    TestPatch t;
    t.patch.voices = 2;
    const auto oscillator = t.add (kind::oscillator);
    t.module (oscillator).voiceMode = poly;

    GraphEngine engine;
    const auto* graph = compile (engine, t.patch);
    const auto& v0 = *findEntry (graph, oscillator, 0)->processingState;
    const auto& v1 = *findEntry (graph, oscillator, 1)->processingState;
    EXPECT_NE (&v0, &v1);
    EXPECT_EQ (v0.voiceSeed, 0x12345678u ^ (uint32_t) oscillator);
    EXPECT_EQ (v1.voiceSeed, 0x12345678u ^ (uint32_t) oscillator ^ 0x9E3779B9u);
}

// Going from four voices to two renews the states of poly modules, even for voices that exist
// before and after. Voice 0 of the arpeggiator is the exception and carries on, and so does a mono
// module, which does not depend on the voice count.
TEST (GraphCompiler, ChangingThePatchVoiceCountRenewsPolyphonicStatesButTheArpeggiatorsFirstVoice)
{
    TestPatch t;
    t.patch.voices = 4;
    const auto arpeggiator = t.add (kind::arpeggiator);
    const auto oscillator = t.add (kind::oscillator);
    const auto filter = t.add (kind::filter);
    t.module (arpeggiator).voiceMode = poly;
    t.module (oscillator).voiceMode = poly;
    t.module (filter).voiceMode = mono;

    GraphEngine engine;
    const auto* before = compile (engine, t.patch);
    // These copies are owning pointers, so the old states stay alive after the recompile. A new
    // state therefore cannot land on an old address and make the inequality checks below fail by
    // chance.
    const auto arpeggiatorState = findEntry (before, arpeggiator, 0)->processingState;
    const auto arpeggiatorVoice1 = findEntry (before, arpeggiator, 1)->processingState;
    const auto oscillatorState = findEntry (before, oscillator, 0)->processingState;
    const auto filterState = findEntry (before, filter, 0)->processingState;

    t.patch.voices = 2;
    engine.applyPatch (t.patch, std::nullopt);
    const auto* after = engine.getLatestGraph();
    EXPECT_EQ (findEntry (after, arpeggiator, 0)->processingState, arpeggiatorState);
    EXPECT_NE (findEntry (after, arpeggiator, 1)->processingState, arpeggiatorVoice1);
    EXPECT_NE (findEntry (after, oscillator, 0)->processingState, oscillatorState);
    EXPECT_EQ (findEntry (after, filter, 0)->processingState, filterState) << "a mono module keeps its state";
}

// Bit k of the mask is the gate switch of step k. Steps 0 and 8 give 1 + 256 = 0x101.
TEST (GraphCompiler, StepGateMaskFollowsTheGateSwitches)
{
    TestPatch t;
    const auto sequencer = t.add (kind::stepSequencer);
    auto& values = t.module (sequencer).values;
    // Every gate is switched off first, so that the default values cannot add bits to the expected
    // mask.
    for (int k = 0; k < stepSequencerModule::stepCount; ++k)
        values[(size_t) stepSequencerModule::gateParam (k)] = 0.0f;
    values[(size_t) stepSequencerModule::gateParam (0)] = 1.0f;
    values[(size_t) stepSequencerModule::gateParam (8)] = 1.0f;

    GraphEngine engine;
    EXPECT_EQ (findEntry (compile (engine, t.patch), sequencer)->sequencers.stepGateMask, 0x101u);
}

// Growing from four buttons to six gives the module a new processing state, yet the objects of the
// first four buttons are carried over, so a button already in use is not restarted by the edit.
TEST (GraphCompiler, MoreGateButtonsKeepTheButtonsThatRemain)
{
    TestPatch t;
    const auto buttons = t.add (kind::gateButtons);
    t.module (buttons).buttons = 4;

    GraphEngine engine;
    // Copied by value, since the entry belongs to a graph that the next applyPatch replaces.
    const auto before = *findEntry (compile (engine, t.patch), buttons);

    t.module (buttons).buttons = 6;
    engine.applyPatch (t.patch, std::nullopt);
    const auto& after = *findEntry (engine.getLatestGraph(), buttons);

    EXPECT_NE (after.processingState, before.processingState);
    for (size_t b = 0; b < 4; ++b)
        EXPECT_EQ (after.gateButtons[b], before.gateButtons[b]);
    // Slots 4 and 5 are new and must be filled; slot 6 lies past the button count and stays null.
    // The assertion also guards the dereference of slot 4 below.
    for (size_t b = 4; b < 6; ++b)
        ASSERT_NE (after.gateButtons[b], nullptr);
    EXPECT_EQ (after.gateButtons[6], nullptr);
    // 48000 * 0.005 = 240 samples.
    EXPECT_EQ (after.gateButtons[4]->holdLength, 240) << "5 ms at 48 kHz";
}

// A morph marks the parameters it moves, one bit per parameter of a module. A later edit by hand
// clears the bit of the parameter it touched and leaves the others morphing, so the edited value
// is not overwritten by the rest of the morph.
TEST (GraphCompiler, AnEditedParameterStopsMorphing)
{
    TestPatch t;
    const auto filter = t.add (kind::filter);
    GraphEngine engine;
    compile (engine, t.patch);

    SnapshotMorph morph;
    // Masks are keyed by module id. Bit 0 is the cutoff, the parameter edited further down; bit 1
    // is left alone as the control.
    morph.morphMasks[filter].set (0).set (1);
    engine.applyPatch (t.patch, morph);
    EXPECT_EQ (findEntry (engine.getLatestGraph(), filter)->morphMask.count(), 2u);
    EXPECT_EQ (engine.getLatestGraph()->morphSerial, 1u);

    t.module (filter).values[multimodeFilterModule::cutoff] = 1234.0f;
    // No morph is passed this time, so the marks and the serial must come from the graph before.
    engine.applyPatch (t.patch, std::nullopt);
    const auto* graph = engine.getLatestGraph();
    EXPECT_FALSE (findEntry (graph, filter)->morphMask.test (0));
    EXPECT_TRUE (findEntry (graph, filter)->morphMask.test (1));
    EXPECT_EQ (graph->morphSerial, 1u) << "the header keeps the morph it had";
}

// A cable that needs no delay or conversion can point straight at the output column of its source.
// One such cable fills `direct`, and several fill `directList`, with directCount telling how many
// there are.
TEST (GraphCompiler, PlainCablesReadTheirSourceDirectly)
{
    TestPatch t;
    const auto a = t.add (kind::oscillator);
    const auto b = t.add (kind::oscillator);
    const auto vca = t.add (kind::vca);
    const auto output = t.add (kind::output);
    t.connect (a, oscillatorModule::out, vca, vcaModule::left);
    t.connect (vca, vcaModule::leftOut, output, outputModule::left);
    t.connect (a, oscillatorModule::out, output, outputModule::right);
    t.connect (b, oscillatorModule::out, output, outputModule::right);

    GraphEngine engine;
    const auto* graph = compile (engine, t.patch);
    const auto& single = findEntry (graph, vca)->inputs[vcaModule::left];
    EXPECT_EQ (single.directCount, 1);
    EXPECT_EQ (single.direct, findEntry (graph, a)->outputColumns[oscillatorModule::out]);

    const auto& pair = findEntry (graph, output)->inputs[outputModule::right];
    // Asserted before the list is read, as entries beyond the count are not meant to be looked at.
    // The list keeps the order in which the cables were connected.
    ASSERT_EQ (pair.directCount, 2);
    EXPECT_EQ (pair.directList[0], findEntry (graph, a)->outputColumns[oscillatorModule::out]);
    EXPECT_EQ (pair.directList[1], findEntry (graph, b)->outputColumns[oscillatorModule::out]);
}
// Notes and gates have shortcuts of their own beside the audio one, and in both cases directCount
// stays 0, so code that relies on the count alone does not take them for plain audio.
TEST (GraphCompiler, ANoteOrAGateFromOneVoiceIsReadFromItsSourceAndOnlyCabledInputsAreMarked)
{
    TestPatch t;
    const auto midi = t.add (kind::midi);
    const auto oscillator = t.add (kind::oscillator);
    const auto envelope = t.add (kind::adsr);
    const auto late = t.add (kind::adsr);
    const auto lfo = t.add (kind::lfo);
    t.connect (midi, midiInModule::note, oscillator, oscillatorModule::pitch);
    t.connect (midi, midiInModule::gate, envelope, adsrModule::gate);
    // There is no loop here, but the cable is marked as feedback and so still reads one sample
    // late. That is enough to rule out the shortcut.
    t.connect (lfo, lfoModule::mix, late, adsrModule::gate, true);

    GraphEngine engine;
    const auto* graph = compile (engine, t.patch);
    ASSERT_NE (graph, nullptr);
    const auto* source = findEntry (graph, midi);

    const auto& pitch = findEntry (graph, oscillator)->inputs[oscillatorModule::pitch];
    EXPECT_EQ (pitch.directPair, source->outputColumns[midiInModule::note]) << "a note pair, read whole";
    EXPECT_EQ (pitch.directCount, 0);

    const auto& gate = findEntry (graph, envelope)->inputs[adsrModule::gate];
    // The gate shortcut needs two pointers: the source column to read and the cable's gate state,
    // which remembers whether the gate is open between samples.
    EXPECT_EQ (gate.direct, source->outputColumns[midiInModule::gate]);
    EXPECT_EQ (gate.directGate, gate.cables.at (0).gateState.get()) << "through the cable's own hysteresis";
    EXPECT_EQ (gate.directCount, 0);

    const auto& delayed = findEntry (graph, late)->inputs[adsrModule::gate];
    EXPECT_EQ (delayed.directGate, nullptr)
        << "a feedback cable reads one sample late, through the general path";
    EXPECT_EQ (delayed.direct, nullptr);

    // Bit p is set when port p has a cable, whichever way that cable is read: the delayed one
    // counts as well. The one is 64 bits wide so that the shift stays defined for ports above 31.
    EXPECT_EQ (findEntry (graph, oscillator)->cabledInputs, uint64_t { 1 } << oscillatorModule::pitch);
    EXPECT_EQ (findEntry (graph, late)->cabledInputs, uint64_t { 1 } << adsrModule::gate);
    EXPECT_EQ (findEntry (graph, lfo)->cabledInputs, 0u);
}
} // namespace
} // namespace nodewharf
