#pragma once

#include "document/MacroRecords.h"

#include <juce_core/juce_core.h>

namespace nodewharf
{
/** Any thread; allocates. `text` + " - " + `suffix`, or `text` unchanged when `suffix` is empty. A caller
    holding a module passes its custom label. */
juce::String appendDashedSuffix (const juce::String& text, const juce::String& suffix);

/** Any thread; allocates. The macro's name, or "Macro " and the 1-based `slot` when it has none. */
juce::String macroDisplayName (const Macro& macro, int slot);
} // namespace nodewharf
