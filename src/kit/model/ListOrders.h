#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The orders of the lists the side windows and menus build from folders and scans. Each sorts in place.
    Headless; any thread. */
namespace nodewharf::ui
{
/** Scala files: by file name, ignoring case. */
void sortScalaFiles (std::vector<juce::File>& files);

/** 0 for "bank.png", 1 for base name "bank", 2 for base name "cover", 3 for any other, all ignoring case. */
int bankPhotoPriority (const juce::File& file);
/** Photo candidates of a bank: by priority, then natural order of the file names. */
void sortBankPhotoCandidates (std::vector<juce::File>& files);

/** The preset browser's category names: "All Presets" first, then natural order, then exact. */
void sortCategoryNames (juce::StringArray& names);

/** A scan's preset files or folders: natural order of the whole path, then only exact duplicates dropped
    (names that differ in case are different files here). */
void sortScanPaths (juce::StringArray& paths);

/** Scan fingerprint entries: "preset:" entries first, each group in natural order of the whole key. */
void sortFingerprintEntries (juce::StringArray& entries);

/** What the preset row order reads of a scanned preset. */
struct PresetSortKeys
{
    juce::String name;
    /** "All Presets" for a preset directly in its bank folder. */
    juce::String category;
    /** 0..5 */
    int rating = 0;
    juce::String tags;
    juce::String author;
};

/** The preset browser's sort columns; any other value sorts by name. */
enum PresetSortColumn
{
    sortByName = 0,
    sortByRating = 1,
    sortByTags = 2,
    sortByAuthor = 3
};

/** The preset browser's rows, indices into `presets`, in a stable order: by `column`, ties by name, the whole
    result reversed when `ascending` is false. With `groupByCategory`, presets of different categories keep
    the category order whatever the direction (the list the browser steps through across categories). */
void sortPresetRows (std::vector<int>& rows, const std::vector<PresetSortKeys>& presets, int column,
                     bool ascending, bool groupByCategory);

/** Natural order of the file names; negative, 0 or positive. */
int comparePresetFileNames (const juce::File& a, const juce::File& b);
} // namespace nodewharf::ui
