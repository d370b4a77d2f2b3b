#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
struct Run
{
    int exitCode = -1;
    juce::String output;
};

/** Runs this edition's offline renderer with `arguments` and waits for it. */
Run runRenderer (juce::StringArray arguments)
{
    arguments.insert (0, NODEWHARF_RENDER_TOOL);
    juce::ChildProcess process;
    Run run;
    if (! process.start (arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return run;
    run.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    run.exitCode = (int) process.getExitCode();
    return run;
}

class RenderTool : public ::testing::Test
{
protected:
    void SetUp() override { folder.createDirectory(); }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder = juce::File::createTempFile ("render");
};
} // namespace

TEST_F (RenderTool, WritesTheMainOutputAndItsRealTimeFactor)
{
    const auto wav = folder.getChildFile ("notes.wav");
    const auto run = runRenderer ({ "--note", "60:100:0:0.25", "--note", "64", "--rate", "44100", "--block",
                                    "100", "--seconds", "0.5", "--out", wav.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains ("times faster than real time")) << run.output;

    juce::WavAudioFormat format;
    const std::unique_ptr<juce::AudioFormatReader> reader (
        format.createReaderFor (new juce::FileInputStream (wav), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->sampleRate, 44100.0);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->lengthInSamples, 22050);
    EXPECT_TRUE (reader->usesFloatingPointData);
}

TEST_F (RenderTool, PlaysAMidiFile)
{
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 90), 0.0);
    track.addEvent (juce::MidiMessage::noteOff (1, 48), 960.0);
    juce::MidiFile file;
    file.setTicksPerQuarterNote (960);
    file.addTrack (track);
    const auto midi = folder.getChildFile ("phrase.mid");
    {
        juce::FileOutputStream stream (midi);
        ASSERT_TRUE (file.writeTo (stream));
    }

    const auto wav = folder.getChildFile ("phrase.wav");
    const auto run = runRenderer ({ "--midi", midi.getFullPathName(), "--out", wav.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    juce::WavAudioFormat format;
    const std::unique_ptr<juce::AudioFormatReader> reader (
        format.createReaderFor (new juce::FileInputStream (wav), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, 48000 * 5 / 2)
        << "half a second at 120 bpm and two seconds of release";
}

TEST_F (RenderTool, AnswersBadRequestsWithAMessageAndAnErrorCode)
{
    const auto out = folder.getChildFile ("out.wav").getFullPathName();
    const auto notAPatch = folder.getChildFile ("broken.qsp");
    notAPatch.replaceWithText ("not a patch");
    const auto notMidi = folder.getChildFile ("broken.mid");
    notMidi.replaceWithText ("not MIDI");

    struct Case
    {
        const char* what;
        juce::StringArray arguments;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        { "no output", { "--note", "60" }, 2, "Name the WAV file to write with --out." },
        { "a rate of 0", { "--rate", "0", "--out", out }, 2, "The sample rate must be" },
        { "a block of 0", { "--block", "0", "--out", out }, 2, "The block size must be" },
        { "a note above 127", { "--note", "128", "--out", out }, 2, "is not NOTE" },
        { "an unknown option", { "--speed", "2", "--out", out }, 2, "Unknown option --speed." },
        { "an unknown last option", { "--out", out, "--bogus" }, 2, "Unknown option --bogus." },
        { "a missing value", { "--out" }, 2, "needs a value" },
        { "an unreadable patch", { "--patch", notAPatch.getFullPathName(), "--out", out }, 1,
          "could not be loaded: This patch could not be read." },
        { "an unreadable MIDI file", { "--midi", notMidi.getFullPathName(), "--out", out }, 1,
          "could not be read." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto run = runRenderer (c.arguments);
        EXPECT_EQ (run.exitCode, c.exitCode);
        EXPECT_TRUE (run.output.contains (c.message)) << run.output;
    }
    EXPECT_FALSE (folder.getChildFile ("out.wav").exists());
}
