#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <vector>

namespace nodewharf::test
{
/** An audio file format JUCE writes, with the extension its readers take. */
struct WrittenFormat
{
    const char* name;
    std::shared_ptr<juce::AudioFormat> format;
    const char* extension;
    int bits;
};

/** The formats of a WAV, an AIFF, a FLAC and an Ogg Vorbis file (MP3 has no writer). */
inline std::vector<WrittenFormat> writtenFormats()
{
    return {
        { "WAV", std::make_shared<juce::WavAudioFormat>(), ".wav", 24 },
        { "AIFF", std::make_shared<juce::AiffAudioFormat>(), ".aiff", 24 },
        { "FLAC", std::make_shared<juce::FlacAudioFormat>(), ".flac", 16 },
        { "Ogg Vorbis", std::make_shared<juce::OggVorbisAudioFormat>(), ".ogg", 16 },
    };
}

/** Writes `audio` to `file` in `format`; false when it could not. */
inline bool writeAudioFile (const juce::File& file, const WrittenFormat& format,
                            const juce::AudioBuffer<float>& audio, double rate)
{
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (format.format->createWriterFor (
        stream.get(), rate, (unsigned int) audio.getNumChannels(), format.bits, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

/** What `encodeMp3` came to: the file, or why there is none. */
enum class Encoded
{
    done,
    /** The encoder is not installed: the test is skipped. */
    noEncoder,
    failed
};

/** Encodes the WAV file `wav` into the MP3 file `mp3` with the encoder's `options` (MP3 has no writer in
    JUCE). */
inline Encoded encodeMp3 (const juce::File& wav, const juce::File& mp3, const juce::StringArray& options)
{
    juce::ChildProcess lame;
    juce::StringArray command { "lame", "--quiet" };
    command.addArray (options);
    command.addArray ({ wav.getFullPathName(), mp3.getFullPathName() });
    if (! lame.start (command))
        return Encoded::noEncoder;
    return lame.waitForProcessToFinish (60000) && lame.getExitCode() == 0 ? Encoded::done : Encoded::failed;
}

/** A copy of `file` beside it, named `name`, that holds only the first `fraction` of its bytes, as a download
    or a copy broken off would. */
inline juce::File cutShortCopy (const juce::File& file, const juce::String& name, double fraction)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    const auto copy = file.getSiblingFile (name);
    copy.replaceWithData (bytes.getData(), (size_t) ((double) bytes.getSize() * fraction));
    return copy;
}
} // namespace nodewharf::test
