/*
 * Checks the pure list logic behind a preset browser: the bank rows, the category rows and the
 * filtered, sorted preset rows. The tests share one constant vector of five presets and touch no
 * files, as the paths are just text. The two item functions return rows with counts, while
 * filterPresets returns indices into that vector, and small helpers turn both into string lists
 * that are easy to compare.
 */
#include "presets/PresetLists.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace
{
// Builds an entry as a scan would deliver it. The path holds the bank and the name but not the
// category, which is set on its own.
PresetEntry preset (const char* name, const char* bank, const char* category, int rating = 0,
                    const char* tags = "", const char* author = "", bool favorite = false)
{
    PresetEntry entry;
    entry.file = juce::String ("/p/") + bank + "/" + name + ".qsp";
    entry.name = name;
    entry.bank = bank;
    entry.category = category;
    entry.metadata = { rating, tags, author };
    entry.isFavorite = favorite;
    return entry;
}

juce::StringArray namesOf (const std::vector<SidebarItem>& items)
{
    juce::StringArray names;
    for (const auto& item : items)
        names.add (item.name + " " + juce::String (item.presetCount));
    return names;
}

// The rows are indices into the full, unfiltered vector, so they must be looked up in the same
// vector that was filtered.
juce::StringArray rowsOf (const std::vector<PresetEntry>& presets, const std::vector<int>& rows)
{
    juce::StringArray names;
    for (const auto row : rows)
        names.add (presets[(size_t) row].name);
    return names;
}

// The values are picked to tell rules apart: "Pad 10" stands before "Pad 2" to show natural
// sorting, both have rating 3 to make a tie, and "Ann" is also the start of "Annette". Changing an
// entry shifts the counts in the tests below.
const std::vector<PresetEntry> presets {
    preset ("Root", "Factory", "All Presets"),
    preset ("Pad 10", "B", "Pads", 3, "warm soft", "Ann", true),
    preset ("Pad 2", "B", "Pads", 3, "bright", "Bob"),
    preset ("Bass", "A", "Low", 5, "", "Annette", true),
    preset ("Lead", "A", "All Presets", 1, "", "Cy"),
};
} // namespace

TEST (PresetLists, BankRowsPutThePseudoBanksFirstThenFoldersThenThePresetsBanks)
{
    // The folders are given as B, A, Empty and must keep that order. Empty gets a row with 0
    // presets, and Factory, which has no folder here, comes last because a preset names it.
    std::vector<PresetFolderEntry> folders { { "/p/B", "B", "B", {}, false, true },
                                             { "/p/A", "A", "A", {}, false, true },
                                             { "/p/Empty", "Empty", "Empty", {}, false, true } };
    EXPECT_EQ (namesOf (makeBankItems (presets, folders, {})),
               juce::StringArray ({ "All Presets 5", "Favorites 2", "B 2", "A 2", "Empty 0", "Factory 1" }));
}

TEST (PresetLists, CategoryRowsFollowTheBank)
{
    // Keys exists just as a folder, so it shows with 0. Lead has the category "All Presets",
    // meaning none, and gets no row.
    std::vector<PresetFolderEntry> folders { { "/p/A/Keys", "A/Keys", "A", "Keys", true, true } };
    EXPECT_EQ (namesOf (makeCategoryItems (presets, folders, "A")),
               juce::StringArray ({ "Keys 0", "Low 1" }));
    // For the favourites only categories that hold one count, so the empty Keys folder is left
    // out.
    EXPECT_EQ (namesOf (makeCategoryItems (presets, folders, "Favorites")),
               juce::StringArray ({ "Low 1", "Pads 1" }));
    EXPECT_EQ (namesOf (makeCategoryItems (presets, folders, "All Presets")),
               juce::StringArray ({ "Keys 0", "Low 1", "Pads 2" }));
}

TEST (PresetLists, PresetRowsAreFilteredSearchedAndSorted)
{
    // In the order pair, 0 sorts by name and 1 by rating, and true means ascending.
    struct Case
    {
        const char* what;
        PresetFilter filter;
        const char* category;
        PresetSortOrder order;
        bool grouped;
        juce::StringArray rows;
    };
    // By descending rating the two presets with 3 are a tie, and Pad 10 comes before Pad 2, the
    // reverse of the ascending order. When grouped, the categories stay ascending even if the
    // direction is descending: "All Presets" comes before "Low", hence Lead before Bass.
    const Case cases[] = {
        { "a bank, natural order", { "B", {}, {} }, "", { 0, true }, false, { "Pad 2", "Pad 10" } },
        { "a category", { "A", "Low", {} }, "Low", { 0, true }, false, { "Bass" } },
        { "favourites", { "Favorites", {}, {} }, "", { 0, true }, false, { "Bass", "Pad 10" } },
        // While a search is typed, bank and category do not apply: a part of an author's name ("ann" of Ann
        // and Annette) finds presets of every bank, whatever bank and category are chosen.
        { "a search from All Presets",
          { "All Presets", {}, " ann " },
          "",
          { 0, true },
          false,
          { "Bass", "Pad 10" } },
        { "a search from a bank without a match",
          { "Factory", {}, "ann" },
          "",
          { 0, true },
          false,
          { "Bass", "Pad 10" } },
        { "a search from another category",
          { "B", "Pads", "annette" },
          "Pads",
          { 0, true },
          false,
          { "Bass" } },
        { "a search from Favorites", { "Favorites", {}, "cy" }, "", { 0, true }, false, { "Lead" } },
        { "a search of blanks filters by bank",
          { "A", {}, "   " },
          "",
          { 0, true },
          false,
          { "Bass", "Lead" } },
        { "a search by tag", { "A", {}, "WARM" }, "", { 0, true }, false, { "Pad 10" } },
        { "rating descending reverses the name ties too",
          { "All Presets", {}, {} },
          "",
          { 1, false },
          false,
          { "Bass", "Pad 10", "Pad 2", "Lead", "Root" } },
        { "grouped by category whatever the direction",
          { "A", {}, {} },
          "",
          { 0, false },
          true,
          { "Lead", "Bass" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (rowsOf (presets, filterPresets (presets, c.filter, c.category, c.order, c.grouped)),
                   c.rows);
    }
}
