#pragma once

#include "document/ModuleRecord.h"

#include <juce_core/juce_core.h>

namespace nodewharf::ui
{
/** Any thread; allocates. The number with two decimals, never in exponent form, trailing zeros and then a
    trailing point removed, and a negative zero as "0": 1.5 gives "1.5", 2 gives "2", -0.001 gives "0".
    A NaN or an infinity gives "0", so no text ever reads "nan" or "inf". */
juce::String formatCompactNumber (double value);

/** Any thread; allocates. Appends " - " and the module's custom label to `text` when the module has a label;
    leaves `text` as it is otherwise. */
void appendDashedSuffix (const ModuleRecord& module, juce::String& text);
} // namespace nodewharf::ui
