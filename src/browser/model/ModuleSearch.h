#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace nodewharf
{
/** The texts one module type is found by. */
struct ModuleSearchEntry
{
    /** The display name under the current label style, the catalogue name, and the alias that holds
        whatever the label style ("Amplifier" for the VCA, "Control Mixer" for the CV Mixer). */
    juce::String title, name, alias;
    /** Title, name, alias, category, section and both blurbs, joined with single spaces. */
    juce::String everything;
};

/** A search field's text made ready for ranking. */
struct ModuleSearchQuery
{
    /** The field's text with white space trimmed from both ends; empty lists nothing. */
    juce::String text;
    /** The text split at spaces, tabs, carriage returns and line feeds; empty pieces left out, as they
        match everything. */
    juce::StringArray words;

    explicit ModuleSearchQuery (const juce::String& fieldText);
};

/** How well an entry matches, best first. */
enum class SearchBucket
{
    exact,
    prefix,
    wordsInName,
    wordsAnywhere,
    none
};

/** The first bucket whose test the entry passes, ignoring case: a name equal to the text, a name starting
    with it, a name holding every word, the joined texts holding every word. Pure. */
SearchBucket searchBucket (const ModuleSearchEntry& entry, const ModuleSearchQuery& query);

/** The indexes of the matching entries, exact matches first, then prefixes, words in a name and words
    anywhere, each in entry order. Nothing for an empty text. Pure; allocates the result. */
std::vector<int> rankModules (const std::vector<ModuleSearchEntry>& entries, const ModuleSearchQuery& query);
} // namespace nodewharf
