#include "assets/HeldAudio.h"
#include "assets/SampleData.h"

#include "AssetTestFiles.h"
#include "support/CutShortAudioFiles.h"

#include <gtest/gtest.h>

using namespace nodewharf;

namespace
{
constexpr double toneRate = 48000.0;
constexpr int toneFrames = 480000;

/** Ten seconds of a tone on both channels, long enough for an Ogg Vorbis stream of many pages. */
juce::AudioBuffer<float> tone()
{
    juce::AudioBuffer<float> audio (2, toneFrames);
    for (int i = 0; i < toneFrames; ++i)
        for (int c = 0; c < 2; ++c)
            audio.setSample (
                c, i,
                0.5f
                    * (float) std::sin (juce::MathConstants<double>::twoPi * (440 + 110 * c) * i / toneRate));
    return audio;
}

float peakOfLastFrames (const juce::AudioBuffer<float>& audio, int frames)
{
    return audio.getMagnitude (audio.getNumSamples() - frames, frames);
}
} // namespace

// A file cut short keeps the header that promised all of it; JUCE's compressed readers then hand out silence
// for the rest. One whose header states its length is refused, as a WAV is; an Ogg Vorbis file, whose length
// is read from its last page, holds the audio up to it.
TEST (HeldAudio, SamplesCutShortAreRefusedOrHoldOnlyTheirAudio)
{
    test::TemporaryFolder folder;
    const auto audio = tone();
    for (const auto& format : test::writtenFormats())
    {
        SCOPED_TRACE (format.name);
        const auto whole = folder.get().getChildFile (juce::String ("whole") + format.extension);
        ASSERT_TRUE (test::writeAudioFile (whole, format, audio, toneRate));

        SampleDataPtr out;
        ASSERT_EQ (loadSampleFile (whole, out, false), "");
        EXPECT_EQ (out->audio.getNumSamples(), toneFrames);

        // Cut in the middle, and by its last 4000 bytes, where the data end within the last frames decoded.
        const auto size = whole.getSize();
        for (const double kept : { 0.6, 1.0 - 4000.0 / (double) size })
        {
            SCOPED_TRACE (kept);
            const auto cut = test::cutShortCopy (whole, juce::String ("cut") + format.extension, kept);
            const bool statesItsLength = format.format->getFormatName() != "Ogg-Vorbis file";
            const auto previous = out;
            const auto message = loadSampleFile (cut, out, true);
            if (statesItsLength)
            {
                EXPECT_EQ (message, "The audio file could not be decoded completely.");
                EXPECT_EQ (out, previous);
                continue;
            }
            ASSERT_EQ (message, "");
            EXPECT_GT (out->audio.getNumSamples(), (int) (toneFrames * kept / 2));
            EXPECT_LT (out->audio.getNumSamples(), toneFrames);
            EXPECT_GT (peakOfLastFrames (out->audio, 256), 0.3f)
                << "the tone to its last frames, no silence made up";
        }
    }
}

// MP3 has no writer in JUCE: the encoder makes the tone's files, with the frame and byte counts of an Info tag
// or without, and at 24 kHz in MPEG-2 frames of 576 samples. Without a tag JUCE's reader guesses the length
// from the file's size over its first frame's, which at a variable bitrate is far too short, or, after quiet
// small frames, too long to decode; the frames are counted instead. None may be refused whole, nor play
// made-up silence; one cut short is refused when its tag counts more than it holds, and else plays what it
// holds.
TEST (HeldAudio, Mp3sCutShortAreRefusedOrHoldOnlyTheirAudio)
{
    test::TemporaryFolder folder;
    const auto wav = folder.get().getChildFile ("tone.wav");
    const test::WrittenFormat wavFormat { "WAV", std::make_shared<juce::WavAudioFormat>(), ".wav", 16 };
    ASSERT_TRUE (test::writeAudioFile (wav, wavFormat, tone(), toneRate));
    // Three seconds of silence before the tone, which a variable bitrate codes in the smallest frames.
    constexpr int silentFrames = 3 * (int) toneRate;
    juce::AudioBuffer<float> quietFirst (2, silentFrames + toneFrames);
    quietFirst.clear();
    const auto audio = tone();
    for (int c = 0; c < 2; ++c)
        quietFirst.copyFrom (c, silentFrames, audio, c, 0, toneFrames);
    const auto quietWav = folder.get().getChildFile ("quiet first.wav");
    ASSERT_TRUE (test::writeAudioFile (quietWav, wavFormat, quietFirst, toneRate));

    const struct
    {
        const char* what;
        juce::StringArray options;
        double rate;
        bool tagged;
        int frames;
    } cases[] = {
        { "with an Info tag", { "-b", "128" }, toneRate, true, toneFrames },
        { "without a tag", { "-b", "128", "-t" }, toneRate, false, toneFrames },
        { "MPEG-2", { "-b", "64", "--resample", "24" }, 24000.0, true, toneFrames / 2 },
        { "at a variable bitrate without a tag", { "-V", "2", "-t" }, toneRate, false, toneFrames },
        { "at a variable bitrate without a tag, 3 s of silence first",
          { "-V", "2", "-t" },
          toneRate,
          false,
          silentFrames + toneFrames },
        { "MPEG-2 at a variable bitrate without a tag",
          { "-V", "2", "-t", "--resample", "24" },
          24000.0,
          false,
          toneFrames / 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto whole = folder.get().getChildFile ("whole.mp3");
        const auto encoded = test::encodeMp3 (c.frames > toneFrames ? quietWav : wav, whole, c.options);
        if (encoded == test::Encoded::noEncoder)
            GTEST_SKIP() << "lame is not installed (scripts/install-deps.sh installs it)";
        ASSERT_EQ (encoded, test::Encoded::done);

        SampleDataPtr out;
        ASSERT_EQ (loadSampleFile (whole, out, false), "");
        const auto wholeFrames = out->audio.getNumSamples();
        EXPECT_EQ (out->sampleRate, c.rate);
        EXPECT_NEAR (wholeFrames, c.frames, 4 * 1152) << "give or take the encoder's delay and padding";
        EXPECT_GT (peakOfLastFrames (out->audio, 4096), 0.3f) << "the tone to its end";

        for (const double kept : { 0.6, 1.0 - 4000.0 / (double) whole.getSize() })
        {
            SCOPED_TRACE (kept);
            const auto cut = test::cutShortCopy (whole, "cut.mp3", kept);
            const auto previous = out;
            const auto message = loadSampleFile (cut, out, true);
            if (c.tagged)
            {
                EXPECT_EQ (message, "The audio file could not be decoded completely.");
                EXPECT_EQ (out, previous);
                continue;
            }
            ASSERT_EQ (message, "");
            EXPECT_LT (out->audio.getNumSamples(), wholeFrames);
            EXPECT_GT (out->audio.getNumSamples(), (int) (wholeFrames * kept / 2))
                << "not a guess short of it";
            EXPECT_GT (peakOfLastFrames (out->audio, 256), 0.3f)
                << "the tone to its last frames, no silence made up";
        }
    }
}

// The sample file fuzzer's input: a FLAC whose header claims 8,597,632,373 stereo frames at 201,475 Hz in
// 270 bytes. It took more than 30 s under the sanitizers when its claim was decoded as silence.
TEST (HeldAudio, AHeaderClaimingBillionsOfFramesIsDecodedOnlyAsFarAsItsBytes)
{
    juce::MemoryBlock bytes;
    ASSERT_TRUE (juce::File (NODEWHARF_ASSET_REGRESSIONS)
                     .getChildFile ("sample-file/flac-claims-more-than-it-holds")
                     .loadFileAsData (bytes));
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const auto reader = createWatchedReader (
        formats, std::make_unique<juce::MemoryInputStream> (static_cast<const char*> (bytes.getData()) + 1,
                                                            bytes.getSize() - 1, false));
    ASSERT_NE (reader, nullptr);
    EXPECT_GT (reader->lengthInSamples, 50 * heldAudioChunk) << "what its header claims, as JUCE reads it";

    int chunks = 0;
    const auto held =
        readHeldAudio (*reader, [&] (const juce::AudioBuffer<float>&, juce::int64) { ++chunks; });
    EXPECT_TRUE (held.cutShort);
    EXPECT_EQ (chunks, 0) << "refused with the first chunk decoded";

    SampleDataPtr out;
    EXPECT_EQ (decodeSampleFile (reader.get(), out, true), "The audio file could not be decoded completely.");
    EXPECT_EQ (out, nullptr);
}

// Only the reader's asking past the end shows where the data end, so a stream forgets a reader measuring
// its length at the end before it decodes, and keeps what it saw once watched.
TEST (HeldAudio, TheStreamNotesAskingPastItsEndOnceWatched)
{
    const char bytes[] = "four";
    char into[8];
    EndWatchingStream stream (std::make_unique<juce::MemoryInputStream> (bytes, 4, false));
    EXPECT_EQ (stream.read (into, 8), 4);
    EXPECT_FALSE (stream.hasRunDry()) << "a short read is not yet past the end";
    EXPECT_EQ (stream.read (into, 8), 0);
    EXPECT_TRUE (stream.hasRunDry());
    stream.setPosition (0);
    EXPECT_FALSE (stream.hasRunDry()) << "a seek before watching forgets it";

    stream.watch();
    stream.setPosition (4);
    EXPECT_TRUE (stream.isExhausted());
    stream.setPosition (0);
    EXPECT_TRUE (stream.hasRunDry()) << "once watched, a seek keeps it";
}
