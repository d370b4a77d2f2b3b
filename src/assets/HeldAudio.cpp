#include "assets/HeldAudio.h"

#include "assets/Mp3Header.h"

#include <vector>

namespace nodewharf
{
namespace
{
/** The name of JUCE's MP3 format and of its readers. */
const char* const mp3FormatName = "MP3 file";
} // namespace

EndWatchingStream::EndWatchingStream (std::unique_ptr<juce::InputStream> sourceStream)
    : source (std::move (sourceStream))
{
}

juce::int64 EndWatchingStream::getTotalLength()
{
    return source->getTotalLength();
}

bool EndWatchingStream::isExhausted()
{
    const bool exhausted = source->isExhausted();
    ranDry = ranDry || exhausted;
    return exhausted;
}

int EndWatchingStream::read (void* destBuffer, int maxBytesToRead)
{
    const int got = source->read (destBuffer, maxBytesToRead);
    ranDry = ranDry || (maxBytesToRead > 0 && got <= 0);
    return got;
}

juce::int64 EndWatchingStream::getPosition()
{
    return source->getPosition();
}

bool EndWatchingStream::setPosition (juce::int64 newPosition)
{
    ranDry = ranDry && watching;
    return source->setPosition (newPosition);
}

juce::AudioFormatReader* createWatchedReader (juce::AudioFormat& format, EndWatchingStream& stream)
{
    const auto start = stream.getPosition();
    if (format.getFormatName() == mp3FormatName)
        moveToMp3FirstFrame (stream);
    auto* reader = format.createReaderFor (&stream, false);
    if (reader == nullptr)
    {
        stream.setPosition (start);
        return nullptr;
    }
    correctMp3Length (*reader);
    return reader;
}

std::unique_ptr<juce::AudioFormatReader> createWatchedReader (juce::AudioFormatManager& formats,
                                                              std::unique_ptr<juce::InputStream> stream)
{
    if (stream == nullptr)
        return nullptr;
    auto watched = std::make_unique<EndWatchingStream> (std::move (stream));
    for (int i = 0; i < formats.getNumKnownFormats(); ++i)
        if (auto* reader = createWatchedReader (*formats.getKnownFormat (i), *watched))
        {
            watched.release(); // the reader owns it now
            return std::unique_ptr<juce::AudioFormatReader> (reader);
        }
    return nullptr;
}

bool readsUncompressedFrames (const juce::AudioFormatReader& reader)
{
    const auto format = reader.getFormatName();
    return format == "WAV file" || format == "AIFF file";
}

bool buffersAhead (const juce::AudioFormatReader& reader)
{
    return reader.getFormatName() == mp3FormatName;
}

namespace
{
/** Ogg Vorbis's reader takes its length from the last page the stream holds, so one cut short is read to the
    pages it keeps; a WAV's, AIFF's or FLAC's length is what its header says, and a stream that ends sooner is
    cut short. */
bool statesItsLength (const juce::AudioFormatReader& reader)
{
    return reader.getFormatName() != "Ogg-Vorbis file";
}

/** Reads `count` samples from `start` on into `chunk` one at a time: how many the reader gave before it
    failed. A failed read hands out silence for all it asked, so only single samples show where the decoder
    ran out. */
int readUntilItFails (juce::AudioFormatReader& reader, juce::AudioBuffer<float>& chunk, juce::int64 start,
                      int count)
{
    // Samples read as integers are a floating-point reader's floats, unconverted.
    jassert (reader.usesFloatingPointData);
    const auto channels = chunk.getNumChannels();
    std::vector<int*> into ((size_t) channels);
    for (int i = 0; i < count; ++i)
    {
        for (int c = 0; c < channels; ++c)
            into[(size_t) c] = reinterpret_cast<int*> (chunk.getWritePointer (c, i));
        if (! reader.read (into.data(), channels, start + i, 1, false))
            return i;
    }
    return count;
}
} // namespace

HeldAudio readHeldAudio (juce::AudioFormatReader& reader,
                         const std::function<void (const juce::AudioBuffer<float>&, juce::int64)>& take)
{
    auto* watched = buffersAhead (reader) ? nullptr : dynamic_cast<EndWatchingStream*> (reader.input);
    if (watched != nullptr)
        watched->watch();
    const bool endsWhereDecodingEnds = countsMp3Frames (reader);
    const auto channels = (int) reader.numChannels;
    juce::AudioBuffer<float> chunk (channels,
                                    (int) juce::jmin ((juce::int64) heldAudioChunk,
                                                      juce::jmax ((juce::int64) 1, reader.lengthInSamples)));
    HeldAudio held;
    while (held.frames < reader.lengthInSamples)
    {
        const auto count =
            (int) juce::jmin ((juce::int64) heldAudioChunk, reader.lengthInSamples - held.frames);
        chunk.setSize (channels, count, false, false, true);
        if (endsWhereDecodingEnds)
        {
            if (const auto decoded = readUntilItFails (reader, chunk, held.frames, count); decoded < count)
            {
                chunk.setSize (channels, decoded, true, false, true);
                if (decoded > 0)
                    take (chunk, held.frames);
                held.frames += decoded;
                break;
            }
        }
        else if (! reader.read (&chunk, 0, count, held.frames, true, true))
        {
            held.failed = true;
            return held;
        }
        // What the chunk holds past the end of the data is silence the reader made up.
        const bool ranDry = watched != nullptr && watched->hasRunDry();
        if (ranDry && statesItsLength (reader))
        {
            held.cutShort = true;
            return held;
        }
        take (chunk, held.frames);
        held.frames += count;
        if (ranDry)
            break;
    }
    return held;
}
} // namespace nodewharf
