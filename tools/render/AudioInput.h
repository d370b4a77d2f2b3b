#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace nodewharf::render
{
/** An audio file that feeds one of the effect's input buses, block by block, as it is: the renderer does not
    resample, so a file must be at the render's rate. */
class AudioInput
{
public:
    /** Allocates. Opens `file`, a regular mono or stereo WAV, AIFF, FLAC, Ogg Vorbis or MP3 file whose rate
        is a whole number of hertz from 8000 to 384000 and which holds audio, all that its header states (a
        compressed one is decoded once through to know); `role` ("input" or "sidechain") names it in the
        message. "" or the message. */
    juce::String open (const juce::File& file, const juce::String& role);

    /** "" when the file's rate is `sampleRate`, else the message that refuses it. */
    juce::String checkRate (double sampleRate) const;

    double getSampleRate() const noexcept { return reader->sampleRate; }
    /** The frames the file really holds: its length, or fewer where a stream whose length is inferred ends. */
    juce::int64 getLength() const noexcept { return heldFrames; }

    /** Writes frames [position, position + samples) into `left` and `right`, zeros past the audio it holds; a
       mono file feeds both. False when the file cannot be decoded there. */
    bool read (float* left, float* right, juce::int64 position, int samples);

private:
    juce::String describe() const;
    juce::String openReader();

    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::File file;
    juce::String role;
    juce::int64 heldFrames = 0;
};
} // namespace nodewharf::render
