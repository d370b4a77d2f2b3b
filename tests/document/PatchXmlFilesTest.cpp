#include "document/DocumentStateExpect.h"
#include "document/PatchTestHelpers.h"

#include "catalogue/Kind.h"
#include "catalogue/ModuleCatalogue.h"
#include "document/PatchXml.h"
#include "document/PatchXmlFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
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

// A patch whose root holds elements `depth` levels deep, the root counted.
juce::String nested (int depth)
{
    return "<Nodewharf schema=\"1\"><GRAPH/>" + juce::String::repeatedString ("<a>", depth - 1)
           + juce::String::repeatedString ("</a>", depth - 1) + "</Nodewharf>";
}

// A patch whose graph element carries `attributes` attributes of distinct names and whose root holds
// `elements` elements of distinct names after it; with the root, its "schema" and the graph the text holds
// `attributes` + `elements` + 3 names.
juce::String distinctNames (int attributes, int elements)
{
    juce::String text ("<Nodewharf schema=\"1\"><GRAPH");
    for (int i = 0; i < attributes; ++i)
        text << " a" << i << "=\"1\"";
    text << "/>";
    for (int i = 0; i < elements; ++i)
        text << "<n" << i << "/>";
    return text + "</Nodewharf>";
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
    ASSERT_TRUE (writePatchXmlFile (*writePatchXml (state, folder.getFullPathName()), file).wasOk());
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
        // The parser recurses once per level: a few hundred kilobytes of nesting would exhaust the stack.
        { "elements nested past the limit", nested (maxPatchElementDepth + 1),
          "This patch is nested deeper than Nodewharf reads." },
        { "deep nesting", nested (200000), "This patch is nested deeper than Nodewharf reads." },
        // Markup the parser reads in ways a plain scan cannot follow, so it could hide nesting.
        { "comment inside a start tag", "<Nodewharf schema=\"1\" <!-- /> -->><GRAPH/></Nodewharf>",
          "This is not a supported Nodewharf patch." },
        { "unquoted attribute value", "<Nodewharf schema=1><GRAPH/></Nodewharf>",
          "This is not a supported Nodewharf patch." },
        { "entity that nothing declares", "<Nodewharf schema=\"1\" a=\"&b;\"><GRAPH/></Nodewharf>",
          "This is not a supported Nodewharf patch." },
        // The parser would loop for ever on these.
        { "processing instruction before text", "<Nodewharf schema=\"1\"><GRAPH/><?x?>text</Nodewharf>",
          "This is not a supported Nodewharf patch." },
        { "processing instruction before a comment and an entity",
          "<Nodewharf schema=\"1\"><GRAPH>x<?x?> <!-- c --> &amp;</GRAPH></Nodewharf>",
          "This is not a supported Nodewharf patch." },
        // The parser's time grows with the square of the distinct names; these are refused before it runs.
        { "one element name past the bound", distinctNames (0, maxPatchXmlNames - 2),
          "This patch holds more names than Nodewharf reads." },
        { "attribute and element names past the bound together",
          distinctNames (maxPatchXmlAttributes, maxPatchXmlNames - maxPatchXmlAttributes - 2),
          "This patch holds more names than Nodewharf reads." },
        { "one attribute past the bound on an element", distinctNames (maxPatchXmlAttributes + 1, 0),
          "This patch holds more names than Nodewharf reads." },
    };
    for (auto& c : refusals)
    {
        SCOPED_TRACE (c.what);
        juce::String error;
        EXPECT_EQ (parsePatchXmlText (c.text, error), nullptr);
        EXPECT_EQ (error, c.message);
    }

    const juce::String accepted[] = {
        writePatchXmlText (*writePatchXml (makeState(), {})),
        nested (maxPatchElementDepth),
        distinctNames (maxPatchXmlAttributes, maxPatchXmlNames - maxPatchXmlAttributes - 3),
        "<?xml version=\"1.0\"?>\r\n<!-- saved by hand --><Nodewharf schema='1' a=\"&lt;&#233;&#x42;&apos;\">"
        "<?note x?><GRAPH><![CDATA[<a><b>]]></GRAPH><!-- > --></Nodewharf>",
    };
    for (auto& text : accepted)
    {
        juce::String error;
        EXPECT_NE (parsePatchXmlText (text, error), nullptr) << text.substring (0, 200);
        EXPECT_EQ (error, "");
    }
}

// The name bounds must stay far above what the writer writes: a module of every kind, each parameter locked
// and assigned a controller, holds the most names a patch can.
TEST_F (PatchFiles, TheNameBoundsLeaveRoomForEveryKindFullyAssigned)
{
    DocumentState state;
    int32_t id = 1;
    for (auto& descriptor : getModuleCatalogue())
    {
        auto& module = addModule (state.patch, descriptor.kind, id++);
        module.locked.fill (true);
        module.midiCC.fill (1);
    }
    const auto text = writePatchXmlText (*writePatchXml (state, {}));

    std::set<juce::String> names;
    int mostAttributes = 0;
    std::function<void (const juce::XmlElement&)> collect = [&] (const juce::XmlElement& element)
    {
        names.insert (element.getTagName());
        mostAttributes = std::max (mostAttributes, element.getNumAttributes());
        for (int i = 0; i < element.getNumAttributes(); ++i)
            names.insert (element.getAttributeName (i));
        for (auto* child : element.getChildIterator())
            collect (*child);
    };
    juce::String error;
    const auto root = parsePatchXmlText (text, error);
    ASSERT_NE (root, nullptr) << error;
    collect (*root);
    EXPECT_LE ((int) names.size() * 4, maxPatchXmlNames) << names.size();
    EXPECT_LE (mostAttributes * 2, maxPatchXmlAttributes) << mostAttributes;
}

// The bounds on the parser's work must leave room for the largest patches the format allows: for the tree's
// nodes, 128 modules of the kind with the most parameters, each locked and assigned a controller, and all 64
// snapshots holding every parameter of every module; for the copying of values, 128 Text modules whose notes
// are line breaks, each written as an entity.
TEST_F (PatchFiles, TheCostBoundsLeaveRoomForTheLargestPatches)
{
    DocumentState notes;
    for (int32_t id = 1; id <= maxModules; ++id)
        addModule (notes.patch, kind::text, id).notes = juce::String::repeatedString ("\n", maxNotesLength);

    const auto& catalogue = getModuleCatalogue();
    const auto widest = std::max_element (catalogue.begin(), catalogue.end(),
                                          [] (const auto& a, const auto& b)
                                          { return a.parameters.size() < b.parameters.size(); });
    DocumentState state;
    SnapshotParameters full;
    for (int32_t id = 1; id <= maxModules; ++id)
    {
        auto& module = addModule (state.patch, widest->kind, id);
        module.locked.fill (true);
        module.midiCC.fill (1);
        SnapshotKey key {};
        key[0] = (uint8_t) id;
        auto& values = full.moduleParameters[key];
        for (int p = 0; p < maxParameterValues; ++p)
            values["parameter" + juce::String (p)] = 0.123456f;
    }
    const auto snapshot = std::make_shared<const SnapshotParameters> (full);
    for (auto& slot : state.snapshots)
        slot = snapshot;

    for (const auto* largest : { &state, &notes })
    {
        juce::String error;
        EXPECT_NE (parsePatchXmlText (writePatchXmlText (*writePatchXml (*largest, {})), error), nullptr)
            << error;
    }
}

// The clipboard or a host may hand over bytes that are not UTF-8; the parser's walk over a broken sequence
// can swallow quotes or step past the end of a text. Such a text reads as a file with the same bytes does.
TEST_F (PatchFiles, TextsThatAreNotUtf8ReadAsAFileWithTheSameBytes)
{
    const auto deep = juce::String::repeatedString ("<a>", 200000);
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        { "Latin-1 label",
          "<Nodewharf schema=\"1\"><GRAPH><MODULE id=\"1\" type=\"noise\" customLabel=\"caf\xe9\"/>"
          "</GRAPH></Nodewharf>" },
        { "lead byte before trailing spaces",
          "<Nodewharf schema=\"1\"><GRAPH/><PARAMETER_SNAPSHOT slot=\"0\" name=\"\xf1   \"/></Nodewharf>" },
        { "lead byte that would swallow a quote",
          "<Nodewharf schema=\"1\"><GRAPH a=\"\xc3\" b=\"" + deep.toStdString() + "\"/></Nodewharf>" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = folder.getChildFile ("bytes.nwp");
        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));
        juce::String error;
        const auto fromFile = loadPatchXmlFile (file, error);
        ASSERT_NE (fromFile, nullptr) << error;

        const auto fromText =
            parsePatchXmlText (juce::String::fromUTF8 (c.bytes.data(), (int) c.bytes.size()), error);
        ASSERT_NE (fromText, nullptr) << error;
        EXPECT_EQ (fromText->toString(), fromFile->toString());
    }

    juce::String error;
    const auto root = parsePatchXmlText (
        juce::String::fromUTF8 (cases[0].bytes.data(), (int) cases[0].bytes.size()), error);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getChildByName ("GRAPH")->getChildByName ("MODULE")->getStringAttribute ("customLabel"),
               juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9")));
}
} // namespace nodewharf
