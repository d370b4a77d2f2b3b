/*
 * Checks how samples are decoded, what peaks and halved copies are made from them, and what
 * loading from disk answers. The decode tests use a reader whose values come from a function, so
 * lengths at and past the limit need no file; the load tests write real files into a temporary
 * folder. Failures are checked twice over, by the exact message and by the caller's pointer, which
 * must still hold what it held before. The permission test loads in a child process, because
 * giving up root cannot be undone for the tests after it.
 */
#include "assets/SampleData.h"

#include "AssetTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

using namespace nodewharf;

namespace
{
// A reader that claims any shape without holding the audio, so the limits are tested without big files.
class FakeReader : public juce::AudioFormatReader
{
public:
    FakeReader (int channels, juce::int64 length, double rate,
                std::function<float (int, juce::int64)> value = {})
        : juce::AudioFormatReader (nullptr, "fake")
        , sampleValue (std::move (value))
    {
        // These base class fields are the shape a decoder sees. Declaring floating-point data is
        // what lets `readSamples` write floats through the int pointers.
        numChannels = (unsigned int) channels;
        lengthInSamples = length;
        sampleRate = rate;
        bitsPerSample = 32;
        usesFloatingPointData = true;
    }

    // JUCE may pass a null pointer for a channel nobody wants, which is skipped. With `failReads`
    // set the buffer is still filled, so the return value is the sign of the failure.
    bool readSamples (int* const* dest, int numDest, int startOffset, juce::int64 startSample,
                      int count) override
    {
        for (int c = 0; c < numDest; ++c)
            if (auto* out = reinterpret_cast<float*> (dest[c]))
                for (int i = 0; i < count; ++i)
                    out[startOffset + i] = sampleValue ? sampleValue (c, startSample + i) : 0.0f;
        return ! failReads;
    }

    // Gives the value for a channel and a frame counted from the start of the audio; when empty,
    // the reader gives silence.
    std::function<float (int, juce::int64)> sampleValue;
    bool failReads = false;
};

juce::File writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double rate = 48000.0)
{
    // `juce::FileOutputStream` appends to a file that exists, so an old one has to go first.
    file.deleteFile();
    juce::WavAudioFormat wav;
    // The writer owns the stream. Its destruction on return completes the header, so the file can
    // be read once this function is done.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (
        new juce::FileOutputStream (file), rate, (unsigned int) audio.getNumChannels(), 24, {}, 0));
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    return file;
}
} // namespace

TEST (SampleData, DecodeRefusals)
{
    struct Case
    {
        const char* what;
        int channels;
        juce::int64 length;
        double rate;
        const char* message;
    };
    const char* unreadable = "This file could not be read as audio.";
    const char* tooLarge = "Sample is too large (64 MiB decoded limit). Choose a shorter file.";
    // 64 MiB of four-byte floats are 16,777,216 values over all channels: the mono case is one
    // over, and 8,388,609 stereo frames make 16,777,218. The case of four channels has one frame,
    // so its refusal cannot come from its size.
    const Case cases[] = {
        { "no frames", 1, 0, 44100.0, unreadable },
        { "no channels", 0, 100, 44100.0, unreadable },
        { "rate 0", 1, 100, 0.0, unreadable },
        { "rate NaN", 1, 100, std::nan (""), unreadable },
        { "four channels", 4, 1, 44100.0, "Choose a mono or stereo audio file." },
        { "mono over the limit", 1, 16777217, 44100.0, tooLarge },
        { "stereo over the limit", 2, 8388609, 44100.0, tooLarge },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FakeReader reader (c.channels, c.length, c.rate);
        // The check compares pointers, so even an equal sample put in its place would fail.
        const auto previous = std::make_shared<const SampleData>();
        SampleDataPtr out = previous;
        EXPECT_EQ (decodeSampleFile (&reader, out, true), c.message);
        EXPECT_EQ (out, previous) << "a failure keeps the caller's sample";
    }

    SampleDataPtr out;
    EXPECT_EQ (decodeSampleFile (nullptr, out, false), unreadable);

    // The shape is valid here, so the refusal comes from the read itself.
    FakeReader failing (1, 10, 44100.0);
    failing.failReads = true;
    EXPECT_EQ (decodeSampleFile (&failing, out, false), "The audio file could not be decoded completely.");
    EXPECT_EQ (out, nullptr);
}

TEST (SampleData, MonoAtTheLimitLoads)
{
    // One frame fewer than the refused mono case: exactly 64 MiB of floats, so the limit itself is
    // allowed.
    FakeReader reader (1, 16777216, 44100.0);
    SampleDataPtr out;
    EXPECT_EQ (decodeSampleFile (&reader, out, false), "");
    ASSERT_NE (out, nullptr);
    EXPECT_EQ (out->audio.getNumSamples(), 16777216);
}

TEST (SampleData, DecodedValuesAreCleanedWithOrWithoutOctaves)
{
    // Finite values are clamped to -1..1, but those that are not finite become 0: 1.5 gives 1,
    // while infinity gives 0 and not 1. The second channel takes the negated values, which tests
    // the other sign of each.
    const float values[] = { 0.5f, 1.5f, -3.0f, std::nanf (""), INFINITY, -0.25f };
    const float cleaned[] = { 0.5f, 1.0f, -1.0f, 0.0f, 0.0f, -0.25f };
    for (bool withOctaves : { false, true })
    {
        SCOPED_TRACE (withOctaves);
        FakeReader reader (2, 6, 96000.0,
                           [&] (int c, juce::int64 i) { return c == 0 ? values[i] : -values[i]; });
        SampleDataPtr out;
        ASSERT_EQ (decodeSampleFile (&reader, out, withOctaves), "");
        EXPECT_EQ (out->sampleRate, 96000.0);
        for (int i = 0; i < 6; ++i)
        {
            EXPECT_EQ (out->audio.getSample (0, i), cleaned[i]);
            // Negating a cleaned 0 gives -0.0f, which compares equal to 0.0f, so the sign of a
            // zero does not matter.
            EXPECT_EQ (out->audio.getSample (1, i), -cleaned[i]);
        }
        EXPECT_EQ (out->octaves.empty(), ! withOctaves);
        // Six frames over 192 columns lie 32 columns apart, so column 0 holds frame 0 alone, at
        // 0.5. Without octaves the peaks stay at 0.
        EXPECT_EQ (out->peaks[0], withOctaves ? 0.5f : 0.0f);
    }
}

TEST (SampleData, PeaksCoverTheirColumns)
{
    const juce::int64 length = 1000;
    // Frame 999 falls in column floor (999 * 192 / 1000) = 191, the last one, and its -0.8 must
    // show as a magnitude. Frame 6 is the first of column 1, which runs to frame 10, so a column
    // boundary one frame late would lose the 0.4.
    FakeReader reader (1, length, 44100.0,
                       [] (int, juce::int64 i) { return i == 999 ? -0.8f : (i == 6 ? 0.4f : 0.01f); });
    SampleDataPtr out;
    ASSERT_EQ (decodeSampleFile (&reader, out, true), "");
    EXPECT_EQ (out->peaks[1], 0.4f) << "frame 6 lies in column floor (6 * 192 / 1000) = 1";
    EXPECT_EQ (out->peaks[191], 0.8f);
    EXPECT_EQ (out->peaks[100], 0.01f);
}

TEST (SampleData, OctaveCopiesHalveDownToOneFrame)
{
    struct Case
    {
        int length;
        std::vector<int> copies;
    };
    // An odd length rounds up: 5 gives 3, then 2, then 1. A single frame is already at the end and
    // gets no copy.
    const Case cases[] = {
        { 1, {} }, { 2, { 1 } }, { 5, { 3, 2, 1 } }, { 1000, { 500, 250, 125, 63, 32, 16, 8, 4, 2, 1 } }
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.length);
        SampleData sample;
        sample.audio.setSize (2, c.length);
        // `setSize` leaves new samples undefined, so they are cleared before the filter reads
        // them.
        sample.audio.clear();
        buildSampleOctaves (sample);
        std::vector<int> lengths;
        for (auto& o : sample.octaves)
        {
            lengths.push_back (o.getNumSamples());
            EXPECT_EQ (o.getNumChannels(), 2);
        }
        EXPECT_EQ (lengths, c.copies);
    }

    // The loop takes in the first and last frames, where a filter that averages neighbours runs
    // out of them on one side and would fade the level if it took the rest as silence.
    SampleData constant;
    constant.audio.setSize (1, 300);
    constant.audio.clear();
    juce::FloatVectorOperations::fill (constant.audio.getWritePointer (0), 0.6f, 300);
    buildSampleOctaves (constant);
    for (int i = 0; i < constant.octaves[0].getNumSamples(); ++i)
        ASSERT_NEAR (constant.octaves[0].getSample (0, i), 0.6f, 1e-6f)
            << "unity gain up to both ends, at " << i;

    // A tone at 0.4 of the source's Nyquist passes; one at 0.9 of it is removed.
    for (auto [fraction, expected] : { std::pair { 0.4, 1.0 }, std::pair { 0.9, 0.0 } })
    {
        SampleData tone;
        tone.audio.setSize (1, 4096);
        // A fraction of 1 is the source's Nyquist, and a copy at half the rate can hold up to 0.5.
        // The tone at 0.4 therefore fits; the one at 0.9 would fold back to an audible tone in the
        // copy if it were not filtered out first.
        for (int i = 0; i < 4096; ++i)
            tone.audio.setSample (0, i, (float) std::cos (juce::MathConstants<double>::pi * fraction * i));
        buildSampleOctaves (tone);
        const auto& half = tone.octaves[0];
        float peak = 0.0f;
        // The tone starts and stops abruptly, which disturbs the filtered ends, so 200 frames are
        // left out at both: 1648 of the 2048 are measured.
        for (int i = 200; i < half.getNumSamples() - 200; ++i)
            peak = std::max (peak, std::abs (half.getSample (0, i)));
        EXPECT_NEAR (peak, expected, 0.02) << fraction;
    }
}

TEST (SampleData, LoadsOnlyRegularAudioFiles)
{
    test::TemporaryFolder folder;
    juce::AudioBuffer<float> stereo (2, 480);
    for (int i = 0; i < 480; ++i)
    {
        stereo.setSample (0, i, 0.5f);
        stereo.setSample (1, i, -0.25f);
    }
    const auto wav = writeWav (folder.get().getChildFile ("tone.wav"), stereo);

    SampleDataPtr out;
    ASSERT_EQ (loadSampleFile (wav, out, true), "");
    EXPECT_EQ (out->audio.getNumChannels(), 2);
    EXPECT_EQ (out->audio.getNumSamples(), 480);
    EXPECT_EQ (out->sampleRate, 48000.0);
    EXPECT_NEAR (out->audio.getSample (1, 100), -0.25f, 1e-6f);
    EXPECT_FALSE (out->octaves.empty());

    juce::AudioBuffer<float> quad (4, 1);
    quad.clear();
    const auto fifo = folder.get().getChildFile ("pipe.wav");
    // Opening a FIFO for reading waits for a writer, and there is none: a loader that opened the
    // file before looking at its kind would hang here.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    folder.get().getChildFile ("notes.wav").replaceWithText ("not audio at all");

    struct Case
    {
        const char* what;
        juce::File file;
        const char* message;
    };
    // A header that claims 2^29 frames, far past the decoded limit, over the 480 the file holds.
    juce::MemoryBlock claiming;
    ASSERT_TRUE (wav.loadFileAsData (claiming));
    const auto* bytes = static_cast<const char*> (claiming.getData());
    const std::string_view data ("data");
    const auto dataChunk =
        (int) (std::search (bytes, bytes + claiming.getSize(), data.begin(), data.end()) - bytes);
    // A search that finds nothing gives the end of the block, and the write below would then land
    // outside it.
    ASSERT_LT (dataChunk, (int) claiming.getSize());
    // Two channels of 24 bits take 6 bytes a frame, so the claim is 3,221,225,472 bytes, which
    // still fits an unsigned 32-bit number. WAV sizes are little-endian, hence the swap on a
    // big-endian machine.
    const auto claimedBytes = juce::ByteOrder::swapIfBigEndian ((juce::uint32) (1u << 29) * 6u);
    // In a RIFF chunk the size follows the four characters of the name.
    claiming.copyFrom (&claimedBytes, dataChunk + 4, 4);
    // The expected message speaks of incomplete decoding and not of a sample too large, although
    // the claimed length is past the limit as well.
    const auto cutShort = folder.get().getChildFile ("claims more.wav");
    ASSERT_TRUE (cutShort.replaceWithData (claiming.getData(), claiming.getSize()));

    const char* missing = "Sample file is missing. Load a replacement.";
    const Case cases[] = {
        { "empty path", juce::File(), missing },
        { "missing file", folder.get().getChildFile ("gone.wav"), missing },
        { "a folder", folder.get(), missing },
        { "a FIFO, which would block", fifo,
          "This file could not be read as audio. It is a FIFO, not a regular file." },
        { "a device", juce::File ("/dev/zero"),
          "This file could not be read as audio. It is a device, not a regular file." },
        { "not audio", folder.get().getChildFile ("notes.wav"), "This file could not be read as audio." },
        { "four channels", writeWav (folder.get().getChildFile ("quad.wav"), quad),
          "Choose a mono or stereo audio file." },
        { "a header claiming more than the limit and the file hold", cutShort,
          "The audio file could not be decoded completely." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Starts from the stereo sample loaded above, which a refusal must leave in place.
        auto kept = out;
        EXPECT_EQ (loadSampleFile (c.file, kept, false), c.message);
        EXPECT_EQ (kept, out);
    }
}

// A sample that is there but closed to its reader is not "missing": the user would look for a file they have.
// Root reads every file, so the load runs in a child process that gives up root first.
TEST (SampleData, AFileItsReaderMayNotOpenIsNotCalledMissing)
{
    test::TemporaryFolder folder;
    juce::AudioBuffer<float> mono (1, 480);
    mono.clear();
    const auto wav = writeWav (folder.get().getChildFile ("closed.wav"), mono);
    ASSERT_EQ (chmod (wav.getFullPathName().toRawUTF8(), 0), 0);
    const auto nobody = (uid_t) 65534;
    // The group is given up before the user, as a process that is no longer root may not change
    // its group. Without root at the start both calls are skipped. The exit code tells the
    // outcomes apart: 2 when root could not be given up, 1 when a sample came out, 0 for a
    // refusal. The message travels through stderr, where the pattern is matched as a regular
    // expression, so its full stops are escaped. `_exit` ends the child without running the exit
    // handlers it inherited.
    EXPECT_EXIT (
        {
            if (getuid() == 0 && (setgid (nobody) != 0 || setuid (nobody) != 0))
                _exit (2);
            SampleDataPtr out;
            std::fprintf (stderr, "%s\n", loadSampleFile (wav, out, false).toRawUTF8());
            _exit (out == nullptr ? 0 : 1);
        },
        testing::ExitedWithCode (0),
        "This file could not be read as audio\\. You do not have permission to read it\\.");
}
