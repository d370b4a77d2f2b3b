/*
 * Exercises TuningState as the holder of the tuning settings and of their form in a patch's XML.
 * apply() checks settings and takes them or returns a message; writeXml() appends a ScalaTuning
 * element to a parent, and readXml() looks one up there and refuses bad content with the same
 * messages. A refusal on either way in leaves the held settings as they were.
 */
#include "assets/TuningState.h"

#include <gtest/gtest.h>

using namespace nodewharf;

namespace
{
const char* scale = "! just.scl\nJust\n2\n3/2\n2/1\n";

// The name holds characters that XML must escape and the scale text has CR LF line ends, so the
// round trip shows what becomes of both.
TuningSettings loadedScale()
{
    TuningSettings s;
    s.enabled = true;
    s.referenceNote = 1;
    s.scaleName = "Just & <fifths>";
    s.mappingName = "none";
    s.sclText = juce::String (scale).replace ("\n", "\r\n");
    return s;
}

std::unique_ptr<juce::XmlElement> reparsed (const juce::XmlElement& element)
{
    return juce::parseXML (element.toString());
}
} // namespace

TEST (TuningState, WritesItsElementAndReadsItBack)
{
    TuningState state;
    ASSERT_EQ (state.apply (loadedScale()), "");

    juce::XmlElement graph ("GRAPH");
    graph.createNewChildElement ("MODULE");
    state.writeXml (graph);
    auto* element = graph.getChildElement (1);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getTagName(), "ScalaTuning") << "appended as the last child";

    const juce::StringArray attributes { "version",       "enabled",   "mtsEsp",
                                         "referenceNote", "scaleName", "mappingName" };
    // The order of the attributes is compared too; the count comes first because the loop walks by
    // index.
    ASSERT_EQ (element->getNumAttributes(), attributes.size());
    for (int i = 0; i < attributes.size(); ++i)
        EXPECT_EQ (element->getAttributeName (i), attributes[i]);
    EXPECT_EQ (element->getStringAttribute ("version"), "1");
    EXPECT_EQ (element->getStringAttribute ("enabled"), "1");
    EXPECT_EQ (element->getStringAttribute ("mtsEsp"), "0");
    EXPECT_EQ (element->getStringAttribute ("referenceNote"), "C");
    ASSERT_NE (element->getChildByName ("Scl"), nullptr);
    // Kbm is written even though no mapping text is loaded.
    ASSERT_NE (element->getChildByName ("Kbm"), nullptr);

    TuningState copied;
    ASSERT_EQ (copied.readXml (graph), "");
    // Read from the tree in memory, with no parsing in between, so CR LF is still there.
    EXPECT_EQ (copied.getSettings(), loadedScale());

    // Through the saved text, as a patch file carries it: XML reads every line end back as LF.
    const auto saved = reparsed (graph);
    TuningState restored;
    ASSERT_EQ (restored.readXml (*saved), "");
    auto expected = loadedScale();
    expected.sclText = scale;
    EXPECT_EQ (restored.getSettings(), expected);
}

TEST (TuningState, RefusedSettingsKeepThePreviousOnes)
{
    TuningState state;
    auto bad = loadedScale();
    // Three pitches are announced and one is given.
    bad.sclText = "Just\n3\n3/2\n";
    EXPECT_EQ (state.apply (bad), "The Scala scale needs 1 to 4096 pitches and a complete pitch list.");
    EXPECT_EQ (state.getSettings(), TuningSettings());

    juce::XmlElement graph ("GRAPH");
    state.writeXml (graph);
    // Untouched defaults are written as well: both flags 0, reference note 0 as A and the two text
    // elements empty.
    const auto* element = graph.getChildByName ("ScalaTuning");
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getStringAttribute ("enabled"), "0");
    EXPECT_EQ (element->getStringAttribute ("mtsEsp"), "0");
    EXPECT_EQ (element->getStringAttribute ("referenceNote"), "A");
    EXPECT_EQ (element->getStringAttribute ("scaleName"), "");
    EXPECT_EQ (element->getChildByName ("Scl")->getAllSubText(), "");
    EXPECT_EQ (element->getChildByName ("Kbm")->getAllSubText(), "");
}

TEST (TuningState, ReadingPatchElements)
{
    struct Case
    {
        const char* what;
        const char* xml;
        const char* message;
        TuningSettings expected;
    };
    TuningSettings mts;
    mts.mtsEsp = true;
    TuningSettings anyCase;
    anyCase.referenceNote = 1;

    // A patch without the element resets to equal temperament, while a refused one keeps the
    // loaded scale. Attributes and texts that are missing read as their defaults, except the
    // version, and the tag and the note letter match in either case. The stored scale with count 0
    // is refused although its enabled attribute is absent.
    const Case cases[] = {
        { "no element: equal temperament", "<GRAPH/>", "", TuningSettings() },
        { "version 2", "<GRAPH><ScalaTuning version=\"2\" mtsEsp=\"1\"/></GRAPH>",
          "Unsupported tuning state version.", loadedScale() },
        { "no version", "<GRAPH><ScalaTuning mtsEsp=\"1\"/></GRAPH>", "Unsupported tuning state version.",
          loadedScale() },
        { "MTS-ESP without texts", "<GRAPH><ScalaTuning version=\"1\" mtsEsp=\"1\"/></GRAPH>", "", mts },
        { "tag and reference in other case",
          "<GRAPH><scalatuning version=\"1\" referenceNote=\"c\"/></GRAPH>", "", anyCase },
        { "both sources", "<GRAPH><ScalaTuning version=\"1\" enabled=\"1\" mtsEsp=\"1\"/></GRAPH>",
          "Select either Scala or MTS-ESP tuning.", loadedScale() },
        { "invalid stored scale", "<GRAPH><ScalaTuning version=\"1\"><Scl>x\n0\n</Scl></ScalaTuning></GRAPH>",
          "The Scala scale needs 1 to 4096 pitches and a complete pitch list.", loadedScale() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TuningState state;
        // Starting from settings that are not the defaults tells a reset from a refusal.
        ASSERT_EQ (state.apply (loadedScale()), "");
        const auto xml = juce::parseXML (c.xml);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (state.readXml (*xml), c.message);
        EXPECT_EQ (state.getSettings(), c.expected);
    }
}
