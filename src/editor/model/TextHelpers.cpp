#include "editor/model/TextHelpers.h"

#include <cmath>
#include <locale>
#include <sstream>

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

    const auto result = juce::String (stream.str()).trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    return result == "-0" ? juce::String ("0") : result;
}

void appendDashedSuffix (const ModuleRecord& module, juce::String& text)
{
    if (module.customLabel.isNotEmpty())
        text << " - " << module.customLabel;
}
} // namespace nodewharf::ui
