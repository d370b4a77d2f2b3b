#include "assets/SampleData.h"

#include "assets/HeldAudio.h"
#include "assets/Mp3Header.h"
#include "assets/SincTable.h"

#include <cmath>

namespace nodewharf
{
namespace
{
const char* const missingMessage = "Sample file is missing. Load a replacement.";
const char* const unreadableMessage = "This file could not be read as audio.";
const char* const incompleteMessage = "The audio file could not be decoded completely.";
const char* const tooLargeMessage = "Sample is too large (64 MiB decoded limit). Choose a shorter file.";
const char* const freeFormatMessage =
    "This MP3 file is in the free format, which is not read. Convert it at a standard bitrate.";

/** Nothing there, or a folder, is a missing sample; a FIFO, a device or a socket is there but is no file to
    read, and is called what it is. */
juce::String missingOrNotRegular (const juce::File& file)
{
    if (! file.exists() || file.isDirectory())
        return missingMessage;
    const auto reason = torvel::whyNotARegularFile (file);
    return reason.isEmpty() ? juce::String (unreadableMessage) : unreadableMessage + (" " + reason);
}

std::array<double, 63> halfBandTaps()
{
    constexpr double pi = juce::MathConstants<double>::pi;
    std::array<double, 63> taps {};
    double sum = 0.0;
    for (int i = -31; i <= 31; ++i)
    {
        const double window = 0.42 + 0.5 * std::cos (pi * i / 32.0) + 0.08 * std::cos (2.0 * pi * i / 32.0);
        const double sinc = i == 0 ? 0.5 : std::sin (pi * i / 2.0) / (pi * i);
        taps[(size_t) (i + 31)] = sinc * window;
        sum += taps[(size_t) (i + 31)];
    }
    for (auto& t : taps)
        t /= sum;
    return taps;
}

void cleanSamples (juce::AudioBuffer<float>& audio)
{
    for (int c = 0; c < audio.getNumChannels(); ++c)
    {
        auto* s = audio.getWritePointer (c);
        for (int i = 0; i < audio.getNumSamples(); ++i)
            s[i] = std::isfinite (s[i]) ? juce::jlimit (-1.0f, 1.0f, s[i]) : 0.0f;
    }
}

void computePeaks (SampleData& sample)
{
    const auto& audio = sample.audio;
    const juce::int64 length = audio.getNumSamples();
    for (int c = 0; c < audio.getNumChannels(); ++c)
    {
        const auto* s = audio.getReadPointer (c);
        for (juce::int64 j = 0; j < length; ++j)
        {
            auto& peak = sample.peaks[(size_t) (j * samplePeakColumns / length)];
            peak = std::max (peak, std::abs (s[j]));
        }
    }
}
} // namespace

bool promisesMoreThanItHolds (const juce::AudioFormatReader& reader, juce::int64 fileBytes)
{
    // The whole file, not what follows an ID3v2 tag: encoders differ in whether the count takes the tag in.
    if (buffersAhead (reader) && reader.input != nullptr)
        if (const auto frame = readMp3FirstFrame (*reader.input); frame.has_value() && frame->taggedBytes)
            return fileBytes < *frame->taggedBytes;
    if (! readsUncompressedFrames (reader))
        return false;
    const auto frameBytes = (juce::int64) reader.numChannels * ((reader.bitsPerSample + 7) / 8);
    return frameBytes > 0 && reader.lengthInSamples > fileBytes / frameBytes;
}

std::unique_ptr<juce::AudioFormatReader> openAudioFileReader (juce::AudioFormatManager& formats,
                                                              const juce::File& file, juce::int64 maxBytes,
                                                              torvel::FileRefusal& refusal)
{
    // As the format manager's own look-up by file, each format that takes the extension trying a stream of
    // its own, but over a file opened only when it is regular.
    refusal = torvel::FileRefusal::none;
    for (int i = 0; i < formats.getNumKnownFormats(); ++i)
    {
        auto* format = formats.getKnownFormat (i);
        if (! format->canHandleFile (file))
            continue;
        auto stream = torvel::openRegularFile (file, maxBytes, refusal);
        if (stream == nullptr)
            return nullptr;
        auto watched = std::make_unique<EndWatchingStream> (std::move (stream));
        if (auto* reader = createWatchedReader (*format, *watched))
        {
            watched.release(); // the reader owns it now
            return std::unique_ptr<juce::AudioFormatReader> (reader);
        }
    }
    return nullptr;
}

bool isFreeFormatMp3File (const juce::File& file, juce::int64 maxBytes)
{
    if (! file.hasFileExtension ("mp3"))
        return false;
    auto refusal = torvel::FileRefusal::none;
    const auto stream = torvel::openRegularFile (file, maxBytes, refusal);
    if (stream == nullptr)
        return false;
    const auto frame = readMp3FirstFrame (*stream);
    return frame.has_value() && frame->freeFormat;
}

void buildSampleOctaves (SampleData& sample)
{
    getSincTable();
    sample.octaves.clear();

    static const auto taps = halfBandTaps();
    const juce::AudioBuffer<float>* source = &sample.audio;
    // Each copy is about half the last, so this bounds the list and keeps `source` valid while it grows.
    sample.octaves.reserve (32);
    while (source->getNumSamples() >= 2)
    {
        const int inLength = source->getNumSamples(), outLength = (inLength + 1) / 2;
        juce::AudioBuffer<float> copy (source->getNumChannels(), outLength);
        for (int c = 0; c < source->getNumChannels(); ++c)
        {
            const auto* x = source->getReadPointer (c);
            auto* y = copy.getWritePointer (c);
            for (int n = 0; n < outLength; ++n)
            {
                double sum = 0.0;
                for (int i = -31; i <= 31; ++i)
                    sum += taps[(size_t) (i + 31)] * x[juce::jlimit (0, inLength - 1, 2 * n + i)];
                y[n] = (float) sum;
            }
        }
        sample.octaves.push_back (std::move (copy));
        source = &sample.octaves.back();
    }
}

juce::String decodeSampleFile (juce::AudioFormatReader* reader, SampleDataPtr& out, bool withOctaves)
{
    if (reader == nullptr || reader->lengthInSamples < 1 || reader->numChannels == 0
        || ! std::isfinite (reader->sampleRate) || reader->sampleRate <= 0.0)
        return unreadableMessage;
    if (reader->numChannels >= 3)
        return "Choose a mono or stereo audio file.";
    // A header that claims more than the file holds is a file cut short, however much it claims.
    if (reader->input != nullptr && promisesMoreThanItHolds (*reader, reader->input->getTotalLength()))
        return incompleteMessage;
    const int channels = (int) reader->numChannels;
    if (reader->lengthInSamples > maxDecodedSampleValues / channels)
        return tooLargeMessage;

    auto sample = std::make_shared<SampleData>();
    sample->sampleRate = reader->sampleRate;
    auto& audio = sample->audio;
    audio.setSize (channels, 0);
    // The buffer grows with what the stream proves it holds, never to the length its header claims first.
    const int length = (int) reader->lengthInSamples;
    const auto held = readHeldAudio (
        *reader,
        [&] (const juce::AudioBuffer<float>& chunk, juce::int64 start)
        {
            const auto end = (int) start + chunk.getNumSamples();
            if (end > audio.getNumSamples())
                audio.setSize (channels, juce::jmin (length, juce::jmax (end, 2 * audio.getNumSamples())),
                               true, false, true);
            for (int c = 0; c < audio.getNumChannels(); ++c)
                audio.copyFrom (c, (int) start, chunk, c, 0, chunk.getNumSamples());
        });
    if (held.failed || held.cutShort)
        return incompleteMessage;
    // An MP3 decoder may give nothing of the frames it was counted to hold.
    if (held.frames < 1)
        return unreadableMessage;
    audio.setSize (channels, (int) held.frames, true, false, true);

    cleanSamples (sample->audio);
    if (withOctaves)
    {
        computePeaks (*sample);
        buildSampleOctaves (*sample);
    }
    out = std::move (sample);
    return {};
}

juce::String loadSampleFile (const juce::File& file, SampleDataPtr& out, bool withOctaves)
{
    const auto size = torvel::regularFileSize (file);
    if (! size)
        return missingOrNotRegular (file);
    if (*size > maxSampleFileBytes)
        return tooLargeMessage;

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    auto refusal = torvel::FileRefusal::none;
    const auto reader = openAudioFileReader (formats, file, maxSampleFileBytes, refusal);
    // Checked again on the open file: it may have grown or been swapped for a FIFO since.
    if (refusal == torvel::FileRefusal::tooLarge)
        return tooLargeMessage;
    if (refusal == torvel::FileRefusal::notRegular)
        return missingOrNotRegular (file);
    if (refusal == torvel::FileRefusal::missing)
        return missingMessage;
    // There, but not to be opened: saying it is missing would send the user looking for it.
    if (refusal != torvel::FileRefusal::none)
        return unreadableMessage
               + juce::String (file.hasReadAccess() ? " It could not be opened."
                                                    : " You do not have permission to read it.");
    if (reader == nullptr && isFreeFormatMp3File (file, maxSampleFileBytes))
        return freeFormatMessage;
    return decodeSampleFile (reader.get(), out, withOctaves);
}
} // namespace nodewharf
