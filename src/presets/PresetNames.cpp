/*
 * Holds the names with a special meaning and the checks and clean-up for typed names.
 * `cleanPresetName` and `legalFolderName` alter the text, while `checkPresetNamePart` only judges
 * it, so it has to see the text before they do.
 */
#include "presets/PresetNames.h"

namespace torvel
{
const juce::String allPresetsName ("All Presets");
const juce::String favoritesName ("Favorites");
const juce::String allCategoriesName ("All Categories");
const juce::String factoryName ("Factory");
const juce::String savedGroupsName ("Saved Groups");
const juce::String factoryBankRefusal ("The Factory bank is read-only. Choose another bank.");
const juce::String presetNameRemovedCharacters ("\"@,;:<>*^|?\\/");

namespace
{
const juce::String presetExtension (".qsp");
constexpr juce::juce_wchar deleteCharacter = 0x7f;
} // namespace

juce::String cleanPresetName (const juce::String& typed)
{
    return typed.trim()
        .removeCharacters (presetNameRemovedCharacters)
        .substring (0, maximumPresetNameLength)
        .trim();
}

juce::String legalFolderName (const juce::String& typed)
{
    const auto name = juce::File::createLegalFileName (typed.trim()).trim();
    return name == allCategoriesName ? juce::String() : name;
}

juce::String checkPresetNamePart (const juce::String& typed, const juce::String& what, bool optional)
{
    const auto text = typed.trim();
    if (text.isEmpty())
        return optional ? juce::String() : "The " + what + " name is empty.";
    if (text.containsOnly ("."))
        return "The " + what + " name cannot be only dots.";
    // The delete character lies above the blank, so `c < ' '` does not catch it and it is tested
    // by itself.
    for (auto c : text)
        if (c == '/' || c == '\\' || c < ' ' || c == deleteCharacter)
            return "The " + what + " name cannot hold a separator or a control character.";
    return {};
}

bool isReservedFolderName (const juce::String& name)
{
    // Exact comparison: "favorites" in lower case is not reserved.
    return name == "." || name == ".." || name == allPresetsName || name == favoritesName;
}

juce::String presetFileName (const juce::String& name)
{
    return name + presetExtension;
}
} // namespace torvel
