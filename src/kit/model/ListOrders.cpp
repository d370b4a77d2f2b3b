/*
 * Sorts files, names and preset rows with comparators built on two shared helpers:
 * `compareNatural`, which ignores case, and `compareCategories`, which puts one fixed name ahead
 * of the rest. Plain string lists go through `sortStrings`, which turns a three-way comparison
 * into the "less than" that std::sort needs. Preset rows are sorted as indices, so the presets
 * themselves never move.
 */
#include "kit/model/ListOrders.h"

#include <algorithm>

namespace nodewharf::ui
{
namespace
{
const juce::String uncategorised ("All Presets");
const juce::String presetEntryPrefix ("preset:");

/** The file name without the text from its last dot on, unless that dot is its first character. */
juce::String baseName (const juce::File& file)
{
    // "cover.old.png" gives "cover.old", and ".png" stays whole because its dot is at 0.
    const auto name = file.getFileName();
    const auto dot = name.lastIndexOfChar ('.');
    return dot > 0 ? name.substring (0, dot) : name;
}

int compareNatural (const juce::String& a, const juce::String& b)
{
    return a.compareNatural (b, false);
}

int compareCategories (const juce::String& a, const juce::String& b)
{
    const auto aFirst = a == uncategorised, bFirst = b == uncategorised;
    if (aFirst != bFirst)
        return aFirst ? -1 : 1;
    if (const auto natural = compareNatural (a, b); natural != 0)
        return natural;
    // Names that differ only in case tie in natural order; the exact comparison gives them a fixed
    // order, which std::sort alone would not.
    return a.compare (b);
}

// `compare` must order consistently, with equal strings giving 0, or std::sort has undefined
// behaviour. Strings that compare equal may end up in any order.
template <typename Compare>
void sortStrings (juce::StringArray& strings, Compare compare)
{
    std::sort (strings.begin(), strings.end(),
               [&compare] (const juce::String& a, const juce::String& b) { return compare (a, b) < 0; });
}
} // namespace

void sortScalaFiles (std::vector<juce::File>& files)
{
    std::sort (files.begin(), files.end(),
               [] (const juce::File& a, const juce::File& b)
               { return a.getFileName().compareIgnoreCase (b.getFileName()) < 0; });
}

int bankPhotoPriority (const juce::File& file)
{
    // Must come before the base name test, which "bank.png" would also pass and so get 1 instead
    // of 0.
    if (file.getFileName().equalsIgnoreCase ("bank.png"))
        return 0;
    const auto base = baseName (file);
    if (base.equalsIgnoreCase ("bank"))
        return 1;
    if (base.equalsIgnoreCase ("cover"))
        return 2;
    return 3;
}

void sortBankPhotoCandidates (std::vector<juce::File>& files)
{
    std::sort (files.begin(), files.end(),
               [] (const juce::File& a, const juce::File& b)
               {
                   const auto pa = bankPhotoPriority (a), pb = bankPhotoPriority (b);
                   if (pa != pb)
                       return pa < pb;
                   return compareNatural (a.getFileName(), b.getFileName()) < 0;
               });
}

void sortCategoryNames (juce::StringArray& names)
{
    sortStrings (names, compareCategories);
}

void sortScanPaths (juce::StringArray& paths)
{
    sortStrings (paths, compareNatural);
    // Exact duplicates are equal in natural order too, so they lie in one run of equal paths, though not
    // always next to each other: a run may mix paths that differ in case.
    juce::StringArray unique;
    // Index in `unique` where the current run of naturally equal paths begins. For "a", "A", "a",
    // "b" the run starts at 0, the second "a" is found there and dropped, and "b" moves the start
    // to 2.
    int runStart = 0;
    for (const auto& path : paths)
    {
        // Comparing with the run's first path is enough, as all paths of a run are equal in
        // natural order. The bounds test covers the first path, when `unique` is still empty.
        if (runStart < unique.size() && compareNatural (unique[runStart], path) != 0)
            runStart = unique.size();
        auto seen = false;
        // Searches only the current run, so the cost stays low for long lists unless many paths
        // differ just in case.
        for (int i = runStart; i < unique.size() && ! seen; ++i)
            seen = unique[i] == path;
        if (! seen)
            unique.add (path);
    }
    paths.swapWith (unique);
}

void sortFingerprintEntries (juce::StringArray& entries)
{
    sortStrings (entries,
                 [] (const juce::String& a, const juce::String& b)
                 {
                     const auto aPreset = a.startsWith (presetEntryPrefix),
                                bPreset = b.startsWith (presetEntryPrefix);
                     if (aPreset != bPreset)
                         return aPreset ? -1 : 1;
                     return compareNatural (a, b);
                 });
}

// Every entry of `rows` must be a valid index into `presets`; it is not checked.
void sortPresetRows (std::vector<int>& rows, const std::vector<PresetSortKeys>& presets, int column,
                     bool ascending, bool groupByCategory)
{
    const auto columnOrder = [column] (const PresetSortKeys& a, const PresetSortKeys& b)
    {
        switch (column)
        {
            case sortByRating:
                // The subtraction cannot overflow with ratings of 0..5.
                return a.rating - b.rating;
            case sortByTags:
                return compareNatural (a.tags, b.tags);
            case sortByAuthor:
                return compareNatural (a.author, b.author);
            default:
                return compareNatural (a.name, b.name);
        }
    };
    std::stable_sort (rows.begin(), rows.end(),
                      [&] (int ia, int ib)
                      {
                          const auto& a = presets[static_cast<size_t> (ia)];
                          const auto& b = presets[static_cast<size_t> (ib)];
                          // Returns before the direction is applied, so descending order reverses
                          // rows within a category but not the categories.
                          if (groupByCategory)
                              if (const auto byCategory = compareCategories (a.category, b.category);
                                  byCategory != 0)
                                  return byCategory < 0;
                          auto d = columnOrder (a, b);
                          if (d == 0)
                              d = compareNatural (a.name, b.name);
                          // Negating `d` reverses the name tie-break too: two presets rated 4 run
                          // from Z to A when descending. Rows equal in both keep their incoming
                          // order in either direction, thanks to the stable sort.
                          return (ascending ? d : -d) < 0;
                      });
}

int comparePresetFileNames (const juce::File& a, const juce::File& b)
{
    return compareNatural (a.getFileName(), b.getFileName());
}
} // namespace nodewharf::ui
