#include "assets/Mp3Header.h"

#include "assets/HeldAudio.h"

#include <array>
#include <cstring>

namespace nodewharf
{
namespace
{
// An encoder's tag sits in the first frame; the frame sync is looked for no further than this past the ID3v2
// tag, so a file of anything else costs one small read.
constexpr int searchedBytes = 4096;
constexpr int id3HeaderBytes = 10;

juce::uint32 bigEndian (const juce::uint8* bytes)
{
    return ((juce::uint32) bytes[0] << 24) | ((juce::uint32) bytes[1] << 16) | ((juce::uint32) bytes[2] << 8)
           | (juce::uint32) bytes[3];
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

std::optional<Mp3FirstFrame> firstFrame (const juce::uint8* bytes, int available)
{
    for (int at = 0; at + 4 <= available; ++at)
    {
        // A layer III frame header: 11 sync bits, a version, layer bits 01.
        if (bytes[at] != 0xff || (bytes[at + 1] & 0xe0) != 0xe0 || (bytes[at + 1] & 0x06) != 0x02)
            continue;
        Mp3FirstFrame frame;
        frame.mpeg1 = (bytes[at + 1] & 0x18) == 0x18;
        const bool mono = (bytes[at + 3] & 0xc0) == 0xc0;
        const int sideInfo = frame.mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
        const int xing = at + 4 + sideInfo;
        const int vbri = at + 4 + 32;
        if (xing + 16 <= available
            && (std::memcmp (bytes + xing, "Xing", 4) == 0 || std::memcmp (bytes + xing, "Info", 4) == 0))
        {
            const auto flags = bigEndian (bytes + xing + 4);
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
            frame = firstFrame (bytes.data(), got);
    stream.setPosition (before);
    return frame;
}

void correctMp3Length (juce::AudioFormatReader& reader)
{
    if (! buffersAhead (reader) || reader.input == nullptr)
        return;
    if (const auto frame = readMp3FirstFrame (*reader.input); frame.has_value() && ! frame->mpeg1)
        reader.lengthInSamples /= 2;
}
} // namespace nodewharf
