#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <optional>

namespace nodewharf
{
/** What an MP3's first frame tells before decoding: read from the first bytes of the stream past an ID3v2 tag. */
struct Mp3FirstFrame
{
    /** Where its header begins in the stream. */
    juce::int64 position = 0;
    /** Its four header bytes, big-endian. */
    juce::uint32 header = 0;
    /** MPEG-1 frames hold 1152 samples; MPEG-2 and 2.5 frames, at 24 kHz and below, 576. */
    bool mpeg1 = true;
    /** It holds a Xing or Info tag, which JUCE's reader skips instead of decoding it. */
    bool xingTag = false;
    /** Its Xing or Info tag counts the frames, and JUCE's reader takes its length from that count. */
    bool taggedFrames = false;
    /** The byte count of its Xing, Info or VBRI tag (the frames' bytes, that frame's own included). */
    std::optional<juce::int64> taggedBytes;
};

/** Any thread. The first layer III frame of `stream`, which is left where it was; nothing when none begins
    within the first few kilobytes past an ID3v2 tag. */
std::optional<Mp3FirstFrame> readMp3FirstFrame (juce::InputStream& stream);

/** Any thread; allocates one block. The whole frames of `stream` from `first` on: header to header, each of
    the first's version, rate and channels, up to the stream's end, the frame it cuts off, or the first bytes
    that are no such header (an ID3v1 or APE tag, damage). Reads each byte at most once, in blocks, so it costs
    what the stream's size does; the stream is left where it was. */
juce::int64 countMp3Frames (juce::InputStream& stream, const Mp3FirstFrame& first);

/** Any thread. Sets the length of JUCE's MP3 reader to what its stream holds. JUCE counts 1152 samples a
    frame, so the length of an MPEG-2 or 2.5 file that its Info tag gives is twice what it holds: halved. A
    file without a tag that counts its frames gets a length guessed from its size over its first frame's: at a
    variable bitrate too short when the first frame is larger than most, and too long, so that decoding the
    rest fails, when it starts quietly in small frames. Its frames are counted instead (`countMp3Frames`).
    Any other reader is left alone. */
void correctMp3Length (juce::AudioFormatReader& reader);
} // namespace nodewharf
