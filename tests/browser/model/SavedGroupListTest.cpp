/*
 * Checks the rules behind the list of saved groups: which files a folder scan takes, which names a
 * search keeps, how two paths are ordered and when a touch drags a row. A scan returns a cache
 * keyed by full path and takes the previous cache, so that only new or changed files go to the
 * reader callback. The ordering reads modification times from that same cache. The fixture owns a
 * folder on disk and records each file the callback is asked to read; the other tests work on
 * plain strings and numbers.
 */
#include "browser/model/SavedGroupList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace nodewharf;

namespace
{
struct SavedGroupFolder : ::testing::Test
{
    // The default time is fixed, so files differ in time only where a test says so. Calling this
    // again for the same name with a later time makes the file count as changed.
    juce::File add (const juce::String& name, juce::int64 modifiedMs = 1'700'000'000'000)
    {
        auto file = folder.getChildFile (name);
        file.replaceWithText ("<group/>");
        file.setLastModificationTime (juce::Time (modifiedMs));
        return file;
    }

    SavedGroupCache scan (const SavedGroupCache& previous = {})
    {
        // The callback stands in for opening a group: it notes the file name and returns a new
        // picture, so a reused entry can be told from one that was read again.
        return scanSavedGroupFolder (folder, previous,
                                     [this] (const juce::File& file)
                                     {
                                         read.push_back (file.getFileName());
                                         SavedGroupCacheEntry entry;
                                         entry.thumbnail = juce::Image (juce::Image::ARGB, 4, 4, true);
                                         return entry;
                                     });
    }

    // `folder` takes its path from `temporary` and has to be declared after it. The path is only a
    // name until the constructor makes a folder there.
    juce::TemporaryFile temporary;
    juce::File folder = temporary.getFile();
    std::vector<juce::String> read;

    SavedGroupFolder() { folder.createDirectory(); }
    // The folder is removed with its contents here, before `temporary` is destroyed.
    ~SavedGroupFolder() override { folder.deleteRecursively(); }
};

// `paths` is a copy, so sorting leaves the caller's list alone. std::sort needs a strict order,
// which savedGroupLess therefore has to provide for each sort setting.
std::vector<juce::String> namesInOrder (std::vector<juce::String> paths, const SavedGroupCache& cache,
                                        SavedGroupSort sort)
{
    std::sort (paths.begin(), paths.end(),
               [&] (const juce::String& a, const juce::String& b)
               { return savedGroupLess (a, b, cache, sort); });
    std::vector<juce::String> names;
    for (const auto& path : paths)
        names.push_back (savedGroupNameFromFile (juce::File (path)));
    return names;
}
} // namespace

TEST (SavedGroupList, NameIsTheFileNameWithoutTheLastExtension)
{
    const struct
    {
        const char* file;
        const char* name;
    } cases[] = {
        { "/library/Bass Line.nodewharf-group", "Bass Line" },
        { "/library/Pad.Warm.nodewharf-group", "Pad.Warm" },
        { "/library/.nodewharf-group", ".nodewharf-group" },
        { "/library/Plain", "Plain" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (savedGroupNameFromFile (juce::File (c.file)), c.name) << c.file;
}

TEST (SavedGroupList, SearchNeedsEveryWordSomewhereInTheNameIgnoringCase)
{
    const struct
    {
        const char* search;
        const char* name;
        bool listed;
    } cases[] = {
        { "pad  bass", "Bass under Pad", true },
        { "pad  bass", "PADBASS", true },
        { "pad  bass", "Pad", false },
        { "   ", "Anything", true },
        { "", "Anything", true },
        { "\tkeys\n", "Soft Keys", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (savedGroupMatchesSearch (c.name, c.search), c.listed) << c.search << " / " << c.name;
}

TEST (SavedGroupList, OrderByNameIsNaturalAndReversible)
{
    const std::vector<juce::String> paths { "/l/Bass 10.nodewharf-group", "/l/Bass 2.nodewharf-group",
                                            "/l/bass 1.nodewharf-group", "/l/drums.nodewharf-group",
                                            "/l/Keys.nodewharf-group" };
    using Names = std::vector<juce::String>;
    // Natural order compares digits as numbers, which puts 2 before 10, and ignores case, which
    // puts "drums" before "Keys". The empty cache shows that ordering by name needs no entry for a
    // path.
    EXPECT_EQ (namesInOrder (paths, {}, {}), (Names { "bass 1", "Bass 2", "Bass 10", "drums", "Keys" }));
    EXPECT_EQ (namesInOrder (paths, {}, { SavedGroupSort::byName, true }),
               (Names { "Keys", "drums", "Bass 10", "Bass 2", "bass 1" }));
}

TEST (SavedGroupList, OrderByDateIsNewestFirstThenByName)
{
    SavedGroupCache cache;
    cache["/l/Old.nodewharf-group"].modificationTime = 100;
    cache["/l/New.nodewharf-group"].modificationTime = 300;
    cache["/l/B.nodewharf-group"].modificationTime = 200;
    cache["/l/A.nodewharf-group"].modificationTime = 200;
    std::vector<juce::String> paths;
    for (const auto& entry : cache)
        paths.push_back (entry.first);
    using Names = std::vector<juce::String>;
    // The two files with time 200 fall back on their names, A before B. Reversing turns the whole
    // order round, ties included, so B then comes before A.
    EXPECT_EQ (namesInOrder (paths, cache, { SavedGroupSort::byDateModified, false }),
               (Names { "New", "A", "B", "Old" }));
    EXPECT_EQ (namesInOrder (paths, cache, { SavedGroupSort::byDateModified, true }),
               (Names { "Old", "B", "A", "New" }));
}

TEST (SavedGroupList, NamesThatCompareEqualFallBackOnThePath)
{
    const juce::String a = "/a/Pad.nodewharf-group", b = "/b/pad.nodewharf-group";
    EXPECT_TRUE (savedGroupLess (a, b, {}, {}));
    EXPECT_FALSE (savedGroupLess (b, a, {}, {}));
    // A path is not less than itself; std::sort relies on that.
    EXPECT_FALSE (savedGroupLess (a, a, {}, {}));
}

TEST_F (SavedGroupFolder, ScanListsGroupFilesOnlyAndReadsOnlyWhatIsNewOrChanged)
{
    add ("Bass.nodewharf-group");
    // Counted as a second file, which takes a file system that tells upper from lower case.
    add ("bass.nodewharf-group");
    add ("Notes.txt");
    add (".Hidden.nodewharf-group");
    folder.getChildFile ("Folder.nodewharf-group").createDirectory();

    const auto first = scan();
    ASSERT_EQ (first.size(), 2u) << "two names that differ only in case are two groups";
    EXPECT_EQ (read.size(), 2u);

    read.clear();
    const auto again = scan (first);
    EXPECT_TRUE (read.empty()) << "an unchanged file is not opened again";
    EXPECT_TRUE (isSameSavedGroupScan (first, again));

    add ("Bass.nodewharf-group", 1'800'000'000'000);
    add ("Lead.nodewharf-group");
    const auto changed = scan (again);
    // The scan may meet the files in either order, so the names are sorted before the comparison.
    std::sort (read.begin(), read.end());
    EXPECT_EQ (read, (std::vector<juce::String> { "Bass.nodewharf-group", "Lead.nodewharf-group" }));
    EXPECT_FALSE (isSameSavedGroupScan (again, changed));
    // Comparing two juce::Image objects tells whether they share the same pixel data, so a second
    // read of this file would fail here.
    EXPECT_EQ (changed.at (folder.getChildFile ("bass.nodewharf-group").getFullPathName()).thumbnail,
               again.at (folder.getChildFile ("bass.nodewharf-group").getFullPathName()).thumbnail)
        << "the kept entry shares its picture";
}

TEST_F (SavedGroupFolder, AMissingFolderListsNothing)
{
    // The callback is empty as well: with no folder there is nothing to read, so it is not needed.
    EXPECT_TRUE (scanSavedGroupFolder (folder.getChildFile ("missing"), {}, {}).empty());
}

TEST (SavedGroupList, ATouchPullDragsTheRowOnlyWhenClearlySideways)
{
    const struct
    {
        int dx, dy;
        bool scrolling, drags;
    } cases[] = {
        { 9, 0, false, true },    { -9, 3, false, true },  { 8, 0, false, false },
        { 12, 12, false, false }, { 3, 40, false, false }, { 20, 0, true, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (savedGroupPullDragsRow (c.dx, c.dy, c.scrolling), c.drags) << c.dx << ", " << c.dy;
}
