/*
 * Strict number checks for attribute text: a value counts only if the whole text is the number.
 */
#include "document/PatchXmlText.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace nodewharf
{
std::optional<double> parseWholeNumber (const juce::String& text)
{
    const auto utf8 = text.toStdString();
    // The stream would skip leading spaces, so " 1" must be refused here.
    if (utf8.empty() || std::isspace ((unsigned char) utf8.front()) != 0)
        return std::nullopt;

    std::istringstream stream (utf8);
    stream.imbue (std::locale::classic());
    double value = 0.0;
    stream >> value;
    // Anything left after the number means the text was not one number.
    if (stream.fail() || stream.peek() != std::char_traits<char>::eof())
        return std::nullopt;
    return value;
}

bool isShortDecimalInteger (const juce::String& text)
{
    // Nine digits reach at most 999,999,999, which fits a 32-bit int; "-" alone leaves no digits
    // and fails.
    auto digits = text.startsWithChar ('-') ? text.substring (1) : text;
    return digits.length() >= 1 && digits.length() <= 9 && digits.containsOnly ("0123456789");
}

std::optional<float> parseFloatText (const juce::String& text)
{
    const auto value = parseWholeNumber (text);
    // Checked before the cast, since converting an out-of-range double is undefined: "1e39" gives
    // none.
    if (! value || ! std::isfinite (*value) || std::abs (*value) > (double) std::numeric_limits<float>::max())
        return std::nullopt;
    return (float) *value;
}
} // namespace nodewharf
