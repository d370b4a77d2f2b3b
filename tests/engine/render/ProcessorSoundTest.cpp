/*
 * Plays whole patches through the processor, block by block as a host would, and measures pitch,
 * level, latency and silence in the result. usePatch() puts a patch into the processor's document;
 * the default-patch tests leave that step out. Then play() prepares the processor, renders and
 * releases it, returning the left channel. Tests that need both channels or a moving song position
 * run the same sequence in a loop of their own. Sample positions and expected frequencies
 * throughout rest on the shared sample rate.
 */
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "engine/processor/ProcessorFixture.h"
#include "engine/support/SignalChecks.h"
#include "engine/support/TestPatches.h"

#include "assets/SampleData.h"
#include "document/DefaultPatches.h"
#include "document/RecordHelpers.h"
#include "dsp/Limiter.h"
#include "plugin/Edition.h"

#include <cmath>
#include <functional>

namespace nodewharf::test
{
namespace
{
// FakePlayHead and the step lengths are computed from this rate, but fixed sample counts such as
// the arpeggiator's 3600 and the 2 ms margin of 96 are not. Those have to be changed along with
// it.
constexpr double rate = 48000.0;
// Rendering happens in whole blocks, and the pitch tests drop one block of this size to leave out
// the start of a note.
constexpr int blockSize = 512;

/** A key played from sample `start` until sample `end` (-1: held). */
struct NotePlay
{
    int key, start, end;
};

/** Plays `samples` samples through the processor's block processing with `notes` and the host input's
    first two channels set to `input` (silence without one); returns the main output's left channel. */
std::vector<float> play (NodewharfAudioProcessor& processor, int samples,
                         const std::vector<NotePlay>& notes = {},
                         const std::function<float (int)>& input = {})
{
    // Every call prepares and releases the processor itself, so a test can call play() again on
    // the same processor after changing its document.
    processor.prepareToPlay (rate, blockSize);
    std::vector<float> out;
    // The length is rounded up to whole blocks: 144000 samples take 282 blocks and return 144384.
    // Callers must not count on getting exactly `samples` back.
    for (int start = 0; start < samples; start += blockSize)
    {
        // The same buffer carries the input in and the output out, so it needs as many channels as
        // the larger of the two.
        juce::AudioBuffer<float> buffer (
            juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()),
            blockSize);
        buffer.clear();
        // This writes channels 0 and 1, so a caller that passes `input` needs a processor with at
        // least two channels.
        if (input)
            for (int i = 0; i < blockSize; ++i)
                for (int channel = 0; channel < 2; ++channel)
                    buffer.setSample (channel, i, input (start + i));
        juce::MidiBuffer midi;
        for (const auto& note : notes)
        {
            // MIDI positions count from the start of the block. A note at sample 3000 falls in the
            // block from 2560 and is sent at position 440. The range leaves out the block's end,
            // so a note on a boundary is sent once, in the later block.
            if (note.start >= start && note.start < start + blockSize)
                midi.addEvent (juce::MidiMessage::noteOn (1, note.key, 0.8f), note.start - start);
            // An end of -1 lies before every block, so no note-off is ever sent for it.
            if (note.end >= start && note.end < start + blockSize)
                midi.addEvent (juce::MidiMessage::noteOff (1, note.key), note.end - start);
        }
        processor.processBlock (buffer, midi);
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
    }
    processor.releaseResources();
    return out;
}

void usePatch (NodewharfAudioProcessor& processor, const Patch& patch)
{
    // The lambda holds its own copy of the patch, so the edit does not depend on the caller's
    // object.
    processor.getDocument().edit ([patch] (DocumentState& state) { state.patch = patch; }, 1, 0);
}

/** MIDI In playing a sine oscillator into an output at 0 dB. */
Patch playedSine (bool followNotes)
{
    TestPatch patch;
    const auto midi = patch.add (kind::midi);
    // ARestoredStatePlaysTheSameAudio reaches this oscillator as modules[1], so it has to stay the
    // second module added.
    const auto osc = patch.add (kind::oscillator);
    patch.module (osc).values[oscillatorModule::wave] = 0.0f;
    const auto output = patch.add (kind::output);
    patch.module (output).values[outputModule::level] = 0.0f;
    // Without this cable the oscillator's PITCH stays open and the played keys have no effect on
    // it.
    if (followNotes)
        patch.connect (midi, midiInModule::note, osc, oscillatorModule::pitch);
    patch.connect (osc, oscillatorModule::out, output, outputModule::left);
    patch.connect (osc, oscillatorModule::out, output, outputModule::right);
    return patch.patch;
}

/** MIDI In's note and gate playing an empty Sample Player, looped or once, into an output at 0 dB. */
Patch playedSamplePlayer (bool loop, int32_t& player)
{
    TestPatch patch;
    const auto midi = patch.add (kind::midi);
    // The id goes back through `player`, because callers need it to load a sample into this
    // module.
    player = patch.add (kind::samplePlayer);
    patch.module (player).values[samplePlayerModule::level] = 1.0f;
    patch.module (player).values[samplePlayerModule::mode] = loop ? 1.0f : 0.0f;
    const auto output = patch.add (kind::output);
    patch.module (output).values[outputModule::level] = 0.0f;
    patch.connect (midi, midiInModule::note, player, samplePlayerModule::pitch);
    patch.connect (midi, midiInModule::gate, player, samplePlayerModule::trigger);
    patch.connect (player, samplePlayerModule::leftOut, output, outputModule::left);
    patch.connect (player, samplePlayerModule::rightOut, output, outputModule::right);
    return patch.patch;
}

/** Writes `seconds` of a 441 Hz sine at half scale, 44.1 kHz mono, as a 16-bit WAV. */
void writeToneWav (const juce::File& file, double seconds)
{
    // One cycle of 441 Hz is exactly 100 frames at 44.1 kHz. A file of one second holds 441 whole
    // cycles and loops without a jump.
    const int frames = (int) (seconds * 44100.0);
    juce::AudioBuffer<float> tone (1, frames);
    for (int n = 0; n < frames; ++n)
        tone.setSample (0, n, 0.5f * (float) std::sin (2.0 * M_PI * 441.0 * n / 44100.0));
    // A JUCE file stream opened on an existing file appends to it, so an old file has to go first.
    file.deleteFile();
    juce::WavAudioFormat wav;
    // The writer takes over the stream. It is destroyed when this function returns, which
    // completes the WAV header, so callers can read the file straight away.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), 44100.0, 1, 16, {}, 0));
    // A failed ASSERT returns from this helper only, and the calling test goes on with the failure
    // recorded. GoogleTest allows ASSERT only in functions that return void.
    ASSERT_NE (writer, nullptr);
    writer->writeFromAudioSampleBuffer (tone, 0, frames);
}

/** A host's play head that plays from `startBeat` at `bpm` in 4/4, moved on by `advance` after each block. */
struct FakePlayHead : juce::AudioPlayHead
{
    double bpm = 120.0;
    // The position in quarter notes of the next block's first sample.
    double beat = 0.0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (true);
        info.setPpqPosition (beat);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
        return info;
    }

    // At 120 BPM a block of 512 samples moves the position on by 512 x 120 / (60 x 48000) = 0.0213
    // beats.
    void advance (int samples) { beat += (double) samples * bpm / (60.0 * rate); }
};

juce::MemoryBlock stateOf (NodewharfAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}
} // namespace

using ProcessorSoundTest = ProcessorFixture;

// Middle C is note 60, nine semitones below A4: 440 x 2^(-9/12) = 261.63 Hz.
TEST_F (ProcessorSoundTest, AnUnpatchedOscillatorPlaysMiddleCAtFourTenths)
{
    NodewharfAudioProcessor processor;
    usePatch (processor, playedSine (false));
    const auto left = play (processor, 1 << 16);
    const auto peak = spectralPeak (left, rate);
    EXPECT_NEAR (peak.hz, 261.6255653, 0.05);
    EXPECT_NEAR (peak.amplitude, 0.4, 0.002);
}

TEST_F (ProcessorSoundTest, APlayedNoteSetsThePitch)
{
    NodewharfAudioProcessor processor;
    usePatch (processor, playedSine (true));
    // One block more than the 65536 samples to be measured is rendered, and the first is dropped
    // so that the note's onset stays out of the spectrum.
    auto left = play (processor, (1 << 16) + blockSize, { { 69, 0, -1 } });
    left.erase (left.begin(), left.begin() + blockSize);
    EXPECT_NEAR (spectralPeak (left, rate).hz, 440.0, 0.05);
}

TEST_F (ProcessorSoundTest, TheInstrumentsDefaultPatchPlaysAHeldNoteAndFallsSilentAfterIt)
{
    if (isEffectEdition)
        GTEST_SKIP() << "the effect's default patch passes its input";

    // A held A3 for two seconds, then four seconds for the envelope's release and the echo's tail.
    constexpr int held = 2 * (int) rate;
    // No patch is set, so the processor plays the one it starts with.
    NodewharfAudioProcessor processor;
    const auto out = play (processor, held + 4 * (int) rate, { { 57, 0, held } });
    for (const auto v : out)
        ASSERT_TRUE (std::isfinite (v));

    // The second half of the held note, from 1 s to 2 s, when its attack is over.
    const std::vector<float> note (out.begin() + held / 2, out.begin() + held);
    EXPECT_GT (rms (note), 0.01);
    EXPECT_LT (peakOf (note), 1.0f);
    // The window has 48000 samples, enough for 2^15 = 32768 but not for 2^16, hence the order of
    // 15.
    const auto peak = spectralPeak (note, rate, 15);
    // A3 is 220 Hz, and its loudest component may be an overtone, so any whole multiple is
    // accepted. The lower bound is needed because a peak near 0 Hz would also round to a whole
    // number.
    const auto harmonic = peak.hz / 220.0;
    EXPECT_GE (harmonic, 0.9);
    EXPECT_NEAR (harmonic, std::round (harmonic), 0.01) << "the strongest component, at " << peak.hz << " Hz";

    // The last half second begins about 3.5 s after the key is let go.
    const std::vector<float> tail (out.end() - (int) rate / 2, out.end());
    EXPECT_LT (peakOf (tail), 1e-3f) << "the release and the echo have died away";
}

TEST_F (ProcessorSoundTest, TheEffectsDefaultPatchPassesItsInput)
{
    if (! isEffectEdition)
        GTEST_SKIP() << "the instrument's default patch plays notes";

    NodewharfAudioProcessor processor;
    const auto input = [] (int i) { return 0.5f * (float) std::sin (2.0 * M_PI * 1000.0 * i / rate); };
    const auto out = play (processor, 8 * blockSize, {}, input);
    // Output and input are compared at the same index, so a delay fails as well as a change in
    // level. One sample of shift in this sine already makes an error of up to about 0.065.
    float error = 0.0f;
    for (size_t i = 0; i < out.size(); ++i)
        error = std::max (error, std::abs (out[i] - input ((int) i)));
    EXPECT_LT (error, 1e-6f);
    EXPECT_NEAR (peakOf (out), 0.5f, 1e-3f);
}

// An oscillator into the left output through a limiter and straight into the right one: the limiter's
// look-ahead becomes the reported latency, and the straight path waits for it.
TEST_F (ProcessorSoundTest, ALimiterAddsItsLatencyAndTheOtherPathWaitsForIt)
{
    TestPatch patch;
    const auto osc = patch.add (kind::oscillator);
    patch.module (osc).values[oscillatorModule::wave] = 0.0f;
    const auto limiter = patch.add (kind::limiter);
    const auto output = patch.add (kind::output);
    patch.module (output).values[outputModule::level] = 0.0f;
    patch.connect (osc, oscillatorModule::out, limiter, limiterModule::left);
    patch.connect (limiter, limiterModule::leftOut, output, outputModule::left);
    patch.connect (osc, oscillatorModule::out, output, outputModule::right);

    NodewharfAudioProcessor processor;
    usePatch (processor, patch.patch);
    processor.prepareToPlay (rate, blockSize);
    // Read after prepareToPlay, since the look-ahead in samples depends on the sample rate.
    EXPECT_EQ (processor.getLatencySamples(), limiterLatency (rate));

    // Two silent sides would also show no difference, so the loudest sample is tracked to prove
    // that sound came through.
    float difference = 0.0f, loudest = 0.0f;
    for (int block = 0; block < 16; ++block)
    {
        juce::AudioBuffer<float> buffer (
            juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()),
            blockSize);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        for (int i = 0; i < blockSize; ++i)
        {
            difference = std::max (difference, std::abs (buffer.getSample (0, i) - buffer.getSample (1, i)));
            loudest = std::max (loudest, std::abs (buffer.getSample (0, i)));
        }
    }
    processor.releaseResources();
    EXPECT_GT (loudest, 0.3f);
    EXPECT_LT (difference, 1e-4f) << "both sides arrive together";
}

// Saves one processor's state, loads it into a second and plays the same notes on both.
TEST_F (ProcessorSoundTest, ARestoredStatePlaysTheSameAudio)
{
    NodewharfAudioProcessor original;
    auto patch = playedSine (true);
    auto& oscillator = patch.modules[1].values;
    oscillator[oscillatorModule::wave] = 2.0f; // a saw, richer than the sine
    // Detuned on purpose: a setting that got lost on the way would change the sound.
    oscillator[oscillatorModule::fine] = 17.0f;
    usePatch (original, patch);
    // The state is taken before anything is played, so it holds the patch as it was set up.
    const auto saved = stateOf (original);
    // The second key goes down at 2000, before the first is let go at 3000, so the comparison also
    // covers overlapping notes.
    const std::vector<NotePlay> notes = { { 64, 100, 3000 }, { 67, 2000, 6000 } };
    const auto originalAudio = play (original, 16 * blockSize, notes);
    EXPECT_GT (peakOf (originalAudio), 0.3f);

    NodewharfAudioProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    // The vectors must match sample for sample with no tolerance, which needs rendering that gives
    // the same result on each run.
    EXPECT_EQ (play (restored, 16 * blockSize, notes), originalAudio);
}

TEST_F (ProcessorSoundTest, AnArpeggiatorPlaysTheHeldChordOnTheHostsSixteenths)
{
    // D4, F#4 and A4 held from the first sample, arpeggiated up on 1/16 notes of the host's position into an
    // oscillator: each step sounds its note between the steps' times, which follow the host's tempo and the
    // beat it starts from (a step begins on every quarter beat).
    struct HostCase
    {
        const char* what;
        double bpm, startBeat;
        /** Samples until the first step after the start. */
        int firstStep;
    };
    // A sixteenth lasts 0.25 beats. At 120 BPM a beat has 24000 samples, and from beat 0.1 to the
    // step at 0.25 it is 0.15 x 24000 = 3600. At 90 BPM the start is on a step, so the next one
    // comes a full 0.25 x 32000 = 8000 samples later.
    const HostCase cases[] = {
        { "120 BPM from beat 0.1", 120.0, 0.1, 3600 },
        { "90 BPM from beat 1, on a step", 90.0, 1.0, 8000 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestPatch patch;
        // Its settings stay at their defaults, which this test counts on for the upward order and
        // the host's sixteenths. The keys reach it without a cable.
        const auto arpeggiator = patch.add (kind::arpeggiator);
        const auto osc = patch.add (kind::oscillator);
        patch.module (osc).values[oscillatorModule::wave] = 0.0f;
        const auto output = patch.add (kind::output);
        patch.module (output).values[outputModule::level] = 0.0f;
        patch.connect (arpeggiator, arpeggiatorModule::note, osc, oscillatorModule::pitch);
        patch.connect (osc, oscillatorModule::out, output, outputModule::left);

        NodewharfAudioProcessor processor;
        usePatch (processor, patch.patch);
        FakePlayHead head;
        head.bpm = c.bpm;
        head.beat = c.startBeat;
        processor.setPlayHead (&head);
        processor.prepareToPlay (rate, blockSize);
        const auto stepLength = (int) std::lround (0.25 * 60.0 / c.bpm * rate);
        // Covers the step under way at the start and three full ones: 3600 + 3 x 6000 = 21600
        // samples in the first case.
        const auto samples = c.firstStep + 3 * stepLength;
        std::vector<float> left;
        for (int start = 0; start < samples; start += blockSize)
        {
            juce::AudioBuffer<float> buffer (
                juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()),
                blockSize);
            buffer.clear();
            juce::MidiBuffer midi;
            // The chord is sent in the first block only and never let go.
            if (start == 0)
                for (const int key : { 62, 66, 69 })
                    midi.addEvent (juce::MidiMessage::noteOn (1, key, 0.8f), 0);
            processor.processBlock (buffer, midi);
            // Moved on after the block is processed, because the host's position must be that of
            // the block's first sample.
            head.advance (blockSize);
            left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        }
        processor.releaseResources();
        // The play head is declared after the processor and so is destroyed before it. The pointer
        // is cleared so that the processor does not keep one to a dead object.
        processor.setPlayHead (nullptr);

        // The step the host is in at the start plays D, then every step the next note.
        const double expected[] = { 293.66, 369.99, 440.0, 293.66 };
        for (int k = 0; k < 4; ++k)
        {
            // Step 0 runs from the start to firstStep and the others last a full step. In the
            // first case the bounds are 0, 3600, 9600, 15600 and 21600.
            const auto from = k == 0 ? 0 : c.firstStep + (k - 1) * stepLength;
            const auto to = c.firstStep + k * stepLength;
            if (to - from < 2000)
                continue;
            // 400 samples are cut from each end to keep the pitch changes out. A cycle of D4 takes
            // about 163 samples, so the length check above leaves at least seven of them to
            // measure.
            const std::vector<float> window (left.begin() + from + 400, left.begin() + to - 400);
            EXPECT_NEAR (crossingFrequency (window, rate), expected[k], 3.0) << "step " << k;
        }
        // The pitch changes at the first step's time, within a few samples.
        const std::vector<float> before (left.begin() + c.firstStep - 1200, left.begin() + c.firstStep - 20);
        // Both windows stop 20 samples short of the change. A step that came clearly early or late
        // would put two pitches into one of them.
        const std::vector<float> after (left.begin() + c.firstStep + 20, left.begin() + c.firstStep + 1200);
        EXPECT_NEAR (crossingFrequency (before, rate), 293.66, 3.0);
        EXPECT_NEAR (crossingFrequency (after, rate), 369.99, 3.0);
    }
}

// A step sequencer synced to sixteenths of the host's tempo and song position plays a sine oscillator: each
// step's note sounds for a sixteenth, the first one where the host's position stands.
TEST_F (ProcessorSoundTest, AStepSequencerPlaysItsNotesOnTheHostsSixteenths)
{
    struct HostCase
    {
        const char* what;
        double bpm, startBeats;
        // The index of the note that sounds first. Beat 1.25 is 1.25 / 0.25 = 5 sixteenths in, and
        // 5 % 4 = 1 in a pattern of four steps.
        int firstStep;
    };
    const HostCase cases[] = {
        { "120 BPM from the song's start", 120.0, 0.0, 0 },
        { "150 BPM from beat 1.25, the sixth sixteenth", 150.0, 1.25, 1 },
    };
    const float notes[] = { 60.0f, 64.0f, 67.0f, 72.0f };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestPatch patch;
        const auto sequencer = patch.add (kind::stepSequencer);
        auto& v = patch.module (sequencer).values;
        v[stepSequencerModule::length] = 4.0f;
        v[stepSequencerModule::division] = 14.0f; // "1/16"
        for (int s = 0; s < 4; ++s)
            v[(size_t) stepSequencerModule::noteParam (s)] = notes[s];
        const auto osc = patch.add (kind::oscillator);
        patch.module (osc).values[oscillatorModule::wave] = 0.0f;
        const auto output = patch.add (kind::output);
        patch.module (output).values[outputModule::level] = 0.0f;
        patch.connect (sequencer, stepSequencerModule::note, osc, oscillatorModule::pitch);
        patch.connect (osc, oscillatorModule::out, output, outputModule::left);

        NodewharfAudioProcessor processor;
        usePatch (processor, patch.patch);
        FakePlayHead head;
        head.bpm = c.bpm;
        head.beat = c.startBeats;
        processor.setPlayHead (&head);
        processor.prepareToPlay (rate, blockSize);
        // 6000 samples at 120 BPM and 4800 at 150 BPM.
        const auto stepSamples = (int) std::lround (rate * 60.0 / c.bpm / 4.0);
        std::vector<float> left;
        for (int start = 0; start < 4 * stepSamples; start += blockSize)
        {
            juce::AudioBuffer<float> buffer (
                juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()),
                blockSize);
            buffer.clear();
            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
            head.advance (blockSize);
            left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        }
        processor.releaseResources();
        processor.setPlayHead (nullptr);

        // Each step's pitch, from its start to its end with a margin of 2 ms for the change.
        for (int k = 0; k < 4; ++k)
        {
            // Step k can be taken to start at k x stepSamples only because both cases begin
            // exactly on a sixteenth.
            const auto from = left.begin() + k * stepSamples + 96;
            const std::vector<float> step (from, from + stepSamples - 2 * 96);
            // The pattern wraps around: in the second case step 3 is (1 + 3) % 4 = 0, the first
            // note again.
            const auto note = notes[(c.firstStep + k) % 4];
            EXPECT_NEAR (crossingFrequency (step, rate), 440.0 * std::pow (2.0, (note - 69.0) / 12.0), 0.5)
                << "step " << k;
        }
    }
}
TEST_F (ProcessorSoundTest, ALoadedWavFilePlaysAtThePlayedNotesPitchUntilTheLoadIsUndone)
{
    NodewharfAudioProcessor processor;
    int32_t player = 0;
    // The patch has to be in the document before the load, which looks for the player by its id.
    // It is looped because the file, raised by nine semitones, lasts only about 0.59 s while the
    // test renders about 1.38 s.
    usePatch (processor, playedSamplePlayer (true, player));
    const auto file = root.getChildFile ("Tone.wav");
    writeToneWav (file, 1.0);

    auto& document = processor.getDocument();
    ASSERT_EQ (document.loadSampleIntoModule (player, file), "");
    auto left = play (processor, (1 << 16) + blockSize, { { 69, 0, -1 } });
    left.erase (left.begin(), left.begin() + blockSize);
    const auto peak = spectralPeak (left, rate);
    // Note 60 plays the file as it is, and 69 is nine semitones higher: 441 x 2^(9/12) = 741.7 Hz.
    // Playing 44.1 kHz frames at 48 kHz without converting the rate would come out sharp and fail.
    EXPECT_NEAR (peak.hz, 441.0 * std::pow (2.0, 9.0 / 12.0), 0.5) << "a 44.1 kHz file at 48 kHz, a sixth up";
    EXPECT_NEAR (peak.amplitude, 0.5, 0.03);

    // This takes back the load but not the patch, so the player is still there to be looked up and
    // played.
    document.undo();
    EXPECT_EQ (findModuleById (document.copyState().patch, player)->sample, nullptr);
    EXPECT_LT (peakOf (play (processor, 1 << 14, { { 69, 0, -1 } })), 1e-6f) << "the empty player is silent";
}

TEST_F (ProcessorSoundTest, AnMp3FilePlaysAtItsPitchAndForItsLength)
{
    const auto wav = root.getChildFile ("Tone.wav"), mp3 = root.getChildFile ("Tone.mp3");
    writeToneWav (wav, 2.0);
    // The MP3 is made by an external encoder, so the test is skipped where that cannot be started.
    // Once it runs, a timeout or an error code is a failure.
    juce::ChildProcess lame;
    if (! lame.start (juce::StringArray { "lame", "--quiet", "-b", "192", wav.getFullPathName(),
                                          mp3.getFullPathName() }))
        GTEST_SKIP() << "lame is not installed (scripts/install-deps.sh installs it)";
    ASSERT_TRUE (lame.waitForProcessToFinish (60000));
    ASSERT_EQ (lame.getExitCode(), 0u);

    // The file is first loaded on its own, to check its rate and length apart from the player.
    SampleDataPtr sample;
    ASSERT_EQ (loadSampleFile (mp3, sample, true), "");
    EXPECT_EQ (sample->sampleRate, 44100.0);
    // The encoder adds its delay, an information frame and pads to whole frames of 1152.
    EXPECT_NEAR (sample->audio.getNumSamples(), 2 * 44100, 4 * 1152);

    NodewharfAudioProcessor processor;
    int32_t player = 0;
    // Played once instead of looped, so that the end of the file can be heard as silence.
    usePatch (processor, playedSamplePlayer (false, player));
    ASSERT_EQ (processor.getDocument().loadSampleIntoModule (player, mp3), "");
    const auto left = play (processor, 3 * (int) rate, { { 60, 0, -1 } });
    // From 0.2 s to 1.8 s, clear of the encoder's delay at the start and of the file's end.
    const std::vector<float> sounding (left.begin() + (int) (0.2 * rate), left.begin() + (int) (1.8 * rate));
    EXPECT_NEAR (spectralPeak (sounding, rate).hz, 441.0, 0.5);
    // A sine with a peak of 0.5 has an RMS of 0.5 / sqrt (2) = 0.354.
    EXPECT_NEAR (rms (sounding), 0.5 / std::sqrt (2.0), 0.03);
    // The padding accepted above adds at most 4 x 1152 frames, about 0.1 s, so a 2 s tone is over
    // by 2.2 s. The key is still held then, so the silence comes from the file's end and not from
    // a note-off.
    const std::vector<float> after (left.begin() + (int) (2.2 * rate), left.end());
    EXPECT_LT (peakOf (after), 1e-4f) << "the one-shot ends with the file";
}

} // namespace nodewharf::test
