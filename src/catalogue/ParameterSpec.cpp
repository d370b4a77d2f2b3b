/*
 * Converts a parameter's stored value to and from three other forms: normalised, slider position
 * and text. The slider pair hands over to the normalised pair except for the id "morphTime" and
 * for decibel ranges around 0, which have curves of their own. Each direction has a counterpart
 * that undoes it, so a curve, offset or unit factor has to be changed in both. The comparisons and
 * the input check of the descriptor types are here as well. The conversions read only the spec and
 * their argument.
 */
#include "catalogue/ModuleDescriptor.h"

#include "catalogue/ValueTexts.h"
#include "dsp/Rounding.h"

#include <cmath>
#include <limits>

namespace nodewharf
{
namespace
{
// A NaN fails both comparisons and comes back unchanged, so callers test for NaN before they
// clamp.
float clampTo (float v, float low, float high)
{
    return v < low ? low : (high < v ? high : v);
}

// Nearest integer with ties to even, independent of the floating-point rounding mode. NaN gives 0 and
// anything beyond the int range its nearest end, so no caller converts out of range.
int roundToEvenInt (double v)
{
    if (std::isnan (v))
        return 0;
    if (v >= (double) std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v <= (double) std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();

    return (int) roundHalfEven (v);
}

// Replaces infinities as well as NaN, which lets the curves below divide and take logarithms first
// and check the result once.
float finiteOr (float v, float fallback)
{
    return std::isfinite (v) ? v : fallback;
}

juce::String compact (double v)
{
    return ui::formatCompactNumber (v);
}

// Note 60 gives names[0] and 60 / 12 - 1 = 4, so "C4"; the range runs from "C-1" to "G9". Outside
// 0..127 the text is empty.
juce::String noteName (int note)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    if (note < 0 || note > 127)
        return {};
    return juce::String (names[note % 12]) + juce::String (note / 12 - 1);
}

// A decimal number at the start of the text: optional sign, digits, decimal point, exponent.
// Answers the number of characters read, 0 when there is no number.
int readDecimalNumber (const juce::String& text, double& number)
{
    auto p = text.getCharPointer();
    int length = 0;
    // Counts in characters from the start of the text, as `substring` does, so `length` fits both.
    // At the end of the text it reads the terminating zero, which is no digit and stops each loop.
    auto at = [&] (int i) { return (p + i).operator*(); };

    if (at (length) == '+' || at (length) == '-')
        ++length;

    int mantissaDigits = 0;
    while (juce::CharacterFunctions::isDigit (at (length)))
        ++length, ++mantissaDigits;

    if (at (length) == '.')
    {
        ++length;
        while (juce::CharacterFunctions::isDigit (at (length)))
            ++length, ++mantissaDigits;
    }

    // ".5" and "5." pass with one digit each, while "-", "." or "nan" are refused and leave
    // `number` untouched.
    if (mantissaDigits == 0)
        return 0;

    // The exponent counts only when a digit follows it. "1e3" is read whole as 1000, but "5e"
    // stops after the 5 and leaves the "e" to the caller as suffix.
    if (at (length) == 'e' || at (length) == 'E')
    {
        int e = length + 1;
        if (at (e) == '+' || at (e) == '-')
            ++e;
        if (juce::CharacterFunctions::isDigit (at (e)))
        {
            while (juce::CharacterFunctions::isDigit (at (e)))
                ++e;
            length = e;
        }
    }

    number = text.substring (0, length).getDoubleValue();
    return length;
}
} // namespace

bool PortSpec::operator== (const PortSpec& other) const
{
    return name == other.name && signal == other.signal && modulatedParameter == other.modulatedParameter
           && isNote == other.isNote && id == other.id;
}

// Names every field by hand, as do the other two comparisons here, so a new field has to be added
// or differences in it go unnoticed. Floats are compared exactly.
bool ParameterSpec::operator== (const ParameterSpec& other) const
{
    return id == other.id && name == other.name && unit == other.unit && min == other.min && max == other.max
           && defaultValue == other.defaultValue && logarithmic == other.logarithmic
           && choices == other.choices && stepped == other.stepped && face == other.face;
}

bool ModuleDescriptor::operator== (const ModuleDescriptor& other) const
{
    return kind == other.kind && id == other.id && name == other.name && category == other.category
           && description == other.description && label == other.label && colour == other.colour
           && inputs == other.inputs && outputs == other.outputs && parameters == other.parameters;
}

// A negative index or kind turns into a huge unsigned number and fails. The kind is not compared
// with the socket's own signal.
bool ModuleDescriptor::isValidInput (uint32_t inputIndex, uint32_t signalKind) const
{
    return inputIndex < inputs.size() && signalKind <= (uint32_t) Signal::gate;
}

// The strict signs also guarantee that the slider code can divide by `min` and by `max`.
bool isBipolarDecibelRange (const ParameterSpec& spec)
{
    return spec.unit == "dB" && spec.min < 0.0f && spec.max > 0.0f && ! spec.stepped
           && spec.choices.isEmpty();
}

float ParameterSpec::convertTo0to1 (float value) const
{
    if (std::isnan (value) || ! (max > min))
        return 0.0f;

    const auto c = clampTo (value, min, max);

    if (! logarithmic)
        return (c - min) / (max - min);

    float result;
    // Each side of zero has its own logarithmic half, scaled by its own end, with 0 in the middle.
    // For -99..99 the value 9 gives ln 10 / ln 100 = 0.5 and so 0.75; -9 gives 0.25.
    if (min < 0.0f && max > 0.0f)
    {
        const auto r = std::log1p (std::abs (c)) / std::log1p (c < 0.0f ? -min : max);
        result = 0.5f + 0.5f * (c < 0.0f ? -r : r);
    }
    else if (min != 0.0f)
        result = std::log (c / min) / std::log (max / min);
    else
        result = std::log1p (c / 0.001f) / std::log1p (max / 0.001f);

    // A logarithmic range that ends at 0 from below has no finite curve: fall back to linear.
    return finiteOr (result, (c - min) / (max - min));
}

float ParameterSpec::convertFrom0to1 (float normalised) const
{
    const auto t = std::isnan (normalised) ? 0.0f : clampTo (normalised, 0.0f, 1.0f);

    float v;
    if (! logarithmic)
        v = min + (max - min) * t;
    else if (min < 0.0f && max > 0.0f)
    {
        const auto e = 2.0f * t - 1.0f;
        // Returns the exact end of the range instead of one carrying rounding error from the
        // logarithm and exponential.
        if (std::abs (e) == 1.0f)
            return e < 0.0f ? min : max;
        const auto magnitude = std::expm1 (std::abs (e) * std::log1p (e < 0.0f ? -min : max));
        return e < 0.0f ? -magnitude : magnitude;
    }
    else if (min == 0.0f)
    {
        if (t == 1.0f)
            return max;
        return 0.001f * std::expm1 (t * std::log1p (max / 0.001f));
    }
    else
        v = finiteOr (min * std::pow (max / min, t), min + (max - min) * t);

    // With choices 0..3, a normalised 0.5 gives 1.5 and rounds to 2. Halves go away from zero
    // here, unlike in `roundToEvenInt`.
    if (stepped || ! choices.isEmpty())
        v = std::round (v);
    return v;
}

float ParameterSpec::toSliderPosition (float value) const
{
    if (std::isnan (value))
        value = min;

    // This curve uses an offset of 0.1 and starts at 0 whatever `min` is. With a maximum of 999.9,
    // the value 9.9 gives ln 100 / ln 10000 = 0.5, and `fromSliderPosition` turns 0.5 back into
    // 9.9.
    if (id == "morphTime")
    {
        if (! (max > 0.0f))
            return 0.0f;
        const auto c = clampTo (value, min, max);
        return finiteOr (std::log1p (c / 0.1f) / std::log1p (max / 0.1f), 0.0f);
    }

    // Linear in dB on each side of the centre. For -60..6, -30 sits at 0.25, 0 at 0.5 and 3 at
    // 0.75. It is tested before the normalised curve, so `logarithmic` has no effect on such a
    // slider.
    if (isBipolarDecibelRange (*this))
    {
        const auto c = clampTo (value, min, max);
        return c <= 0.0f ? (1.0f - c / min) * 0.5f : 0.5f + 0.5f * c / max;
    }

    return convertTo0to1 (value);
}

float ParameterSpec::fromSliderPosition (float position) const
{
    const auto t = std::isnan (position) ? 0.0f : clampTo (position, 0.0f, 1.0f);

    if (id == "morphTime")
    {
        if (t == 1.0f)
            return max;
        return 0.1f * std::expm1 (t * std::log1p (max / 0.1f));
    }

    if (isBipolarDecibelRange (*this))
        return t <= 0.5f ? (1.0f - 2.0f * t) * min : (2.0f * t - 1.0f) * max;

    return convertFrom0to1 (t);
}

juce::String ParameterSpec::valueToText (float value) const
{
    if (std::isnan (value))
        value = min;

    const double v = value;
    const int n = roundToEvenInt (v);
    const auto withUnit = [this] (const juce::String& number)
    { return unit.isEmpty() ? number : number + " " + unit; };

    if (id == "channel" && n == 0)
        return "Omni";
    // The index is limited to the list, so a value beyond it shows the last name.
    if (! choices.isEmpty())
        return choices[juce::jlimit (0, choices.size() - 1, n)];
    if (unit == "note")
        return noteName (n);
    if (id == "morphTime" && v >= 1000.0)
        return compact (v / 1000.0) + " s";
    // Stands before the unit rules, so a stepped value in Hz or s keeps its unit and is never
    // rescaled to kHz or ms.
    if (stepped)
        return withUnit (juce::String (n));
    if (unit == "%")
        return compact (v * 100.0) + "%";
    if (unit == "x")
        return compact (v) + "x";
    if (unit == "Hz" && std::abs (v) >= 1000.0)
        return compact (v / 1000.0) + " kHz";
    // Must precede the test for "s", which would show 0.0005 as 0.5 ms instead of 500 us.
    if (id == "sweep" && v < 0.001)
        return compact (v * 1000000.0) + " us";
    if (unit == "s" && v < 1.0)
        return compact (v * 1000.0) + " ms";
    return withUnit (compact (v));
}

std::optional<float> ParameterSpec::textToValue (const juce::String& typed) const
{
    const auto text = typed.trim();

    // Names go before numbers: "1/4" in the division list is choice 8, but read as a number it
    // would be 1.
    for (int i = 0; i < choices.size(); ++i)
        if (text.equalsIgnoreCase (choices[i]))
            return (float) i;

    if (id == "channel" && text.equalsIgnoreCase ("Omni"))
        return 0.0f;

    // Only names within the parameter's range are found: with a range of 0..48, "C4" (60) is not,
    // and having no leading digit it then yields no value. A typed "60" is still read as a number.
    if (unit == "note" && text.isNotEmpty())
    {
        // Names exist only for 0..127, so the walk never needs to leave that range.
        const auto first = juce::jmax (0, (int) juce::jlimit (-1.0e9f, 1.0e9f, min));
        const auto last = juce::jmin (127, (int) juce::jlimit (-1.0e9f, 1.0e9f, max));
        for (int i = first; i <= last; ++i)
            if (text.equalsIgnoreCase (noteName (i)))
                return (float) i;
    }

    double number = 0.0;
    const auto length = readDecimalNumber (text, number);
    if (length == 0)
        return std::nullopt;

    const auto suffix = text.substring (length).trim();
    // Percentages are stored as fractions, so "50" and "50%" both give 0.5.
    if (unit == "%")
        number /= 100.0;
    // From here on a known suffix rescales to the stored unit: "2.5 kHz" gives 2500. A missing or
    // unknown suffix leaves the number as it is.
    if (unit == "Hz" && suffix.equalsIgnoreCase ("kHz"))
        number *= 1000.0;
    if (unit == "s" && suffix.equalsIgnoreCase ("ms"))
        number /= 1000.0;
    if (unit == "s" && suffix.equalsIgnoreCase ("us"))
        number /= 1000000.0;
    if (id == "morphTime" && suffix.equalsIgnoreCase ("s"))
        number *= 1000.0;
    if (id == "morphTime" && suffix.equalsIgnoreCase ("min"))
        number *= 60000.0;

    // Checked after the scaling, which can itself push a number out of range. 1e39 fits a double
    // but not a float, and is refused.
    if (! std::isfinite (number) || std::abs (number) > (double) std::numeric_limits<float>::max())
        return std::nullopt;
    return (float) number;
}
} // namespace nodewharf
