/*
 * Builds the texts shown for names, with a fallback when a part is empty.
 */
#include "document/DisplayNames.h"

namespace nodewharf
{
juce::String appendDashedSuffix (const juce::String& text, const juce::String& suffix)
{
    return suffix.isEmpty() ? text : text + " - " + suffix;
}

juce::String macroDisplayName (const Macro& macro, int slot)
{
    // An unnamed macro in slot 0 reads "Macro 1".
    return macro.name.isNotEmpty() ? macro.name : "Macro " + juce::String (slot + 1);
}
} // namespace nodewharf
