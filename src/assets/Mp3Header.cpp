#include "assets/Mp3Header.h"

#include "assets/HeldAudio.h"

#include <array>
#include <cstring>
#include <vector>

namespace nodewharf
{
namespace
{
// An encoder's tag sits in the first frame; the frame sync is looked for no further than this past the ID3v2
// tag, so a file of anything else costs one small read.
constexpr int searchedBytes = 4096;
constexpr int id3HeaderBytes = 10;
constexpr int headerBytes = 4;
/** What the frame walk reads at a time: many frames, since the largest is 2881 bytes. */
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
juce::uint32 version (juce::uint32 header) { return (header >> 19) & 3; }
juce::uint32 layer (juce::uint32 header)   { return (header >> 17) & 3; }
juce::uint32 bitrate (juce::uint32 header) { return (header >> 12) & 15; }
juce::uint32 rate (juce::uint32 header)    { return (header >> 10) & 3; }
juce::uint32 padding (juce::uint32 header) { return (header >> 9) & 1; }
bool mono (juce::uint32 header)            { return ((header >> 6) & 3) == 3; }
// clang-format on
} // namespace field

constexpr juce::uint32 mpeg1Version = 3, mpeg2Version = 2, reservedVersion = 1, layer3 = 1;
constexpr int mpeg1FrameSamples = 1152, mpeg2FrameSamples = 576;

/** The bytes of the layer III frame `header` begins, its own four included; 0 when it is none (no sync, a
    reserved version, rate or bitrate, or the free format, whose frames say nothing of their size). */
int frameBytes (juce::uint32 header)
{
    // clang-format off
    static constexpr int mpeg1Kbps[16] = { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0 };
    static constexpr int mpeg2Kbps[16] = { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0 };
    static constexpr int mpeg1Rates[4] = { 44100, 48000, 32000, 0 };
    // clang-format on
    const auto version = field::version (header);
    if ((header & 0xffe00000) != 0xffe00000 || version == reservedVersion || field::layer (header) != layer3)
        return 0;
    const bool mpeg1 = version == mpeg1Version;
    const auto kbps = (mpeg1 ? mpeg1Kbps : mpeg2Kbps)[field::bitrate (header)];
    // MPEG-2 halves MPEG-1's rates, MPEG-2.5 quarters them.
    const auto rate = mpeg1Rates[field::rate (header)] / (mpeg1 ? 1 : version == mpeg2Version ? 2 : 4);
    if (kbps == 0 || rate == 0)
        return 0;
    // A frame's samples at its bitrate, in bytes.
    return (mpeg1 ? mpeg1FrameSamples : mpeg2FrameSamples) / 8 * kbps * 1000 / rate
           + (int) field::padding (header);
}

/** A frame of the same stream as `first`: what the decoder would take on after it. */
bool continues (juce::uint32 header, juce::uint32 first)
{
    return field::version (header) == field::version (first) && field::rate (header) == field::rate (first)
           && field::mono (header) == field::mono (first);
}

/** Bytes from the stream's start to the audio: an ID3v2 tag's header, its syncsafe size and its footer. */
juce::int64 id3v2Bytes (juce::InputStream& stream)
{
    std::array<juce::uint8, id3HeaderBytes> header {};
    if (! stream.setPosition (0) || stream.read (header.data(), id3HeaderBytes) != id3HeaderBytes
        || header[0] != 'I' || header[1] != 'D' || header[2] != '3')
        return 0;
    const auto size = ((juce::int64) (header[6] & 0x7f) << 21) | ((juce::int64) (header[7] & 0x7f) << 14)
                      | ((juce::int64) (header[8] & 0x7f) << 7) | (juce::int64) (header[9] & 0x7f);
    const bool footer = (header[5] & 0x10) != 0;
    return id3HeaderBytes + size + (footer ? id3HeaderBytes : 0);
}

std::optional<Mp3FirstFrame> firstFrame (const juce::uint8* bytes, int available, juce::int64 start)
{
    for (int at = 0; at + headerBytes <= available; ++at)
    {
        const auto header = bigEndian (bytes + at);
        if (frameBytes (header) == 0)
            continue;
        Mp3FirstFrame frame;
        frame.position = start + at;
        frame.header = header;
        frame.mpeg1 = field::version (header) == mpeg1Version;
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
} // namespace

std::optional<Mp3FirstFrame> readMp3FirstFrame (juce::InputStream& stream)
{
    const auto before = stream.getPosition();
    std::optional<Mp3FirstFrame> frame;
    const auto start = id3v2Bytes (stream);
    std::array<juce::uint8, searchedBytes> bytes {};
    if (stream.setPosition (start))
        if (const auto got = stream.read (bytes.data(), searchedBytes); got > 0)
            frame = firstFrame (bytes.data(), got, start);
    stream.setPosition (before);
    return frame;
}

juce::int64 countMp3Frames (juce::InputStream& stream, const Mp3FirstFrame& first)
{
    const auto before = stream.getPosition();
    const auto end = stream.getTotalLength();
    std::vector<juce::uint8> block ((size_t) walkedBlockBytes);
    juce::int64 blockStart = 0, frames = 0, at = first.position;
    int blockBytes = 0;
    for (;;)
    {
        // A new block from the next header on: the bytes between are frame data, never read.
        if (at + headerBytes > blockStart + blockBytes)
        {
            blockStart = at;
            blockBytes = stream.setPosition (at) ? stream.read (block.data(), walkedBlockBytes) : 0;
            if (blockBytes < headerBytes)
                break;
        }
        const auto header = bigEndian (block.data() + (at - blockStart));
        const auto bytes = frameBytes (header);
        if (bytes == 0 || ! continues (header, first.header) || (end >= 0 && at + bytes > end))
            break;
        ++frames;
        at += bytes;
    }
    stream.setPosition (before);
    return frames;
}

void correctMp3Length (juce::AudioFormatReader& reader)
{
    if (! buffersAhead (reader) || reader.input == nullptr)
        return;
    const auto frame = readMp3FirstFrame (*reader.input);
    if (! frame.has_value())
        return;
    if (frame->taggedFrames)
    {
        if (! frame->mpeg1)
            reader.lengthInSamples /= 2;
        return;
    }
    // The reader skips a Xing or Info frame without a count: it is no audio.
    const auto frames = countMp3Frames (*reader.input, *frame) - (frame->xingTag ? 1 : 0);
    reader.lengthInSamples =
        juce::jmax ((juce::int64) 0, frames) * (frame->mpeg1 ? mpeg1FrameSamples : mpeg2FrameSamples);
}
} // namespace nodewharf
