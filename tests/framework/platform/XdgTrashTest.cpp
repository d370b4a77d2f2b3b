#include "framework/platform/DesktopOpener.h"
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

TEST (DesktopOpenerTest, OnlyWebAddressesWithAHostOpen)
{
    const struct
    {
        const char* address;
        bool opens;
    } cases[] = {
        { "https://www.quillsound.example/", true },
        { "http://127.0.0.1:8080/x", true },
        { "HTTPS://example.org", true },
        { "#", false },
        { "", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "https://", false },
        { " https://example.org", false },
        { "https://example.org/\n--flag", false },
        { "-https://example.org", false },
    };
    struct Recorder : torvel::DesktopOpener
    {
        bool open (const juce::String& target) override
        {
            opened.add (target);
            return true;
        }
        juce::StringArray opened;
    } recorder;
    torvel::setDesktopOpener (&recorder);
    for (const auto& c : cases)
    {
        recorder.opened.clear();
        EXPECT_EQ (torvel::openWebLink (c.address), c.opens) << c.address;
        EXPECT_EQ (recorder.opened.size(), c.opens ? 1 : 0) << c.address;
    }
    torvel::setDesktopOpener (nullptr);
}

TEST (DesktopOpenerTest, TheSystemOpenerHandsTheTargetOverAsOneArgument)
{
    // A stand-in xdg-open on PATH records its arguments; a shell would have run the embedded command.
    const auto folder = juce::File::createTempFile ("opener");
    folder.createDirectory();
    const auto log = folder.getChildFile ("args.txt");
    const auto marker = folder.getChildFile ("ran");
    const auto script = folder.getChildFile ("xdg-open");
    script.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + log.getFullPathName() + "'\n",
                            false, false, "\n");
    script.setExecutePermission (true);

    const auto oldPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    setenv ("PATH", folder.getFullPathName().toRawUTF8(), 1);
    const auto target = folder.getFullPathName() + "/a b\"; touch '" + marker.getFullPathName() + "'; \"";
    ASSERT_TRUE (juce::File (target).createDirectory());
    EXPECT_TRUE (torvel::openFolder (juce::File (target)));
    setenv ("PATH", oldPath.toRawUTF8(), 1);

    for (int i = 0; i < 200 && ! log.existsAsFile(); ++i)
        juce::Thread::sleep (10);
    juce::Thread::sleep (20);
    juce::StringArray expected;
    expected.add ("1");
    expected.add (target);
    EXPECT_EQ (juce::StringArray::fromLines (log.loadFileAsString().trimEnd()), expected);
    EXPECT_FALSE (marker.exists());
    folder.deleteRecursively();
}
} // namespace
