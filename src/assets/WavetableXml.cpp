/*
 * Stores a table as two attributes plus Base64 text and rebuilds it from them. Reading checks the
 * cheap facts first, then the text length, then the decoded size, then each sample, and gives null
 * at the first mismatch.
 */
#include "assets/WavetableXml.h"

#include "assets/Utf8Text.h"

#include <cmath>
#include <cstring>

namespace nodewharf
{
namespace
{
constexpr size_t bytesPerFrame = (size_t) wavetableFrameSize * sizeof (float);
} // namespace

void writeWavetableXml (juce::XmlElement& element, const Wavetable& table)
{
    const auto bytes = littleEndianFloatBytes (table.samples);
    element.setAttribute ("name", table.name);
    element.setAttribute ("frames", table.getFrameCount());
    // The text is appended, and the reader joins all text below the element, so the element must
    // not hold other text.
    element.addTextElement (juce::Base64::toBase64 (bytes.getData(), bytes.getSize()));
}

WavetablePtr readWavetableXml (const juce::XmlElement& element)
{
    const int frames = element.getIntAttribute ("frames", 0);
    const auto name = element.getStringAttribute ("name");
    if (frames < 1 || frames > wavetableMaxFrames || ! isWellFormedUtf8 (name)
        || name.length() > wavetableMaxNameLength)
        return nullptr;

    // Counted in bytes: Base64 is ASCII, and counting characters would walk malformed text.
    const size_t byteCount = (size_t) frames * bytesPerFrame;
    const auto text = element.getAllSubText();
    // One frame is 8192 bytes, hence 4 * 2731 = 10924 characters. Checking before decoding keeps
    // oversized text from being expanded.
    if (std::strlen (text.toRawUTF8()) != 4 * ((byteCount + 2) / 3))
        return nullptr;

    juce::MemoryOutputStream decoded (byteCount);
    // Padding can still vary within the same text length, so the decoded size is checked as well.
    if (! juce::Base64::convertFromBase64 (decoded, text) || decoded.getDataSize() != byteCount)
        return nullptr;

    std::vector<float> samples (byteCount / sizeof (float));
    const auto* in = static_cast<const char*> (decoded.getData());
    for (size_t i = 0; i < samples.size(); ++i)
    {
        uint32_t bits;
        std::memcpy (&bits, in + i * sizeof (bits), sizeof (bits));
        bits = juce::ByteOrder::swapIfBigEndian (bits);
        std::memcpy (&samples[i], &bits, sizeof (bits));
        // NaN compares false with everything, so the range test alone would let it through.
        if (! std::isfinite (samples[i]) || std::abs (samples[i]) > 1.0f)
            return nullptr;
    }
    return std::make_shared<const Wavetable> (name, std::move (samples));
}
} // namespace nodewharf
