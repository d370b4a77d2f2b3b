#pragma once

#include <juce_graphics/juce_graphics.h>

namespace torvel
{
/** `colour` with its alpha byte multiplied by `factor`, rounded to nearest (halves to even) and limited to
    0..255. JUCE's own `withMultipliedAlpha` truncates instead. */
inline juce::Colour withAlphaScaled (juce::Colour colour, float factor) noexcept
{
    return colour.withAlpha (
        (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (colour.getAlpha() * factor)));
}
} // namespace torvel
