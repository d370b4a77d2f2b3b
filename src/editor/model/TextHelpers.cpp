/*
 * Builds display texts for labels, macros, numbers and units; each function returns a new string
 * and leaves its input alone.
 */
#include "editor/model/TextHelpers.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace nodewharf
{
juce::String appendDashedSuffix (const juce::String& text, const juce::String& suffix)
{
    return suffix.isEmpty() ? text : text + " - " + suffix;
}

// Slots count from 0, so an unnamed macro in slot 0 reads "Macro 1".
juce::String macroDisplayName (const Macro& macro, int slot)
{
    return macro.name.isNotEmpty() ? macro.name : "Macro " + juce::String (slot + 1);
}
} // namespace nodewharf

namespace nodewharf::ui
{
juce::String formatCompactNumber (double value)
{
    if (! std::isfinite (value))
        return "0";

    // Fixed notation never switches to an exponent; the classic locale keeps the point a point.
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    stream.setf (std::ios_base::fixed);
    stream.precision (2);
    stream << value;

    // Zeros go before the point: 10 is "10.00", then "10.", then "10". The point stops the first
    // trim from reaching the zeros of the whole number.
    const auto result = juce::String (stream.str()).trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    // Small negatives such as -0.001 print as "-0.00" and are trimmed to "-0".
    return result == "-0" ? juce::String ("0") : result;
}

juce::String tightenUnitSuffix (const juce::String& text)
{
    static const char* const units[] = { "Hz", "kHz", "dB", "dBFS", "dB/s", "dB/oct", "ms", "us", "s" };
    for (const auto* unit : units)
    {
        // A text that is only a unit has no leading space to match below and would be upper-cased.
        if (text == unit)
            return text;
        // The space makes the match a whole word, so " Hz" doesn't match "5 kHz" and the order of
        // the list doesn't matter. "Cutoff kHz" becomes "CUTOFF kHz".
        const auto suffix = juce::String (" ") + unit;
        if (text.endsWith (suffix))
            return text.dropLastCharacters (suffix.length()).toUpperCase() + suffix;
    }
    return text.toUpperCase();
}
} // namespace nodewharf::ui
