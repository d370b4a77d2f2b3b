/*
 * Turns the bytes of a WAV or WT file into a finished wavetable, or into a message for the user.
 * The loader reads the whole stream into memory and picks a reader by the first four bytes. Each
 * reader checks the header against the bytes present before it touches samples, then limits the
 * peak, brings the frames to 2048 samples, limits the peak again and builds the table. An empty
 * string means success, and `out` is assigned only in the last step, so a refused file leaves the
 * caller's table in place.
 */
#include "assets/WavetableFiles.h"

#include "assets/Utf8Text.h"
#include "assets/WavetableFraming.h"
#include "framework/platform/RegularFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstring>
#include <optional>

namespace nodewharf
{
namespace
{
// Both formats start with a 12-byte header, so this minimum also covers the identifier checks in
// the loader.
constexpr int smallestFile = 12;
constexpr int wtHeaderBytes = 12;
constexpr int maxTaggedFrameSize = 4096;

const char* const framingMessage =
    "Use 1 to 256 complete wavetable frames. For an untagged WAV, select Auto, "
    "From Audio or its frame size in the wavetable browser.";
const char* const badTagMessage = "Invalid WAV wavetable frame size.";
const char* const tooLargeMessage = "Wavetable files must be 16 MiB or smaller.";

uint32_t readU32 (const uint8_t* p) noexcept
{
    // Assembling single bytes works at any alignment and on any host byte order. The casts come
    // before the shifts so that a top byte of 0x80 or more does not shift into a sign bit.
    return (uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24);
}

uint16_t readU16 (const uint8_t* p) noexcept
{
    return (uint16_t) (p[0] | (p[1] << 8));
}

bool hasId (const uint8_t* p, const char* id) noexcept
{
    return std::memcmp (p, id, 4) == 0;
}

// The "clm " tag: "<!>", the frame size in digits, then the chunk's end, a space or a NUL.
std::optional<int> parseFrameSizeTag (const uint8_t* data, uint32_t size)
{
    if (size < 4 || std::memcmp (data, "<!>", 3) != 0)
        return std::nullopt;
    uint32_t i = 3;
    int value = 0;
    // The bound on `value` ends the loop before it can overflow: at most 4096 * 10 + 9 is ever
    // stored. "<!>99999" stops at 9999 and fails the range test below, as does a tag without
    // digits, which leaves 0.
    while (i < size && data[i] >= '0' && data[i] <= '9' && value <= maxTaggedFrameSize)
        value = value * 10 + (data[i++] - '0');
    if (value < 2 || value > maxTaggedFrameSize)
        return std::nullopt;
    // The number must end cleanly: "<!>2048" and "<!>2048 " followed by other text give 2048,
    // while "<!>2048x" is refused.
    if (i < size && data[i] != ' ' && data[i] != 0)
        return std::nullopt;
    return value;
}

juce::String finishTable (std::vector<float> frames, const juce::String& name, WavetablePtr& out)
{
    out = std::make_shared<const Wavetable> (name, std::move (frames));
    return {};
}
} // namespace

juce::String loadWavetableFile (juce::InputStream& stream, const juce::String& name, WavetablePtr& out,
                                int mode, bool* expanded)
{
    // Cleared before the first return, so a failed load does not leave an earlier answer behind.
    if (expanded != nullptr)
        *expanded = false;

    juce::MemoryBlock file;
    // One byte beyond the limit is enough to tell a file that is too large from one of exactly 16
    // MiB, without asking the stream for its length.
    stream.readIntoMemoryBlock (file, (ssize_t) maxWavetableFileBytes + 1);
    if (file.getSize() > (size_t) maxWavetableFileBytes)
        return tooLargeMessage;
    if (file.getSize() < (size_t) smallestFile)
        return "Incomplete wavetable file.";

    // The name is usually a file name, whose bytes may be malformed UTF-8.
    const auto tableName = withWellFormedUtf8 (name).trim().substring (0, wavetableMaxNameLength);
    const auto* bytes = static_cast<const uint8_t*> (file.getData());
    if (hasId (bytes, "RIFF"))
        return readWavWavetable (file, tableName, out, mode, expanded);
    if (hasId (bytes, "vawt"))
        return readWtWavetable (file, tableName, out);
    return "Use a wavetable WAV or a Surge WT file.";
}

std::unique_ptr<juce::InputStream> openWavetableFile (const juce::File& file, const juce::String& unopened,
                                                      juce::String& error)
{
    auto refusal = torvel::FileRefusal::none;
    auto stream = torvel::openRegularFile (file, maxWavetableFileBytes, refusal);
    // `error` is written only when there is no stream; on success it keeps its old contents.
    if (stream == nullptr)
        error = refusal == torvel::FileRefusal::tooLarge ? juce::String (tooLargeMessage) : unopened;
    return stream;
}

juce::String readWtWavetable (const juce::MemoryBlock& file, const juce::String& name, WavetablePtr& out)
{
    const auto* bytes = static_cast<const uint8_t*> (file.getData());
    if (file.getSize() < (size_t) wtHeaderBytes)
        return "Incomplete WT frame data.";

    const uint32_t frameSize = readU32 (bytes + 4);
    const int frameCount = readU16 (bytes + 8);
    const uint16_t flags = readU16 (bytes + 10);
    if ((flags & 3) != 0)
        return "WT sample files are unsupported.";
    // These limits come before the size arithmetic and cap the sample count at 256 * 4096 =
    // 1,048,576.
    if (frameSize < 2 || frameSize > 4096 || ! juce::isPowerOfTwo (frameSize) || frameCount < 1
        || frameCount > wavetableMaxFrames)
        return framingMessage;

    const bool integerSamples = (flags & 4) != 0;
    const size_t count = (size_t) frameCount * frameSize;
    // 64 frames of 2048 integer samples need 12 + 262,144 bytes. Bytes beyond the needed amount
    // are ignored.
    if (file.getSize() < wtHeaderBytes + count * (integerSamples ? 2 : 4))
        return "Incomplete WT frame data.";

    std::vector<float> samples (count);
    const uint8_t* data = bytes + wtHeaderBytes;
    // Flag 8 decides which integer counts as full scale: 16384 becomes 0.5 with it and 1.0 without
    // it. Values that then exceed 1 are brought down by `normalizePeak`. Float samples ignore the
    // flag.
    const float scale = (flags & 8) != 0 ? 1.0f / 32768.0f : 1.0f / 16384.0f;
    for (size_t i = 0; i < count; ++i)
    {
        if (integerSamples)
        {
            // The cast to int16_t restores the sign: 0xC000 is read as 49152 and becomes -16384.
            samples[i] = (float) (int16_t) readU16 (data + 2 * i) * scale;
        }
        else
        {
            const uint32_t bits = readU32 (data + 4 * i);
            std::memcpy (&samples[i], &bits, sizeof (float));
        }
    }
    if (! normalizePeak (samples))
        return "The WT file contains non-finite samples.";

    auto frames = resampleFramesTo2048 (samples, frameCount, (int) frameSize);
    // Spectral resampling can overshoot the source's peak between its samples, so the limit is
    // applied a second time.
    normalizePeak (frames);
    return finishTable (std::move (frames), name, out);
}

juce::String readWavWavetable (const juce::MemoryBlock& file, const juce::String& name, WavetablePtr& out,
                               int mode, bool* expanded)
{
    if (expanded != nullptr)
        *expanded = false;

    const auto* bytes = static_cast<const uint8_t*> (file.getData());
    const auto fileSize = (juce::int64) file.getSize();
    if (fileSize < 12)
        return "Invalid or incomplete WAV file.";
    // 64-bit arithmetic keeps a stored size near 2^32 from wrapping when 8 is added. Bytes after
    // the RIFF end are allowed, but the chunk walk does not look at them.
    const juce::int64 riffEnd = (juce::int64) readU32 (bytes + 4) + 8;
    if (riffEnd < 12 || riffEnd > fileSize || ! hasId (bytes + 8, "WAVE"))
        return "Invalid or incomplete WAV file.";

    std::optional<int> tag;
    juce::int64 blockAlign = 0, dataSize = 0;
    if (riffEnd >= 20)
    {
        for (juce::int64 at = 12; riffEnd - at >= 8;)
        {
            const uint8_t* chunk = bytes + at;
            const juce::int64 size = readU32 (chunk + 4);
            // Checked before the chunk's contents are used, so the branches below read inside the
            // file.
            if (at + 8 + size > riffEnd)
                return "Incomplete WAV chunk.";
            if (hasId (chunk, "clm "))
            {
                tag = parseFrameSizeTag (chunk + 8, (uint32_t) size);
                if (! tag)
                    return badTagMessage;
            }
            else if (hasId (chunk, "fmt ") && size >= 16)
            {
                blockAlign = readU16 (chunk + 8 + 12);
            }
            else if (hasId (chunk, "data"))
            {
                dataSize = size;
            }
            // Chunks are padded to an even length: a 5-byte body advances by 14. A missing final
            // pad byte puts `at` one past `riffEnd`, and the signed loop test then ends the walk.
            at += 8 + size + (size & 1);
        }
    }

    juce::WavAudioFormat wav;
    // The stream refers to the bytes of `file` without copying them, so `file` must outlive the
    // reader.
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::MemoryInputStream (file.getData(), file.getSize(), false), true));
    // The header fields found by the walk must agree with JUCE's reader: 24-bit stereo needs a
    // block of 2 * 24 / 8 = 6 bytes, and the data must hold exactly the reported number of blocks.
    // The zero test stands before the remainder to prevent a division by zero.
    if (reader == nullptr || reader->numChannels < 1 || reader->numChannels > 2 || blockAlign == 0
        || blockAlign != (juce::int64) reader->numChannels * reader->bitsPerSample / 8
        || dataSize % blockAlign != 0 || dataSize / blockAlign != reader->lengthInSamples)
        return "Use a mono or stereo PCM or float WAV file.";

    const juce::int64 length = reader->lengthInSamples;
    // A tag outranks the mode. Untagged, 600 samples make one 600-sample frame; 5000 samples try
    // frames of 2048, which do not fit, so Auto converts them as audio. Auto does the same for a
    // tagged file whose length does not fit its tag.
    const int untaggedSize = mode > 0 ? mode : (int) std::min<juce::int64> (length, wavetableFrameSize);
    const int frameSize = tag ? *tag : untaggedSize;
    const bool framingValid = isValidWavetableFraming (length, frameSize);
    const bool fromAudio =
        (! tag && mode == wavetableImportFromAudio) || (mode == wavetableImportAuto && ! framingValid);
    // Sizes that are not powers of two are resampled by linear interpolation, which would skip
    // samples when shrinking a frame. Above 2048 that leaves 4096 as the only accepted size.
    const bool oddLargeFrames = frameSize > wavetableFrameSize && ! juce::isPowerOfTwo (frameSize);
    if (length < 2 || (! fromAudio && (! framingValid || oddLargeFrames)))
        return framingMessage;

    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) length);
    if (! reader->read (&audio, 0, (int) length, 0, true, true))
        return "Could not read the WAV samples.";
    std::vector<float> samples ((size_t) length);
    const float* left = audio.getReadPointer (0);
    const float* right = audio.getReadPointer (audio.getNumChannels() - 1);
    // Halving each channel before adding keeps the mix within the range of its inputs. For mono,
    // both pointers name the same channel.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = audio.getNumChannels() == 2 ? 0.5f * left[i] + 0.5f * right[i] : left[i];
    if (! normalizePeak (samples))
        return "The WAV contains non-finite samples.";

    auto frames = fromAudio ? extractFramesFromAudio (samples, reader->sampleRate)
                            : resampleFramesTo2048 (samples, (int) (length / frameSize), frameSize);
    normalizePeak (frames);

    bool isExpanded = false;
    const bool mayExpand = ! tag && (mode == wavetableImportAuto || mode == wavetableImportFromAudio);
    // A tag or an explicit frame size is taken as a deliberate layout and is not expanded.
    // Expansion follows the last peak limit because it interpolates linearly between existing
    // samples and so cannot raise the peak.
    if (mayExpand && (fromAudio || frames.size() == (size_t) wavetableFrameSize))
        isExpanded = expandStaticWavetable (frames);

    auto result = finishTable (std::move (frames), name, out);
    if (expanded != nullptr)
        *expanded = isExpanded;
    return result;
}
} // namespace nodewharf
