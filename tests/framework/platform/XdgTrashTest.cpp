/*
 * Checks moving files and folders into a trash laid out as "files" and "info", where each item
 * gets a ".trashinfo" file under the same name. The tests cover the record's content, the
 * numbering of names already taken, failures that must leave the original alone, and a move across
 * file systems that has to copy first and remove afterwards. The source files are made in a "work"
 * folder beside the trash, and both go when the test ends.
 */
#include "framework/platform/XdgTrash.h"

#include "support/ScopedFileSizeLimit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
class XdgTrashTest : public ::testing::Test
{
protected:
    void SetUp() override { folder.createDirectory(); }
    void TearDown() override { folder.deleteRecursively(); }

    // The name may hold subfolders, as in "Bank/Pads/Warm.qsp", because the parent folders are
    // created first. Writing the same name again after a move makes a new file at the old path.
    juce::File write (const juce::String& name, const juce::String& text = "x")
    {
        const auto file = folder.getChildFile ("work").getChildFile (name);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file;
    }

    juce::File folder = juce::File::createTempFile ("trash-test");
    // Only the path is set here; the folder does not exist yet, so moveToTrash has to create it
    // together with "files" and "info".
    juce::File trash = folder.getChildFile ("Trash");
};

TEST_F (XdgTrashTest, AFileMovesInWithItsInfoFile)
{
    const auto file = write ("My Preset.qsp", "patch");
    const auto before = juce::Time::getCurrentTime();
    ASSERT_TRUE (torvel::moveToTrash (file, trash).wasOk());

    EXPECT_FALSE (file.exists());
    EXPECT_EQ (trash.getChildFile ("files/My Preset.qsp").loadFileAsString(), "patch");
    const auto info =
        juce::StringArray::fromLines (trash.getChildFile ("info/My Preset.qsp.trashinfo").loadFileAsString());
    ASSERT_GE (info.size(), 3);
    EXPECT_EQ (info[0], "[Trash Info]");
    // The path is stored percent-encoded: "My Preset.qsp" appears as "My%20Preset.qsp", while the
    // slashes stay as they are.
    EXPECT_EQ (info[1], "Path=" + file.getFullPathName().replace (" ", "%20"));
    ASSERT_TRUE (info[2].startsWith ("DeletionDate="));
    // A date that cannot be parsed gives the zero Time, decades away from now, so the five-second
    // check below catches that too.
    const auto date = juce::Time::fromISO8601 (info[2].fromFirstOccurrenceOf ("=", false, false));
    EXPECT_LE (std::abs ((date - before).inSeconds()), 5.0);
    EXPECT_EQ (trash.getChildFile ("files").getFileName(), "files");
}

TEST_F (XdgTrashTest, TakenNamesGetANumberBeforeTheExtension)
{
    // Each move frees the path, so the same name can be written again. The contents "0", "1" and
    // "2" record the order and later show that no earlier item was overwritten.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE (torvel::moveToTrash (write ("a.qsp", juce::String (i)), trash).wasOk());
    // A folder and an extensionless file keep their whole name as the stem.
    ASSERT_TRUE (torvel::moveToTrash (write (".hidden"), trash).wasOk());
    // Splitting at the last dot would leave an empty stem here and give " 2.hidden"; the expected
    // name is ".hidden 2".
    ASSERT_TRUE (torvel::moveToTrash (write (".hidden"), trash).wasOk());

    const struct
    {
        const char* name;
        const char* text;
    } entries[] = {
        { "a.qsp", "0" }, { "a 2.qsp", "1" }, { "a 3.qsp", "2" }, { ".hidden", "x" }, { ".hidden 2", "x" }
    };
    for (const auto& e : entries)
    {
        EXPECT_EQ (trash.getChildFile ("files").getChildFile (e.name).loadFileAsString(), e.text) << e.name;
        // The suffix goes after the whole numbered name: "a 2.qsp" is described by "a
        // 2.qsp.trashinfo".
        EXPECT_TRUE (
            trash.getChildFile ("info").getChildFile (juce::String (e.name) + ".trashinfo").existsAsFile())
            << e.name;
    }
}

TEST_F (XdgTrashTest, FailuresAreReportedAndLeaveTheFileInPlace)
{
    EXPECT_TRUE (torvel::moveToTrash (folder.getChildFile ("missing"), trash).failed());
    // An empty File as the trash means that there is no trash folder to use, which has to be
    // reported as a failure.
    EXPECT_TRUE (torvel::moveToTrash (write ("b.qsp"), juce::File()).failed());

    // A trash whose "files" is a plain file cannot take anything.
    trash.createDirectory();
    trash.getChildFile ("files").replaceWithText ("in the way");
    const auto file = write ("c.qsp");
    const auto result = torvel::moveToTrash (file, trash);
    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().isNotEmpty());
    EXPECT_TRUE (file.existsAsFile());
    // A failed move must not leave a record without its item. The count is also 0 if the "info"
    // folder was never made.
    EXPECT_EQ (trash.getChildFile ("info").getNumberOfChildFiles (juce::File::findFiles), 0);
}
TEST_F (XdgTrashTest, ABankTrashedOntoAnotherFileSystemIsCopiedWholeOrStays)
{
    // A trash on a file system of its own: the move becomes a copy, then a removal of the original.
    const auto otherTrash = juce::File ("/dev/shm").getNonexistentChildFile ("trash-test", "");
    struct stat here
    {
    };
    struct stat there
    {
    };
    // The device numbers tell whether a plain rename would do. If both folders share one, the
    // copying path would not be reached, so the test is skipped.
    if (::stat (folder.getFullPathName().toRawUTF8(), &here) != 0 || ::stat ("/dev/shm", &there) != 0
        || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system";
    // TearDown removes only the fixture's folder. The destructor also runs when a failed ASSERT
    // leaves the test early.
    const struct Cleanup
    {
        juce::File folder;
        ~Cleanup() { folder.deleteRecursively(); }
    } cleanup { otherTrash };

    // Two steps up from Warm.qsp lead to Bank, the folder being trashed. The preset holds 6 times
    // 20000, or 120000 bytes, far above the limit of 1000 below, while "lead" with its 4 bytes
    // fits.
    const auto bank = write ("Bank/Pads/Warm.qsp", juce::String::repeatedString ("patch ", 20000))
                          .getParentDirectory()
                          .getParentDirectory();
    write ("Bank/Lead.qsp", "lead");
    ASSERT_TRUE (bank.getChildFile ("Lead.qsp").createSymbolicLink (bank.getChildFile ("Linked.qsp"), true));
    {
        // Too little room for the large preset: nothing is lost, nothing half copied stays in the trash.
        const nodewharf::test::ScopedFileSizeLimit full (1000);
        EXPECT_TRUE (torvel::moveToTrash (bank, otherTrash).failed());
    }
    EXPECT_EQ (bank.getChildFile ("Pads/Warm.qsp").getSize(), 6 * 20000);
    // Whatever had been copied before the failure has to be taken out again.
    EXPECT_EQ (otherTrash.getChildFile ("files").getNumberOfChildFiles (juce::File::findFilesAndDirectories),
               0);

    ASSERT_TRUE (torvel::moveToTrash (bank, otherTrash).wasOk());
    EXPECT_FALSE (bank.exists());
    const auto trashed = otherTrash.getChildFile ("files/Bank");
    EXPECT_EQ (trashed.getChildFile ("Pads/Warm.qsp").getSize(), 6 * 20000);
    EXPECT_EQ (trashed.getChildFile ("Lead.qsp").loadFileAsString(), "lead");
    // Only the link itself is checked: it holds the full path of the original Lead.qsp, which is
    // gone by now.
    EXPECT_TRUE (trashed.getChildFile ("Linked.qsp").isSymbolicLink());
}
} // namespace
