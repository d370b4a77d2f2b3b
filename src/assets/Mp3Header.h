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
    /** Its header gives no bitrate: the free format, whose frames JUCE's reader does not read at all. */
    bool freeFormat = false;
    /** It holds a Xing or Info tag, which JUCE's reader skips instead of decoding it. */
    bool xingTag = false;
    /** Its Xing or Info tag counts the frames, and JUCE's reader takes its length from that count. */
    bool taggedFrames = false;
    /** The byte count of its Xing, Info or VBRI tag (the frames' bytes, that frame's own included). */
    std::optional<juce::int64> taggedBytes;
};

/** Any thread; allocates one block. The first layer III frame of `stream`, which is left where it was: the
    first header past an ID3v2 tag (one whose size bytes are each below 0x80; any other is no tag, as for
    JUCE's reader), within the reach of the decoder's search (`countMp3Samples`), that a header of the same
    stream follows where the frame ends, or the stream's end. A sync in a tag or in junk before the audio has
    no such follower and is passed over. A free-format frame is given as such when another free-format header
    of the same stream follows it. Nothing when no frame begins there. */
std::optional<Mp3FirstFrame> readMp3FirstFrame (juce::InputStream& stream);

/** Any thread; allocates one block. The samples JUCE's decoder gives from `first` on, walking the frames'
    headers as it does: after each frame it takes the first layer III header within 32 KiB (a reserved
    version as MPEG-2.5), so junk between frames is passed over as it passes it over, and it ends where no
    header follows within that reach (an ID3v1 or APE tag, the stream's end), at a free-format header, or with
    the frame that the stream's end cuts off, which this count leaves out. Each frame counts the samples of
    its own version. The decoder gives fewer when a frame decodes short (`countsMp3Frames`). Reads each byte
    at most once, in blocks; the stream is left where it was. */
juce::int64 countMp3Samples (juce::InputStream& stream, const Mp3FirstFrame& first);

/** Any thread; allocates. Moves `stream` to its first MP3 frame (`readMp3FirstFrame`) before JUCE's MP3 reader
    is made over it, so that the decoder begins where the frame count does: from the start it would take the
    first header it meets for a frame, a false one in a tag or in junk before the audio among them. Leaves it
    where it was when there is none. */
void moveToMp3FirstFrame (juce::InputStream& stream);

/** Any thread. True for an MP3 reader whose length `correctMp3Length` counted from its frames, no tag giving
    it. The decoder may end before that count: a frame whose bit reservoir lies in junk it passed over can
    decode to fewer samples or none, and its audio then ends where the decoder runs out. */
bool countsMp3Frames (juce::AudioFormatReader& reader);

/** Any thread. Sets the length of JUCE's MP3 reader to what its stream holds. JUCE counts 1152 samples a
    frame, so the length of an MPEG-2 or 2.5 file that its Info tag gives is twice what it holds: halved. A
    file without a tag that counts its frames gets a length guessed from its size over its first frame's: at a
    variable bitrate too short when the first frame is larger than most, and too long, so that decoding the
    rest fails, when it starts quietly in small frames. Its frames are counted instead (`countMp3Samples`).
    Any other reader is left alone. */
void correctMp3Length (juce::AudioFormatReader& reader);
} // namespace nodewharf
