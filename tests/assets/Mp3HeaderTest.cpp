#include "assets/SampleData.h"

#include "AssetTestFiles.h"

#include <gtest/gtest.h>

using namespace nodewharf;

namespace
{
// The kept files: "tone.mp3" is 1.2 s of two tones and a little noise, stereo at 44.1 kHz, by `lame -V 2 -t`:
// a variable bitrate, no tag, 47 frames of 1152 samples, each but the first drawing on the bit reservoir of
// the frames before it. "free-format.mp3" is 0.3 s of a tone by `lame --freeformat -b 32 -m m`.
constexpr int toneFrames = 47, frameSamples = 1152;
constexpr int toneSamples = toneFrames * frameSamples;
/** Where the tone's 24th frame begins: junk goes in between it and the 23rd. */
constexpr size_t middleFrameStart = 13464;

juce::MemoryBlock keptFile (const char* name)
{
    juce::MemoryBlock bytes;
    juce::File (NODEWHARF_MP3_FILES).getChildFile (name).loadFileAsData (bytes);
    return bytes;
}

juce::MemoryBlock joined (std::initializer_list<juce::MemoryBlock> parts)
{
    juce::MemoryBlock whole;
    for (const auto& part : parts)
        whole.append (part.getData(), part.getSize());
    return whole;
}

juce::MemoryBlock slice (const juce::MemoryBlock& bytes, size_t from, size_t to)
{
    return juce::MemoryBlock (static_cast<const char*> (bytes.getData()) + from, to - from);
}

juce::MemoryBlock zeros (size_t count)
{
    return juce::MemoryBlock (count, true);
}

juce::MemoryBlock text (const std::string& characters)
{
    return juce::MemoryBlock (characters.data(), characters.size());
}

juce::MemoryBlock bigEndian (juce::uint32 value, int bytes)
{
    juce::MemoryBlock block ((size_t) bytes);
    for (int i = 0; i < bytes; ++i)
        block[i] = (char) (value >> (8 * (bytes - 1 - i)));
    return block;
}

juce::MemoryBlock littleEndian (juce::uint32 value)
{
    juce::MemoryBlock block (4);
    for (int i = 0; i < 4; ++i)
        block[i] = (char) (value >> (8 * i));
    return block;
}

/** A layer III header that no frame follows: MPEG-1 at 128 kbit/s and 44.1 kHz, 417 bytes on. */
juce::MemoryBlock falseSync()
{
    return bigEndian (0xfffb9064, 4);
}

/** An ID3v2.3 tag of one private frame holding `data`, its size syncsafe or, as some taggers write it, a plain
    number. */
juce::MemoryBlock id3v2Tag (const juce::MemoryBlock& data, bool syncsafeSize = true)
{
    const auto frame = joined ({ text ("PRIV"), bigEndian ((juce::uint32) data.getSize() + 2, 4), zeros (2),
                                 text (std::string ("x\0", 2)), data });
    const auto size = (juce::uint32) frame.getSize();
    const auto stated =
        syncsafeSize ? ((size & 0x7f) | ((size & 0x3f80) << 1) | ((size & 0x1fc000) << 2)) : size;
    return joined ({ text ("ID3"), bigEndian (0x0300, 2), zeros (1), bigEndian (stated, 4), frame });
}

juce::MemoryBlock id3v1Tag()
{
    auto tag = joined ({ text ("TAG"), text ("A tone"), zeros (119) });
    tag[127] = 12; // the genre
    return tag;
}

/** An APEv2 tag with its header and footer and two text items. */
juce::MemoryBlock apeTag()
{
    juce::MemoryBlock items;
    for (const auto& [key, value] : { std::pair<std::string, std::string> { "Title", "A tone" },
                                      std::pair<std::string, std::string> { "Artist", "Nobody" } })
        items = joined ({ items, littleEndian ((juce::uint32) value.size()), zeros (4), text (key), zeros (1),
                          text (value) });
    const auto edge = [&] (juce::uint32 flags)
    {
        return joined ({ text ("APETAGEX"), littleEndian (2000),
                         littleEndian ((juce::uint32) items.getSize() + 32), littleEndian (2),
                         littleEndian (flags), zeros (8) });
    };
    return joined ({ edge (0xa0000000), items, edge (0x80000000) });
}

juce::MemoryBlock randomBytes (size_t count, juce::int64 seed)
{
    juce::Random random (seed);
    juce::MemoryBlock bytes (count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = (char) random.nextInt (256);
    return bytes;
}

/** What JUCE's decoder gives for `bytes` from their start, whatever its reader's length says: read a sample
    at a time until it fails, as a sample holds it (within -1..1). */
juce::AudioBuffer<float> decodedAudio (const juce::MemoryBlock& bytes)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (
        formats.findFormatForFileExtension ("mp3")->createReaderFor (
            new juce::MemoryInputStream (bytes, false), true));
    if (reader == nullptr)
        return {};
    const auto channels = (int) reader->numChannels;
    std::vector<std::vector<float>> samples ((size_t) channels);
    juce::AudioBuffer<float> one (channels, 1);
    for (juce::int64 n = 0; reader->read (&one, 0, 1, n, true, true); ++n)
        for (int c = 0; c < channels; ++c)
            samples[(size_t) c].push_back (juce::jlimit (-1.0f, 1.0f, one.getSample (c, 0)));
    juce::AudioBuffer<float> audio (channels, (int) samples[0].size());
    for (int c = 0; c < channels; ++c)
        audio.copyFrom (c, 0, samples[(size_t) c].data(), audio.getNumSamples());
    return audio;
}

/** Loads `bytes` as the Sample Player does, from a file in `folder`: "" or its message. */
juce::String loadBytes (const juce::MemoryBlock& bytes, const juce::File& folder, SampleDataPtr& out)
{
    const auto file = folder.getChildFile ("sample.mp3");
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return loadSampleFile (file, out, false);
}

/** The first `samples` of `decoded` are what `held` holds, sample for sample. */
testing::AssertionResult holdsTheStart (const juce::AudioBuffer<float>& held,
                                        const juce::AudioBuffer<float>& decoded, int samples)
{
    if (held.getNumChannels() != decoded.getNumChannels() || samples > decoded.getNumSamples())
        return testing::AssertionFailure() << "the decoder gave " << decoded.getNumSamples() << " samples";
    for (int c = 0; c < held.getNumChannels(); ++c)
        for (int i = 0; i < samples; ++i)
            if (held.getSample (c, i) != decoded.getSample (c, i))
                return testing::AssertionFailure() << "channel " << c << " differs at sample " << i;
    return testing::AssertionSuccess();
}
} // namespace

// The Sample Player and the effect renderer (`AudioInput`) read an MP3 through the same reader and its
// length. A file without a tag that counts its frames is as long as its frames, which JUCE's decoder finds as
// it goes on past junk: it looks for the next header within 32 KiB of where a frame ends, and the length
// must follow it there. It was cut at the first byte that was no header: half the tone. The decoder may then
// give less than the frames hold (a frame whose bit reservoir lies in the junk decodes to nothing), and the
// sample ends where it runs out; where the stream ends with a frame it adds a frame of silence, which the
// count leaves out. Tags at the end hold no frame.
TEST (Mp3Header, JunkBetweenFramesIsPassedOverAsTheDecoderPassesOverIt)
{
    const auto tone = keptFile ("tone.mp3");
    ASSERT_GT (tone.getSize(), middleFrameStart);
    ASSERT_EQ ((juce::uint8) tone[middleFrameStart], 0xff) << "a frame begins there";
    const auto before = slice (tone, 0, middleFrameStart),
               after = slice (tone, middleFrameStart, tone.getSize());
    const auto within = [&] (const juce::MemoryBlock& junk, size_t intoTheFrame)
    {
        return joined ({ slice (tone, 0, middleFrameStart + intoTheFrame), junk,
                         slice (tone, middleFrameStart + intoTheFrame, tone.getSize()) });
    };

    const struct
    {
        const char* what;
        juce::MemoryBlock bytes;
        bool playsPastTheJunk;
    } cases[] = {
        { "no junk", tone, true },
        { "20,000 zero bytes between two frames", joined ({ before, zeros (20000), after }), true },
        { "100 random bytes between two frames", joined ({ before, randomBytes (100, 11), after }), true },
        { "20,000 zero bytes within a frame", within (zeros (20000), 200), true },
        { "zero bytes between two frames and an ID3v1 tag at the end",
          joined ({ before, zeros (20000), after, id3v1Tag() }), true },
        { "32,765 zero bytes, as many as the decoder looks past", joined ({ before, zeros (32765), after }),
          true },
        { "32,766 zero bytes, one more than the decoder looks past",
          joined ({ before, zeros (32766), after }), false },
        { "an ID3v1 tag at the end", joined ({ tone, id3v1Tag() }), true },
        { "an APE tag at the end", joined ({ tone, apeTag() }), true },
        { "an APE tag and an ID3v1 tag at the end", joined ({ tone, apeTag(), id3v1Tag() }), true },
    };
    test::TemporaryFolder folder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SampleDataPtr held;
        ASSERT_EQ (loadBytes (c.bytes, folder.get(), held), "");
        const auto decoded = decodedAudio (c.bytes);
        const auto expected = juce::jmin (toneSamples, decoded.getNumSamples());
        EXPECT_EQ (held->audio.getNumSamples(), expected);
        EXPECT_TRUE (holdsTheStart (held->audio, decoded, held->audio.getNumSamples()));
        if (c.playsPastTheJunk)
            EXPECT_GE (held->audio.getNumSamples(), toneSamples - frameSamples) << "the tone past the junk";
        else
            EXPECT_EQ (held->audio.getNumSamples(), (toneFrames / 2) * frameSamples)
                << "the frames before it";
    }
}

// A header inside an ID3v2 tag, or in junk before the audio, that no frame follows is no frame: the audio
// begins at the first header that another of its stream follows, and the decoder begins there too. JUCE's
// reader skips one tag whose size bytes are each below 0x80, the only size a tag can state. Each plays the
// tone whole, as it plays without them; the length was one frame, from the false one.
TEST (Mp3Header, AFalseSyncBeforeTheAudioIsNoFrame)
{
    const auto tone = keptFile ("tone.mp3");
    const auto syncInData = joined ({ zeros (100), falseSync(), zeros (60) });
    const struct
    {
        const char* what;
        juce::MemoryBlock bytes;
    } cases[] = {
        { "in a tag whose size is no syncsafe number", joined ({ id3v2Tag (syncInData, false), tone }) },
        { "in a second ID3v2 tag", joined ({ id3v2Tag (text ("first")), id3v2Tag (syncInData), tone }) },
        { "in junk before the first frame", joined ({ syncInData, tone }) },
    };
    test::TemporaryFolder folder;
    const auto decoded = decodedAudio (tone);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SampleDataPtr held;
        ASSERT_EQ (loadBytes (c.bytes, folder.get(), held), "");
        EXPECT_EQ (held->audio.getNumSamples(), toneSamples);
        EXPECT_TRUE (holdsTheStart (held->audio, decoded, toneSamples));
    }
}

// JUCE's reader reads no free-format frame: the file is an MP3, and the message says which kind is not read.
TEST (Mp3Header, AFreeFormatFileIsRefusedAsSuch)
{
    test::TemporaryFolder folder;
    SampleDataPtr held;
    EXPECT_EQ (loadBytes (keptFile ("free-format.mp3"), folder.get(), held),
               "This MP3 file is in the free format, which is not read. Convert it at a standard bitrate.");
    EXPECT_EQ (held, nullptr);
    EXPECT_EQ (loadBytes (keptFile ("tone.mp3"), folder.get(), held), "") << "a standard bitrate is read";
}
