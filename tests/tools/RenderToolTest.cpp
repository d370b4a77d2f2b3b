/*
 * Runs the offline renderer as a separate process and judges it from outside: by its exit code,
 * the text it prints, the WAV file it leaves and the state of the files around it. The fixture
 * gives a test a temporary folder and, in the effect edition, a tone to use as input. Its render()
 * adds that input when the arguments name none, and runRenderer() spawns the program, collects its
 * output and waits; the interruption test uses startRenderer() instead, as it must send signals
 * while the child runs. Path snapshots from stateAt(), taken before and after a run, show whether
 * a file was touched. Expectations branch on isEffectEdition where the two editions differ in
 * length or options, and tests that suit one edition skip in the other.
 */
#include "assets/SampleData.h"
#include "document/PatchXml.h"
#include "document/PatchXmlFiles.h"
#include "engine/support/TestPatches.h"
#include "plugin/Edition.h"
#include "support/CutShortAudioFiles.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string_view>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nodewharf::test
{
namespace
{
struct RenderRun
{
    // Stays -1 when the pipe or the spawn fails, and also when the child is ended by a signal, so
    // a crash cannot pass for one of the renderer's own codes.
    int exitCode = -1;
    juce::String output;
};

/** This edition's offline renderer followed by `arguments` (empty ones too), as an argument vector. */
struct RendererCommand
{
    explicit RendererCommand (const juce::StringArray& arguments)
    {
        texts.push_back (NODEWHARF_RENDER_TOOL);
        for (const auto& argument : arguments)
            texts.push_back (argument.toStdString());
        // Taken in a second pass, once the vector has its final size: a push_back that reallocates
        // moves the strings, and a short string keeps its characters inside itself, so earlier
        // pointers would dangle.
        for (auto& text : texts)
            argv.push_back (text.data());
        // posix_spawn finds the end of the arguments by this null pointer.
        argv.push_back (nullptr);
    }

    // The pointers in `argv` lead into these strings, so they must stay unchanged and outlive the
    // spawn. A copy of this struct would still point into the original's strings.
    std::vector<std::string> texts;
    std::vector<char*> argv;
};

/** Runs this edition's offline renderer with `arguments` (empty ones too, which juce::ChildProcess drops) and
    waits for it; its standard output and error together. */
RenderRun runRenderer (const juce::StringArray& arguments)
{
    RendererCommand command (arguments);
    auto& argv = command.argv;

    RenderRun run;
    int output[2];
    // On this early return the caller gets exit code -1 and empty output.
    if (::pipe (output) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    // File actions run in the child in the order they are added: the write end is first copied
    // onto both standard streams, and then the two original descriptors, no longer needed there,
    // are closed.
    posix_spawn_file_actions_adddup2 (&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2 (&actions, output[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose (&actions, output[0]);
    posix_spawn_file_actions_addclose (&actions, output[1]);
    pid_t child = 0;
    // posix_spawn returns its error number rather than setting errno, and does not search PATH, so
    // the tool's name has to be a path to the program.
    const auto spawned = ::posix_spawn (&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    // The parent's write end must be closed before the read loop. While this process held it the
    // pipe would still have a writer, and read() would block at the end of the output instead of
    // returning 0.
    posix_spawn_file_actions_destroy (&actions);
    ::close (output[1]);

    std::string text;
    char buffer[4096];
    // The pipe is drained before the child is waited for: a child that fills the pipe blocks until
    // someone reads, so waiting first could hang both. A result of 0 is the end of the output, an
    // interrupted read is tried again, and another error ends the loop. After a failed spawn
    // `spawned` keeps the loop from reading at all.
    for (ssize_t n; spawned && (n = ::read (output[0], buffer, sizeof buffer)) != 0;)
        if (n > 0)
            text.append (buffer, (size_t) n);
        else if (errno != EINTR)
            break;
    ::close (output[0]);
    int status = 0;
    // WEXITSTATUS means something only after a normal exit, hence the WIFEXITED test before it.
    if (spawned && ::waitpid (child, &status, 0) == child && WIFEXITED (status))
        run.exitCode = WEXITSTATUS (status);
    run.output = juce::String::fromUTF8 (text.data(), (int) text.size());
    return run;
}

/** Starts this edition's offline renderer with `arguments`, its output thrown away; its process id, or -1. */
pid_t startRenderer (const juce::StringArray& arguments)
{
    RendererCommand command (arguments);
    auto& argv = command.argv;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    // Nobody reads this child's output. Through a pipe it could fill the buffer and stall, and the
    // render would stop making progress.
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    // The value of `child` is unspecified after a failed spawn, so it is set back to -1 by hand.
    if (::posix_spawn (&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        child = -1;
    posix_spawn_file_actions_destroy (&actions);
    return child;
}

/** True once process `pid` holds open a file in `folder` other than `except`: its output is being written. */
bool writesInto (pid_t pid, const juce::File& folder, const juce::File& except)
{
    // Linux lists a process's open descriptors here, each as a symbolic link to what it refers to.
    // A file without a name still shows as a path in the folder it was made in, so output can be
    // seen before it gets its name.
    const juce::File descriptors ("/proc/" + juce::String (pid) + "/fd");
    for (const auto& entry : juce::RangedDirectoryIterator (descriptors, false, "*", juce::File::findFiles))
    {
        char link[PATH_MAX] {};
        // readlink() returns the length and adds no terminator, so the length is passed on. It
        // returns -1 when, for instance, the descriptor was closed after the folder was listed;
        // that becomes an empty text, which matches nothing.
        const auto length = ::readlink (entry.getFile().getFullPathName().toRawUTF8(), link, sizeof link - 1);
        const auto target = juce::String::fromUTF8 (link, (int) juce::jmax ((ssize_t) 0, length));
        // The added "/" keeps a neighbouring folder whose name merely starts the same from
        // matching.
        if (target.startsWith (folder.getFullPathName() + "/")
            && ! target.startsWith (except.getFullPathName()))
            return true;
    }
    return false;
}

// The stream's ownership passes to createReaderFor(), and `true` has it deleted if no reader can
// be made. The result is null when the file does not open as WAV, so callers check it before use.
std::unique_ptr<juce::AudioFormatReader> readWav (const juce::File& file)
{
    juce::WavAudioFormat format;
    return std::unique_ptr<juce::AudioFormatReader> (
        format.createReaderFor (new juce::FileInputStream (file), true));
}

/** A test tone: 440 Hz at half scale on the left, 660 Hz at a quarter on the right. */
juce::AudioBuffer<float> tone (int channels, int frames, double rate)
{
    juce::AudioBuffer<float> audio (channels, frames);
    // Channels past the second keep the quarter scale and rise by 220 Hz, so a third one is at 880
    // Hz. The first channel does not depend on the channel count: a mono tone equals the left of a
    // stereo one, which the comparison of mono input with `stereo` relies on.
    for (int i = 0; i < frames; ++i)
        for (int channel = 0; channel < channels; ++channel)
            audio.setSample (channel, i,
                             (channel == 0 ? 0.5f : 0.25f)
                                 * (float) std::sin (juce::MathConstants<double>::twoPi
                                                     * (440.0 + 220.0 * channel) * i / rate));
    return audio;
}

// Writes 32-bit samples, which JUCE stores as floats in WAV, so the values return exactly as they
// were and can be compared with ==.
void writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double rate)
{
    // A FileOutputStream on an existing file starts at its end, so without this an older file
    // would get the new one appended.
    file.deleteFile();
    juce::WavAudioFormat format;
    // The writer owns the stream. Its destructor completes the header and closes the file, so the
    // file is ready once this function returns.
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (
        new juce::FileOutputStream (file), rate, (unsigned int) audio.getNumChannels(), 32, {}, 0));
    // A failed ASSERT returns from this helper alone; the test that called it is marked as failed
    // but goes on.
    ASSERT_NE (writer, nullptr);
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()));
}

/** Where a WAV file's header keeps its channel count: in its "fmt " chunk, after the format's tag. */
juce::int64 channelCountOffset (const juce::File& wav)
{
    juce::MemoryBlock bytes;
    wav.loadFileAsData (bytes);
    const auto* begin = static_cast<const char*> (bytes.getData());
    const std::string_view chunk ("fmt ");
    // The count follows the chunk's name (4 bytes), its size (4) and the format tag (2), which
    // makes 10. In the plainest WAV file the chunk starts at byte 12 and the count is at 22; the
    // search allows for other chunks before it. If the chunk is not found, the result lies 10
    // bytes past the end.
    return std::search (begin, begin + bytes.getSize(), chunk.begin(), chunk.end()) - begin + 10;
}

// Creates the patch's folder first, so a test can name a file in a subfolder that does not exist
// yet.
void writePatch (const juce::File& file, const juce::XmlElement& root)
{
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (writePatchXmlFile (root, file).wasOk());
}

/** What is at a path, as `lstat` sees it, with the bytes and time of a regular file: equal when untouched. */
struct PathState
{
    // When this is false the other fields keep their defaults, so two snapshots of a missing path
    // are equal.
    bool exists = false;
    mode_t mode = 0;
    // Tells a file rewritten in place, which keeps its number, from a new file renamed over the
    // old name.
    ino_t inode = 0;
    // The numbers of a device node itself (st_rdev), not the device of the file system that holds
    // it.
    dev_t device = 0;
    juce::Time modified;
    std::string bytes;

    bool operator== (const PathState& other) const
    {
        return exists == other.exists && mode == other.mode && inode == other.inode && device == other.device
               && modified == other.modified && bytes == other.bytes;
    }
};

PathState stateAt (const juce::File& path)
{
    PathState state;
    struct stat info
    {
    };
    // lstat() does not follow a symbolic link, so a link's snapshot describes the link. Its target
    // needs a snapshot of its own.
    if (::lstat (path.getFullPathName().toRawUTF8(), &info) != 0)
        return state;
    state.exists = true;
    state.mode = info.st_mode;
    state.inode = info.st_ino;
    state.device = info.st_rdev;
    // A folder's own time moves with whatever else its neighbours do; its content is not at stake.
    if (S_ISREG (info.st_mode))
    {
        state.modified = path.getLastModificationTime();
        juce::MemoryBlock bytes;
        path.loadFileAsData (bytes);
        state.bytes.assign (static_cast<const char*> (bytes.getData()), bytes.getSize());
    }
    return state;
}

// GoogleTest builds a new fixture for each test, so each gets its own folder name and leaves
// nothing for the next to depend on.
class RenderTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile() only picks an unused name; the folder itself is made here. In the
        // instrument edition `input` stays a name with no file behind it.
        folder.createDirectory();
        if (isEffectEdition)
            writeWav (input, tone (2, inputFrames, inputRate), inputRate);
    }

    // Runs after a failed ASSERT or a skip too. By default JUCE deletes a symbolic link without
    // entering it, which matters for the test that puts a link to this folder inside it.
    void TearDown() override { folder.deleteRecursively(); }

    /** Runs the renderer; the effect's is fed the test tone unless the arguments name an input. */
    RenderRun render (juce::StringArray arguments) const
    {
        if (isEffectEdition && ! arguments.contains ("--in"))
        {
            // The path goes in first and the option then in front of it, giving "--in PATH" at the
            // start. At the end they would disturb the cases whose point is the last argument: in
            // { "--out" } the missing value would become "--in". The list is taken by value, so
            // the caller's stays as it was.
            arguments.insert (0, input.getFullPathName());
            arguments.insert (0, "--in");
        }
        return runRenderer (arguments);
    }

    /** A patch of one output module, written into the folder as `name`: quick to render, silent. */
    juce::File writeOutputOnlyPatch (const juce::String& name) const
    {
        TestPatch patch;
        patch.add (kind::output);
        DocumentState state;
        state.patch = patch.patch;
        // `name` may include a subfolder, as "far/patch.qsp" does; writePatch() creates it.
        const auto file = folder.getChildFile (name);
        writePatch (file, *writePatchXml (state, folder.getFullPathName()));
        return file;
    }

    static constexpr double inputRate = 44100.0;
    // A tenth of a second at the rate above, and not a multiple of the block sizes the tests use,
    // so a render of it ends in a partial block.
    static constexpr int inputFrames = 4410;
    // Must be declared before `input`, whose initialiser uses it: members are initialised in the
    // order of their declaration.
    juce::File folder = juce::File::createTempFile ("render");
    juce::File input = folder.getChildFile ("input.wav");
};
} // namespace

TEST_F (RenderTool, WritesTheMainOutputAndItsRealTimeFactor)
{
    // Without DISPLAY too (the other tests name a display with no server): the renderer needs none.
    ScopedEnvironment environment;
    // The helpers spawn with this process's `environ`, so a change made here reaches the renderer.
    environment.set ("DISPLAY", nullptr);
    const auto wav = folder.getChildFile ("notes.wav");
    // One note is given with its velocity and length, the other as a bare number, and --note
    // appears twice: both forms and the repetition have to be accepted.
    const auto run = render ({ "--note", "60:100:0:0.25", "--note", "64", "--rate", "44100", "--block", "100",
                               "--seconds", "0.5", "--out", wav.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains ("times faster than real time")) << run.output;

    const auto reader = readWav (wav);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->sampleRate, 44100.0);
    EXPECT_EQ (reader->numChannels, 2u);
    // 0.5 s at 44100 Hz is 22050 frames, or 220 blocks of 100 and a last one of 50, so the file
    // must not be rounded to whole blocks. In the effect edition the input is shorter than this,
    // and --seconds still decides the length.
    EXPECT_EQ (reader->lengthInSamples, 22050);
    EXPECT_TRUE (reader->usesFloatingPointData);
}

TEST_F (RenderTool, LastsForTheMidiAndItsReleaseOrTheInputAndItsTail)
{
    juce::MidiMessageSequence track;
    // The note lasts 960 ticks at 960 ticks per quarter note, which is one quarter. The file sets
    // no tempo, so MIDI's default of 120 bpm applies and the quarter takes half a second.
    track.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 90), 0.0);
    track.addEvent (juce::MidiMessage::noteOff (1, 48), 960.0);
    juce::MidiFile file;
    file.setTicksPerQuarterNote (960);
    file.addTrack (track);
    const auto midi = folder.getChildFile ("phrase.mid");
    {
        // The braces close the stream, and so flush it, before the renderer opens the file.
        juce::FileOutputStream stream (midi);
        ASSERT_TRUE (file.writeTo (stream));
    }

    const auto wav = folder.getChildFile ("phrase.wav");
    const auto run = render ({ "--midi", midi.getFullPathName(), "--out", wav.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    const auto reader = readWav (wav);
    ASSERT_NE (reader, nullptr);
    // Without --seconds the length is derived. For the effect it is 4410 + 88200 = 92610 frames at
    // the input's rate, and the MIDI file's length plays no part; for the instrument it is 2.5 s
    // at the default 48000 Hz, or 120000 frames.
    if (isEffectEdition)
        EXPECT_EQ (reader->lengthInSamples, inputFrames + 2 * 44100) << "the input and a tail of two seconds";
    else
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
    const auto longest = (int) ::pathconf (folder.getFullPathName().toRawUTF8(), _PC_NAME_MAX);
    // longest - 3 letters and the four characters of ".wav" make a name one byte over the limit:
    // with a limit of 255, 252 + 4 = 256.
    const auto tooLong =
        folder.getChildFile (juce::String::repeatedString ("n", longest - 3) + ".wav").getFullPathName();

    struct Case
    {
        const char* what;
        juce::StringArray arguments;
        // 2 stands for a command line that is wrong in itself, 1 for a request that is well formed
        // but fails on a file.
        int exitCode;
        juce::String message;
    };
    // The large numbers are picked to look valid if they were cut to 32 bits: 4294967297 would
    // become a block of 1, and 4294967396 a velocity of 100. 1e999 and 1e400 are past the range of
    // a double, and "48000 " and "256abc" start with a valid number, so the whole text must be
    // parsed and its range checked.
    std::vector<Case> cases = {
        { "no output", { "--note", "60" }, 2, "Name the WAV file to write with --out." },
        { "a rate of 0", { "--rate", "0", "--out", out }, 2, "The sample rate must be" },
        { "a rate the WAV header cannot hold",
          { "--rate", "44100.5", "--out", out },
          2,
          "The sample rate must be" },
        { "a rate past a double", { "--rate", "1e999", "--out", out }, 2, "The sample rate must be" },
        { "a rate with a space", { "--rate", "48000 ", "--out", out }, 2, "The sample rate must be" },
        { "a block of 0", { "--block", "0", "--out", out }, 2, "The block size must be" },
        { "a block past 32 bits", { "--block", "4294967297", "--out", out }, 2, "The block size must be" },
        { "a block with letters after it",
          { "--block", "256abc", "--out", out },
          2,
          "The block size must be" },
        { "a length that is not a number", { "--seconds", "nan", "--out", out }, 2, "The length must be" },
        { "a length past the limit", { "--seconds", "3600.5", "--out", out }, 2, "The length must be" },
        { "a note above 127", { "--note", "128", "--out", out }, 2, "is not NOTE" },
        { "a note velocity past 32 bits", { "--note", "60:4294967396", "--out", out }, 2, "is not NOTE" },
        { "a note length past the limit", { "--note", "60:100:0:1e400", "--out", out }, 2, "is not NOTE" },
        { "an unknown option", { "--speed", "2", "--out", out }, 2, "Unknown option --speed." },
        { "an unknown last option", { "--out", out, "--bogus" }, 2, "Unknown option --bogus." },
        { "a missing value", { "--out" }, 2, "needs a value" },
        { "an empty patch name",
          { "--patch", "", "--out", out },
          2,
          "The option --patch needs a file name." },
        { "an unreadable patch",
          { "--patch", notAPatch.getFullPathName(), "--out", out },
          1,
          "could not be loaded: This patch could not be read." },
        { "an unreadable MIDI file",
          { "--midi", notMidi.getFullPathName(), "--out", out },
          1,
          "could not be read." },
        { "a MIDI file that is a folder",
          { "--midi", folder.getFullPathName(), "--out", out },
          1,
          "could not be read." },
        // Refused before anything is read or rendered: the broken patch is never looked at.
        { "an output name longer than the file system holds",
          { "--patch", notAPatch.getFullPathName(), "--out", tooLong },
          1,
          "could not be written: File name too long." },
    };
    if (isEffectEdition)
    {
        // At 96000 Hz this differs from the fixture's 44100 Hz input, which sets the render's rate
        // when no --rate is given. It is used as the sidechain, to show that file's rate is
        // checked too.
        const auto mono96k = folder.getChildFile ("mono96k.wav");
        writeWav (mono96k, tone (1, 100, 96000.0), 96000.0);
        const auto channels = folder.getChildFile ("three.wav");
        writeWav (channels, tone (3, 100, inputRate), inputRate);
        // The list contains "--in", so render() adds no input of its own and the empty name
        // reaches the renderer.
        cases.push_back (
            { "no input", { "--in", "", "--out", out }, 2, "The option --in needs a file name." });
        // Names no input, so the fixture's 44100 Hz tone is added and clashes with the rate asked
        // for.
        cases.push_back ({ "an input at another rate",
                           { "--rate", "48000", "--out", out },
                           1,
                           "is at 44100 Hz, the render at 48000 Hz: the renderer does not resample" });
        cases.push_back ({ "a sidechain at another rate",
                           { "--sidechain", mono96k.getFullPathName(), "--out", out },
                           1,
                           "is at 96000 Hz, the render at 44100 Hz" });
        cases.push_back ({ "an input of three channels",
                           { "--in", channels.getFullPathName(), "--out", out },
                           1,
                           "has 3 channels: the effect takes a mono or a stereo file." });
        cases.push_back ({ "an input that is not audio",
                           { "--in", notMidi.getFullPathName(), "--out", out },
                           1,
                           "is not a WAV, AIFF, FLAC, Ogg Vorbis or MP3 file." });
        const auto freeFormat = juce::File (NODEWHARF_MP3_FILES).getChildFile ("free-format.mp3");
        cases.push_back ({ "a free-format MP3 input",
                           { "--in", freeFormat.getFullPathName(), "--out", out },
                           1,
                           "could not be read: it is a free-format MP3 file, which is not read." });
        const auto empty = folder.getChildFile ("empty.wav");
        // A complete, valid header with zero frames: the file opens as audio, so the length has to
        // be checked separately.
        writeWav (empty, tone (2, 0, inputRate), inputRate);
        cases.push_back ({ "an input that holds no audio",
                           { "--in", empty.getFullPathName(), "--out", out },
                           1,
                           "file " + empty.getFullPathName() + " holds no audio." });
        // The header keeps the count in 16 bits.
        const auto manyChannels = folder.getChildFile ("many channels.wav");
        ASSERT_TRUE (input.copyFileTo (manyChannels));
        {
            // JUCE opens an existing file without truncating it, so after setPosition() the two
            // bytes are overwritten in place and the rest of the copy is kept. The braces close
            // the stream before the renderer reads the file.
            juce::FileOutputStream header (manyChannels);
            ASSERT_TRUE (header.openedOk());
            ASSERT_TRUE (header.setPosition (channelCountOffset (manyChannels)));
            header.writeShort ((short) 0xffff);
        }
        cases.push_back ({ "an input claiming 65,535 channels",
                           { "--in", manyChannels.getFullPathName(), "--out", out },
                           1,
                           "has 65535 channels: the effect takes a mono or a stereo file." });
        // The header of a file cut short still claims all its audio, which would render as silence.
        juce::MemoryBlock whole;
        ASSERT_TRUE (input.loadFileAsData (whole));
        const auto truncated = folder.getChildFile ("truncated.wav");
        // The whole file holds 4410 frames of 2 channels at 4 bytes, 35280 bytes of audio. The
        // first 244 bytes keep the header that claims them but hardly any of the audio.
        ASSERT_TRUE (truncated.replaceWithData (whole.getData(), 244));
        cases.push_back ({ "an input whose header claims more audio than it holds",
                           { "--in", truncated.getFullPathName(), "--out", out },
                           1,
                           "could not be decoded completely: its header claims more audio than it holds." });
    }
    else
    {
        // The instrument has no such option, so the refusal comes from the command line (code 2);
        // that `input` does not exist here makes no difference.
        cases.push_back ({ "an effect option",
                           { "--in", input.getFullPathName(), "--out", out },
                           2,
                           "Unknown option --in." });
    }
    for (const auto& c : cases)
    {
        // Adds the case's name to failures reported inside this turn of the loop, as the cases
        // share the same checks.
        SCOPED_TRACE (c.what);
        const auto run = render (c.arguments);
        EXPECT_EQ (run.exitCode, c.exitCode);
        EXPECT_TRUE (run.output.contains (c.message)) << run.output;
    }
    // The cases that name an output share this one, apart from the one whose name is too long, so
    // a single check at the end shows that none of the refused runs created it.
    EXPECT_FALSE (folder.getChildFile ("out.wav").exists());
}

// A file cut short keeps the header that promised all of it. One whose header states its length is refused as
// the input or the sidechain before anything is rendered; an Ogg Vorbis file, whose length is read from its
// last page, plays the audio up to it, and the render lasts as long.
TEST_F (RenderTool, InputsCutShortAreRefusedOrPlayOnlyTheirAudio)
{
    if (! isEffectEdition)
        GTEST_SKIP() << "the instrument takes no input";
    const auto out = folder.getChildFile ("out.wav");
    for (const auto& format : writtenFormats())
    {
        const auto whole = folder.getChildFile (juce::String ("whole") + format.extension);
        ASSERT_TRUE (writeAudioFile (whole, format, tone (2, 10 * 44100, inputRate), inputRate));
        // Keeps the first 0.6 of the file, so the start with its header is intact and the end is
        // missing.
        const auto cut = cutShortCopy (whole, juce::String ("cut") + format.extension, 0.6);
        const bool statesItsLength = format.format->getFormatName() != "Ogg-Vorbis file";
        // As a sidechain the cut file goes along with the fixture's whole input, which render()
        // adds; as --in it replaces it.
        for (const juce::String option : { "--in", "--sidechain" })
        {
            SCOPED_TRACE (juce::String (format.name) + " as " + option);
            const auto run =
                render ({ option, cut.getFullPathName(), "--tail", "0", "--out", out.getFullPathName() });
            if (statesItsLength)
            {
                EXPECT_EQ (run.exitCode, 1);
                EXPECT_TRUE (
                    run.output.contains ("file " + cut.getFullPathName()
                                         + " could not be decoded completely: its header claims more "
                                           "audio than it holds."))
                    << run.output;
                // Nothing deletes `out` between runs, so this check needs the refused formats to
                // come before one that plays in writtenFormats().
                EXPECT_FALSE (out.exists());
                continue;
            }
            ASSERT_EQ (run.exitCode, 0) << run.output;
            // With the cut file as the sidechain, the output lasts as long as the fixture's input
            // and says nothing about the cut file's length. That run only has to succeed.
            if (option != "--in")
                continue;
            SampleDataPtr held;
            // loadSampleFile() returns an empty text on success. What it holds serves as the
            // reference, since the number of frames left after the cut is not known beforehand.
            ASSERT_EQ (loadSampleFile (cut, held, false), "");
            const auto reader = readWav (out);
            ASSERT_NE (reader, nullptr);
            EXPECT_EQ (reader->lengthInSamples, held->audio.getNumSamples()) << "the input's audio, no tail";
            // 256 frames cover more than two periods of the 440 Hz tone (about 100 frames each),
            // so they contain its peak of about 0.5. If the end were filled up with silence, the
            // magnitude would fall below 0.2.
            juce::AudioBuffer<float> end (2, 256);
            reader->read (&end, 0, 256, reader->lengthInSamples - 256, true, true);
            EXPECT_GT (end.getMagnitude (0, 0, 256), 0.2f) << "the tone to its last frames";
        }
    }
}

// An MP3 without a tag that counts its frames plays all the frames it holds, as long as the Sample Player
// plays it: at a variable bitrate JUCE's guess from the file's size is far too short, or after quiet small
// frames too long to decode.
TEST_F (RenderTool, Mp3sWithoutALengthTagPlayTheFramesTheyHold)
{
    if (! isEffectEdition)
        GTEST_SKIP() << "the instrument takes no input";
    const auto audio = tone (2, 10 * 44100, inputRate);
    const auto loud = folder.getChildFile ("loud.wav");
    writeWav (loud, audio, inputRate);
    // Three seconds of silence and then the ten seconds of tone. Silence takes little space at a
    // variable bitrate, so the size of the first frames says little about the rest.
    juce::AudioBuffer<float> quietFirst (2, 13 * 44100);
    quietFirst.clear();
    for (int c = 0; c < 2; ++c)
        quietFirst.copyFrom (c, 3 * 44100, audio, c, 0, audio.getNumSamples());
    const auto quiet = folder.getChildFile ("quiet first.wav");
    writeWav (quiet, quietFirst, inputRate);

    const auto out = folder.getChildFile ("out.wav");
    const struct
    {
        const char* what;
        juce::File wav;
        // `kept` is the part of the MP3's bytes that remains and `seconds` the length expected of
        // it: 0.6 of 10 s is 6 s.
        double kept, seconds;
    } cases[] = {
        { "10 s", loud, 1.0, 10.0 },
        { "3 s of silence and 10 s", quiet, 1.0, 13.0 },
        { "10 s cut short", loud, 0.6, 6.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto whole = folder.getChildFile ("whole.mp3");
        // For lame, -V 2 asks for a variable bitrate and -t leaves out the tag that would state
        // the number of frames. Without -t the length could simply be read from the tag.
        const auto encoded = encodeMp3 (c.wav, whole, { "-V", "2", "-t" });
        // The encoder is an outside program, so a machine without it skips the test rather than
        // failing it.
        if (encoded == Encoded::noEncoder)
            GTEST_SKIP() << "lame is not installed (scripts/install-deps.sh installs it)";
        ASSERT_EQ (encoded, Encoded::done);
        const auto mp3 = c.kept < 1.0 ? cutShortCopy (whole, "cut.mp3", c.kept) : whole;

        const auto run =
            render ({ "--in", mp3.getFullPathName(), "--tail", "0", "--out", out.getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << run.output;
        SampleDataPtr held;
        ASSERT_EQ (loadSampleFile (mp3, held, false), "");
        const auto reader = readWav (out);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->lengthInSamples, held->audio.getNumSamples()) << "as long as the Sample Player's";
        // The half second of tolerance is needed because the encoder pads the audio, and because a
        // cut at 0.6 of the bytes is only roughly 0.6 of the time at a variable bitrate. The exact
        // length is compared with the loader's above.
        EXPECT_NEAR ((double) reader->lengthInSamples / inputRate, c.seconds, 0.5);
        // A wider window than for the other formats: 4096 frames are more than three MP3 frames of
        // 1152, so padding at the end does not hide the tone.
        juce::AudioBuffer<float> end (2, 4096);
        reader->read (&end, 0, 4096, reader->lengthInSamples - 4096, true, true);
        EXPECT_GT (end.getMagnitude (0, 0, 4096), 0.2f) << "the tone to its last frames";
    }
}

TEST_F (RenderTool, TheEffectRefusesToRunWithoutAnInput)
{
    if (! isEffectEdition)
        GTEST_SKIP() << "the instrument needs no input";
    // Calls runRenderer() directly, because render() would add the very option whose absence is
    // tested.
    const auto run =
        runRenderer ({ "--note", "60", "--out", folder.getChildFile ("out.wav").getFullPathName() });
    EXPECT_EQ (run.exitCode, 2);
    EXPECT_TRUE (run.output.contains (
        "The effect renderer plays an audio file through the effect: name it with --in."))
        << run.output;
    EXPECT_TRUE (run.output.contains ("--in FILE")) << "its own help follows";
}

TEST_F (RenderTool, ReplacesARegularFileWholeAndLeavesAnythingElseAsItWas)
{
    const auto regular = folder.getChildFile ("old.wav");
    regular.replaceWithText ("an older render");
    const auto existingFolder = folder.getChildFile ("folder.wav");
    existingFolder.getChildFile ("inside").createDirectory();
    const auto pipe = folder.getChildFile ("pipe.wav");
    // No process has this FIFO open. A renderer that opened it for writing would wait for a reader
    // and hang the test, so its kind must be found out without such an open.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0644), 0);
    // A device node of its own where that is allowed (as root); else the system's, which no one else may
    // replace.
    auto device = folder.getChildFile ("null.wav");
    // Major 1, minor 3 is Linux's null device. A node of the test's own keeps the system's out of
    // reach when running as root, who would be allowed to replace it.
    if (::mknod (device.getFullPathName().toRawUTF8(), S_IFCHR | 0666, makedev (1, 3)) != 0)
        device = juce::File ("/dev/null");
    const auto link = folder.getChildFile ("link.wav");
    const auto linked = folder.getChildFile ("linked.txt");
    linked.replaceWithText ("the link's target");
    // The link is made at `link` and points to `linked`; `true` allows an existing file there to
    // be replaced.
    ASSERT_TRUE (linked.createSymbolicLink (link, true));
    // Root may write anywhere: there the folder no one may write in is one of the kernel's.
    auto lockedFolder = folder.getChildFile ("locked");
    lockedFolder.createDirectory();
    ::chmod (lockedFolder.getFullPathName().toRawUTF8(), 0555);
    // Permission bits do not stop root, so mode 0555 would let the render succeed. Creating a file
    // in /proc is refused for root as well.
    if (::geteuid() == 0)
        lockedFolder = juce::File ("/proc");

    struct Case
    {
        const char* what;
        juce::String out;
        bool replaced;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        { "a regular file", regular.getFullPathName(), true, 0, "Rendered" },
        { "a folder", existingFolder.getFullPathName(), false, 1,
          "is a folder, not a regular file: it is left as it is." },
        { "a pipe", pipe.getFullPathName(), false, 1, "is a pipe, not a regular file: it is left as it is." },
        { "a device node", device.getFullPathName(), false, 1,
          "is a device, not a regular file: it is left as it is." },
        { "a symbolic link", link.getFullPathName(), false, 1,
          "is a symbolic link, not a regular file: it is left as it is." },
        { "an empty name", "", false, 2, "The option --out needs a file name." },
        { "a folder that cannot be written", lockedFolder.getChildFile ("new.wav").getFullPathName(), false,
          1, "could not be written" },
        { "a missing folder", folder.getChildFile ("missing/new.wav").getFullPathName(), false, 1,
          "could not be written: its folder does not exist." },
        { "another extension", folder.getChildFile ("old.txt").getFullPathName(), false, 2,
          "The file to write must end in .wav: the renderer writes only WAV files." },
    };
    // Created after the table but before the first run, so the case with another extension has
    // content to lose.
    folder.getChildFile ("old.txt").replaceWithText ("not audio");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // An empty name must not reach the working folder, which it would name.
        const auto target = c.out.isEmpty() ? juce::File::getCurrentWorkingDirectory() : juce::File (c.out);
        const auto before = stateAt (target);
        // Taken on every turn, not just for the link's own case, so that no run can change the
        // link's target unnoticed.
        const auto linkedBefore = stateAt (linked);

        const auto run = render ({ "--note", "60", "--seconds", "0.05", "--out", c.out });
        EXPECT_EQ (run.exitCode, c.exitCode) << run.output;
        EXPECT_TRUE (run.output.contains (c.message)) << run.output;

        const auto after = stateAt (target);
        if (c.replaced)
        {
            EXPECT_TRUE (S_ISREG (after.mode));
            // The render goes to another file, which is then renamed. The old file still exists
            // while the new one is written, so the two cannot share an inode number; the same
            // number would mean the old file was overwritten in place.
            EXPECT_NE (after.inode, before.inode) << "a new file took the old one's name";
            const auto reader = readWav (target);
            ASSERT_NE (reader, nullptr);
            EXPECT_GT (reader->lengthInSamples, 0);
        }
        else
        {
            EXPECT_TRUE (after == before);
        }
        EXPECT_TRUE (stateAt (linked) == linkedBefore) << "a link's target is never written through";
        // Counts the entries without and with the hidden ones: the two differ if a file whose name
        // starts with a dot was left in the folder.
        EXPECT_EQ (folder.getNumberOfChildFiles (
                       juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"),
                   folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"))
            << "no temporary file is left behind";
    }
    ::chmod (folder.getChildFile ("locked").getFullPathName().toRawUTF8(), 0755);
}

// An output that is one of the files the render reads, by its own path or another, is refused before anything
// is written: the rename would replace the recording with its own render.
TEST_F (RenderTool, RefusesAnOutputThatIsAFileItReads)
{
    // Files the render reads, all named .wav so that the output's extension is not what refuses them.
    const auto patchFile = writeOutputOnlyPatch ("patch.wav");
    juce::MidiFile midi;
    // An empty track is enough for a valid MIDI file, as the contents are not what is tested.
    midi.addTrack (juce::MidiMessageSequence());
    const auto midiFile = folder.getChildFile ("midi.wav");
    {
        juce::FileOutputStream stream (midiFile);
        ASSERT_TRUE (midi.writeTo (stream));
    }
    const auto sidechain = folder.getChildFile ("sidechain.wav");
    writeWav (sidechain, tone (1, 100, inputRate), inputRate);

    const auto sub = folder.getChildFile ("sub");
    sub.createDirectory();
    const auto folderLink = folder.getChildFile ("folder link");
    // A link inside the folder that leads back to the folder itself, so every file in it has a
    // second path.
    ASSERT_TRUE (folder.createSymbolicLink (folderLink, true));
    const auto fileLink = folder.getChildFile ("file link.wav");
    const auto hardLink = folder.getChildFile ("hard link.wav");
    // The file that gets the aliases: the input in the effect edition, the patch in the other. The
    // arguments name the patch in both, and render() adds the input for the effect.
    const auto read = isEffectEdition ? input : patchFile;
    const auto isRead =
        juce::String (isEffectEdition ? "is the input " : "is the patch ") + read.getFullPathName();
    ASSERT_TRUE (read.createSymbolicLink (fileLink, true));
    // A hard link has no target to resolve. Both names share one inode, so resolving the paths
    // would still give two different ones.
    ASSERT_EQ (::link (read.getFullPathName().toRawUTF8(), hardLink.getFullPathName().toRawUTF8()), 0);
    const auto readName = read.getFileName();
    // A patch that plays a sample, as the factory "Sampled Tine" plays "Tine.wav" beside it.
    const auto sample = folder.getChildFile ("Tine.wav");
    writeWav (sample, tone (1, 100, 48000.0), 48000.0);
    const auto sampleHardLink = folder.getChildFile ("hard link to the sample.wav");
    ASSERT_EQ (::link (sample.getFullPathName().toRawUTF8(), sampleHardLink.getFullPathName().toRawUTF8()),
               0);
    TestPatch playing;
    playing.add (kind::output);
    // The sample is named inside the patch and not on the command line, so the renderer has to
    // look into the patch to know that it reads this file.
    playing.module (playing.add (kind::samplePlayer)).samplePath = sample.getFullPathName();
    DocumentState playingState;
    playingState.patch = playing.patch;
    const auto samplePatch = folder.getChildFile ("Sampled Tine.qsp");
    writePatch (samplePatch, *writePatchXml (playingState, folder.getFullPathName()));
    const auto isTheSample = "is the sample " + sample.getFullPathName();

    struct Case
    {
        const char* what;
        juce::StringArray arguments;
        juce::String out;
        juce::String message;
    };
    // The end of the message tells how the match was found: a ":" after the name when the output
    // is the same path, "by another path" when only the file behind it is the same. The ".." case
    // belongs to the first kind. An output that is a link to a file being read gets this message
    // and not the one about symbolic links.
    std::vector<Case> cases = {
        { "the patch",
          { "--patch", patchFile.getFullPathName() },
          patchFile.getFullPathName(),
          "is the patch " + patchFile.getFullPathName() + ": the render would replace a file it reads" },
        { "the MIDI file",
          { "--midi", midiFile.getFullPathName() },
          midiFile.getFullPathName(),
          "is the MIDI file " + midiFile.getFullPathName() },
        // Read as the path it names once the ".." is taken out.
        { "through a \"..\"",
          { "--patch", patchFile.getFullPathName() },
          sub.getFullPathName() + "/../" + readName,
          isRead + ":" },
        { "through a link to its folder",
          { "--patch", patchFile.getFullPathName() },
          folderLink.getChildFile (readName).getFullPathName(),
          isRead + " by another path" },
        { "a link to it",
          { "--patch", patchFile.getFullPathName() },
          fileLink.getFullPathName(),
          isRead + " by another path" },
        { "a hard link to it",
          { "--patch", patchFile.getFullPathName() },
          hardLink.getFullPathName(),
          isRead + " by another path" },
        { "the sample the patch plays",
          { "--patch", samplePatch.getFullPathName() },
          sample.getFullPathName(),
          isTheSample + ": the render would replace a file it reads" },
        { "the sample through a link to its folder",
          { "--patch", samplePatch.getFullPathName() },
          folderLink.getChildFile (sample.getFileName()).getFullPathName(),
          isTheSample + " by another path" },
        { "a hard link to the sample",
          { "--patch", samplePatch.getFullPathName() },
          sampleHardLink.getFullPathName(),
          isTheSample + " by another path" },
    };
    if (isEffectEdition)
    {
        // No arguments of its own: render() supplies --in with the very file that is named as the
        // output.
        cases.push_back ({ "the input",
                           {},
                           input.getFullPathName(),
                           "The output " + input.getFullPathName() + " is the input "
                               + input.getFullPathName()
                               + ": the render would replace a file it reads, so it is left as it is." });
        cases.push_back ({ "the sidechain",
                           { "--sidechain", sidechain.getFullPathName() },
                           sidechain.getFullPathName(),
                           "is the sidechain " + sidechain.getFullPathName() });
    }
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Called before and after the run. In the instrument edition `input` does not exist either
        // time, and two missing states compare equal, so the list serves both editions.
        const auto readFiles = [&]
        {
            return std::vector<PathState> { stateAt (input),    stateAt (sidechain), stateAt (patchFile),
                                            stateAt (midiFile), stateAt (sample),    stateAt (samplePatch) };
        };
        const auto before = readFiles();
        auto arguments = c.arguments;
        arguments.addArray ({ "--seconds", "0.05", "--out", c.out });
        const auto run = render (arguments);
        // Code 1 and not 2: the options are well formed, and it is the files that forbid the
        // render.
        EXPECT_EQ (run.exitCode, 1);
        EXPECT_TRUE (run.output.contains (c.message)) << run.output;
        EXPECT_TRUE (readFiles() == before) << "nothing it reads is touched";
    }
    EXPECT_EQ (folder.getNumberOfChildFiles (
                   juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"),
               folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"))
        << "no temporary file was made";
}

// A path is followed as the system follows it: a ".." after a link to a folder leads up from the link's
// target, not back to the folder the link is in, as JUCE's reading of the text would have it. So the render is
// written where the system would open the path, and the files it reads are the ones the system opens; a path
// the system cannot follow is refused.
TEST_F (RenderTool, FollowsALinkedFolderBeforeADotDotAsTheSystemDoes)
{
    // near/link will point to far/deep. So near/link/../patch.qsp is far/patch.qsp to the system,
    // but near/patch.qsp when ".." just strikes out the part before it.
    const auto near = folder.getChildFile ("near"), far = folder.getChildFile ("far/deep");
    ASSERT_TRUE (near.createDirectory() && far.createDirectory());
    const auto link = near.getChildFile ("link");
    ASSERT_TRUE (far.createSymbolicLink (link, true));
    // Joined as plain text on purpose: getChildFile() would resolve the ".." itself, and the
    // renderer would never see it.
    const auto throughLink = [&] (const juce::String& name)
    { return link.getFullPathName() + "/../" + name; };
    // What the text would name once its ".." is taken out: none of it may be read or written.
    const auto decoy = near.getChildFile ("patch.qsp");
    // Not a valid patch, so a renderer that took the path by its text would fail to load it and
    // give an exit code other than 0.
    decoy.replaceWithText ("not a patch");
    writeOutputOnlyPatch ("far/patch.qsp");
    juce::StringArray arguments { "--patch", throughLink ("patch.qsp"), "--seconds", "0.05" };
    if (isEffectEdition)
    {
        ASSERT_TRUE (input.copyFileTo (folder.getChildFile ("far/input.wav")));
        near.getChildFile ("input.wav").replaceWithText ("not audio");
        // Naming the input here also keeps render() from adding the fixture's own, which would not
        // go through the link.
        arguments.addArray ({ "--in", throughLink ("input.wav") });
    }
    arguments.addArray ({ "--out", throughLink ("out.wav") });

    const auto run = render (arguments);
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (folder.getChildFile ("far/out.wav").existsAsFile()) << "where the system opens the path";
    EXPECT_FALSE (near.getChildFile ("out.wav").exists());
    // The message has to name the file that was really written, not the path as it was typed.
    EXPECT_TRUE (run.output.contains (folder.getChildFile ("far/out.wav").getFullPathName())) << run.output;

    // "missing" does not exist, so the system cannot enter it and go back up. By text alone the
    // path would reduce to near/out.wav, which could be written.
    const auto unreachable = near.getFullPathName() + "/missing/../out.wav";
    const auto refused = render ({ "--seconds", "0.05", "--out", unreachable });
    EXPECT_EQ (refused.exitCode, 1);
    EXPECT_TRUE (refused.output.contains ("The file " + unreachable
                                          + " could not be written: No such file or directory."))
        << refused.output;
    // By text alone this would be the decoy, which does exist, so the reason in the message
    // matters here: it has to be that the path was not found, not that the patch is bad.
    const auto unreachablePatch = near.getFullPathName() + "/missing/../patch.qsp";
    const auto unread = render ({ "--patch", unreachablePatch, "--seconds", "0.05", "--out",
                                  near.getChildFile ("out.wav").getFullPathName() });
    EXPECT_EQ (unread.exitCode, 1);
    EXPECT_TRUE (unread.output.contains ("The file " + unreachablePatch
                                         + " could not be read: No such file or directory."))
        << unread.output;
    EXPECT_FALSE (near.getChildFile ("out.wav").exists());
}

// An MP3 with junk between its frames plays past it, as JUCE's decoder goes on past it, and the effect renders
// just what the Sample Player holds of it: both read it through the same reader. Here the frame after the junk
// decodes to nothing, so the audio ends a frame before the frames end.
TEST_F (RenderTool, AnMp3WithJunkBetweenFramesPlaysWhatTheSamplePlayerHolds)
{
    if (! isEffectEdition)
        GTEST_SKIP() << "the instrument takes no input";
    juce::MemoryBlock tone;
    ASSERT_TRUE (juce::File (NODEWHARF_MP3_FILES).getChildFile ("tone.mp3").loadFileAsData (tone));
    // Between its 23rd and 24th frames (47 of 1152 samples), and an ID3v1 tag at the end.
    constexpr size_t frameBoundary = 13464;
    juce::MemoryOutputStream bytes;
    bytes.write (tone.getData(), frameBoundary);
    // The zeros hold no frame header, so the reader has to search through 20000 bytes before it
    // finds the next frame.
    bytes.writeRepeatedByte (0, 20000);
    bytes.write (static_cast<const char*> (tone.getData()) + frameBoundary, tone.getSize() - frameBoundary);
    // An ID3v1 tag is 128 bytes that begin with "TAG", so 125 more follow. It must not be taken
    // for audio either.
    bytes.write ("TAG", 3);
    bytes.writeRepeatedByte (0, 125);
    const auto mp3 = folder.getChildFile ("junk.mp3");
    ASSERT_TRUE (mp3.replaceWithData (bytes.getData(), bytes.getDataSize()));

    const auto out = folder.getChildFile ("out.wav");
    const auto run =
        render ({ "--in", mp3.getFullPathName(), "--tail", "0", "--out", out.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    SampleDataPtr held;
    ASSERT_EQ (loadSampleFile (mp3, held, false), "");
    const auto frames = held->audio.getNumSamples();
    // One frame fewer than the 47 in the file: 46 × 1152 = 52992 samples.
    EXPECT_EQ (frames, 46 * 1152) << "past the junk";
    const auto reader = readWav (out);
    ASSERT_NE (reader, nullptr);
    ASSERT_EQ (reader->lengthInSamples, frames);
    juce::AudioBuffer<float> written (2, frames);
    ASSERT_TRUE (reader->read (&written, 0, frames, 0, true, true));
    // Exact equality is possible because the effect's default patch passes its input on unchanged
    // and the WAV file holds floats.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < frames; ++i)
            ASSERT_EQ (written.getSample (channel, i), held->audio.getSample (channel, i))
                << "channel " << channel << ", sample " << i;
}

// However a render ends early, it leaves the target as it was and nothing else beside it: the file it writes
// has no name until it is complete. SIGKILL cannot be caught, so only an unnamed file survives it cleanly.
TEST_F (RenderTool, AnInterruptedRenderLeavesTheTargetAsItWasAndNothingElse)
{
    // Bounds the wait for the first sign of writing, so a renderer that never opens its output
    // fails the test instead of hanging it.
    constexpr int startBoundMs = 60000;
    const auto target = folder.getChildFile ("kept.wav");
    target.replaceWithText ("an older render");
    for (const auto signalNumber : { SIGINT, SIGTERM, SIGHUP, SIGKILL })
    {
        SCOPED_TRACE (::strsignal (signalNumber));
        const auto before = stateAt (target);
        // An hour of audio, so that the render is still going when the signal arrives.
        juce::StringArray arguments { "--seconds", "3600", "--out", target.getFullPathName() };
        // startRenderer() does not go through render(), so the effect's input has to be added
        // here.
        if (isEffectEdition)
            arguments.addArray ({ "--in", input.getFullPathName() });
        const auto child = startRenderer (arguments);
        ASSERT_GT (child, 0);

        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) startBoundMs;
        // Waits until the output file is open, as a signal sent earlier would prove nothing about
        // a half-written one. `input` is left out because the effect holds it open for reading,
        // which is not a sign of writing.
        while (! writesInto (child, folder, input) && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::sleep (2);
        EXPECT_TRUE (writesInto (child, folder, input)) << "the render began writing";
        ::kill (child, signalNumber);
        int status = 0;
        ASSERT_EQ (::waitpid (child, &status, 0), child);
        // The process must be seen to die of the signal itself. One that caught it and then exited
        // normally, even with an error code, would not pass.
        EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == signalNumber) << status;

        EXPECT_TRUE (stateAt (target) == before);
        juce::StringArray names;
        // Hidden files are listed too, as no flag leaves them out. A folder is read in no fixed
        // order, hence the sort before the names are compared.
        for (const auto& entry :
             juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getFileName());
        names.sort (false);
        EXPECT_EQ (names.joinIntoString (" "), isEffectEdition ? "input.wav kept.wav" : "kept.wav");
    }
}

// A full disk fails the render with the system's reason, and leaves the target as it was and nothing beside
// it. The small file system is a tmpfs of its own, which only root may mount.
TEST_F (RenderTool, AFullDiskIsReportedWithItsReason)
{
    const auto small = folder.getChildFile ("small");
    small.createDirectory();
    const auto path = small.getFullPathName().toStdString();
    if (::mount ("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0)
        GTEST_SKIP() << "a small file system of its own needs the right to mount one: "
                     << std::strerror (errno);
    // A scope guard: the pointer does not own the string, and its deleter unmounts instead of
    // freeing. `path` is declared earlier and so outlives it. The unmount thus happens before
    // TearDown() deletes the folder, and MNT_DETACH lets it succeed even if something there is
    // still in use.
    const std::unique_ptr<const std::string, void (*) (const std::string*)> unmount (
        &path, [] (const std::string* mounted) { ::umount2 (mounted->c_str(), MNT_DETACH); });

    const auto target = small.getChildFile ("full.wav");
    target.replaceWithText ("an older render");
    const auto before = stateAt (target);
    // Two seconds of stereo floats take 768000 bytes at 48000 Hz and 705600 at the effect's 44100
    // Hz, far more than the 64 KiB there are, so the disk fills up during the render.
    const auto run = render ({ "--note", "60", "--seconds", "2", "--out", target.getFullPathName() });
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_TRUE (run.output.contains ("could not be written: No space left on device.")) << run.output;
    EXPECT_TRUE (stateAt (target) == before);
    EXPECT_EQ (small.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "nothing beside it";
}

// The temporary name adds little, so a target whose name is as long as the file system allows still works.
TEST_F (RenderTool, WritesATargetWhoseNameReachesTheFileSystemsLimit)
{
    const auto longest = (int) ::pathconf (folder.getFullPathName().toRawUTF8(), _PC_NAME_MAX);
    // pathconf() gives -1 when there is no limit to report, and a limit of 4 or less would leave
    // no letter before ".wav".
    ASSERT_GT (longest, 4);
    // Exactly at the limit: with 255, 251 letters and four characters. A temporary name made by
    // adding to this one would be too long.
    const auto target = folder.getChildFile (juce::String::repeatedString ("n", longest - 4) + ".wav");
    const auto run = render ({ "--seconds", "0.05", "--out", target.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    const auto reader = readWav (target);
    ASSERT_NE (reader, nullptr);
    EXPECT_GT (reader->lengthInSamples, 0);
}

TEST_F (RenderTool, AMidiFileWithAHugeTimeStopsAtTheLimit)
{
    if (isEffectEdition)
        GTEST_SKIP() << "the effect lasts as long as its input";
    // An output module alone renders quickly, so the hour of the limit takes a moment at 8 kHz.
    const auto patchFile = writeOutputOnlyPatch ("quiet.qsp");

    const auto wav = folder.getChildFile ("long.wav");
    // A length past 3600 s is refused when --seconds asks for it, but a MIDI file that asks for
    // more is rendered up to the limit, with exit code 0 and a warning.
    const auto run =
        render ({ "--patch", patchFile.getFullPathName(), "--midi",
                  juce::File (NODEWHARF_MIDI_FILES).getChildFile ("huge-delta.mid").getFullPathName(),
                  "--rate", "8000", "--block", "8192", "--out", wav.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains (
        "Warning: The MIDI file asks for 279622.3 seconds: the render stops at the limit of 3600 seconds."))
        << run.output;
    const auto reader = readWav (wav);
    ASSERT_NE (reader, nullptr);
    // An hour at 8000 Hz is 28,800,000 frames, which blocks of 8192 do not divide, so the last
    // block has to be cut to end exactly at the limit.
    EXPECT_EQ (reader->lengthInSamples, 3600 * 8000);
}

TEST_F (RenderTool, TheEffectsDefaultPatchWritesItsInputBackSampleForSample)
{
    if (! isEffectEdition)
        GTEST_SKIP() << "the instrument takes no input";
    // The same tone SetUp() wrote to `input`, computed again as the reference, so the samples are
    // compared with the source and not with a file read back.
    const auto stereo = tone (2, inputFrames, inputRate);
    const auto mono = folder.getChildFile ("mono.wav");
    writeWav (mono, tone (1, inputFrames, inputRate), inputRate);

    struct Case
    {
        const char* what;
        juce::File in;
        const char* block;
        juce::StringArray extra;
    };
    // With a block of 1000 the 4410 frames are four full blocks and one of 410, so a wrong last
    // block would show in the length or in the final samples. The sidechain case expects the same
    // result, as the default patch must not let the sidechain into the output.
    const Case cases[] = {
        { "stereo in blocks of 64", input, "64", {} },
        { "stereo in blocks of 1000, which do not divide the input", input, "1000", {} },
        { "mono, into both channels", mono, "256", {} },
        { "with a sidechain", input, "256", { "--sidechain", mono.getFullPathName() } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto wav = folder.getChildFile ("through.wav");
        // --tail 0 drops the two seconds that would otherwise follow, so the output can be exactly
        // as long as the input.
        auto arguments =
            juce::StringArray { "--in",  c.in.getFullPathName(), "--tail", "0", "--block", c.block,
                                "--out", wav.getFullPathName() };
        arguments.addArray (c.extra);
        const auto run = render (arguments);
        ASSERT_EQ (run.exitCode, 0) << run.output;

        const auto reader = readWav (wav);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->sampleRate, inputRate) << "the input's rate";
        ASSERT_EQ (reader->lengthInSamples, inputFrames);
        juce::AudioBuffer<float> written (2, inputFrames);
        ASSERT_TRUE (reader->read (&written, 0, inputFrames, 0, true, true));
        const auto monoInput = c.in == mono;
        // ASSERT and not EXPECT, so the first wrong sample ends the test instead of printing
        // thousands of failures. A delay of a single sample would fail here as well.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < inputFrames; ++i)
                ASSERT_EQ (written.getSample (channel, i), stereo.getSample (monoInput ? 0 : channel, i))
                    << "channel " << channel << ", sample " << i;
    }
}

TEST_F (RenderTool, PlaysAPatchWithRefusedSamplesAndWarnsOncePerReference)
{
    // A mono file that could be played, so if it were loaded there would be no warning for it, and
    // the count below would come out as 5.
    const auto outside = folder.getChildFile ("outside.wav");
    writeWav (outside, tone (1, 100, 48000.0), 48000.0);
    const auto pipe = folder.getChildFile ("pipe.wav");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0644), 0);
    const auto sampleFolder = folder.getChildFile ("folder.wav");
    sampleFolder.createDirectory();
    const auto eightChannels = folder.getChildFile ("eight.wav");
    writeWav (eightChannels, tone (8, 100, 48000.0), 48000.0);
    // A placeholder that survives into the XML, where climbOut() finds the module by it and puts
    // in the pair of paths it needs.
    const juce::String climbingMarker ("climbs-out");

    TestPatch patch;
    patch.add (kind::output);
    // Seven modules but six different references: "/dev/zero" is there twice and must be warned
    // about once.
    const juce::String references[] = { pipe.getFullPathName(),
                                        "/dev/zero",
                                        sampleFolder.getFullPathName(),
                                        folder.getChildFile ("gone.wav").getFullPathName(),
                                        climbingMarker,
                                        eightChannels.getFullPathName(),
                                        "/dev/zero" };
    for (const auto& reference : references)
        patch.module (patch.add (kind::samplePlayer)).samplePath = reference;
    DocumentState state;
    state.patch = patch.patch;
    const auto patchFile = folder.getChildFile ("patches/samples.qsp");
    auto root = writePatchXml (state, patchFile.getParentDirectory().getFullPathName());
    // The outside file, named by a relative path that climbs out of the patch's folder.
    std::function<void (juce::XmlElement&)> climbOut = [&] (juce::XmlElement& element)
    {
        if (element.getStringAttribute ("samplePath") == climbingMarker)
        {
            // The absolute path does not exist, which leaves the relative one to try. From
            // "patches" it leads to the real outside.wav, yet the file must be reported as
            // missing, under its absolute name.
            element.setAttribute ("samplePath", "/gone/outside.wav");
            element.setAttribute ("relativeSamplePath", "../outside.wav");
        }
        for (auto* child : element.getChildIterator())
            climbOut (*child);
    };
    climbOut (*root);
    writePatch (patchFile, *root);

    const auto wav = folder.getChildFile ("samples.wav");
    const auto run = render (
        { "--patch", patchFile.getFullPathName(), "--seconds", "0.1", "--out", wav.getFullPathName() });
    // Refused samples are not an error: the patch still renders, its output is written and the
    // exit code is 0.
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (wav.existsAsFile());
    const auto lines = juce::StringArray::fromLines (run.output);
    int warnings = 0;
    // Counting by the common start of the line catches a repeated or unexpected warning, which the
    // search for each text further down would miss.
    for (const auto& line : lines)
        warnings += line.startsWith ("Warning: the sample \"") ? 1 : 0;
    EXPECT_EQ (warnings, 6) << run.output;
    // The reader's own reason for each.
    const juce::String missing ("Sample file is missing. Load a replacement.");
    // A folder is reported as missing and not as unreadable, like the path that is gone and the
    // one that climbs out; the FIFO and the device are named for what they are.
    const std::pair<juce::String, juce::String> reasons[] = {
        { pipe.getFullPathName(), "This file could not be read as audio. It is a FIFO, not a regular file." },
        { "/dev/zero", "This file could not be read as audio. It is a device, not a regular file." },
        { sampleFolder.getFullPathName(), missing },
        { folder.getChildFile ("gone.wav").getFullPathName(), missing },
        { "/gone/outside.wav", missing },
        { eightChannels.getFullPathName(), "Choose a mono or stereo audio file." },
    };
    for (const auto& [reference, reason] : reasons)
        EXPECT_TRUE (run.output.contains ("Warning: the sample \"" + reference + "\" was refused: " + reason
                                          + " Its module plays without it."))
            << reference << "\n"
            << run.output;
}
} // namespace nodewharf::test
