#pragma once

#include <juce_core/juce_core.h>

namespace torvel
{
// The names the preset browser and the save window give meaning to, and the rules that turn typed text into
// preset, bank and category names. Headless; any thread.

/** The bank row of every preset, and the stored category of a preset in no category folder. */
extern const juce::String allPresetsName;
/** The bank row of the favourite presets. */
extern const juce::String favoritesName;
/** The category row that filters nothing. */
extern const juce::String allCategoriesName;
/** The bank of a preset directly in a location's folder when the location names none. */
extern const juce::String factoryName;
/** The saved-group library inside the presets root; never a bank or category of presets. */
extern const juce::String savedGroupsName;
/** Why a preset cannot be saved into the bank `factoryName`, which is read-only. */
extern const juce::String factoryBankRefusal;

/** The 13 characters a preset name drops. */
extern const juce::String presetNameRemovedCharacters;
/** Longest preset name kept, in characters. */
constexpr int maximumPresetNameLength = 128;

/** A typed preset name as a file takes it: trimmed, without `presetNameRemovedCharacters`, cut to its first
    128 characters and trimmed again. */
juce::String cleanPresetName (const juce::String& typed);

/** A typed bank or category name as a folder takes it: trimmed, made a legal file name, trimmed again;
    "All Categories" gives "". */
juce::String legalFolderName (const juce::String& typed);

/** Why a typed bank, category or preset name (`what` is "bank", "category" or "preset") cannot name a folder
    or file, or "" when it can: it is empty (allowed when `optional`), only dots, or holds a separator or a
    control character. The text is checked as typed, before any cleaning, so a separator is refused rather
    than silently dropped. */
juce::String checkPresetNamePart (const juce::String& typed, const juce::String& what, bool optional);

/** Names a bank or category folder must not take: ".", "..", "All Presets" and "Favorites" (rows of their
    own that would hide its presets). */
bool isReservedFolderName (const juce::String& name);

/** `name` + ".qsp": a preset's file name keeps the whole cleaned name, dots included, so "Pad 1.2" and
    "Pad 1.3" stay two files. */
juce::String presetFileName (const juce::String& name);
} // namespace torvel
