#include "catalogue/ValueTexts.h"

#include <charconv>
#include <cmath>

namespace nodewharf::ui
{
juce::String formatCompactNumber (double value)
{
    if (! std::isfinite (value))
        return "0";

    // Fixed notation never switches to an exponent and keeps the point a point whatever the locale. Enough
    // room for the largest double's 309 digits, a sign, the point and two decimals.
    char text[320];
    auto* end = std::to_chars (text, text + sizeof text, value, std::chars_format::fixed, 2).ptr;
    while (end[-1] == '0')
        --end;
    if (end[-1] == '.')
        --end;
    if (end - text == 2 && text[0] == '-' && text[1] == '0')
        return "0";
    return juce::String (text, (size_t) (end - text));
}

juce::String tightenUnitSuffix (const juce::String& text)
{
    static const char* const units[] = { "Hz", "kHz", "dB", "dBFS", "dB/s", "dB/oct", "ms", "us", "s" };
    for (const auto* unit : units)
    {
        if (text == unit)
            return text;
        const auto suffix = juce::String (" ") + unit;
        if (text.endsWith (suffix))
            return text.dropLastCharacters (suffix.length()).toUpperCase() + suffix;
    }
    return text.toUpperCase();
}
} // namespace nodewharf::ui
