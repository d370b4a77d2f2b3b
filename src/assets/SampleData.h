#pragma once

#include "framework/platform/RegularFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <memory>
#include <vector>

namespace nodewharf
{
/** Columns of a sample's peak overview. */
constexpr int samplePeakColumns = 192;
/** Most samples (channels x frames) a decoded sample may hold: 64 MiB of 32-bit floats. */
constexpr juce::int64 maxDecodedSampleValues = 16777216;

/** A decoded sample file: immutable once `decodeSampleFile` publishes it, shared as a pointer to a constant
    object by modules, the document and the audio thread, which reads it without a lock. */
struct SampleData
{
    /** The file's audio at its own rate: 1 or 2 channels, every value finite and within -1..1. */
    juce::AudioBuffer<float> audio;
    /** Half-rate copies of `audio`: element 0 at half the rate, element 1 at a quarter, down to 1 frame.
        Empty unless built. */
    std::vector<juce::AudioBuffer<float>> octaves;
    /** The file's sample rate in Hz. */
    double sampleRate = 44100.0;
    /** Column c holds the largest magnitude of any channel over the frames j with floor (j * 192 / length) = c;
        all 0 unless built. */
    std::array<float, samplePeakColumns> peaks {};
};

/** The shared form in which every holder keeps a decoded sample. */
using SampleDataPtr = std::shared_ptr<const SampleData>;

/** Message thread; allocates. Replaces `sample.octaves` with successive half-rate copies of `sample.audio`
    (a 63-tap half-band filter with the edge samples repeated), and builds the interpolation table first. */
void buildSampleOctaves (SampleData& sample);

/** Caller's thread; allocates. Decodes the audio `reader` (may be null) really holds (`readHeldAudio`), cleaning
    non-finite values to 0 and clamping the rest to -1..1; a stream shorter than the length its header states
    (a file cut short, but an Ogg Vorbis file, whose length comes from its last page) is incomplete, also when
    what its header claims is beyond the decoded limit; with `withOctaves` the peaks and octave copies are built
    too. Returns "" and replaces `out`, or returns the user-facing message and leaves `out` unchanged. */
juce::String decodeSampleFile (juce::AudioFormatReader* reader, SampleDataPtr& out, bool withOctaves);

/** Caller's thread; allocates. Decodes a WAV, AIFF, FLAC, Ogg Vorbis or MP3 file into `out` as `decodeSampleFile`
    does. Only an existing regular file is opened (never a folder, device or FIFO), up to `maxSampleFileBytes`:
    nothing or a folder is a missing sample, and a FIFO, a device or a socket is not read as audio, with the
    reason (`torvel::whyNotARegularFile`); a free-format MP3 file is refused as such. */
juce::String loadSampleFile (const juce::File& file, SampleDataPtr& out, bool withOctaves);

/** Largest sample file opened: twice the decoded limit as 32-bit samples, room for 64-bit float files and
    metadata, so no file that could decode within the limit is refused. */
constexpr juce::int64 maxSampleFileBytes = 256 * 1024 * 1024;

/** Any thread; allocates; never blocks on what it refuses. A reader of `file` from the first of `formats` that
    takes its extension and its bytes, over `torvel::openRegularFile` (`maxBytes`) through an `EndWatchingStream`, so
    `readHeldAudio` finds where its data end: null when there is none, with the
    reason in `refusal`, which is `torvel::FileRefusal::none` when the file opened but no format read it. */
std::unique_ptr<juce::AudioFormatReader> openAudioFileReader (juce::AudioFormatManager& formats,
                                                              const juce::File& file, juce::int64 maxBytes,
                                                              torvel::FileRefusal& refusal);

/** Any thread; allocates. True when `file` is an MP3 file (by its extension) in the free format, whose frames
    do not give their bitrate: JUCE's reader reads none of it. Opened as `torvel::openRegularFile` does (`maxBytes`). */
bool isFreeFormatMp3File (const juce::File& file, juce::int64 maxBytes);

/** Any thread. True when a WAV or AIFF reader's header promises more frames than a file of `fileBytes` can
    hold, or an MP3's Info tag more bytes than the file has: JUCE would play the rest as silence, so such a
    truncated file is refused rather than played short of what it claims. Known without decoding;
    `readHeldAudio` finds it for FLAC. */
bool promisesMoreThanItHolds (const juce::AudioFormatReader& reader, juce::int64 fileBytes);
} // namespace nodewharf
