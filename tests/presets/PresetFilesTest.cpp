/*
 * Checks finding a preset below a root folder and reading and writing the metadata in its XML,
 * against real files in a temporary folder. The fixture builds a new tree for each test and
 * removes it afterwards, and the metadata tests inherit it under a suite name of their own. A test
 * writes the files it needs, calls the torvel functions on them and compares the answers, mostly
 * from a table of cases. Nothing carries over from one test to the next, since gtest constructs
 * the fixture anew each time.
 */
#include "presets/PresetFiles.h"
#include "presets/PresetMetadata.h"

#include <gtest/gtest.h>

namespace
{
// The presets root lies one level below the folder that is deleted, so a test can put files
// outside the root and still have them removed with it.
class PresetFilesTest : public ::testing::Test
{
protected:
    // createDirectory also makes the missing parents, so this one call creates the base, the root
    // and the bank.
    void SetUp() override { root.getChildFile ("Bank").createDirectory(); }
    void TearDown() override { base.deleteRecursively(); }

    juce::File write (const juce::String& relative, const juce::String& text)
    {
        const auto file = root.getChildFile (relative);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file;
    }

    // createTempFile only picks an unused name and creates nothing. It must stay declared before
    // root, which is derived from it during member initialisation.
    juce::File base = juce::File::createTempFile ("preset-files");
    juce::File root = base.getChildFile ("Presets");
};

TEST_F (PresetFilesTest, OnlyPresetFilesInsideTheRootWithoutLinksAreFound)
{
    const auto inside = write ("Bank/Cat/Lead.qsp", "<Nodewharf/>");
    write ("Bank/Upper.QSP", "<Nodewharf/>");
    write ("Bank/notes.txt", "");
    root.getChildFile ("Bank/Folder.qsp").createDirectory();
    const auto outside = base.getChildFile ("Elsewhere.qsp");
    outside.replaceWithText ("<Nodewharf/>");
    // JUCE calls this on the target and passes the link to create, so the link appears inside the
    // bank and points out of the root.
    outside.createSymbolicLink (root.getChildFile ("Bank/Linked.qsp"), true);
    base.getChildFile ("Other").createDirectory();
    // A regular file reached through a linked folder: its own last path component is no link, so
    // the folders above it have to be checked too.
    base.getChildFile ("Other/o.qsp").replaceWithText ("<Nodewharf/>");
    base.getChildFile ("Other").createSymbolicLink (root.getChildFile ("LinkedBank"), true);

    // The refused paths differ in one respect each. The one with "../.." starts with the root's
    // path but resolves to Elsewhere.qsp, which exists, so it cannot be refused merely for being
    // missing.
    const struct
    {
        juce::String path;
        bool found;
    } cases[] = {
        { inside.getFullPathName(), true },
        { root.getChildFile ("Bank/Upper.QSP").getFullPathName(), true },
        { root.getChildFile ("Bank/notes.txt").getFullPathName(), false },
        { root.getChildFile ("Bank/Folder.qsp").getFullPathName(), false },
        { root.getChildFile ("Bank/Missing.qsp").getFullPathName(), false },
        { outside.getFullPathName(), false },
        { root.getChildFile ("Bank/Linked.qsp").getFullPathName(), false },
        { root.getChildFile ("LinkedBank/o.qsp").getFullPathName(), false },
        { root.getFullPathName() + "/Bank/../../Elsewhere.qsp", false },
        { "Bank/Cat/Lead.qsp", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (torvel::findPresetInRoot (c.path, root).has_value(), c.found) << c.path;
    // An empty root finds nothing, even for the path that was found above.
    EXPECT_FALSE (torvel::findPresetInRoot (inside.getFullPathName(), juce::File()).has_value());
}

TEST_F (PresetFilesTest, TheIdentityNoticesARewriteOrAReplacement)
{
    const auto file = write ("Bank/A.qsp", "<Nodewharf/>");
    const auto first = torvel::findPresetInRoot (file.getFullPathName(), root);
    // The optional is dereferenced below, so the test has to stop here if it is empty.
    ASSERT_TRUE (first.has_value());
    EXPECT_TRUE (first->isSameFileAs (*torvel::findPresetInRoot (file.getFullPathName(), root)));

    // The new text is 24 characters long instead of 12, so the two states differ in size even if
    // the file system's clock gives both the same time.
    file.replaceWithText ("<Nodewharf changed=\"1\"/>");
    const auto rewritten = torvel::findPresetInRoot (file.getFullPathName(), root);
    ASSERT_TRUE (rewritten.has_value());
    EXPECT_FALSE (first->isSameFileAs (*rewritten));
}

TEST (SavedGroupsFolderTest, SitsBesideTheEditionsPresets)
{
    // juce::File compares paths, so these folders need not exist.
    EXPECT_EQ (torvel::getSavedGroupsFolder (juce::File ("/base/Presets/Nodewharf")),
               juce::File ("/base/Presets/Nodewharf/Saved Groups"));
}

class PresetMetadataTest : public PresetFilesTest
{
};

TEST_F (PresetMetadataTest, RatingsReadAsTheirLeadingInteger)
{
    // The number is cut, not rounded (3.9 gives 3), then held within 0 to 5 (-2 gives 0, 12 gives
    // 5). Leading blanks and a plus sign are accepted, and text that does not start with a number
    // counts as 0.
    const struct
    {
        const char* text;
        int rating;
    } cases[] = { { "3.9", 3 }, { "-2", 0 }, { "12", 5 }, { "  4", 4 }, { "x4", 0 }, { "", 0 }, { "+2", 2 } };
    for (const auto& c : cases)
    {
        const auto file = write ("Bank/R.qsp", "<Nodewharf><PresetMetadata rating=\"" + juce::String (c.text)
                                                   + "\" tags=\" a \" author=\"me\"/></Nodewharf>");
        const auto metadata = torvel::readPresetMetadata (file);
        EXPECT_EQ (metadata.rating, c.rating) << c.text;
        // Reading keeps the blanks around the tags.
        EXPECT_EQ (metadata.tags, " a ");
        EXPECT_EQ (metadata.author, "me");
    }
}

TEST_F (PresetMetadataTest, TheFirstMetadataElementOrTheRootAttributesAreRead)
{
    // Among the elements document order decides, so the lower-case one with rating 2 wins. Among
    // attributes the exact name wins over another case wherever it stands, so rating 5 is read and
    // not Rating 1. Text that is no XML gives default metadata.
    const struct
    {
        const char* what;
        const char* xml;
        torvel::PresetMetadata expected;
    } cases[] = {
        { "lower-case element first",
          "<Nodewharf><metadata rating=\"2\"/><PresetMetadata rating=\"4\"/></Nodewharf>",
          { 2, {}, {} } },
        { "root attributes",
          "<Nodewharf presetRating=\"3\" presetTags=\"t\" presetAuthor=\"a\"/>",
          { 3, "t", "a" } },
        { "exact name before another case",
          "<Nodewharf><Metadata Rating=\"1\" rating=\"5\"/></Nodewharf>",
          { 5, {}, {} } },
        { "only another case", "<Nodewharf><Metadata RATING=\"4\"/></Nodewharf>", { 4, {}, {} } },
        { "not XML", "not xml", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (torvel::readPresetMetadata (write ("Bank/M.qsp", c.xml)), c.expected) << c.what;
}

TEST_F (PresetMetadataTest, WritingClampsKeepsThePatchAndRefusesWhatIsNotXml)
{
    // The old rating sits in an attribute of another case, and the root has one too. Both must
    // survive the write, yet the new value has to win when the file is read back.
    const auto file = write (
        "Bank/W.qsp", "<Nodewharf presetRating=\"1\"><GRAPH a=\"1\"/><Metadata RATING=\"4\"/></Nodewharf>");
    // An empty string means success. The 9 is stored as 5.
    EXPECT_EQ (torvel::writePresetMetadata (file, { 9, "tag", "author" }), "");
    EXPECT_EQ (torvel::readPresetMetadata (file), (torvel::PresetMetadata { 5, "tag", "author" }));
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.contains ("\r\n"));
    EXPECT_TRUE (text.contains ("RATING=\"4\""));
    EXPECT_TRUE (text.contains ("<GRAPH a=\"1\"/>"));
    EXPECT_TRUE (text.contains ("presetRating=\"1\""));

    // Without a metadata element one is added, and -1 is already raised to 0 in the file itself,
    // not just when it is read.
    const auto plain = write ("Bank/P.qsp", "<Nodewharf/>");
    EXPECT_EQ (torvel::writePresetMetadata (plain, { -1, {}, {} }), "");
    EXPECT_TRUE (plain.loadFileAsString().contains ("<PresetMetadata rating=\"0\""));

    const auto broken = write ("Bank/B.qsp", "not xml");
    EXPECT_EQ (torvel::writePresetMetadata (broken, {}), "Preset is not valid XML");
    // A refused write must leave the content as it was.
    EXPECT_EQ (broken.loadFileAsString(), "not xml");
}
} // namespace
