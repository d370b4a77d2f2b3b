#include "document/DocumentStateExpect.h"
#include "document/PatchTestHelpers.h"

#include "document/PatchXml.h"
#include "document/PatchXmlFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace nodewharf
{
namespace
{
DocumentState makeState()
{
    DocumentState state;
    state.patch = makeDefaultInstrumentPatch();
    state.patch.modules[0].customLabel = "A label long enough that its line has to be wrapped somewhere";
    state.zoom = 0.75f;
    return state;
}

struct PatchFiles : ::testing::Test
{
    juce::TemporaryFile folderName;
    juce::File folder = folderName.getFile();

    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }
};
} // namespace

TEST_F (PatchFiles, TextHasCrlfLinesOfWidth60)
{
    const auto text = writePatchXmlText (*writePatchXml (makeState(), {}));
    EXPECT_TRUE (text.contains ("\r\n"));
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));

    // A start tag takes another attribute on its line only while the attributes there are no longer than 60
    // characters; long start tags wrap onto indented lines.
    int wrapped = 0;
    for (auto& line : juce::StringArray::fromLines (text))
    {
        const auto indent = line.length() - line.trimStart().length();
        const bool continues = ! line.trimStart().startsWithChar ('<');
        const auto attributesStart = continues ? indent - 1 : line.indexOfChar (indent, ' ');
        const auto lastAttribute = line.lastIndexOf ("\" ") + 1;
        if (attributesStart >= 0 && lastAttribute > 0)
        {
            EXPECT_LE (lastAttribute - attributesStart, 60) << line;
        }
        wrapped += continues && line.containsChar ('=') ? 1 : 0;
    }
    EXPECT_GT (wrapped, 0);
}

TEST_F (PatchFiles, FileReplacesTheTargetAndReadsBack)
{
    const auto file = folder.getChildFile ("song.nwp");
    ASSERT_TRUE (file.replaceWithText ("old content"));

    const auto state = makeState();
    ASSERT_EQ (writePatchXmlFile (*writePatchXml (state, folder.getFullPathName()), file), "");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    juce::String error;
    const auto root = loadPatchXmlFile (file, error);
    ASSERT_NE (root, nullptr) << error;
    DocumentState read;
    ASSERT_EQ (readPatchXml (*root, read, false, file.getParentDirectory()), "");
    expectSameState (state, read, StateComparison::asStored);
}

TEST_F (PatchFiles, OnlyBoundedRegularFilesAreOpened)
{
    const auto fifo = folder.getChildFile ("pipe");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    // A sparse file one byte past the bound: refused from its size, never read.
    const auto huge = folder.getChildFile ("huge.nwp");
    {
        juce::FileOutputStream out (huge);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (out.setPosition (maxPatchTextBytes));
        out.writeByte (' ');
    }

    const struct
    {
        const char* what;
        juce::File file;
        const char* message;
    } refusals[] = {
        { "missing file", folder.getChildFile ("none.nwp"), "The patch file could not be opened." },
        { "folder", folder, "The patch file could not be opened." },
        { "named pipe", fifo, "The patch file could not be opened." },
        { "file past the bound", huge, "This patch is too large." },
    };
    for (auto& c : refusals)
    {
        SCOPED_TRACE (c.what);
        juce::String error;
        EXPECT_EQ (loadPatchXmlFile (c.file, error), nullptr);
        EXPECT_EQ (error, c.message);
    }
}

TEST_F (PatchFiles, TextsThatAreNoPatchTree)
{
    const struct
    {
        const char* what;
        juce::String text;
        const char* message;
    } refusals[] = {
        { "not XML", "Nodewharf", "This is not a supported Nodewharf patch." },
        { "nested entities",
          "<?xml version=\"1.0\"?><!DOCTYPE Nodewharf [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
          "<Nodewharf schema=\"1\"><GRAPH><MODULE id=\"1\" type=\"noise\" customLabel=\"&b;\"/></GRAPH></Nodewharf>",
          "This is not a supported Nodewharf patch." },
    };
    for (auto& c : refusals)
    {
        SCOPED_TRACE (c.what);
        juce::String error;
        EXPECT_EQ (parsePatchXmlText (c.text, error), nullptr);
        EXPECT_EQ (error, c.message);
    }

    juce::String error;
    const auto root = parsePatchXmlText (writePatchXmlText (*writePatchXml (makeState(), {})), error);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (error, "");
}
} // namespace nodewharf
