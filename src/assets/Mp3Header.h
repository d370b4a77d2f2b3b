#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <optional>

namespace nodewharf
{
/** What an MP3's first frame tells before decoding: read from the first bytes of the stream past an ID3v2 tag. */
struct Mp3FirstFrame
{
    /** MPEG-1 frames hold 1152 samples; MPEG-2 and 2.5 frames, at 24 kHz and below, 576. */
    bool mpeg1 = true;
    /** The byte count of its Xing, Info or VBRI tag (the frames' bytes, that frame's own included). */
    std::optional<juce::int64> taggedBytes;
};

/** Any thread. The first layer III frame of `stream`, which is left where it was; nothing when none begins
    within the first few kilobytes past an ID3v2 tag. */
std::optional<Mp3FirstFrame> readMp3FirstFrame (juce::InputStream& stream);

/** Any thread. JUCE's MP3 reader counts 1152 samples a frame, so the length of an MPEG-2 or 2.5 file is
    twice what it holds and the rest would decode as a failure: halves it. Any other reader is left alone. */
void correctMp3Length (juce::AudioFormatReader& reader);
} // namespace nodewharf
