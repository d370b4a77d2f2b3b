/*
 * Follows wavetable files from their bytes to tables of 2048-sample frames, and tables back to a
 * WAV. The bytes are mostly built in memory by makeWt() or test::makeFloatWav() and go through
 * load(), which gathers the message, the table and the expanded flag from loadWavetableFile(). A
 * failed load gives a message and must leave the caller's table alone. Further tests call single
 * steps on their own: opening a file, finding cycles, resampling frames, expanding a table whose
 * frames are alike, and writing. Random input has fixed seeds so that runs can be repeated.
 */
#include "assets/WavetableFiles.h"

#include "AssetTestFiles.h"
#include "assets/WavetableFraming.h"
#include "support/HostileFiles.h"

#include <gtest/gtest.h>

#include <random>

using namespace nodewharf;

namespace
{
constexpr double pi = juce::MathConstants<double>::pi;
const char* framingMessage =
    "Use 1 to 256 complete wavetable frames. For an untagged WAV, select Auto, From Audio "
    "or its frame size in the wavetable browser.";

struct Loaded
{
    juce::String error;
    WavetablePtr table;
    bool expanded = false;
};

Loaded load (const juce::MemoryBlock& bytes, int mode = wavetableImportAuto,
             const juce::String& name = "table")
{
    // The stream refers to the bytes without copying them, which works because it does not outlive
    // this call.
    juce::MemoryInputStream in (bytes, false);
    Loaded result;
    result.error = loadWavetableFile (in, name, result.table, mode, &result.expanded);
    return result;
}

// Writes a 12-byte little-endian header of magic, frame size, frame count and flags, followed by
// the samples. Nothing here checks that the samples match the header, so tests can build odd files
// on purpose. Flag 4 selects 16-bit integers instead of floats.
juce::MemoryBlock makeWt (uint32_t frameSize, uint16_t frames, uint16_t flags,
                          const std::vector<float>& samples)
{
    juce::MemoryOutputStream out;
    out.write ("vawt", 4);
    out.writeInt ((int) frameSize);
    out.writeShort ((short) frames);
    out.writeShort ((short) flags);
    for (auto v : samples)
    {
        if ((flags & 4) != 0)
            out.writeShort ((short) v);
        else
            out.writeFloat (v);
    }
    return out.getMemoryBlock();
}

std::vector<float> randomSamples (size_t count, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::vector<float> s (count);
    for (auto& v : s)
        v = noise (random);
    return s;
}

std::vector<float> tone (int count, double hz, double rate = 44100.0)
{
    std::vector<float> s ((size_t) count);
    for (int i = 0; i < count; ++i)
        s[(size_t) i] = 0.8f * (float) std::sin (2.0 * pi * hz * i / rate);
    return s;
}

float peakOf (const std::vector<float>& s)
{
    float peak = 0.0f;
    for (auto v : s)
        peak = std::max (peak, std::abs (v));
    return peak;
}

// An endless stream of unknown length.
class EndlessStream : public juce::InputStream
{
public:
    // -1 is how a JUCE stream says that its length is unknown, so a reader cannot check the size
    // up front.
    juce::int64 getTotalLength() override { return -1; }
    bool isExhausted() override { return false; }
    int read (void* dest, int bytes) override
    {
        std::memset (dest, 'x', (size_t) bytes);
        delivered += bytes;
        return bytes;
    }
    juce::int64 getPosition() override { return delivered; }
    bool setPosition (juce::int64) override { return false; }

    // Total bytes handed out, which shows how far a reader went before giving up.
    juce::int64 delivered = 0;
};
} // namespace

TEST (WavetableFiles, SizeAndMagic)
{
    auto header = makeWt (2048, 1, 0, std::vector<float> (2048, 0.25f));
    juce::MemoryBlock largest (header);
    // The new bytes are zero-filled, so the file keeps its valid header and one frame, and only
    // its length changes.
    largest.setSize ((size_t) maxWavetableFileBytes, true);
    EXPECT_EQ (load (largest).error, "") << "16 MiB is read; bytes after the frames are ignored";

    largest.setSize ((size_t) maxWavetableFileBytes + 1, true);
    EXPECT_EQ (load (largest).error, "Wavetable files must be 16 MiB or smaller.");

    EndlessStream endless;
    WavetablePtr out;
    EXPECT_EQ (loadWavetableFile (endless, "x", out, 0), "Wavetable files must be 16 MiB or smaller.");
    // One byte above the limit is enough to know that the input is too large; the further 65536
    // leave room for reading in blocks.
    EXPECT_LE (endless.delivered, (juce::int64) maxWavetableFileBytes + 1 + 65536)
        << "reads stop at the limit";

    // Eleven bytes are one short of the 12-byte WT header; the next input is long enough but opens
    // with neither known magic.
    EXPECT_EQ (load (juce::MemoryBlock ("vawt\0\0\0\0\0\0\0", 11)).error, "Incomplete wavetable file.");
    EXPECT_EQ (load (juce::MemoryBlock ("OggS0123456789", 14)).error,
               "Use a wavetable WAV or a Surge WT file.");
}

// Every wavetable file the canvas imports or opens from the library comes through this opener.
TEST (WavetableFiles, OnlyRegularFilesWithinTheLimitAreOpened)
{
    test::TemporaryFolder folder;
    const test::HostileFiles hostile (folder.get(), "Table", ".wav", maxWavetableFileBytes);
    auto cases = hostile.blocking;
    // A missing file belongs with the others: it too must give no stream and the caller's own
    // message.
    cases.push_back ({ "a missing file", folder.get().getChildFile ("gone.wav") });
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::String error;
        std::unique_ptr<juce::InputStream> stream;
        ASSERT_TRUE (test::returnsWithoutBlocking (
            [&] { stream = openWavetableFile (c.file, "unopened", error); }, hostile.fifos));
        EXPECT_EQ (stream, nullptr);
        EXPECT_EQ (error, "unopened");
    }

    juce::String error;
    // Too large a file has its own message instead of the caller's text.
    EXPECT_EQ (openWavetableFile (hostile.oversized, "unopened", error), nullptr);
    EXPECT_EQ (error, "Wavetable files must be 16 MiB or smaller.");

    const auto wav = test::makeFloatWav (test::sineCycles (2048, 1));
    const auto good = folder.get().getChildFile ("good.wav");
    good.replaceWithData (wav.getData(), wav.getSize());
    // Cleared because the oversized file left its message here, and the last check expects the
    // text to be empty.
    error = {};
    const auto stream = openWavetableFile (good, "unopened", error);
    ASSERT_NE (stream, nullptr);
    WavetablePtr table;
    EXPECT_EQ (loadWavetableFile (*stream, "Good", table, wavetableImportAuto), "");
    EXPECT_EQ (error, "");
}

TEST (WavetableFiles, WtFiles)
{
    const auto sine1024 = test::sineCycles (1024, 1, 0.5f);
    std::vector<float> tenFrames;
    for (int f = 0; f < 10; ++f)
        tenFrames.insert (tenFrames.end(), sine1024.begin(), sine1024.end());

    // The name comes back without its outer spaces, and ten equal frames stay ten: nothing is
    // expanded here.
    const auto upsampled = load (makeWt (1024, 10, 0, tenFrames), 0, "  Ten frames  ");
    ASSERT_EQ (upsampled.error, "");
    EXPECT_EQ (upsampled.table->name, "Ten frames");
    EXPECT_EQ (upsampled.table->getFrameCount(), 10);
    EXPECT_FALSE (upsampled.expanded);
    const auto sine2048 = test::sineCycles (2048, 1, 0.5f);
    // Looks at the tenth frame, whose samples start at 9 * 2048 = 18432.
    for (int j = 0; j < 2048; j += 101)
        EXPECT_NEAR (upsampled.table->samples[(size_t) (9 * 2048 + j)], sine2048[(size_t) j], 1e-5f);

    // Without flag 8 the integers are divided by 2^14 and with it by 2^15, so without it -32768 /
    // 16384 gives -2, which is then scaled down to a peak of 1.
    const auto ints = std::vector<float> (16, 16384.0f);
    const auto unscaled = load (makeWt (16, 1, 4, ints));
    ASSERT_EQ (unscaled.error, "");
    EXPECT_FLOAT_EQ (unscaled.table->samples[0], 1.0f) << "16384 * 2^-14";
    const auto scaled = load (makeWt (16, 1, 4 | 8, ints));
    ASSERT_EQ (scaled.error, "");
    EXPECT_FLOAT_EQ (scaled.table->samples[0], 0.5f) << "16384 * 2^-15";
    const auto loud = load (makeWt (16, 1, 4, std::vector<float> (16, -32768.0f)));
    EXPECT_FLOAT_EQ (loud.table->samples[0], -1.0f) << "-2.0 peak-normalised";

    auto withNan = tenFrames;
    withNan[77] = std::nanf ("");
    auto truncated = makeWt (1024, 10, 0, tenFrames);
    // One byte less than 12 + 10 * 1024 * 4 = 40972, so the last sample is incomplete.
    truncated.setSize (truncated.getSize() - 1);

    struct Case
    {
        const char* what;
        juce::MemoryBlock file;
        const char* message;
    };
    // The files with flag 1 or 2 hold complete, finite frames and are refused for the flag alone;
    // 257 frames are one more than the 256 allowed.
    const Case cases[] = {
        { "sample file flag, even when valid", makeWt (1024, 10, 1, tenFrames),
          "WT sample files are unsupported." },
        { "second sample flag", makeWt (1024, 10, 2, tenFrames), "WT sample files are unsupported." },
        { "frame size 1000", makeWt (1000, 1, 0, std::vector<float> (1000)), framingMessage },
        { "frame size 8192", makeWt (8192, 1, 0, std::vector<float> (8192)), framingMessage },
        { "frame size 1", makeWt (1, 1, 0, std::vector<float> (1)), framingMessage },
        { "no frames", makeWt (2048, 0, 0, {}), framingMessage },
        { "257 frames", makeWt (2, 257, 0, std::vector<float> (514)), framingMessage },
        { "one byte short", truncated, "Incomplete WT frame data." },
        { "NaN sample", makeWt (1024, 10, 0, withNan), "The WT file contains non-finite samples." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::MemoryInputStream in (c.file, false);
        // Starts out from a real table instead of null, so that clearing it on failure would be
        // noticed as well.
        const auto previous = upsampled.table;
        auto out = previous;
        EXPECT_EQ (loadWavetableFile (in, "t", out, 0), c.message);
        EXPECT_EQ (out, previous) << "a failure keeps the caller's table";
    }
}

TEST (WavetableFiles, WrittenWavHasItsLayout)
{
    const Wavetable table ("w", randomSamples (2048, 3));
    juce::MemoryOutputStream out;
    ASSERT_EQ (writeWavetableWav (out, table), "");
    const auto* b = static_cast<const uint8_t*> (out.getData());
    // 12 bytes of RIFF header, 24 of fmt, 12 of fact, 8 + 38 of clm and 8 of data header make 102;
    // then come 4 bytes a sample.
    ASSERT_EQ (out.getDataSize(), 102u + 4u * 2048u);

    auto u32 = [b] (int at) { return juce::ByteOrder::littleEndianInt (b + at); };
    auto u16 = [b] (int at) { return juce::ByteOrder::littleEndianShort (b + at); };
    EXPECT_EQ (std::string ((const char*) b, 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 102 - 8 = 94, plus the samples.
    EXPECT_EQ (u32 (4), 4u * 2048u + 94u);
    EXPECT_EQ (std::string ((const char*) b + 8, 8), "WAVEfmt ");
    EXPECT_EQ (u32 (16), 16u);
    // Format 3 is IEEE float; one channel at 44100 Hz with 4 bytes a sample gives 44100 * 4 =
    // 176400 bytes a second.
    EXPECT_EQ (u16 (20), 3);
    EXPECT_EQ (u16 (22), 1);
    EXPECT_EQ (u32 (24), 44100u);
    EXPECT_EQ (u32 (28), 176400u);
    EXPECT_EQ (u16 (32), 4);
    EXPECT_EQ (u16 (34), 32);
    EXPECT_EQ (std::string ((const char*) b + 36, 4), "fact");
    EXPECT_EQ (u32 (44), 2048u);
    EXPECT_EQ (std::string ((const char*) b + 48, 4), "clm ");
    EXPECT_EQ (u32 (52), 38u);
    // The text is 38 characters long, an even number, so the chunk needs no padding byte before
    // data.
    EXPECT_EQ (std::string ((const char*) b + 56, 38), "<!>2048 10000000 wavetable (Nodewharf)");
    EXPECT_EQ (std::string ((const char*) b + 94, 4), "data");
    EXPECT_EQ (u32 (98), 4u * 2048u);
    float first;
    // Offset 102 is not a multiple of 4, so the float is copied out instead of read through a cast
    // pointer.
    std::memcpy (&first, b + 102, 4);
    EXPECT_EQ (first, table.samples[0]);
}

TEST (WavetableFiles, WrittenWavReadsBackInEveryMode)
{
    const Wavetable table ("three", randomSamples (3 * 2048, 5));
    juce::MemoryOutputStream out;
    ASSERT_EQ (writeWavetableWav (out, table), "");
    // The clm tag written with the file carries frame size 2048 and outranks the mode, even fixed
    // sizes that would frame the data differently.
    for (int mode : { wavetableImportAuto, wavetableImportFromAudio, 512, 4096 })
    {
        SCOPED_TRACE (mode);
        const auto read = load (out.getMemoryBlock(), mode, "three");
        ASSERT_EQ (read.error, "");
        EXPECT_EQ (read.table->samples, table.samples);
        EXPECT_FALSE (read.expanded);
    }
}

TEST (WavetableFiles, UntaggedWavFraming)
{
    const auto cycle = test::sineCycles (2048, 2);
    auto twoAlike = cycle;
    twoAlike.insert (twoAlike.end(), cycle.begin(), cycle.end());
    struct Case
    {
        const char* what;
        std::vector<float> samples;
        int mode;
        const char* message;
        int frames;
        bool expanded;
    };
    // A fixed size must divide the length and, above 2048, be a power of two: 1000 / 512 leaves a
    // remainder, 1000 / 250 gives four frames, and 3000 is refused though 6000 holds it twice. In
    // Auto mode 4096 samples are taken as two frames and kept although they are equal, while 600
    // samples pass as one cycle and 3000 go through the audio conversion, and both end as three
    // expanded frames.
    const Case cases[] = {
        { "600 samples: one cycle, expanded", test::sineCycles (600, 1), wavetableImportAuto, "", 3, true },
        { "4096 samples: two frames as they are", twoAlike, wavetableImportAuto, "", 2, false },
        { "3000 samples: from audio", tone (3000, 441.0), wavetableImportAuto, "", 3, true },
        { "fixed 512 on 1000 samples", test::sineCycles (1000, 1), 512, framingMessage, 0, false },
        { "fixed 250 on 1000 samples", test::sineCycles (1000, 4), 250, "", 4, false },
        { "fixed 4096 on 4096 samples", test::sineCycles (4096, 1), 4096, "", 1, false },
        { "fixed 3000 on 6000 samples", test::sineCycles (6000, 2), 3000, framingMessage, 0, false },
        { "one sample", { 0.5f }, wavetableImportAuto, framingMessage, 0, false },
        { "one sample from audio", { 0.5f }, wavetableImportFromAudio, framingMessage, 0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto read = load (test::makeFloatWav (c.samples), c.mode);
        ASSERT_EQ (read.error, c.message);
        if (read.error.isNotEmpty())
            continue;
        EXPECT_EQ (read.table->getFrameCount(), c.frames);
        EXPECT_EQ (read.expanded, c.expanded);
        EXPECT_LE (peakOf (read.table->samples), 1.0f);
    }

    // The single cycle is linearly stretched to 2048 samples and becomes the middle frame.
    const auto single = load (test::makeFloatWav (test::sineCycles (600, 1)));
    const auto sine = test::sineCycles (2048, 1);
    for (int j = 0; j < 2048; j += 64)
        EXPECT_NEAR (single.table->samples[(size_t) (2048 + j)], sine[(size_t) j], 2e-4f);
}

TEST (WavetableFiles, FrameSizeTags)
{
    const auto eightK = test::sineCycles (8000, 4);
    const auto fiveTwelve = test::sineCycles (512, 2);
    struct Case
    {
        const char* what;
        std::vector<float> samples;
        std::vector<test::WavChunk> chunks;
        const char* message;
        int frames;
    };
    const char* badTag = "Invalid WAV wavetable frame size.";
    // The digits may be followed by the end of the chunk, a space or a NUL; the explicit length 7
    // keeps that NUL in the string. 4000 divides the 8000 samples, so it fails only as a size
    // above 2048 that is no power of two, and with the framing message, not the tag's. A tag that
    // cannot be read refuses the file instead of falling back on the mode.
    const Case cases[] = {
        { "4000 is above 2048 and no power of two",
          eightK,
          { test::frameSizeTag ("<!>4000") },
          framingMessage,
          0 },
        { "digits then a letter", fiveTwelve, { test::frameSizeTag ("<!>256x") }, badTag, 0 },
        { "digits then a space and text", fiveTwelve, { test::frameSizeTag ("<!>256 more text") }, "", 2 },
        { "digits then NUL", fiveTwelve, { test::frameSizeTag (std::string ("<!>256\0", 7)) }, "", 2 },
        { "no digits", fiveTwelve, { test::frameSizeTag ("<!> 256") }, badTag, 0 },
        { "frame size 1", fiveTwelve, { test::frameSizeTag ("<!>1") }, badTag, 0 },
        { "frame size 4097", fiveTwelve, { test::frameSizeTag ("<!>4097") }, badTag, 0 },
        { "shorter than 4 bytes", fiveTwelve, { test::frameSizeTag ("<!") }, badTag, 0 },
        { "wrong opening", fiveTwelve, { test::frameSizeTag ("<?>256") }, badTag, 0 },
        { "the last tag wins",
          fiveTwelve,
          { test::frameSizeTag ("<!>512"), test::frameSizeTag ("<!>128") },
          "",
          4 },
        { "tag ignores the mode", fiveTwelve, { test::frameSizeTag ("<!>512") }, "", 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto read = load (test::makeFloatWav (c.samples, 1, 44100, c.chunks), wavetableImportFromAudio);
        EXPECT_EQ (read.error, c.message);
        if (read.error.isEmpty())
        {
            EXPECT_EQ (read.table->getFrameCount(), c.frames);
            EXPECT_FALSE (read.expanded) << "tagged tables are never expanded";
        }
    }
}

TEST (WavetableFiles, BrokenWavFiles)
{
    const auto good = test::makeFloatWav (test::sineCycles (2048, 1));
    auto longRiff = good;
    const uint32_t riffSize = (uint32_t) good.getSize() - 8;
    // Stores v low byte first, the byte order of RIFF.
    auto setU32 = [] (juce::MemoryBlock& b, size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b[at + (size_t) i] = (char) ((v >> (8 * i)) & 0xff);
    };
    // riffSize is the correct value, so one more points a byte past the end.
    setU32 (longRiff, 4, riffSize + 1);
    auto notWave = good;
    notWave[8] = 'X';
    auto chunkPastEnd = good;
    // Offset 40 fits because this WAV has nothing between its 16-byte fmt chunk and data: 12 + 24
    // + 4. The two extra bytes run past the RIFF end.
    setU32 (chunkPastEnd, 40, 4 * 2048 + 2); // the data chunk's size
    auto tinyRiff = good;
    // The RIFF size has to cover at least the four letters WAVE.
    setU32 (tinyRiff, 4, 3);
    auto badAlign = good;
    badAlign[32] = 8; // block align 8 for a mono 32-bit file

    auto withNan = test::sineCycles (2048, 1);
    withNan[10] = std::nanf ("");
    std::vector<float> threeChannels (3 * 2048, 0.1f);

    struct Case
    {
        const char* what;
        juce::MemoryBlock file;
        const char* message;
    };
    const Case cases[] = {
        { "RIFF size past the data", longRiff, "Invalid or incomplete WAV file." },
        { "RIFF size below 4", tinyRiff, "Invalid or incomplete WAV file." },
        { "no WAVE", notWave, "Invalid or incomplete WAV file." },
        { "chunk past the RIFF end", chunkPastEnd, "Incomplete WAV chunk." },
        { "block align mismatch", badAlign, "Use a mono or stereo PCM or float WAV file." },
        { "three channels", test::makeFloatWav (threeChannels, 3),
          "Use a mono or stereo PCM or float WAV file." },
        { "NaN sample", test::makeFloatWav (withNan), "The WAV contains non-finite samples." },
    };
    for (const auto& c : cases)
        EXPECT_EQ (load (c.file).error, c.message) << c.what;
}

TEST (WavetableFiles, AudioConversion)
{
    // A steady 440 Hz tone: cycles of 44100 / 440 samples.
    const auto a440 = tone (44100, 440.0);
    const auto cycles = findAudioCycles (a440, 44100.0);
    // One second at 440 Hz holds about 440 cycles; the bound leaves room for some that are not
    // reported.
    ASSERT_GT (cycles.size(), 300u);
    for (auto& c : cycles)
        ASSERT_NEAR (c.length, 44100.0 / 440.0, 0.05);
    const auto frames = extractFramesFromAudio (a440, 44100.0);
    // More than 300 cycles still give 128 frames; loading the same tone then finds them alike and
    // ends with three.
    EXPECT_EQ (frames.size(), 128u * 2048u);
    const auto fromTone = load (test::makeFloatWav (a440), wavetableImportFromAudio);
    ASSERT_EQ (fromTone.error, "");
    EXPECT_EQ (fromTone.table->getFrameCount(), 3);
    EXPECT_TRUE (fromTone.expanded);

    // Noise has no cycles: evenly spread windows, faded to 0 at both ends.
    const auto noise = randomSamples (20000, 9);
    EXPECT_TRUE (findAudioCycles (noise, 44100.0).empty());
    const auto windows = extractFramesFromAudio (noise, 44100.0);
    ASSERT_EQ (windows.size(), 10u * 2048u);
    EXPECT_EQ (windows[0], 0.0f);
    EXPECT_EQ (windows[2047], 0.0f);
    const auto fromNoise = load (test::makeFloatWav (noise), wavetableImportFromAudio);
    ASSERT_EQ (fromNoise.error, "");
    // The noise windows differ from one another, so the static test leaves all ten in place.
    EXPECT_EQ (fromNoise.table->getFrameCount(), 10);
    EXPECT_FALSE (fromNoise.expanded);

    // Silence, or stereo channels that cancel: zero windows that the static test turns into three frames.
    std::vector<float> opposite;
    for (auto v : tone (5000, 300.0))
    {
        // The right channel is the negated left, so their mix to mono is zero throughout.
        opposite.push_back (v);
        opposite.push_back (-v);
    }
    for (const auto& file :
         { test::makeFloatWav (std::vector<float> (5000, 0.0f)), test::makeFloatWav (opposite, 2) })
    {
        const auto silent = load (file, wavetableImportFromAudio);
        ASSERT_EQ (silent.error, "");
        EXPECT_EQ (silent.table->getFrameCount(), 3);
        EXPECT_TRUE (silent.expanded);
        EXPECT_EQ (peakOf (silent.table->samples), 0.0f);
    }

    // One cycle takes 44100 / 2 = 22050 samples, against 2450 at 18 Hz.
    EXPECT_TRUE (findAudioCycles (tone (44100, 2.0), 44100.0).empty()) << "2 Hz lies below 18 Hz";
}

TEST (WavetableFiles, FrameResampling)
{
    struct Case
    {
        const char* what;
        int size;
        double harmonic;
        double expectedHarmonic;
    };
    // A harmonic keeps its number, since it counts cycles within a frame whatever the frame's
    // size: harmonic 3 of 1024 samples is harmonic 3 of 2048.
    const Case cases[] = {
        { "1024 spectrally", 1024, 3, 3 },
        { "16 spectrally", 16, 1, 1 },
        { "4096 keeps 1000", 4096, 1000, 1000 },
        { "copy at 2048", 2048, 5, 5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto out = resampleFramesTo2048 (test::sineCycles (c.size, c.harmonic, 0.5f), 1, c.size);
        ASSERT_EQ (out.size(), 2048u);
        const auto sine = test::sineCycles (2048, c.expectedHarmonic, 0.5f);
        for (size_t j = 0; j < 2048; j += 37)
            ASSERT_NEAR (out[j], sine[j], 1e-4f) << j;
    }

    // Alternating signs are harmonic 4 of 8 samples, the highest such a frame can hold. In 2048
    // samples it is an ordinary harmonic made of two mirrored bins, so the single source bin has
    // to be shared out without changing the amplitude.
    std::vector<float> nyquistOfSmall (8);
    for (int i = 0; i < 8; ++i)
        nyquistOfSmall[(size_t) i] = i % 2 == 0 ? 0.5f : -0.5f;
    const auto spread = resampleFramesTo2048 (nyquistOfSmall, 1, 8);
    EXPECT_NEAR (spread[0], 0.5f, 1e-5f) << "the source's Nyquist bin keeps its amplitude";

    // 2048 samples cannot hold harmonic 1500; if kept, it would fold down to 2048 - 1500 = 548.
    const auto high = resampleFramesTo2048 (test::sineCycles (4096, 1500), 1, 4096);
    EXPECT_LT (peakOf (high), 1e-4f) << "harmonics above 1023 are dropped";

    const auto dc = resampleFramesTo2048 (std::vector<float> (256, 0.3f), 1, 256);
    EXPECT_NEAR (dc[100], 0.3f, 1e-6f) << "DC stays";

    // 1000 is no power of two, so this size is interpolated linearly. Output 1024 lies at 1024 *
    // 1000 / 2048 = 500, where the ramp is 0.5, and output 2047 at about 999.51, between the last
    // sample and the first.
    std::vector<float> ramp (1000);
    for (int i = 0; i < 1000; ++i)
        ramp[(size_t) i] = (float) i / 1000.0f;
    const auto linear = resampleFramesTo2048 (ramp, 1, 1000);
    EXPECT_NEAR (linear[1024], 0.5f, 1e-6f);
    EXPECT_NEAR (linear[2047], ramp[999] + (ramp[0] - ramp[999]) * (2047.0f * 1000.0f / 2048.0f - 999.0f),
                 1e-5f)
        << "wraps to the first sample";
}

TEST (WavetableFiles, StaticTableTest)
{
    auto differing = test::sineCycles (2048, 1);
    const auto other = test::sineCycles (2048, 2);
    differing.insert (differing.end(), other.begin(), other.end());
    const auto before = differing;
    EXPECT_FALSE (expandStaticWavetable (differing));
    EXPECT_EQ (differing, before);

    const auto sine = test::sineCycles (2048, 1);
    auto alike = sine;
    alike.insert (alike.end(), sine.begin(), sine.end());
    // Only the second frame is scaled, so the output frames show which input frame they came from.
    for (size_t i = 2048; i < alike.size(); ++i)
        alike[i] *= 1.05f; // 5 % RMS: within the 6 % allowed
    ASSERT_TRUE (expandStaticWavetable (alike));
    ASSERT_EQ (alike.size(), 3u * 2048u);
    const auto middle = test::sineCycles (2048, 1, 1.05f);
    for (size_t j = 0; j < 2048; j += 128)
        EXPECT_FLOAT_EQ (alike[2048 + j], middle[j]);
    // The first output frame also comes from the second input frame, moved by 0.035 * 2048 = 71.68
    // samples at this point: about 1.025 instead of the 1.05 it would have unmoved.
    EXPECT_NEAR (alike[512], (float) std::sin (2.0 * pi * (512.0 - 71.68) / 2048.0) * 1.05f, 1e-3f)
        << "phase warped";
}

TEST (WavetableFiles, LibraryWritesReplaceWholeFiles)
{
    test::TemporaryFolder folder;
    const Wavetable table ("lib", randomSamples (2048, 11));
    const auto target = folder.get().getChildFile ("table.wav");
    // An existing file has to be replaced as a whole, with none of this text left over.
    target.replaceWithText ("older content");

    ASSERT_EQ (writeLibraryWavetable (target, table), "");
    juce::FileInputStream in (target);
    WavetablePtr read;
    ASSERT_EQ (loadWavetableFile (in, "lib", read, 0), "");
    EXPECT_EQ (read->samples, table.samples);
    // This count passes over hidden files and the next one looks for names starting with a dot, so
    // a leftover temporary file shows up in either form.
    EXPECT_EQ (folder.get().getNumberOfChildFiles (
                   juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"),
               1);
    EXPECT_EQ (folder.get().getNumberOfChildFiles (juce::File::findFiles, ".*"), 0)
        << "no temporary file is left";

    // The missing folder is reported, not created.
    const auto nowhere = folder.get().getChildFile ("missing/table.wav");
    EXPECT_EQ (writeLibraryWavetable (nowhere, table),
               "Could not save the wavetable WAV: its folder does not exist.");
    EXPECT_FALSE (nowhere.exists());
}
