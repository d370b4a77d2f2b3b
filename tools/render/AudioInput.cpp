#include "render/AudioInput.h"

#include "assets/RegularFile.h"
#include "render/RenderOptions.h"

#include <cmath>

namespace nodewharf::render
{
juce::String AudioInput::describe() const
{
    return "The " + role + " file " + file.getFullPathName();
}

juce::String AudioInput::open (const juce::File& fileToRead, const juce::String& roleName)
{
    file = fileToRead;
    role = roleName;
    // Only a regular file is opened: a device or a pipe could block the program for ever.
    if (! regularFileSize (file))
        return describe() + " could not be read.";

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    reader.reset (formats.createReaderFor (file));
    if (reader == nullptr)
        return describe() + " could not be read: it is not a WAV, AIFF, FLAC or Ogg Vorbis file.";
    if (reader->numChannels < 1 || reader->numChannels > 2)
        return describe() + " has " + juce::String (reader->numChannels)
               + " channels: the effect takes a mono or a stereo file.";
    const auto rate = reader->sampleRate;
    if (! (rate >= minimumRate && rate <= maximumRate) || rate != std::floor (rate))
        return describe() + " is at " + juce::String (rate)
               + " Hz: the renderer plays whole rates from 8000 to 384000 Hz.";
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
    float* const channels[] = { left, right };
    if (! reader->read (channels, (int) reader->numChannels, position, samples))
        return false;
    if (reader->numChannels == 1)
        juce::FloatVectorOperations::copy (right, left, samples);
    return true;
}
} // namespace nodewharf::render
