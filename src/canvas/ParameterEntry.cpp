/*
 * Turns parameter values into the editor's text and typed text back into values. Parsing splits
 * off a leading number and treats the rest as a unit; a bare number borrows the unit of the text
 * the editor opened with. Results are in the parameter's own unit, and apart from the decibel case
 * they are not limited to its range here.
 */
#include "canvas/ParameterEntry.h"

#include "catalogue/ValueTexts.h"
#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "document/RecordHelpers.h"
#include "faces/model/FaceValues.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double longestDelaySamples = 16777216.0, delaySecondsInSamples = 2.0;
const juce::String infinity = juce::String::fromUTF8 ("\xe2\x88\x9e");

/** The number at the start of `text` (sign, digits, point, exponent) and the rest after it. */
std::optional<std::pair<double, juce::String>> leadingNumber (const juce::String& text)
{
    auto p = text.getCharPointer();
    const auto start = p;
    if (*p == '+' || *p == '-')
        ++p;
    auto digits = 0;
    for (; juce::CharacterFunctions::isDigit (*p); ++p)
        ++digits;
    if (*p == '.')
        for (++p; juce::CharacterFunctions::isDigit (*p); ++p)
            ++digits;
    // A lone sign or point is no number.
    if (digits == 0)
        return std::nullopt;
    // An exponent counts only with a digit in it: "2e3" is 2000, while "2e" is 2 with the unit
    // "e".
    if (*p == 'e' || *p == 'E')
    {
        auto q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        if (juce::CharacterFunctions::isDigit (*q))
        {
            while (juce::CharacterFunctions::isDigit (*q))
                ++q;
            p = q;
        }
    }
    const auto number = juce::String (start, p).getDoubleValue();
    // Too large an exponent can overflow to infinity, which is refused.
    if (! std::isfinite (number))
        return std::nullopt;
    return std::pair (number, juce::String (p).trim());
}
} // namespace

ParameterSpec effectiveParameterSpec (const ModuleRecord& module, int control, double sampleRate)
{
    const auto& parameters = getModuleDescriptor (module)->parameters;
    if (control < 0 || (size_t) control >= parameters.size())
        return {};
    auto spec = parameters[(size_t) control];
    // At 48000 Hz the maximum is 96000 samples. A sample rate of 0 gives 1 before the limit and 2
    // after it, so the maximum is at least 2.
    if (module.kind == kind::feedbackDelay && control == feedbackDelayModule::timeSamples)
        spec.max = (float) juce::jlimit (2.0, longestDelaySamples,
                                         std::floor (juce::jmax (delaySecondsInSamples * sampleRate, 1.0)));
    return spec;
}

juce::String formatParameterForEditor (const ModuleRecord& module, int control, float value)
{
    if (module.kind == kind::vca && control == vcaModule::gain)
        return formatLevelText (value, module.values[vcaModule::gainUnit]);
    // The value is in seconds: 0.25 becomes 250 before formatting.
    if (module.kind == kind::feedbackDelay && control == feedbackDelayModule::time)
        return ui::formatCompactNumber (value * 1000.0) + " ms";
    if (module.kind == kind::feedbackDelay && control == feedbackDelayModule::timeSamples)
        return juce::String (juce::roundToInt (value));
    const auto& parameters = getModuleDescriptor (module)->parameters;
    if (control < 0 || (size_t) control >= parameters.size())
        return {};
    return parameters[(size_t) control].valueToText (value);
}

std::optional<double> parseParameterEntry (const juce::String& typed, const juce::String& openingText,
                                           const ParameterSpec& spec, bool gainInDecibels)
{
    auto text = typed.trim();
    if (spec.id == "channel" && text.equalsIgnoreCase ("Omni"))
        return 0.0;
    if (gainInDecibels)
    {
        if (text.endsWithIgnoreCase (" dB"))
            text = text.dropLastCharacters (3).trim();
        if (text.equalsIgnoreCase ("-inf") || text == "-" + infinity)
            return 0.0;
    }

    // A decimal comma is taken as a point: "1,5" is 1.5.
    const auto read = leadingNumber (text.replaceCharacter (',', '.'));
    if (! read)
        return std::nullopt;
    const auto [n, typedUnit] = *read;
    auto unit = typedUnit;

    // The cap is applied in decibels, before the conversion: with a maximum of 2, about 6.02 dB,
    // an entry of 12 dB gives 2.
    if (gainInDecibels && (unit.equalsIgnoreCase ("dB") || (unit.isEmpty() && openingText.endsWith (" dB"))))
        return std::pow (10.0, juce::jmin (n, 20.0 * std::log10 ((double) spec.max)) / 20.0);

    // With "250 ms" as the opening text a typed 300 becomes 300 ms, so 0.3 for a parameter in
    // seconds.
    if (unit.isEmpty() && spec.unit.isNotEmpty())
        unit = openingText.trimCharactersAtStart ("0123456789+-.").trim();

    if (spec.unit == "%" && unit == "%")
        return n / 100.0;
    if (spec.unit.equalsIgnoreCase ("Hz") && unit.equalsIgnoreCase ("kHz"))
        return n * 1000.0;
    if (spec.unit.equalsIgnoreCase ("s") && unit.equalsIgnoreCase ("ms"))
        return n / 1000.0;
    if (spec.unit.equalsIgnoreCase ("s") && unit.equalsIgnoreCase ("us"))
        return n / 1000000.0;
    // A sample count opens as a bare number, which leaves no unit to borrow, so an empty one must
    // pass.
    if (spec.unit.equalsIgnoreCase ("samples") && (unit.isEmpty() || unit.equalsIgnoreCase ("sample")))
        return n;
    // Covers parameters without a unit too, where both sides are empty.
    if (unit.equalsIgnoreCase (spec.unit))
        return n;
    return std::nullopt;
}
} // namespace nodewharf
