/*
 * Sorts small lists of files, categories, scan paths and fingerprint entries and compares the
 * whole resulting order. The sorts work in place and share a natural order that ignores case and
 * reads digits as numbers, so "Pad 2" comes before "pad 10". What differs is what each adds to it:
 * favoured photo names, removal of duplicates, or a group that goes first.
 */
#include "editor/model/ListOrders.h"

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

// The files need not exist: only their paths are built, and the sorts are judged by name.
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

    auto photos = filesNamed (
        { "cover.jpg", "Bank.PNG", "bank.jpeg", "aaa.png", ".bank", "photo 10.png", "photo 2.png" });
    // Photos named "bank" lead, then "cover", then the rest in natural order. By name alone
    // aaa.png would be first, and bank.jpeg would precede Bank.PNG.
    sortBankPhotoCandidates (photos);
    // ".bank" is its own base name, so it is no "bank" photo.
    EXPECT_EQ (namesOf (photos), juce::StringArray ({ "Bank.PNG", "bank.jpeg", "cover.jpg", ".bank",
                                                      "aaa.png", "photo 2.png", "photo 10.png" }));

    EXPECT_LT (comparePresetFileNames (juce::File ("/p/Pad 2.nwp"), juce::File ("/p/pad 10.nwp")), 0);
    // Only the file name counts, so equal names in different folders compare as equal.
    EXPECT_EQ (comparePresetFileNames (juce::File ("/a/Lead.nwp"), juce::File ("/b/Lead.nwp")), 0);
}

TEST (ListOrders, CategoriesPutUncategorisedFirst)
{
    juce::StringArray names { "Pads 10", "pads 2", "Bass", "All Presets", "bass" };
    sortCategoryNames (names);
    EXPECT_EQ (names, juce::StringArray ({ "All Presets", "Bass", "bass", "pads 2", "Pads 10" }));
}

TEST (ListOrders, ScanListsDropOnlyExactDuplicates)
{
    struct Case
    {
        const char* what;
        // An empty expect means that the order is not fixed, and the row is then checked as a set.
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
        auto paths = c.paths;
        sortScanPaths (paths);
        if (c.expect.isEmpty())
        {
            // Case variants compare equal in natural order: which comes first is not fixed.
            auto unique = c.paths;
            // False keeps case significant, so a, A, a, A becomes two paths. Removing only equal
            // neighbours after the sort could miss these, as the sort may leave the variants
            // interleaved.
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
    juce::StringArray entries { "folder:/p/B", "preset:/p/b 10.nwp", "folder:/p/A", "preset:/p/b 2.nwp",
                                "Preset:/p/odd" };
    // The "preset:" prefix is matched with its case: "Preset:/p/odd" is sorted among the other
    // entries and lands after the folders.
    sortFingerprintEntries (entries);
    EXPECT_EQ (entries, juce::StringArray ({ "preset:/p/b 2.nwp", "preset:/p/b 10.nwp", "folder:/p/A",
                                             "folder:/p/B", "Preset:/p/odd" }));
}
