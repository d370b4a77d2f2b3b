/*
 * Plays small patches through a whole processor, 512 samples at a time, and checks the left
 * channel or the MIDI that comes back. A test fills a TestPatch, hands it to a PlayedProcessor and
 * then alternates between changing a control and playing blocks. The processor keeps its state
 * from block to block, so the order of the play calls is the timeline: a block played and thrown
 * away still moves time on by about 10.7 ms.
 */
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/PadsMotionIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "engine/processor/ProcessorFixture.h"
#include "engine/support/SignalChecks.h"
#include "engine/support/TestPatches.h"

#include <cmath>
#include <functional>

// The controllers played through the processor's block processing as a host drives it: a pad pressed on
// the face, a note sent on by MIDI Out, a tilt's manual value moved.

namespace nodewharf::test
{
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

struct PlayedBlock
{
    std::vector<float> left;
    juce::MidiBuffer midi;
};

/** A processor at 48 kHz in blocks of 512, playing the patch given. */
struct PlayedProcessor
{
    NodewharfAudioProcessor processor;

    explicit PlayedProcessor (const Patch& patch)
    {
        // The patch is put into the document before prepareToPlay, so it is already there when
        // playback is set up. The lambda holds its own copy, so later changes to the test's patch
        // do not reach the processor.
        processor.getDocument().edit ([patch] (DocumentState& state) { state.patch = patch; }, 1, 0);
        processor.prepareToPlay (rate, blockSize);
    }

    ~PlayedProcessor() { processor.releaseResources(); }

    /** One block with `midi` as its input: the main output's left channel and the MIDI output. */
    PlayedBlock play (juce::MidiBuffer midi = {})
    {
        // processBlock reads its inputs from and writes its outputs to the same buffer, so it
        // needs the larger of the two channel counts.
        juce::AudioBuffer<float> buffer (
            juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()),
            blockSize);
        // A new AudioBuffer has undefined contents; clearing it makes the audio input silent.
        buffer.clear();
        // The processor rewrites `midi` in place. It is this method's own copy, so the caller's
        // buffer keeps its events.
        processor.processBlock (buffer, midi);
        return { { buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize }, midi };
    }

    /** `blocks` blocks' left channels, one after the other. */
    std::vector<float> playFor (int blocks)
    {
        std::vector<float> out;
        for (int b = 0; b < blocks; ++b)
        {
            const auto block = play().left;
            out.insert (out.end(), block.begin(), block.end());
        }
        return out;
    }
};

/** Into both sides of an output module at 0 dB. */
int32_t addOutput (TestPatch& patch, int32_t from, int port)
{
    const auto output = patch.add (kind::output);
    patch.module (output).values[outputModule::level] = 0.0f;
    patch.connect (from, port, output, outputModule::left);
    patch.connect (from, port, output, outputModule::right);
    return output;
}
} // namespace

using ControllerSoundTest = ProcessorFixture;

TEST_F (ControllerSoundTest, APressedPadPlaysItsNoteUntilItIsReleased)
{
    // Pad 2's note sets a sine's pitch, the pads' GATE opens a VCA after it.
    TestPatch patch;
    const auto pads = patch.add (kind::pads4);
    // Pads count from 0 here, so index 1 is pad 2. Note 69 is the A at 440 Hz that the spectral
    // peak is compared with below.
    patch.module (pads).values[(size_t) padsLayout::noteParam (1)] = 69.0f;
    const auto sine = patch.add (kind::oscillator);
    patch.module (sine).values[oscillatorModule::wave] = 0.0f;
    const auto vca = patch.add (kind::vca);
    patch.connect (pads, padsLayout::note, sine, oscillatorModule::pitch);
    patch.connect (sine, oscillatorModule::out, vca, vcaModule::left);
    patch.connect (pads, padsLayout::gate, vca, vcaModule::cv);
    addOutput (patch, vca, vcaModule::leftOut);
    PlayedProcessor played (patch.patch);
    EditorPort& port = played.processor;

    EXPECT_EQ (rms (played.playFor (4)), 0.0) << "silent before the press";
    ASSERT_TRUE (port.setPadGate (pads, 1, true, patch.module (pads).instanceToken));
    // 132 blocks are 67584 samples, about 1.4 s: a long stretch makes the peak narrow enough for a
    // tolerance of 0.05 Hz.
    const auto held = played.playFor (132);
    EXPECT_NEAR (spectralPeak (held, rate).hz, 440.0, 0.05);
    EXPECT_GT (rms (held), 0.1);

    ASSERT_TRUE (port.setPadGate (pads, 1, false, patch.module (pads).instanceToken));
    // The block in which the gate falls is left out, so a short fade at the release does not count
    // as sound.
    played.playFor (1);
    EXPECT_LT (rms (played.playFor (4)), 1e-4) << "the release closes the gate";
}

TEST_F (ControllerSoundTest, MidiOutSendsAHeldNoteOnAndOffAtItsSamples)
{
    TestPatch patch;
    const auto midi = patch.add (kind::midi);
    const auto out = patch.add (kind::midiOut);
    patch.module (out).values[midiOutModule::channel] = 3.0f;
    patch.connect (midi, midiInModule::note, out, midiOutModule::pitch);
    patch.connect (midi, midiInModule::gate, out, midiOutModule::gate);
    PlayedProcessor played (patch.patch);
    // A first block is played without events, so the notes do not fall into the block in which
    // playback starts.
    played.play();

    juce::MidiBuffer in;
    // Both events lie in one block, so their offsets must survive separately. The velocity of 90
    // is not wired to MIDI Out, which is why 102 is expected below.
    in.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 90), 100);
    in.addEvent (juce::MidiMessage::noteOff (1, 67), 300);
    const auto block = played.play (in);
    std::vector<std::pair<int, juce::MidiMessage>> sent;
    for (const auto event : block.midi)
        sent.emplace_back (event.samplePosition, event.getMessage());
    // Input and output share one buffer, so an input event left in it would be counted here too.
    // The assertion also guards the indexing that follows.
    ASSERT_EQ (sent.size(), 2u);
    EXPECT_EQ (sent[0].first, 100);
    EXPECT_TRUE (sent[0].second.isNoteOn());
    EXPECT_EQ (sent[0].second.getChannel(), 3);
    EXPECT_EQ (sent[0].second.getNoteNumber(), 67);
    EXPECT_EQ (sent[0].second.getVelocity(), 102) << "VEL unpatched";
    EXPECT_EQ (sent[1].first, 300);
    EXPECT_TRUE (sent[1].second.isNoteOff());
    EXPECT_EQ (sent[1].second.getNoteNumber(), 67);
    EXPECT_TRUE (played.play().midi.isEmpty()) << "nothing more after it";
}

TEST_F (ControllerSoundTest, ATiltsManualValueGlidesToItsOutputOverItsSmoothingTime)
{
    TestPatch patch;
    const auto tilt = patch.add (kind::tilt);
    patch.module (tilt).values[tiltModule::smoothing] = 30.0f;
    addOutput (patch, tilt, tiltModule::xOut);
    PlayedProcessor played (patch.patch);
    EXPECT_EQ (rms (played.playFor (2)), 0.0);

    // The edit goes to the document of the running processor; `patch` keeps its old value. The
    // glide therefore starts with the first sample of the next block.
    played.processor.getDocument().edit (
        [tilt] (DocumentState& state) { findModuleById (state.patch, tilt)->values[tiltModule::x] = 0.5f; },
        1, 0);
    // Ten blocks last about 107 ms, enough to reach the latest point checked, 90 ms.
    const auto glide = played.playFor (10);
    for (const double ms : { 10.0, 30.0, 90.0 })
    {
        SCOPED_TRACE (ms);
        // Sample n has had n + 1 smoothing steps, hence the - 1. At 30 ms that is index 1439,
        // where one time constant has passed and the value is 0.5 * (1 - 1/e), about 0.316.
        const auto at = (size_t) (ms * 0.001 * rate) - 1;
        EXPECT_NEAR (glide[at], 0.5 * (1.0 - std::exp (-ms / 30.0)), 2e-3);
    }
}
} // namespace nodewharf::test
