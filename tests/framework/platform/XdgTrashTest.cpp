#include "framework/platform/XdgTrash.h"

#include <gtest/gtest.h>

namespace
{
class XdgTrashTest : public ::testing::Test
{
protected:
    void SetUp() override { folder.createDirectory(); }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File write (const juce::String& name, const juce::String& text = "x")
    {
        const auto file = folder.getChildFile ("work").getChildFile (name);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file;
    }

    juce::File folder = juce::File::createTempFile ("trash-test");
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
    EXPECT_EQ (info[1], "Path=" + file.getFullPathName().replace (" ", "%20"));
    ASSERT_TRUE (info[2].startsWith ("DeletionDate="));
    const auto date = juce::Time::fromISO8601 (info[2].fromFirstOccurrenceOf ("=", false, false));
    EXPECT_LE (std::abs ((date - before).inSeconds()), 5.0);
    EXPECT_EQ (trash.getChildFile ("files").getFileName(), "files");
}

TEST_F (XdgTrashTest, TakenNamesGetANumberBeforeTheExtension)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE (torvel::moveToTrash (write ("a.qsp", juce::String (i)), trash).wasOk());
    // A folder and an extensionless file keep their whole name as the stem.
    ASSERT_TRUE (torvel::moveToTrash (write (".hidden"), trash).wasOk());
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
        EXPECT_TRUE (
            trash.getChildFile ("info").getChildFile (juce::String (e.name) + ".trashinfo").existsAsFile())
            << e.name;
    }
}

TEST_F (XdgTrashTest, FailuresAreReportedAndLeaveTheFileInPlace)
{
    EXPECT_TRUE (torvel::moveToTrash (folder.getChildFile ("missing"), trash).failed());
    EXPECT_TRUE (torvel::moveToTrash (write ("b.qsp"), juce::File()).failed());

    // A trash whose "files" is a plain file cannot take anything.
    trash.createDirectory();
    trash.getChildFile ("files").replaceWithText ("in the way");
    const auto file = write ("c.qsp");
    const auto result = torvel::moveToTrash (file, trash);
    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().isNotEmpty());
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (trash.getChildFile ("info").getNumberOfChildFiles (juce::File::findFiles), 0);
}
} // namespace
