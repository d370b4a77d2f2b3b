#include "framework/lookandfeel/TorvelTypefaces.h"

#include <framework/resources/BinaryData.h>

#include <cstring>
#include <unordered_map>

namespace torvel
{
juce::Typeface::Ptr getRegularTypeface()
{
    static const auto typeface = juce::Typeface::createSystemTypefaceFor (
        BinaryData::OpenSansRegular_ttf, (size_t) BinaryData::OpenSansRegular_ttfSize);
    return typeface;
}

juce::Typeface::Ptr getBoldTypeface()
{
    static const auto typeface = juce::Typeface::createSystemTypefaceFor (
        BinaryData::OpenSansBold_ttf, (size_t) BinaryData::OpenSansBold_ttfSize);
    return typeface;
}

juce::Font makeEmbeddedFont (float height, int styleFlags)
{
    // Painters ask for a handful of sizes thousands of times a frame: each thread keeps the fonts it made, and
    // a font handed out is a shared copy instead of two allocations.
    constexpr size_t mostKept = 256;
    const bool bold = styleFlags == juce::Font::bold;
    juce::uint32 heightBits = 0;
    std::memcpy (&heightBits, &height, sizeof heightBits);
    const auto key = (juce::uint64) heightBits | (bold ? 1ull << 32 : 0);
    thread_local std::unordered_map<juce::uint64, juce::Font> kept;
    if (const auto found = kept.find (key); found != kept.end())
        return found->second;
    if (kept.size() >= mostKept)
        kept.clear();
    return kept
        .emplace (key, juce::Font (bold ? getBoldTypeface() : getRegularTypeface()).withHeight (height))
        .first->second;
}
} // namespace torvel
