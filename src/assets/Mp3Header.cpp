#include "assets/Mp3Header.h"

#include "assets/HeldAudio.h"

#include <array>
#include <cstring>
#include <vector>

namespace nodewharf
{
namespace
{
constexpr int id3HeaderBytes = 10;
constexpr int headerBytes = 4;
/** How far past a frame's end JUCE's decoder looks for the next header: it gives up once it has read 32768
    bytes without finding one, and a header's last byte must be among them. */
constexpr int resyncReach = 32765;
/** The largest layer III frame, in the free format at 640 kbit/s and 32 kHz. */
constexpr int largestFrameBytes = 2881;
/** What the first frame is looked for in, from the end of an ID3v2 tag: the decoder's reach, and room for
    the frame found at its end and the header that must follow it. */
constexpr int searchedBytes = resyncReach + 2 * largestFrameBytes;
/** What the frame walk reads at a time: many frames, and more than the decoder's reach. */
constexpr int walkedBlockBytes = 65536;

juce::uint32 bigEndian (const juce::uint8* bytes)
{
    return ((juce::uint32) bytes[0] << 24) | ((juce::uint32) bytes[1] << 16) | ((juce::uint32) bytes[2] << 8)
           | (juce::uint32) bytes[3];
}

/** The fields of a layer III frame header. */
namespace field
{
// clang-format off
juce::uint32 version (juce::uint32 header)  { return (header >> 19) & 3; }
juce::uint32 layer (juce::uint32 header)    { return (header >> 17) & 3; }
juce::uint32 bitrate (juce::uint32 header)  { return (header >> 12) & 15; }
juce::uint32 rate (juce::uint32 header)     { return (header >> 10) & 3; }
juce::uint32 padding (juce::uint32 header)  { return (header >> 9) & 1; }
bool mono (juce::uint32 header)             { return ((header >> 6) & 3) == 3; }
juce::uint32 emphasis (juce::uint32 header) { return header & 3; }
// clang-format on
} // namespace field

constexpr juce::uint32 mpeg1Version = 3, mpeg2Version = 2, reservedVersion = 1, layer3 = 1;
constexpr juce::uint32 freeBitrate = 0, reservedBitrate = 15, reservedRate = 3, reservedEmphasis = 2;
constexpr int mpeg1FrameSamples = 1152, mpeg2FrameSamples = 576;

/** Whether JUCE's decoder takes `header` for the next frame after a layer III frame. Its test lets a
    reserved version pass (it decodes it as MPEG-2.5) and a free-format header, at which it stops. */
bool decoderTakes (juce::uint32 header)
{
    return (header & 0xffe00000) == 0xffe00000 && field::layer (header) == layer3
           && field::bitrate (header) != reservedBitrate && field::rate (header) != reservedRate
           && field::emphasis (header) != reservedEmphasis;
}

/** The bytes of the frame that `header`, one the decoder takes, begins, its own four included, as the decoder
    reads them; 0 in the free format, whose frames say nothing of their size. */
int frameBytes (juce::uint32 header)
{
    // clang-format off
    static constexpr int mpeg1Kbps[16] = { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0 };
    static constexpr int mpeg2Kbps[16] = { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0 };
    static constexpr int mpeg1Rates[4] = { 44100, 48000, 32000, 0 };
    // clang-format on
    const auto version = field::version (header);
    const bool mpeg1 = version == mpeg1Version;
    const auto kbps = (mpeg1 ? mpeg1Kbps : mpeg2Kbps)[field::bitrate (header)];
    // MPEG-2 halves MPEG-1's rates, MPEG-2.5 (and a reserved version, for the decoder) quarters them.
    const auto rate = mpeg1Rates[field::rate (header)] / (mpeg1 ? 1 : version == mpeg2Version ? 2 : 4);
    if (kbps == 0 || rate == 0)
        return 0;
    // A frame's samples at its bitrate, in bytes.
    return (mpeg1 ? mpeg1FrameSamples : mpeg2FrameSamples) / 8 * kbps * 1000 / rate
           + (int) field::padding (header);
}

int frameSamples (juce::uint32 header)
{
    return field::version (header) == mpeg1Version ? mpeg1FrameSamples : mpeg2FrameSamples;
}

/** A frame of the same stream as `first`: the version, rate and channels an encoder keeps throughout. */
bool continues (juce::uint32 header, juce::uint32 first)
{
    return decoderTakes (header) && field::version (header) == field::version (first)
           && field::rate (header) == field::rate (first) && field::mono (header) == field::mono (first);
}

/** A header that can begin the audio: one the decoder takes, of a version that exists, with a bitrate. */
bool beginsFrame (juce::uint32 header)
{
    return decoderTakes (header) && field::version (header) != reservedVersion && frameBytes (header) > 0;
}

/** Bytes from the stream's start to the audio: an ID3v2 tag's header, its syncsafe size and its footer. A
    size byte of 0x80 or more is no syncsafe size: no tag, as JUCE's reader takes it too. */
juce::int64 id3v2Bytes (juce::InputStream& stream)
{
    std::array<juce::uint8, id3HeaderBytes> header {};
    if (! stream.setPosition (0) || stream.read (header.data(), id3HeaderBytes) != id3HeaderBytes
        || header[0] != 'I' || header[1] != 'D' || header[2] != '3')
        return 0;
    if (((header[6] | header[7] | header[8] | header[9]) & 0x80) != 0)
        return 0;
    const auto size = ((juce::int64) header[6] << 21) | ((juce::int64) header[7] << 14)
                      | ((juce::int64) header[8] << 7) | (juce::int64) header[9];
    const bool footer = (header[5] & 0x10) != 0;
    return id3HeaderBytes + size + (footer ? id3HeaderBytes : 0);
}

/** A free-format header at `at` that another free-format header of its stream follows, within the largest
    frame. */
bool freeFormatFollows (const juce::uint8* bytes, int available, int at, juce::uint32 header)
{
    for (int next = at + headerBytes; next <= at + largestFrameBytes && next + headerBytes <= available;
         ++next)
        if (const auto following = bigEndian (bytes + next);
            continues (following, header) && field::bitrate (following) == freeBitrate)
            return true;
    return false;
}

std::optional<Mp3FirstFrame> firstFrame (const juce::uint8* bytes, int available, juce::int64 start,
                                         juce::int64 end)
{
    for (int at = 0; at <= resyncReach && at + headerBytes <= available; ++at)
    {
        const auto header = bigEndian (bytes + at);
        if (! decoderTakes (header) || field::version (header) == reservedVersion)
            continue;
        Mp3FirstFrame frame;
        frame.position = start + at;
        frame.header = header;
        frame.mpeg1 = field::version (header) == mpeg1Version;
        if (field::bitrate (header) == freeBitrate)
        {
            if (! freeFormatFollows (bytes, available, at, header))
                continue;
            frame.freeFormat = true;
            return frame;
        }
        // A sync in a tag or in junk is followed by no frame of its own stream: the audio's first is.
        const auto size = frameBytes (header);
        const bool followed = at + size + headerBytes <= available
                              && beginsFrame (bigEndian (bytes + at + size))
                              && continues (bigEndian (bytes + at + size), header);
        if (! followed && ! (end >= 0 && frame.position + size == end))
            continue;

        const bool mono = field::mono (header);
        const int sideInfo = frame.mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
        const int xing = at + headerBytes + sideInfo;
        const int vbri = at + headerBytes + 32;
        if (xing + 16 <= available
            && (std::memcmp (bytes + xing, "Xing", 4) == 0 || std::memcmp (bytes + xing, "Info", 4) == 0))
        {
            frame.xingTag = true;
            const auto flags = bigEndian (bytes + xing + 4);
            frame.taggedFrames = (flags & 0x01) != 0;
            if ((flags & 0x02) != 0)
                frame.taggedBytes =
                    (juce::int64) bigEndian (bytes + xing + 8 + ((flags & 0x01) != 0 ? 4 : 0));
        }
        else if (vbri + 14 <= available && std::memcmp (bytes + vbri, "VBRI", 4) == 0)
        {
            frame.taggedBytes = (juce::int64) bigEndian (bytes + vbri + 10);
        }
        return frame;
    }
    return std::nullopt;
}

/** A stream's bytes at rising positions, read in blocks: each byte once, but the few of a header that a
    block's end cuts. */
class BlockReader
{
public:
    explicit BlockReader (juce::InputStream& source)
        : stream (source)
        , block ((size_t) walkedBlockBytes)
    {
    }

    /** The four bytes from `at` on as a header; nothing where the stream ends before them. */
    std::optional<juce::uint32> headerAt (juce::int64 at)
    {
        if (at < start || at + headerBytes > start + held)
        {
            start = at;
            held = stream.setPosition (at) ? juce::jmax (0, stream.read (block.data(), walkedBlockBytes)) : 0;
        }
        if (at + headerBytes > start + held)
            return std::nullopt;
        return bigEndian (block.data() + (at - start));
    }

private:
    juce::InputStream& stream;
    std::vector<juce::uint8> block;
    juce::int64 start = 0;
    int held = 0;
};
} // namespace

std::optional<Mp3FirstFrame> readMp3FirstFrame (juce::InputStream& stream)
{
    const auto before = stream.getPosition();
    std::optional<Mp3FirstFrame> frame;
    const auto start = id3v2Bytes (stream);
    std::vector<juce::uint8> bytes ((size_t) searchedBytes);
    if (stream.setPosition (start))
        if (const auto got = stream.read (bytes.data(), searchedBytes); got > 0)
            frame = firstFrame (bytes.data(), got, start, stream.getTotalLength());
    stream.setPosition (before);
    return frame;
}

juce::int64 countMp3Samples (juce::InputStream& stream, const Mp3FirstFrame& first)
{
    const auto before = stream.getPosition();
    const auto end = stream.getTotalLength();
    BlockReader bytes (stream);
    juce::int64 samples = 0, at = first.position;
    for (;;)
    {
        // The decoder's search: the first header it takes within its reach past the last frame's end.
        std::optional<juce::uint32> header;
        auto found = at;
        for (; found <= at + resyncReach; ++found)
            if (header = bytes.headerAt (found); ! header || decoderTakes (*header))
                break;
        if (! header || ! decoderTakes (*header))
            break;
        const auto size = frameBytes (*header);
        if (size == 0 || (end >= 0 && found + size > end))
            break;
        samples += frameSamples (*header);
        at = found + size;
    }
    stream.setPosition (before);
    return samples;
}

void moveToMp3FirstFrame (juce::InputStream& stream)
{
    if (const auto frame = readMp3FirstFrame (stream); frame.has_value() && ! frame->freeFormat)
        stream.setPosition (frame->position);
}

bool countsMp3Frames (juce::AudioFormatReader& reader)
{
    if (! buffersAhead (reader) || reader.input == nullptr)
        return false;
    const auto frame = readMp3FirstFrame (*reader.input);
    return frame.has_value() && ! frame->freeFormat && ! frame->taggedFrames;
}

void correctMp3Length (juce::AudioFormatReader& reader)
{
    if (! buffersAhead (reader) || reader.input == nullptr)
        return;
    const auto frame = readMp3FirstFrame (*reader.input);
    if (! frame.has_value() || frame->freeFormat)
        return;
    if (frame->taggedFrames)
    {
        if (! frame->mpeg1)
            reader.lengthInSamples /= 2;
        return;
    }
    // The reader skips a Xing or Info frame without a count: it is no audio.
    const auto samples =
        countMp3Samples (*reader.input, *frame) - (frame->xingTag ? frameSamples (frame->header) : 0);
    reader.lengthInSamples = juce::jmax ((juce::int64) 0, samples);
}
} // namespace nodewharf
