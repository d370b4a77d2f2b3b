#include "assets/HeldAudio.h"

#include "assets/Mp3Header.h"

namespace nodewharf
{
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

std::unique_ptr<juce::AudioFormatReader> createWatchedReader (juce::AudioFormatManager& formats,
                                                              std::unique_ptr<juce::InputStream> stream)
{
    if (stream == nullptr)
        return nullptr;
    std::unique_ptr<juce::AudioFormatReader> reader (
        formats.createReaderFor (std::make_unique<EndWatchingStream> (std::move (stream))));
    if (reader != nullptr)
        correctMp3Length (*reader);
    return reader;
}

bool readsUncompressedFrames (const juce::AudioFormatReader& reader)
{
    const auto format = reader.getFormatName();
    return format == "WAV file" || format == "AIFF file";
}

bool buffersAhead (const juce::AudioFormatReader& reader)
{
    return reader.getFormatName() == "MP3 file";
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
} // namespace

HeldAudio readHeldAudio (juce::AudioFormatReader& reader,
                         const std::function<void (const juce::AudioBuffer<float>&, juce::int64)>& take)
{
    auto* watched = buffersAhead (reader) ? nullptr : dynamic_cast<EndWatchingStream*> (reader.input);
    if (watched != nullptr)
        watched->watch();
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
        if (! reader.read (&chunk, 0, count, held.frames, true, true))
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
