#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace nodewharf
{
// Small text rules that the patch reader applies to attribute values. Any thread; pure.

/** The number that the whole text spells in the classic "C" locale, with nothing before or after it; none for
    any other text. */
std::optional<double> parseWholeNumber (const juce::String& text);

/** The text is an optional "-" followed by 1 to 9 decimal digits. */
bool isShortDecimalInteger (const juce::String& text);

/** The number that the whole text spells, when its magnitude does not exceed the largest finite float. */
std::optional<float> parseFloatText (const juce::String& text);

/** Sets a real attribute the way every patch element writes one: the double setter's text of the value. */
inline void setRealAttribute (juce::XmlElement& element, const juce::Identifier& name, float value)
{
    element.setAttribute (name, (double) value);
}

/** Reads a real attribute as a float; `fallback` when absent. */
inline float getRealAttribute (const juce::XmlElement& element, juce::StringRef name, double fallback)
{
    return (float) element.getDoubleAttribute (name, fallback);
}
} // namespace nodewharf
