/*
 * Builds tiny programs by hand and checks what a reader gets from a cable as control, note or
 * gate, and when voices are summed, audio is clamped or a cable is delayed. Reads sets up one
 * source record per voice with a column for each output; a test stores a sample through write,
 * then hands a RuntimeCable or CableList to the read functions. Gate reads also depend on the
 * reads before them, because they update an open flag. The closing tests need no graph and check
 * pair masks and port lookup on bare RuntimeModules.
 */
#include "engine/runtime/CableReads.h"

#include "catalogue/entries/NoteUtilityIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
/** A program of hand-made records: sources at indices 0.., one reader last. */
struct Reads
{
    CompiledGraph graph;

    explicit Reads (int sourceVoices)
    {
        // The extra entry at the end is the reader, which keeps its default state.
        graph.entries.resize ((size_t) sourceVoices + 1);
        // The arena gets its full size before any pointer into it is taken. Resizing it later
        // could move the columns and leave the records' outputColumns dangling.
        graph.outputArena.resize ((size_t) (sourceVoices * maxModuleOutputs));
        auto* column = graph.outputArena.data();
        for (int v = 0; v < sourceVoices; ++v)
        {
            auto& record = graph.entries[(size_t) v];
            record.voiceCount = sourceVoices;
            // Outputs that can carry pairs, as the tests write pairs to them.
            record.stereoCandidateOutputs = ~0ull;
            // The column pointer runs on across voices, so port p of voice v owns arena slot v x
            // maxModuleOutputs + p.
            for (int port = 0; port < maxModuleOutputs; ++port, ++column)
            {
                record.outputColumns[(size_t) port] = column;
                record.columnPorts[(size_t) record.columnCount++] = (uint8_t) port;
            }
        }
    }

    RuntimeModule& source (int voice = 0) { return graph.entries[(size_t) voice]; }

    /** Writes a source output as an evaluation does, into its column as the renderer does after it. */
    void write (RuntimeModule& record, int port, const CableSample& sample)
    {
        // The value goes into the record first, since storeOutputColumns takes only the record and
        // the row and copies from there.
        writeOutputValue (record, port, sample);
        storeOutputColumns (record, graph.outputRow);
    }

    RuntimeCable cable (int port = 0, CableReadMode mode = CableReadMode::fixedVoice)
    {
        RuntimeCable c;
        // Points at the first voice; the records of the other voices follow it, and
        // sourceVoiceCount tells how many there are.
        c.sourceRecordIndex = 0;
        c.sourcePort = port;
        c.sourceVoiceCount = source().voiceCount;
        c.readMode = mode;
        return c;
    }

    static CableList listOf (std::initializer_list<RuntimeCable> cables)
    {
        // The direct fields keep their defaults, so a list made here is read through its cables.
        // Tests of the fast path set those fields themselves.
        CableList list;
        list.cables = cables;
        return list;
    }
};

TEST (CableReads, UnpatchedInputsGiveTheirDefault)
{
    Reads r (1);
    CableList empty;
    EXPECT_EQ (readInputSample (r.graph, 0, empty, 0.25f), 0.25f);
    EXPECT_EQ (readInputWithDefault (r.graph, empty, 0, -1.0f), monoCableSample (-1.0f));
    EXPECT_EQ (readInputAsNote (r.graph, empty, 0), 60.0f);
}

TEST (CableReads, ValuesAsControlAndAsNote)
{
    struct Case
    {
        const char* what;
        CableSample written;
        bool notePort;
        float asControl, asNote;
    };
    const Case cases[] = {
        { "a stereo pair read as control gives its right side", { 0.2f, 0.8f, true }, false, 0.8f, 0.2f },
        { "a MIDI note output reads as v / 127 and as the note",
          { 64.0f, 64.0f, false },
          true,
          64.0f / 127.0f,
          64.0f },
        { "a CV of 1 is one octave above middle C", { 1.0f, 1.0f, false }, false, 1.0f, 72.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Reads r (1);
        // Bit 0 stands for port 0, the one output the case writes.
        r.source().fixedPairedOutputs = r.source().pairedOutputs = c.notePort ? 1u : 0u;
        r.write (r.source(), 0, c.written);
        auto list = Reads::listOf ({ r.cable() });
        EXPECT_FLOAT_EQ (readInputSample (r.graph, 0, list, 0.0f), c.asControl);
        EXPECT_FLOAT_EQ (readInputAsNote (r.graph, list, 0), c.asNote);

        // The compile step's fast path for the same cable reads the same: a pair from the source record,
        // a plain value through its pointer.
        auto fast = list;
        if (c.written.stereo || c.notePort)
            fast.directPair = r.source().outputColumns[0];
        else
        {
            fast.directCount = 1;
            fast.direct = r.source().outputColumns[0];
        }
        // Both paths must agree exactly, whereas the checks against the table above tolerate
        // rounding, as in 64 / 127.
        EXPECT_EQ (readInputSample (r.graph, 0, fast, 0.0f), readInputSample (r.graph, 0, list, 0.0f));
        EXPECT_EQ (readInputAsNote (r.graph, fast, 0), readInputAsNote (r.graph, list, 0));
    }
}

TEST (CableReads, CvAndNoteCablesAddWithoutASecondMiddleC)
{
    Reads r (1);
    r.source().pairedOutputs = 0b10;
    r.write (r.source(), 0, monoCableSample (1.0f));
    r.write (r.source(), 1, monoCableSample (60.0f));
    auto list = Reads::listOf ({ r.cable (0), r.cable (1) });
    // The CV of 1 adds 12 semitones to note 60. Converting each cable to a note before adding
    // would count middle C twice and give 132.
    EXPECT_FLOAT_EQ (readInputAsNote (r.graph, list, 0), 72.0f);
}

TEST (CableReads, GateOpensAboveATenthAndClosesAtATwentieth)
{
    Reads r (1);
    auto cable = r.cable (0, CableReadMode::gateOfFixedVoice);
    cable.gateState = std::make_shared<GraphEngine::Runtime::GateInput>();
    // The order matters: 0.08 is too low to open a closed gate, 0.11 opens it, 0.06 lies between
    // the thresholds and keeps it open, and 0.05 closes it, the lower limit included.
    const std::pair<float, float> steps[] = {
        { 0.08f, 0.0f }, { 0.11f, 1.0f }, { 0.06f, 1.0f }, { 0.05f, 0.0f }
    };
    // The compile step's direct gate read, with flags of its own, opens and closes alike.
    CableList direct;
    // Each read updates its flags, so separate ones keep the two paths from hiding each other's
    // mistakes.
    GraphEngine::Runtime::GateInput directFlags;
    direct.direct = r.source().outputColumns[0];
    direct.directGate = &directFlags;
    for (const auto& [level, expected] : steps)
    {
        r.write (r.source(), 0, monoCableSample (level));
        EXPECT_EQ (readCableSource (r.graph, 0, cable).left, expected) << "level " << level;
        EXPECT_EQ (readInputSample (r.graph, 0, direct, 0.0f), expected) << "level " << level;
    }
}

TEST (CableReads, PolyphonicSourcesIntoMonoReaders)
{
    Reads r (3);
    const float levels[] = { 0.5f, std::numeric_limits<float>::infinity(), 0.25f };
    for (int v = 0; v < 3; ++v)
        r.write (r.source (v), 0, monoCableSample (levels[v]));

    auto sum = r.cable (0, CableReadMode::sumOfVoices);
    EXPECT_EQ (readCableSource (r.graph, 0, sum), monoCableSample (0.75f)) << "a non-finite voice is skipped";

    // Replaces the infinite level with 0, so that only finite levels, 0.5 and 0.25, can open the
    // gate.
    r.write (r.source (1), 0, monoCableSample (0.0f));
    auto gate = r.cable (0, CableReadMode::gateOfAnyVoice);
    gate.gateState = std::make_shared<GraphEngine::Runtime::GateInput>();
    EXPECT_EQ (readCableSource (r.graph, 0, gate).left, 1.0f);
    for (int v = 0; v < 3; ++v)
        r.write (r.source (v), 0, monoCableSample (0.0f));
    EXPECT_EQ (readCableSource (r.graph, 0, gate).left, 0.0f);
}

TEST (CableReads, FeedbackCablesHoldMonoAudioToUnit)
{
    Reads r (1);
    auto cable = r.cable();
    cable.clampToUnit = true;
    r.write (r.source(), 0, monoCableSample (3.0f));
    EXPECT_EQ (readSourceVoiceValue (r.graph, cable, 0), monoCableSample (1.0f));
    r.write (r.source(), 0, { 3.0f, -3.0f, true });
    // The clamp is for mono values; a pair passes through unchanged even beyond the unit range.
    EXPECT_EQ (readSourceVoiceValue (r.graph, cable, 0), (CableSample { 3.0f, -3.0f, true }));

    cable.feedback = true;
    // The source still holds the pair written above, so the silence can only come from the changed
    // voice.
    r.source().voiceChanged = true;
    EXPECT_EQ (readSourceVoiceValue (r.graph, cable, 0), CableSample {})
        << "a re-assigned voice reads silence";
}

TEST (CableReads, DelayedCablesSeeValuesPushedEarlier)
{
    Reads r (1);
    r.source().outputAlignmentDelays[0] = std::make_shared<HostAlignmentDelay<CableSample>> (4);
    r.graph.historyList.push_back ({ 0, 0 });
    auto cable = r.cable();
    cable.alignmentDelay = 3;
    for (int n = 1; n <= 6; ++n)
    {
        r.write (r.source(), 0, monoCableSample ((float) n));
        pushOutputHistories (r.graph);
    }
    // The delay counts the latest push as 1: after pushing 1 to 6, a delay of 1 would give 6, 2
    // gives 5 and 3 gives 4.
    EXPECT_EQ (readSourceVoiceValue (r.graph, cable, 0).left, 4.0f) << "the third most recent push";
}

TEST (RuntimeModule, PairedOutputsOfAVca)
{
    RuntimeModule vca;
    vca.kind = kind::vca;
    vca.inputCount = vcaModule::inputCount;
    EXPECT_EQ (RuntimeModule::stereoOutputMask (vca, 0b001), 0b11u) << "nothing on R: both outputs";
    // An empty cable is enough, as its presence counts. Bit 1 of the mask stays clear, so R has a
    // source of its own that is not a pair, and only output 0 remains stereo.
    vca.inputs[vcaModule::right].cables.emplace_back();
    EXPECT_EQ (RuntimeModule::stereoOutputMask (vca, 0b001), 0b01u) << "a mono source on R";
}

TEST (RuntimeModule, BypassedQuantizerPassesAPairOnlyWithACable)
{
    RuntimeModule quantizer;
    quantizer.kind = kind::quantizer;
    quantizer.bypassed = true;
    quantizer.inputCount = quantizerModule::inputCount;
    // The mask claims a pair on the input, but without a cable there is nothing to pass on.
    EXPECT_EQ (RuntimeModule::stereoOutputMask (quantizer, 0b1), 0u);
    quantizer.inputs[quantizerModule::input].cables.emplace_back();
    EXPECT_EQ (RuntimeModule::stereoOutputMask (quantizer, 0b1), 1u);
}

TEST (RuntimeModule, PortsFrom32OnLiveInTheOverflowLists)
{
    RuntimeModule module;
    module.inputCount = 40;
    // 40 inputs are 32 in the fixed array plus 8 here, so port 33 is overflow entry 33 - 32 = 1,
    // and port 31 is the last fixed one.
    module.overflowInputs.resize (8);
    EXPECT_EQ (&inputCableList (module, 33), &module.overflowInputs[1]);
    EXPECT_EQ (&inputCableList (module, 31), &module.inputs[31]);
}
} // namespace
} // namespace nodewharf
