/*
 * Builds a small tree with links in it and checks what walkUserFolder and listUserFolder give for
 * it. The fixture's walk() enters every folder and returns sorted relative paths, so a test
 * compares plain lists whatever order the file system reads in. The limits are checked through the
 * size of that list and the `cutShort` flag.
 */
#include "framework/platform/FolderWalk.h"

#include <gtest/gtest.h>

using torvel::FolderWalkEntry;
using torvel::FolderWalkLimits;
using torvel::FolderWalkStep;

namespace
{
/** A user folder holding real folders and files, and links that lead out of it and back up. */
class FolderWalkTest : public ::testing::Test
{
protected:
    // The tree has twelve entries: five in the root, four in One, two in Two and one in Three. The
    // files are written first, because the links below One need that folder to exist.
    void SetUp() override
    {
        for (const auto* path : { "a.txt", ".hidden", "One/b.txt", "One/Two/c.txt", "One/Two/Three/d.txt" })
            write (path);
        juce::File ("/").createSymbolicLink (root.getChildFile ("Everything"), true);
        // Following this link would lead back to the root and never end.
        root.createSymbolicLink (root.getChildFile ("One/Up"), true);
        root.getChildFile ("a.txt").createSymbolicLink (root.getChildFile ("One/linked.txt"), true);
        root.getChildFile ("gone").createSymbolicLink (root.getChildFile ("dangling"), true);
    }

    // deleteRecursively does not follow links by default, which matters here: Everything points at
    // the root of the file system.
    void TearDown() override { base.deleteRecursively(); }

    void write (const juce::String& relative) const
    {
        const auto file = root.getChildFile (relative);
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("x");
    }

    /** What a walk that enters every folder gives, as sorted paths below the root ("/" after a folder). */
    juce::StringArray walk (const FolderWalkLimits& limits = {}, bool* cutShort = nullptr) const
    {
        juce::StringArray given;
        torvel::walkUserFolder (
            root,
            [&] (const FolderWalkEntry& entry)
            {
                given.add (entry.file.getRelativePathFrom (root) + (entry.isFolder ? "/" : ""));
                return FolderWalkStep::enter;
            },
            limits, cutShort);
        // Sorting is case-sensitive, so "One/Two/" comes before "One/b.txt" and "One/" before
        // "a.txt" in the expected lists.
        given.sort (false);
        return given;
    }

    const juce::File base = juce::File::createTempFile ("folder-walk");
    const juce::File root = base.getChildFile ("Library");
};

TEST_F (FolderWalkTest, NoLinkToAFolderIsGivenOrEnteredAndLinksToFilesAreFiles)
{
    EXPECT_EQ (walk(),
               juce::StringArray ({ ".hidden", "One/", "One/Two/", "One/Two/Three/", "One/Two/Three/d.txt",
                                    "One/Two/c.txt", "One/b.txt", "One/linked.txt", "a.txt", "dangling" }));
}

TEST_F (FolderWalkTest, TheDepthAndTheNumberOfEntriesAreBounded)
{
    const struct
    {
        const char* what;
        FolderWalkLimits limits;
        juce::StringArray given;
    } cases[] = {
        { "the root's entries only", { 0, 1000 }, { ".hidden", "One/", "a.txt", "dangling" } },
        { "one level down",
          { 1, 1000 },
          { ".hidden", "One/", "One/Two/", "One/b.txt", "One/linked.txt", "a.txt", "dangling" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Starts as the opposite of what is expected, so a walk that never sets the flag fails.
        bool cutShort = false;
        EXPECT_EQ (walk (c.limits, &cutShort), c.given);
        EXPECT_TRUE (cutShort) << "a folder it was told to enter was left out";
    }

    // Links left out count as entries looked at too: a folder of links alone cannot make a walk endless.
    for (const auto entries : { 0, 1, 3, 6, 11 })
    {
        SCOPED_TRACE (entries);
        bool cutShort = false;
        // An upper bound and not an exact number, since the order of reading decides how many of
        // the entries looked at are links that are not given.
        EXPECT_LE (walk ({ 32, entries }, &cutShort).size(), entries);
        EXPECT_TRUE (cutShort) << "entries were left unread";
    }
    // The tree's 12 entries exactly, and the depth it has: nothing left out.
    for (const FolderWalkLimits limits : { FolderWalkLimits { 32, 12 }, FolderWalkLimits { 3, 1000 } })
    {
        SCOPED_TRACE (limits.maximumDepth);
        bool cutShort = true;
        // Twelve entries less the two links to folders, Everything and One/Up. Depth 3 is just
        // enough: the root's entries are at 0 and One/Two/Three/d.txt is at 3.
        EXPECT_EQ (walk (limits, &cutShort).size(), 10);
        EXPECT_FALSE (cutShort);
    }
}

TEST_F (FolderWalkTest, AVisitorEndsTheWalkAndAListingGivesOneKindOfEntry)
{
    int given = 0;
    EXPECT_FALSE (torvel::walkUserFolder (root,
                                          [&] (const FolderWalkEntry&)
                                          {
                                              ++given;
                                              return FolderWalkStep::stop;
                                          }));
    EXPECT_EQ (given, 1);

    juce::StringArray names;
    // One/Two/c.txt matches the pattern as well but lies a level deeper, so its absence shows that
    // a listing stays in the one folder.
    for (const auto& file : torvel::listUserFolder (root.getChildFile ("One"), false, "*.txt"))
        names.add (file.getFileName());
    names.sort (false);
    EXPECT_EQ (names, juce::StringArray ({ "b.txt", "linked.txt" }));
    // One/Up also leads to a folder, but as a link it is left out.
    EXPECT_EQ (torvel::listUserFolder (root.getChildFile ("One"), true),
               juce::Array<juce::File> (root.getChildFile ("One/Two")));
}
} // namespace
