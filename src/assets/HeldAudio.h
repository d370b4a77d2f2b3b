#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <memory>

namespace nodewharf
{
/** A stream that notes when its reader asks for bytes at its end. Past the bytes it holds a compressed reader
    (FLAC, Ogg Vorbis, MP3) hands out silence for as long as its length says, and answers that it read it, so
    its asking is the one sign of where the stream's data end. A seek before `watch` forgets it: readers that
    measure their length by reading to the end seek back before they decode. */
class EndWatchingStream : public juce::InputStream
{
public:
    explicit EndWatchingStream (std::unique_ptr<juce::InputStream> source);

    /** From now on a seek no longer forgets that the reader asked past the end. */
    void watch() noexcept { watching = true; }
    bool hasRunDry() const noexcept { return ranDry; }

    juce::int64 getTotalLength() override;
    bool isExhausted() override;
    int read (void* destBuffer, int maxBytesToRead) override;
    juce::int64 getPosition() override;
    bool setPosition (juce::int64 newPosition) override;

private:
    std::unique_ptr<juce::InputStream> source;
    bool watching = false, ranDry = false;
};

/** Any thread; allocates. A reader in `format` of `stream` from where it is, which then owns the stream; null
    when the format does not read it, and the stream is left where it was and to the caller. An MP3 reader
    begins at the stream's first frame (`moveToMp3FirstFrame`) and gets the length its frames give
    (`correctMp3Length`). */
juce::AudioFormatReader* createWatchedReader (juce::AudioFormat& format, EndWatchingStream& stream);

/** Any thread; allocates. A reader of `stream` from the first of `formats` that reads it, over an
    `EndWatchingStream` (`createWatchedReader` above); null when none does. */
std::unique_ptr<juce::AudioFormatReader> createWatchedReader (juce::AudioFormatManager& formats,
                                                              std::unique_ptr<juce::InputStream> stream);

/** Any thread. True for a WAV or AIFF reader, whose length the file's size bounds without decoding
    (`promisesMoreThanItHolds`). */
bool readsUncompressedFrames (const juce::AudioFormatReader& reader);

/** Any thread. True for an MP3 reader: it reads its stream 8 KB ahead of what it decodes, so where the stream
    runs dry says nothing of where its audio ends. Its length is the frame count of its Info tag, checked
    against the file's size before decoding (`promisesMoreThanItHolds`), or the count of the whole frames the
    file holds (`correctMp3Length`), which a file cut short shortens with it, and which the decoder may fall
    short of (`countsMp3Frames`). */
bool buffersAhead (const juce::AudioFormatReader& reader);

/** What a stream really holds of the audio its reader's length promises. */
struct HeldAudio
{
    /** Frames of real audio from the start: the reader's length, or fewer where its data end first. */
    juce::int64 frames = 0;
    /** The stream ends before the length its header states (a WAV, AIFF or FLAC file cut short). */
    bool cutShort = false;
    /** The reader failed to decode a part. */
    bool failed = false;
};

/** Frames decoded per read of `readHeldAudio`: a multiple of what the readers decode ahead of what they
    hand out, so a stream that runs dry at its natural end does so within its last chunk. */
constexpr int heldAudioChunk = 65536;

/** Any thread; allocates one chunk. Decodes `reader` from its start, `heldAudioChunk` frames at a time, each
    handed to `take` with its first frame, and stops where the stream's data end (known only for a reader
    over an `EndWatchingStream`; any other is taken at its length). A stream that runs dry before the length
    its header states is cut short; an Ogg Vorbis reader takes its length from the stream's last page, and
    holds the chunks up to the one where it runs dry. The work is bounded by what the stream holds, whatever
    the length says. An MP3 reader is taken at its length (`buffersAhead`), but one whose length counts its
    frames holds what its decoder gives up to there, read one sample at a time to find where it runs out. */
HeldAudio readHeldAudio (juce::AudioFormatReader& reader,
                         const std::function<void (const juce::AudioBuffer<float>&, juce::int64)>& take);
} // namespace nodewharf
