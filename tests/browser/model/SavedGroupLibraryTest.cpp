/*
 * Checks how group files enter and leave the Saved Groups library: typed names are cleaned, saves
 * and imports find a free file name, and exports go to a chosen file or folder. The fixture writes
 * source files to a temporary folder, in which the library is a subfolder that does not exist
 * until something is stored. It also points the user data folder there, since a save is refused
 * without one. A save returns an error text, empty on success; import and export to a folder
 * return one line for each failed file and go on with the rest.
 */
#include "assets/AssetTestFiles.h"
#include "browser/model/SavedGroupFile.h"
#include "browser/model/SavedGroupLibrary.h"
#include "catalogue/Kind.h"
#include "document/DefaultPatches.h"
#include "framework/platform/SpecialFolders.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

using namespace nodewharf;

namespace
{
// The number of modules serves as a mark that tells, after a copy, which group a file holds.
std::unique_ptr<juce::XmlElement> groupOf (int modules)
{
    Patch patch;
    for (int32_t id = 1; id <= modules; ++id)
        patch.modules.push_back (makeModuleRecord (kind::oscillator, id, { 160.0f * (float) id, 0.0f }));
    return makeSavedGroupXml (patch);
}

juce::StringArray fileNames (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
        names.add (file.getFileName());
    // A folder lists its entries in no fixed order, so they are sorted before a comparison; false
    // makes the sort case-sensitive.
    names.sort (false);
    return names;
}

struct Library : ::testing::Test
{
    test::TemporaryFolder temporary;
    juce::File folder = temporary.get().getChildFile ("Saved Groups");
    juce::File samples = temporary.get().getChildFile ("Samples");
    ScopedEnvironment environment;

    Library()
    {
        environment.set (torvel::userDataFolderVariable,
                         temporary.get().getChildFile ("data").getFullPathName().toRawUTF8());
    }

    // Writes beside the library, not into it, and takes `name` as it is, so a test can leave out
    // the extension or change its case.
    juce::File writeGroup (const juce::String& name, int modules = 1)
    {
        const auto file = temporary.get().getChildFile (name);
        EXPECT_EQ (writeSavedGroupFile (file, *groupOf (modules)), "");
        return file;
    }
};
} // namespace

TEST (SavedGroupNames, TypedNamesBecomeFileNameStems)
{
    struct Case
    {
        const char* what;
        juce::String typed, stem;
    };
    // In the first case the colon and question mark are dropped and the spaces and stops at both
    // ends are trimmed, which leaves "My Group". A stem may come out empty, and callers have to
    // expect that.
    const Case cases[] = {
        { "marks and stops around", "  .My: Group?.  ", "My Group" },
        { "only spaces and stops", " . .. ", "" },
        { "separators dropped", "a/b\\c", "abc" },
        { "the first 96 characters", juce::String::repeatedString ("x", 120),
          juce::String::repeatedString ("x", 96) },
        { "inner spaces kept", "Bass  Line", "Bass  Line" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (cleanSavedGroupName (c.typed), c.stem);
    }
}

TEST_F (Library, SavingUnderATakenNameNumbersTheNewFile)
{
    struct Case
    {
        const char* what;
        juce::StringArray stems, files;
    };
    // The added number must not run into the name: "Take 1" becomes "Take 1_2", because a bare 2
    // would give "Take 12". Only a number in brackets counts on, so "Pad (3)" leads to "Pad (4)"
    // but "Pad (old)" to "Pad (old)(2)". Outside Windows, juce::File treats a path that starts
    // with ~ as absolute, so "~home" would leave the library if it were used as a plain child
    // name.
    const Case cases[] = {
        { "a plain name counts from 2",
          { "Bass", "Bass", "Bass" },
          { "Bass.nodewharf-group", "Bass2.nodewharf-group", "Bass3.nodewharf-group" } },
        { "a name ending in a digit",
          { "Take 1", "Take 1" },
          { "Take 1.nodewharf-group", "Take 1_2.nodewharf-group" } },
        { "a bracketed number counts on",
          { "Pad (3)", "Pad (3)" },
          { "Pad (3).nodewharf-group", "Pad (4).nodewharf-group" } },
        { "another bracketed ending",
          { "Pad (old)", "Pad (old)" },
          { "Pad (old)(2).nodewharf-group", "Pad (old).nodewharf-group" } },
        { "a name like the home folder stays in the library", { "~home" }, { "~home.nodewharf-group" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Names left by the case before would change the numbering.
        folder.deleteRecursively();
        for (const auto& stem : c.stems)
            EXPECT_EQ (saveGroupToLibrary (folder, stem, *groupOf (1)), "");
        // The expected names need the same case-sensitive sort as fileNames(): "(" sorts before
        // ".", so "Pad (old)(2)" comes ahead of "Pad (old)".
        auto expected = c.files;
        expected.sort (false);
        EXPECT_EQ (fileNames (folder), expected);
    }
    // Saving does not clean the stem itself: one that leads out of the folder or is empty is
    // refused, and nothing appears beside the library.
    EXPECT_NE (saveGroupToLibrary (folder, "../Outside", *groupOf (1)), "");
    EXPECT_NE (saveGroupToLibrary (folder, "", *groupOf (1)), "");
    EXPECT_FALSE (temporary.get().getChildFile ("Outside.nodewharf-group").exists());
}

TEST_F (Library, AWriterHoldingTheLockMakesASaveWaitAndFail)
{
    // Held until the end of the test, so the save below cannot get the lock.
    const SavedGroupLibraryLock other;
    ASSERT_TRUE (other.isLocked());
    EXPECT_EQ (saveGroupToLibrary (folder, "Bass", *groupOf (1)),
               "The Saved Groups library is busy. Try again.");
    // The lock comes before any change on disk, so a refused save does not even create the folder.
    EXPECT_FALSE (folder.exists());
}

TEST_F (Library, ASaveWithoutAUserDataFolderIsRefused)
{
    environment.set (torvel::userDataFolderVariable, nullptr);
    // These two are cleared as well because either could still supply a data folder. The save then
    // fails with the same text as when another writer holds the lock.
    environment.set ("XDG_DATA_HOME", nullptr);
    environment.set ("HOME", nullptr);
    EXPECT_EQ (saveGroupToLibrary (folder, "Bass", *groupOf (1)),
               "The Saved Groups library is busy. Try again.");
}

TEST_F (Library, ImportKeepsEveryGoodFileWholeAndReportsTheBadOnes)
{
    const auto pads = writeGroup ("Pads.NODEWHARF-GROUP", 2);
    const auto bad = temporary.get().getChildFile ("Broken.nodewharf-group");
    bad.replaceWithText ("not a group");
    const auto plain = writeGroup ("Lead", 1);
    // The stem ". " cleans to nothing, so the import falls back on the name "Imported Group".
    const auto unnamed = writeGroup (". .nodewharf-group", 1);
    // A sample the group carries stays in the library's copy.
    auto withSample = groupOf (1);
    // An extra element that is not part of the patch. Finding it in the library's copy shows that
    // the import keeps the whole tree.
    withSample->createNewChildElement ("KEPT")->setAttribute ("by", "import");
    const auto carried = temporary.get().getChildFile ("Carried.nodewharf-group");
    ASSERT_EQ (writeSavedGroupFile (carried, *withSample), "");

    const auto failures = importSavedGroupFiles (
        { juce::URL (pads), juce::URL (bad), juce::URL (plain), juce::URL (unnamed), juce::URL (carried) },
        folder, samples);
    EXPECT_EQ (failures,
               juce::StringArray ("Broken.nodewharf-group - This is not a supported Nodewharf saved group."));
    // The stems come from the source files, while the extension is added where it was absent and
    // written in lower case where it was in capitals.
    EXPECT_EQ (fileNames (folder),
               juce::StringArray ("Carried.nodewharf-group", "Imported Group.nodewharf-group",
                                  "Lead.nodewharf-group", "Pads.nodewharf-group"));
    EXPECT_NE (
        folder.getChildFile ("Carried.nodewharf-group").loadFileAsString().indexOf ("<KEPT by=\"import\"/>"),
        -1);
    EXPECT_FALSE (samples.exists());

    // A second import of the same file is numbered, never overwrites.
    EXPECT_TRUE (importSavedGroupFiles ({ juce::URL (pads) }, folder, samples).isEmpty());
    EXPECT_TRUE (folder.getChildFile ("Pads2.nodewharf-group").existsAsFile());
}

TEST_F (Library, ExportTargetsCarryTheExtension)
{
    const auto drums = writeGroup ("Drums.nodewharf-group");
    struct Case
    {
        const char* what;
        juce::String chosen, target;
        bool ask;
    };
    // The question is due only when the target exists and is not the very file that was chosen.
    // "Drums" leads to the existing "Drums.nodewharf-group", so it is asked; choosing that file
    // directly gives the same target without a question.
    const Case cases[] = {
        { "a plain name gets the extension; its file exists", "Drums", "Drums.nodewharf-group", true },
        { "another extension is kept", "Drums.xml", "Drums.xml.nodewharf-group", false },
        { "the extension in capitals stays", "Drums.NODEWHARF-GROUP", "Drums.NODEWHARF-GROUP", false },
        { "the existing file chosen itself", "Drums.nodewharf-group", "Drums.nodewharf-group", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto chosen = temporary.get().getChildFile (c.chosen);
        const auto target = savedGroupExportTarget (chosen);
        EXPECT_EQ (target, temporary.get().getChildFile (c.target));
        EXPECT_EQ (savedGroupExportNeedsReplaceQuestion (chosen, target), c.ask);
    }
    // Working out the target and the question leaves the existing file in place.
    EXPECT_TRUE (drums.existsAsFile());
}

TEST_F (Library, ExportToAFolderNumbersTakenNamesAndTouchesNothingElse)
{
    const auto bass = writeGroup ("Bass.nodewharf-group", 2);
    const auto lead = writeGroup ("Lead.nodewharf-group", 1);
    const auto bad = temporary.get().getChildFile ("Bad.nodewharf-group");
    bad.replaceWithText ("<NodewharfSavedGroup version=\"2\"/>");
    const auto target = temporary.get().getChildFile ("Export");
    target.createDirectory();
    target.getChildFile ("Bass.nodewharf-group").replaceWithText ("theirs");

    // The refused file stands in the middle, so the arrival of "Lead" shows that the export goes
    // on after a failure.
    const auto failures = exportSavedGroupFilesToFolder ({ bass, bad, lead }, target, samples);
    EXPECT_EQ (failures,
               juce::StringArray ("Bad.nodewharf-group - This is not a supported Nodewharf saved group."));
    EXPECT_EQ (fileNames (target),
               juce::StringArray ("Bass.nodewharf-group", "Bass2.nodewharf-group", "Lead.nodewharf-group"));
    EXPECT_EQ (target.getChildFile ("Bass.nodewharf-group").loadFileAsString(), "theirs");
    SavedGroupContents copy;
    ASSERT_EQ (
        readSavedGroup (juce::URL (target.getChildFile ("Bass2.nodewharf-group")), copy, false, samples), "");
    // Two modules identify the numbered copy as the exported "Bass".
    EXPECT_EQ (copy.patch.modules.size(), 2u);
}
