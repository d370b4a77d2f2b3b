/*
 * Runs prepareTuningFile on files written into a fresh temporary folder and checks the returned
 * text together with the settings it fills: an empty string means success, other text is the error
 * message. The fixture keeps one settings object for the length of a test, so a later load builds
 * on an earlier one, as a mapping does on a scale. Files to load go into a "chosen" subfolder and
 * imported copies into "Scala", so the copies can be counted apart from their sources.
 */
#include "editor/model/TuningFileLoading.h"
#include "support/HostileFiles.h"

#include <gtest/gtest.h>

using namespace nodewharf;
using namespace nodewharf::ui;

namespace
{
// The 24 is the number of pitch lines that follow: 50 to 1150 cents in steps of 50 gives 23, and
// the octave 2/1 is the last.
const char* const quarterScale =
    "Quarter tones\n24\n"
    "50.\n100.\n150.\n200.\n250.\n300.\n350.\n400.\n450.\n500.\n550.\n600.\n"
    "650.\n700.\n750.\n800.\n850.\n900.\n950.\n1000.\n1050.\n1100.\n1150.\n2/1\n";
const char* const plainMapping = "! identity\n0\n0\n127\n60\n69\n440.0\n0\n";

class TuningFileLoadingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile only picks an unused path, so the directory still has to be made.
        root = juce::File::createTempFile ("tuning");
        root.createDirectory();
    }
    void TearDown() override { root.deleteRecursively(); }

    juce::File write (const juce::String& name, const juce::MemoryBlock& data)
    {
        const auto file = root.getChildFile ("chosen").getChildFile (name);
        file.getParentDirectory().createDirectory();
        // create() leaves an existing file as it is, so without this an empty rewrite would keep
        // the old bytes.
        file.deleteFile();
        if (data.isEmpty())
            file.create(); // replaceWithData would delete an empty file instead
        else
            file.replaceWithData (data.getData(), data.getSize());
        return file;
    }
    juce::File write (const juce::String& name, const char* text)
    {
        // strlen leaves out the terminating zero. For "" the block is empty and the create()
        // branch above is taken.
        return write (name, { text, strlen (text) });
    }

    // Only names the folder. No helper creates it, so if it exists, the tested code made it.
    juce::File scalaFolder() const { return root.getChildFile ("Scala"); }

    juce::String load (const juce::File& file, bool import = false)
    {
        return prepareTuningFile (juce::URL (file), import, scalaFolder(), settings);
    }

    juce::File root;
    TuningSettings settings;
};
} // namespace

TEST_F (TuningFileLoadingTest, ErrorsLeaveTheTuningAlone)
{
    juce::MemoryBlock tooLarge (maxTuningFileBytes + 1, true);
    struct Case
    {
        const char* what;
        juce::URL url;
        const char* expectError;
    };
    // The files are written here, before the first case runs. notes.txt holds a valid scale, so
    // its extension is the only reason to refuse it, and map.kbm is a valid mapping that meets
    // settings without a scale.
    const Case cases[] = {
        { "missing file", juce::URL (root.getChildFile ("gone.scl")), "Could not read the tuning file." },
        { "not a local file", juce::URL ("https://example.invalid/scale.scl"),
          "Could not read the tuning file." },
        { "empty file", juce::URL (write ("empty.scl", "")), "The tuning file is empty." },
        { "one byte over 1 MB", juce::URL (write ("big.scl", tooLarge)),
          "Tuning files must be smaller than 1 MB." },
        { "mapping without a scale", juce::URL (write ("map.kbm", plainMapping)),
          "Load a Scala scale first." },
        { "text file", juce::URL (write ("notes.txt", quarterScale)), "Choose a Scala .scl or .kbm file." },
        { "scale the builder refuses", juce::URL (write ("bad.scl", "Bad\n1\nnot a pitch\n")),
          "Invalid Scala pitch on degree 1." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        settings = {};
        // A successful scale load clears this flag, so a failing load that went too far would
        // show.
        settings.mtsEsp = true;
        EXPECT_EQ (prepareTuningFile (c.url, false, scalaFolder(), settings), c.expectError);
        EXPECT_TRUE (settings.mtsEsp);
        EXPECT_TRUE (settings.sclText.isEmpty());
    }
    EXPECT_FALSE (scalaFolder().exists());
}

TEST_F (TuningFileLoadingTest, WhatIsNoRegularFileWithinTheLimitIsRefusedUnopened)
{
    const test::HostileFiles hostile (root.getChildFile ("chosen"), "Scale", ".scl", maxTuningFileBytes);
    auto cases = hostile.blocking;
    cases.push_back ({ "one byte over 1 MB", hostile.oversized });
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        settings = {};
        juce::String error;
        // ASSERT, because error is worth reading only once the load has returned.
        ASSERT_TRUE (test::returnsWithoutBlocking ([&] { error = load (c.file, true); }, hostile.fifos));
        EXPECT_EQ (error, c.file == hostile.oversized ? "Tuning files must be smaller than 1 MB."
                                                      : "Could not read the tuning file.");
        EXPECT_TRUE (settings.sclText.isEmpty());
    }
}

TEST_F (TuningFileLoadingTest, ExactlyOneMegabyteIsRead)
{
    // With tooLarge above, which is one byte longer, this pins both sides of the limit.
    juce::MemoryBlock oneMegabyte (maxTuningFileBytes, true);
    // Read, then refused only as not being a scale of this kind.
    EXPECT_EQ (load (write ("big.txt", oneMegabyte)), "Choose a Scala .scl or .kbm file.");
}

TEST_F (TuningFileLoadingTest, ScaleReplacesMappingAndSwitchesToScala)
{
    ASSERT_EQ (load (write ("quarter.scl", quarterScale)), "");
    // Goes second because a mapping is refused while no scale is loaded.
    ASSERT_EQ (load (write ("map.kbm", plainMapping)), "");
    EXPECT_EQ (settings.mappingName, "map.kbm");
    settings.mtsEsp = true;

    ASSERT_EQ (load (write ("QUARTER TONES.SCL", quarterScale)), "");
    EXPECT_TRUE (settings.enabled);
    EXPECT_FALSE (settings.mtsEsp);
    EXPECT_EQ (settings.scaleName, "QUARTER TONES.SCL"); // the file's own name, not the URL's "%20"
    EXPECT_EQ (settings.sclText, quarterScale);
    EXPECT_TRUE (settings.kbmText.isEmpty());
    EXPECT_TRUE (settings.mappingName.isEmpty());
}

TEST_F (TuningFileLoadingTest, TextThatIsNoUtf8IsReadByteByByte)
{
    juce::String scale ("Caf");
    scale += juce::String::charToString ((juce::juce_wchar) 0xe9);
    scale += "\n1\n2/1\n";
    juce::MemoryBlock bytes; // every character below 256: one byte each, and é alone is no UTF-8
    for (int i = 0; i < scale.length(); ++i)
    {
        // Keeps the low eight bits: 0xe9 becomes the single byte E9, where UTF-8 would need C3 A9.
        const auto byte = (char) scale[i];
        bytes.append (&byte, 1);
    }
    ASSERT_EQ (load (write ("cafe.scl", bytes)), "");
    EXPECT_EQ (settings.sclText, scale);
}

TEST_F (TuningFileLoadingTest, ImportCopiesTheScaleUnderItsOwnName)
{
    const auto chosen = write ("my scale.scl", quarterScale);
    ASSERT_EQ (load (chosen, true), "");
    EXPECT_EQ (settings.scaleName, "my scale.scl");
    EXPECT_EQ (scalaFolder().getChildFile ("my scale.scl").loadFileAsString(), quarterScale);

    ASSERT_EQ (load (chosen, true), ""); // the same bytes: nothing written
    EXPECT_EQ (scalaFolder().findChildFiles (juce::File::findFiles, false).size(), 1);

    // Other bytes under a name already taken in the Scala folder: the first copy stays, and the
    // settings name the new one.
    ASSERT_EQ (load (write ("my scale.scl", "Octave\n1\n2/1\n"), true), "");
    EXPECT_EQ (settings.scaleName, "my scale (2).scl");

    ASSERT_EQ (load (write ("map.kbm", plainMapping), true), ""); // mappings are never copied
    EXPECT_EQ (scalaFolder().findChildFiles (juce::File::findFiles, false).size(), 2);
}
