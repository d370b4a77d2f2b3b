#include "framework/lookandfeel/TorvelTypefaces.h"

#include <framework/resources/BinaryData.h>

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
    return juce::Font (styleFlags == juce::Font::bold ? getBoldTypeface() : getRegularTypeface())
        .withHeight (height);
}
} // namespace torvel
