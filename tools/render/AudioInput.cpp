#include "render/AudioInput.h"

#include "assets/HeldAudio.h"
#include "assets/SampleData.h"
#include "render/RenderOptions.h"

#include <cmath>

namespace nodewharf::render
{
namespace
{
/** The longest render at the highest rate, stereo, in the widest sample form (64-bit), and room for a header
    and metadata: no file the renderer could play to its end is refused. */
constexpr juce::int64 maximumInputBytes =
    (juce::int64) maximumRenderSeconds * (juce::int64) maximumRate * 2 * 8 + 64 * 1024 * 1024;

/** The channel count the file's header states. A WAV or AIFF header keeps it in 16 bits, which JUCE reads
    as a signed number: 65535 would be told as 4294967295. */
juce::int64 channelsClaimed (const juce::AudioFormatReader& reader)
{
    return readsUncompressedFrames (reader) ? (juce::int64) (juce::uint16) reader.numChannels
                                            : (juce::int64) reader.numChannels;
}
} // namespace

juce::String AudioInput::describe() const
{
    return "The " + role + " file " + file.getFullPathName();
}

juce::String AudioInput::open (const juce::File& fileToRead, const juce::String& roleName)
{
    file = fileToRead;
    role = roleName;
    if (auto error = openReader(); error.isNotEmpty())
        return error;
    if (reader->numChannels < 1 || reader->numChannels > 2)
        return describe() + " has " + juce::String (channelsClaimed (*reader))
               + " channels: the effect takes a mono or a stereo file.";
    const auto rate = reader->sampleRate;
    if (! (rate >= minimumRate && rate <= maximumRate) || rate != std::floor (rate))
        return describe() + " is at " + juce::String (rate)
               + " Hz: the renderer plays whole rates from 8000 to 384000 Hz.";
    // JUCE would play what a header promises beyond the file's end as silence, for as long as it claims.
    if (promisesMoreThanItHolds (*reader, reader->input->getTotalLength()))
        return describe() + " could not be decoded completely: its header claims more audio than it holds.";

    // A compressed stream shows where its data end only once decoded: decode it once through, then play it
    // from a fresh reader.
    heldFrames = reader->lengthInSamples;
    if (! readsUncompressedFrames (*reader))
    {
        const auto held = readHeldAudio (*reader, [] (const juce::AudioBuffer<float>&, juce::int64) {});
        if (held.cutShort)
            return describe()
                   + " could not be decoded completely: its header claims more audio than it holds.";
        if (held.failed)
            return describe() + " could not be decoded.";
        heldFrames = held.frames;
        if (auto error = openReader(); error.isNotEmpty())
            return error;
    }
    if (heldFrames < 1)
        return describe() + " holds no audio.";
    return {};
}

juce::String AudioInput::openReader()
{
    // Only a regular file is opened: a device or a pipe could block the program for ever.
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    auto refusal = torvel::FileRefusal::none;
    reader = openAudioFileReader (formats, file, maximumInputBytes, refusal);
    if (refusal == torvel::FileRefusal::tooLarge)
        return describe() + " is larger than the longest render at the highest rate could play.";
    if (refusal != torvel::FileRefusal::none)
        return describe() + " could not be read.";
    if (reader == nullptr && isFreeFormatMp3File (file, maximumInputBytes))
        return describe() + " could not be read: it is a free-format MP3 file, which is not read.";
    if (reader == nullptr)
        return describe() + " could not be read: it is not a WAV, AIFF, FLAC, Ogg Vorbis or MP3 file.";
    return {};
}

juce::String AudioInput::checkRate (double sampleRate) const
{
    if (reader->sampleRate == sampleRate)
        return {};
    return describe() + " is at " + juce::String (reader->sampleRate) + " Hz, the render at "
           + juce::String (sampleRate) + " Hz: the renderer does not resample, so convert the file first.";
}

bool AudioInput::read (float* left, float* right, juce::int64 position, int samples)
{
    // Past the audio the stream holds the reader would make up silence: give it without asking.
    const auto held = (int) juce::jlimit ((juce::int64) 0, (juce::int64) samples, heldFrames - position);
    juce::FloatVectorOperations::clear (left + held, samples - held);
    juce::FloatVectorOperations::clear (right + held, samples - held);
    float* const channels[] = { left, right };
    if (held > 0 && ! reader->read (channels, (int) reader->numChannels, position, held))
        return false;
    if (reader->numChannels == 1)
        juce::FloatVectorOperations::copy (right, left, samples);
    return true;
}
} // namespace nodewharf::render
