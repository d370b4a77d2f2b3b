/*
 * Checks how lists of files, categories, scan paths, fingerprint entries and preset rows are
 * ordered. Each test hands an unordered list to a sort function that works in place, then compares
 * the result, so a lost or extra element fails as surely as a wrong order. Lists of files are
 * built and read back through two small helpers, which reduce the comparison to file names. The
 * scan path test also covers the removal of duplicates, and the preset test sorts row indexes
 * while the preset data stays put.
 */
#include "kit/model/ListOrders.h"

#include <gtest/gtest.h>

using namespace nodewharf::ui;

namespace
{
juce::StringArray namesOf (const std::vector<juce::File>& files)
{
    juce::StringArray names;
    for (const auto& file : files)
        names.add (file.getFileName());
    return names;
}

// juce::File wants an absolute path, hence the fixed folder. The files are only named here, so
// none has to exist on disk.
std::vector<juce::File> filesNamed (std::initializer_list<const char*> names)
{
    std::vector<juce::File> files;
    for (const auto* name : names)
        files.push_back (juce::File ("/tmp/bank").getChildFile (name));
    return files;
}
} // namespace

TEST (ListOrders, FileListsByName)
{
    auto scala = filesNamed ({ "b.scl", "A.scl", "C.scl" });
    sortScalaFiles (scala);
    EXPECT_EQ (namesOf (scala), juce::StringArray ({ "A.scl", "b.scl", "C.scl" }));

    // The base name "bank" comes first in either case, then "cover", then the rest in natural
    // order, where "photo 2" precedes "photo 10". Bank.PNG stands before bank.jpeg although j
    // sorts before p, so plain alphabetical order does not settle that pair.
    auto photos = filesNamed (
        { "cover.jpg", "Bank.PNG", "bank.jpeg", "aaa.png", ".bank", "photo 10.png", "photo 2.png" });
    sortBankPhotoCandidates (photos);
    // ".bank" is its own base name, so it is no "bank" photo.
    EXPECT_EQ (namesOf (photos), juce::StringArray ({ "Bank.PNG", "bank.jpeg", "cover.jpg", ".bank",
                                                      "aaa.png", "photo 2.png", "photo 10.png" }));

    EXPECT_LT (comparePresetFileNames (juce::File ("/p/Pad 2.nwp"), juce::File ("/p/pad 10.nwp")), 0);
    // Files of the same name in different folders tie, because the folder takes no part in the
    // comparison.
    EXPECT_EQ (comparePresetFileNames (juce::File ("/a/Lead.nwp"), juce::File ("/b/Lead.nwp")), 0);
}

TEST (ListOrders, CategoriesPutUncategorisedFirst)
{
    // "Bass" and "bass" must both survive: categories that differ only in case are not merged.
    juce::StringArray names { "Pads 10", "pads 2", "Bass", "All Presets", "bass" };
    sortCategoryNames (names);
    EXPECT_EQ (names, juce::StringArray ({ "All Presets", "Bass", "bass", "pads 2", "Pads 10" }));
}

TEST (ListOrders, ScanListsDropOnlyExactDuplicates)
{
    struct Case
    {
        const char* what;
        // An empty expect marks a case whose order is left open, so that only the set of paths is
        // checked.
        juce::StringArray paths, expect;
    };
    const Case cases[] = {
        { "natural order", { "/p/Pad 10.nwp", "/p/Pad 2.nwp" }, { "/p/Pad 2.nwp", "/p/Pad 10.nwp" } },
        { "exact duplicates", { "/p/a.nwp", "/p/b.nwp", "/p/a.nwp" }, { "/p/a.nwp", "/p/b.nwp" } },
        { "names differing in case are two files", { "/p/Lead.nwp", "/p/lead.nwp" }, {} },
        { "duplicates apart within a run of case variants",
          { "/p/a.nwp", "/p/A.nwp", "/p/a.nwp", "/p/A.nwp" },
          {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Sorting a copy keeps c.paths as it was, since the expected set is derived from it below.
        auto paths = c.paths;
        sortScanPaths (paths);
        if (c.expect.isEmpty())
        {
            // Case variants compare equal in natural order: which comes first is not fixed.
            auto unique = c.paths;
            // Passing false makes the comparison respect case, so a.nwp, A.nwp, a.nwp, A.nwp
            // shrinks to two paths. Equal size and containment together show that nothing was lost
            // and no duplicate stayed.
            unique.removeDuplicates (false);
            EXPECT_EQ (paths.size(), unique.size());
            for (const auto& path : unique)
                EXPECT_TRUE (paths.contains (path, false)) << path;
        }
        else
        {
            EXPECT_EQ (paths, c.expect);
        }
    }
}

TEST (ListOrders, FingerprintPutsPresetEntriesFirst)
{
    // The prefix is matched with its case: "Preset:" does not count as "preset:" and lands among
    // the other entries, after the folders.
    juce::StringArray entries { "folder:/p/B", "preset:/p/b 10.nwp", "folder:/p/A", "preset:/p/b 2.nwp",
                                "Preset:/p/odd" };
    sortFingerprintEntries (entries);
    EXPECT_EQ (entries, juce::StringArray ({ "preset:/p/b 2.nwp", "preset:/p/b 10.nwp", "folder:/p/A",
                                             "folder:/p/B", "Preset:/p/odd" }));
}

TEST (ListOrders, PresetRowsByColumnDirectionAndCategory)
{
    // Scan order is the index order.
    const std::vector<PresetSortKeys> presets {
        { "Pad 10", "Pads", 3, "warm", "Ann" }, { "pad 2", "Pads", 5, "dark", "bob" },
        { "Bass", "All Presets", 5, "", "Cy" }, { "Lead", "Leads", 3, "warm", "ann" },
        { "Twin", "Leads", 1, "b", "Dee" },     { "Twin", "Leads", 1, "a", "Dee" },
    };
    struct Case
    {
        const char* name;
        int column;
        bool ascending, grouped;
        // Indexes into presets in the order the rows should appear. Equal rows keep scan order
        // even when descending: both Twins have one star and stay 4, 5, while Pad 10 and Lead, at
        // three stars, come in falling name order as 0, 3.
        std::vector<int> expected;
    };
    const Case cases[] = {
        { "name, natural order; equal names keep scan order", sortByName, true, false, { 2, 3, 1, 0, 4, 5 } },
        { "rating descending: five stars first, equal ratings in descending name order",
          sortByRating,
          false,
          false,
          { 1, 2, 0, 3, 4, 5 } },
        { "tags, ties by name", sortByTags, true, false, { 2, 5, 4, 1, 3, 0 } },
        { "author ignoring case, ties by name", sortByAuthor, true, false, { 3, 0, 1, 2, 4, 5 } },
        { "grouped: uncategorised first, categories keep their order when descending",
          sortByName,
          false,
          true,
          { 2, 4, 5, 3, 0, 1 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<int> rows { 0, 1, 2, 3, 4, 5 };
        sortPresetRows (rows, presets, c.column, c.ascending, c.grouped);
        EXPECT_EQ (rows, c.expected);
    }
}
