/*
 * Lists and installs Scala files in a temporary folder that each test gets for itself. Installing
 * takes a file name and its bytes, makes the name fit the folder, looks for a copy already there,
 * and reports through an error text and the stored file. The tests also put FIFOs, devices and
 * folders in the way, since opening a FIFO to read can block until something writes to it.
 */
#include "editor/model/ScalaFiles.h"
#include "support/HostileFiles.h"

#include <gtest/gtest.h>

using namespace nodewharf::ui;

namespace
{
// The length leaves out the terminating zero, so the stored file can be compared with the same
// text.
juce::MemoryBlock bytes (const char* text)
{
    return juce::MemoryBlock (text, std::strlen (text));
}

class ScalaFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This gives only an unused name; the folder itself is made on the next line.
        root = juce::File::createTempFile ("scala");
        root.createDirectory();
    }
    void TearDown() override { root.deleteRecursively(); }

    // Not created by SetUp, so a first install has to create it.
    juce::File scalaFolder() const { return root.getChildFile ("Scala"); }

    juce::File root;
};
} // namespace

TEST_F (ScalaFilesTest, ListsOnlyScalaFilesDirectlyInsideByName)
{
    const auto folder = scalaFolder();
    // Creating the subfolder creates its parent too, which the files written below need.
    folder.getChildFile ("sub").createDirectory();
    for (const auto* name : { "b.scl", "A.SCL", "C.scl", "notes.txt", "sub/inner.scl" })
        folder.getChildFile (name).replaceWithText ("x");
    // A folder with the right extension must still be left out of the list.
    folder.getChildFile ("folder.scl").createDirectory();
    const nodewharf::test::HostileFiles hostile (folder, "hostile", ".scl", 0);
    hostile.oversized.replaceWithText ("a regular file");

    juce::StringArray names;
    for (const auto& file : listScalaFiles (folder))
        names.add (file.getFileName());
    EXPECT_EQ (names, juce::StringArray ({ "A.SCL", "b.scl", "C.scl", "hostile oversized.scl" }))
        << "no FIFO, device or folder";
}

TEST_F (ScalaFilesTest, InstallRules)
{
    struct Step
    {
        const char* what;
        const char* fileName;
        const char* data;
        const char* expectError;
        const char* expectStoredName;
    };
    // The steps share one folder and depend on their order. "two" finds just.scl holding "one" and
    // becomes "just (2).scl"; "three" differs from both and takes the next number.
    const Step steps[] = {
        { "first copy", "just.scl", "one", "", "just.scl" },
        { "same bytes again: nothing written", "just.scl", "one", "", "just.scl" },
        { "different bytes under the same name", "just.scl", "two", "", "just (2).scl" },
        { "a third one", "just.scl", "three", "", "just (3).scl" },
        { "upper-case extension", "WIDE.SCL", "wide", "", "WIDE.SCL" },
        { "not a Scala file", "just.kbm", "map", "Choose a Scala .scl file.", nullptr },
        { "a path stays inside the folder", "../../escape.scl", "up", "", ".._.._escape.scl" },
        { "a folder name is refused", "..", "up", "Choose a Scala .scl file.", nullptr },
        { "an empty name is refused", "", "none", "Choose a Scala .scl file.", nullptr },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        juce::File stored;
        const auto error = installScalaFile (scalaFolder(), step.fileName, bytes (step.data), stored);
        EXPECT_EQ (error, step.expectError);
        // A null name marks a refusal, after which the stored file must be empty as well.
        if (step.expectStoredName == nullptr)
        {
            EXPECT_EQ (stored, juce::File());
            continue;
        }
        EXPECT_EQ (stored.getParentDirectory(), scalaFolder());
        EXPECT_EQ (stored.getFileName(), step.expectStoredName);
        EXPECT_EQ (stored.loadFileAsString(), step.data);
    }
    EXPECT_EQ (root.findChildFiles (juce::File::findFiles, false).size(), 0); // nothing escaped
    // Nine steps leave five files: three are refused, and the repeated "one" reuses the first
    // copy.
    EXPECT_EQ (scalaFolder().findChildFiles (juce::File::findFiles, false).size(), 5);
}

// A name already taken by a FIFO or a link to a device is compared without reading it: the new file gets a
// name of its own at once.
TEST_F (ScalaFilesTest, ANameTakenByWhatIsNoRegularFileIsNotRead)
{
    const nodewharf::test::HostileFiles hostile (scalaFolder(), "taken", ".scl", 0);
    for (const auto& c : hostile.blocking)
    {
        SCOPED_TRACE (c.what);
        juce::File stored;
        juce::String error;
        // The install runs under a guard that is given the FIFOs, so that a blocking read fails
        // the test instead of hanging it. The checks below need its results, hence the assertion.
        ASSERT_TRUE (nodewharf::test::returnsWithoutBlocking (
            [&] { error = installScalaFile (scalaFolder(), c.file.getFileName(), bytes ("one"), stored); },
            hostile.fifos));
        EXPECT_EQ (error, "");
        EXPECT_EQ (stored.getFileName(), c.file.getFileNameWithoutExtension() + " (2).scl");
        EXPECT_EQ (stored.loadFileAsString(), "one");
    }
}

TEST_F (ScalaFilesTest, FolderThatCannotBeCreatedIsReported)
{
    // A regular file holds the folder's name, so creating the folder fails. The error's wording is
    // left open.
    root.getChildFile ("Scala").replaceWithText ("a file where the folder should be");
    juce::File stored;
    EXPECT_FALSE (installScalaFile (scalaFolder(), "just.scl", bytes ("one"), stored).isEmpty());
    EXPECT_EQ (stored, juce::File());
}
