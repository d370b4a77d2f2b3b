/*
 * Turns the scan's presets and folder entries into the rows of the browser's lists. Bank and
 * category rows are built the same way: gather names, count presets per name, then pair the two.
 * `passesBankFilter` decides what belongs to a bank both for the category counts and for the
 * preset rows, so the two agree while no search is active. Nothing is kept between calls.
 */
#include "presets/PresetLists.h"

#include "kit/model/ListOrders.h"
#include "presets/PresetNames.h"

#include <set>

namespace torvel
{
namespace
{
// One field must hold the whole text: "warm pad" does not match a preset with "warm" in its tags
// and "pad" in its name.
bool containsText (const PresetEntry& preset, const juce::String& text)
{
    for (const auto* field :
         { &preset.name, &preset.bank, &preset.category, &preset.metadata.tags, &preset.metadata.author })
        if (field->containsIgnoreCase (text))
            return true;
    return false;
}

bool hasCategory (const PresetEntry& preset)
{
    // `allPresetsName` is what a preset outside a category folder carries as its category, so it
    // must not become a category row.
    return preset.category.isNotEmpty() && preset.category != allPresetsName;
}
} // namespace

bool PresetFilter::hasCategory() const
{
    return category.isNotEmpty() && category != allCategoriesName;
}

std::vector<SidebarItem> makeBankItems (const std::vector<PresetEntry>& presets,
                                        const std::vector<PresetFolderEntry>& folderEntries,
                                        const PresetLocations& locations)
{
    // Every preset names its bank: a set keeps the look-ups of thousands of presets cheap.
    juce::StringArray names;
    std::set<juce::String> seen;
    const auto add = [&names, &seen] (const juce::String& name)
    {
        // `insert` reports true only for a name not met before; `names` keeps the order of first
        // appearance, which the set would lose.
        if (name.isNotEmpty() && seen.insert (name).second)
            names.add (name);
    };
    add (allPresetsName);
    add (favoritesName);
    // Locations and folder entries add their banks before the presets do, so a bank without
    // presets still gets a row, with count 0.
    for (const auto& location : locations)
        if (location.isBank)
            add (location.label);
    for (const auto& entry : folderEntries)
        add (entry.bank);
    for (const auto& preset : presets)
        add (preset.bank);

    juce::HashMap<juce::String, int> counts;
    int favorites = 0;
    for (const auto& preset : presets)
    {
        // Looking up a bank not yet in the map gives 0, so the first preset of a bank sets its
        // count to 1.
        counts.set (preset.bank, counts[preset.bank] + 1);
        favorites += preset.isFavorite ? 1 : 0;
    }

    std::vector<SidebarItem> items;
    items.reserve ((size_t) names.size());
    for (const auto& name : names)
    {
        // The two special rows count across banks. Three presets in banks A, A and B, one of them
        // a favourite, give All Presets 3, Favorites 1, A 2 and B 1.
        const auto count = name == allPresetsName  ? (int) presets.size()
                           : name == favoritesName ? favorites
                                                   : counts[name];
        items.push_back ({ name, count, {} });
    }
    return items;
}

bool passesBankFilter (const PresetEntry& preset, const juce::String& bank)
{
    if (bank == allPresetsName)
        return true;
    if (bank == favoritesName)
        return preset.isFavorite;
    // The match is exact, letter case included; an empty `bank` matches only presets whose own
    // bank is empty.
    return preset.bank == bank;
}

std::vector<SidebarItem> makeCategoryItems (const std::vector<PresetEntry>& presets,
                                            const std::vector<PresetFolderEntry>& folderEntries,
                                            const juce::String& bank)
{
    juce::StringArray names;
    // Favourites have no folders of their own, so their category rows come from the favourite
    // presets alone and empty categories are left out.
    if (bank != favoritesName)
        for (const auto& entry : folderEntries)
            if (entry.isCategory && entry.category.isNotEmpty()
                && (bank == allPresetsName || entry.bank == bank))
                names.addIfNotAlreadyThere (entry.category);

    juce::HashMap<juce::String, int> counts;
    for (const auto& preset : presets)
        if (passesBankFilter (preset, bank) && hasCategory (preset))
        {
            // A preset's category gets a row even when no folder entry names it.
            names.addIfNotAlreadyThere (preset.category);
            counts.set (preset.category, counts[preset.category] + 1);
        }

    // Sorted only after both sources are merged, since folder categories and preset categories may
    // interleave.
    nodewharf::ui::sortCategoryNames (names);
    std::vector<SidebarItem> items;
    items.reserve ((size_t) names.size());
    for (const auto& name : names)
        items.push_back ({ name, counts[name], {} });
    return items;
}

std::vector<int> filterPresets (const std::vector<PresetEntry>& presets, const PresetFilter& filter,
                                const juce::String& category, const PresetSortOrder& order, bool grouped)
{
    // A search of blanks alone becomes empty here, and the bank and category then apply as usual.
    const auto search = filter.searchText.trim();
    // The `category` argument decides here; `filter.category` is not read.
    const auto withCategory = category.isNotEmpty() && category != allCategoriesName;
    std::vector<int> rows;
    for (int i = 0; i < (int) presets.size(); ++i)
    {
        const auto& preset = presets[(size_t) i];
        // A search looks through every bank: a part of an author's name finds the author's presets wherever
        // they lie, whatever bank and category are chosen.
        const auto passes = search.isNotEmpty() ? containsText (preset, search)
                                                : passesBankFilter (preset, filter.bank)
                                                      && (! withCategory || preset.category == category);
        if (passes)
            rows.push_back (i);
    }

    // One key per preset, not per row: `rows` holds indices into `presets`, so row value 7 belongs
    // to `keys[7]` even when few presets passed.
    std::vector<nodewharf::ui::PresetSortKeys> keys;
    keys.reserve (presets.size());
    for (const auto& preset : presets)
        keys.push_back ({ preset.name, preset.category, preset.metadata.rating, preset.metadata.tags,
                          preset.metadata.author });
    nodewharf::ui::sortPresetRows (rows, keys, order.column, order.ascending, grouped);
    return rows;
}

int rowIndexOf (const std::vector<SidebarItem>& rows, const juce::String& name)
{
    // With equal names the first row wins.
    for (int i = 0; i < (int) rows.size(); ++i)
        if (rows[(size_t) i].name == name)
            return i;
    return -1;
}
} // namespace torvel
