#pragma once

#include "presets/PresetLocations.h"

#include <juce_graphics/juce_graphics.h>

namespace torvel
{
// What the preset browser's three lists show, derived from the scan's presets and folder entries: bank rows
// with counts, category rows with counts, and the filtered and sorted preset rows. Headless; message thread.

/** One row of the bank or the category list. */
struct SidebarItem
{
    juce::String name;
    int presetCount = 0;
    /** Bank rows only; invalid for none. */
    juce::Image photo;
};

/** What the lists show. */
struct PresetFilter
{
    juce::String bank;
    /** Empty or "All Categories" for every category. */
    juce::String category;
    juce::String searchText;

    bool hasCategory() const;
};

/** How the preset rows are ordered (the column header's state). */
struct PresetSortOrder
{
    /** `nodewharf::ui::PresetSortColumn`. */
    int column = 0;
    bool ascending = true;
};

/** The bank rows: "All Presets", "Favorites", the bank locations' labels, the banks of the folder entries and
    then of the presets, each once, with their counts; no photos. */
std::vector<SidebarItem> makeBankItems (const std::vector<PresetEntry>& presets,
                                        const std::vector<PresetFolderEntry>& folderEntries,
                                        const PresetLocations& locations);

/** Whether `preset` is in the rows of `bank` ("All Presets" all, "Favorites" the favourites). */
bool passesBankFilter (const PresetEntry& preset, const juce::String& bank);

/** The category rows of `bank` in natural order, with their counts. */
std::vector<SidebarItem> makeCategoryItems (const std::vector<PresetEntry>& presets,
                                            const std::vector<PresetFolderEntry>& folderEntries,
                                            const juce::String& bank);

/** The preset rows, indices into `presets`: while the trimmed search text is not empty, the presets of every
    bank whose name, bank, category, tags or author hold it (bank and category do not apply); otherwise the
    presets of `filter.bank` and `category` (empty for all); sorted stably by `order`, and with `grouped` by
    category first whatever the direction. */
std::vector<int> filterPresets (const std::vector<PresetEntry>& presets, const PresetFilter& filter,
                                const juce::String& category, const PresetSortOrder& order, bool grouped);

/** The index of the row named exactly `name`, or -1. */
int rowIndexOf (const std::vector<SidebarItem>& rows, const juce::String& name);
} // namespace torvel
