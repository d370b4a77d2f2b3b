#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/NoteUtilityIndexes.h"
#include "catalogue/entries/PadsMotionIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "engine/processor/ProcessorFixture.h"
#include "engine/support/SignalChecks.h"
#include "engine/support/TestPatches.h"

#include "document/RecordHelpers.h"

#include <cmath>
#include <functional>
#include <set>

// Every kind's note output cabled into an oscillator's PITCH, played through the processor: the oscillator
// plays the note's pitch. A note number read as a control value would count octaves from middle C and pitch
// the oscillator far out of range.

namespace nodewharf::test
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
/** Blocks played before the pitch is measured: a sequencer's first step and the oscillator settle. */
constexpr int settleBlocks = 8;
constexpr int measuredOrder = 15;

double noteHz (double note)
{
    return 440.0 * std::pow (2.0, (note - 69.0) / 12.0);
}

struct NoteOutputCase
{
    const char* what;
    Kind kind;
    int output;
    /** The module's settings. */
    std::function<void (ParameterValues&)> set;
    /** The note that output plays. */
    float note;
    /** Keys held on channel 1 from the first sample. */
    std::vector<int> keys = {};
    /** The input that MIDI In's NOTE reaches, -1 for none. */
    int noteInput = -1;
    /** The pad pressed from the first block, -1 for none. */
    int pressedPad = -1;
};

/** A clocked kind's settings: free of the host's transport and tempo, at its fastest rate. */
void runFreely (ParameterValues& v, int rate, int host, int sync)
{
    v[(size_t) rate] = 40.0f;
    v[(size_t) host] = 0.0f;
    v[(size_t) sync] = 0.0f;
}

/** A sequencer's settings: every step plays `note`, the clock runs freely. */
template <typename NoteParam>
void everyStepAt (ParameterValues& v, float note, int steps, NoteParam noteParam, int rate, int host,
                  int sync)
{
    for (int s = 0; s < steps; ++s)
        v[(size_t) noteParam (s)] = note;
    runFreely (v, rate, host, sync);
}

const std::vector<NoteOutputCase>& noteOutputCases()
{
    static const std::vector<NoteOutputCase> cases = {
        { "MIDI In's played key", kind::midi, midiInModule::note, {}, 69.0f, { 69 } },
        { "MIDI Transpose, 7 up from the unpatched middle C", kind::midiTranspose,
          midiTransposeModule::noteOut, [] (ParameterValues& v) { v[midiTransposeModule::transpose] = 7.0f; },
          67.0f },
        { "the quantizer, F# on C major to F",
          kind::quantizer,
          quantizerModule::note,
          {},
          65.0f,
          { 66 },
          quantizerModule::input },
        { "MIDI range, D3 limited to its G3 minimum",
          kind::midiRange,
          midiRangeModule::noteOut,
          [] (ParameterValues& v) { v[midiRangeModule::noteMin] = 55.0f; },
          55.0f,
          { 50 },
          midiRangeModule::note },
        { "random notes within C5 alone", kind::randomNotes, randomNotesModule::note,
          [] (ParameterValues& v)
          {
              using namespace randomNotesModule;
              v[noteMin] = v[noteMax] = 72.0f;
              runFreely (v, rate, host, sync);
          },
          72.0f },
        { "the step sequencer, every step D4", kind::stepSequencer, stepSequencerModule::note,
          [] (ParameterValues& v)
          {
              using namespace stepSequencerModule;
              everyStepAt (v, 62.0f, stepCount, noteParam, rate, host, sync);
          },
          62.0f },
        { "the euclidean sequencer, every step E4", kind::euclidean, euclideanModule::note,
          [] (ParameterValues& v)
          {
              using namespace euclideanModule;
              everyStepAt (v, 64.0f, stepCount, noteParam, rate, host, sync);
          },
          64.0f },
        { "the arpeggiator over a held A3",
          kind::arpeggiator,
          arpeggiatorModule::note,
          [] (ParameterValues& v)
          {
              using namespace arpeggiatorModule;
              runFreely (v, rate, host, sync);
          },
          57.0f,
          { 57 } },
        { "sixteen pads, pad 1 pressed",
          kind::pads,
          padsLayout::note,
          [] (ParameterValues& v) { v[(size_t) padsLayout::noteParam (0)] = 71.0f; },
          71.0f,
          {},
          -1,
          0 },
        { "four pads, pad 3 pressed",
          kind::pads4,
          padsLayout::note,
          [] (ParameterValues& v) { v[(size_t) padsLayout::noteParam (2)] = 59.0f; },
          59.0f,
          {},
          -1,
          2 },
        { "eight pads, pad 8 pressed",
          kind::pads8,
          padsLayout::note,
          [] (ParameterValues& v) { v[(size_t) padsLayout::noteParam (7)] = 76.0f; },
          76.0f,
          {},
          -1,
          7 },
        { "eight pads, pad 2's own note output", kind::pads8, padsLayout::padNoteOutput (1),
          [] (ParameterValues& v) { v[(size_t) padsLayout::noteParam (1)] = 74.0f; }, 74.0f },
    };
    return cases;
}

/** The module of `c` with its note output into a sine oscillator's PITCH, the sine into an output at 0 dB;
    MIDI In's NOTE into the module where the case asks. Returns the patch and the module's id. */
std::pair<Patch, int32_t> notePatch (const NoteOutputCase& c)
{
    TestPatch patch;
    const auto module = patch.add (c.kind);
    if (c.set)
        c.set (patch.module (module).values);
    if (c.noteInput >= 0)
    {
        const auto midi = patch.add (kind::midi);
        patch.connect (midi, midiInModule::note, module, c.noteInput);
    }
    const auto osc = patch.add (kind::oscillator);
    patch.module (osc).values[oscillatorModule::wave] = 0.0f;
    const auto output = patch.add (kind::output);
    patch.module (output).values[outputModule::level] = 0.0f;
    patch.connect (module, c.output, osc, oscillatorModule::pitch);
    patch.connect (osc, oscillatorModule::out, output, outputModule::left);
    return { patch.patch, module };
}
} // namespace

using NoteOutputSoundTest = ProcessorFixture;

TEST_F (NoteOutputSoundTest, EveryKindsNoteOutputPitchesAnOscillatorToItsNote)
{
    for (const auto& c : noteOutputCases())
    {
        SCOPED_TRACE (c.what);
        const auto [patch, module] = notePatch (c);
        NodewharfAudioProcessor processor;
        processor.getDocument().edit ([patch = patch] (DocumentState& state) { state.patch = patch; }, 1, 0);
        processor.prepareToPlay (sampleRate, blockSize);
        if (c.pressedPad >= 0)
        {
            EditorPort& port = processor;
            const auto* record = findModuleById (patch, module);
            ASSERT_NE (record, nullptr);
            ASSERT_TRUE (port.setPadGate (module, c.pressedPad, true, record->instanceToken));
        }

        const int measured = (1 << measuredOrder) / blockSize;
        std::vector<float> left;
        for (int b = 0; b < settleBlocks + measured; ++b)
        {
            juce::AudioBuffer<float> buffer (
                juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()),
                blockSize);
            buffer.clear();
            juce::MidiBuffer midi;
            if (b == 0)
                for (const auto key : c.keys)
                    midi.addEvent (juce::MidiMessage::noteOn (1, key, 0.8f), 0);
            processor.processBlock (buffer, midi);
            if (b >= settleBlocks)
                left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        }
        processor.releaseResources();

        const auto expected = noteHz (c.note);
        const auto peak = spectralPeak (left, sampleRate, measuredOrder);
        EXPECT_NEAR (peak.hz, expected, expected * 1e-3) << "note " << c.note;
        EXPECT_GT (peak.amplitude, 0.3);
    }
}

TEST_F (NoteOutputSoundTest, TheCasesCoverEveryKindWithANoteOutput)
{
    std::set<Kind> covered;
    for (const auto& c : noteOutputCases())
        covered.insert (c.kind);
    for (const auto& descriptor : getModuleCatalogue())
        for (const auto& port : descriptor.outputs)
            if (port.isNote)
            {
                EXPECT_EQ (covered.count (descriptor.kind), 1u) << descriptor.name << " has no case";
                break;
            }
}
} // namespace nodewharf::test
