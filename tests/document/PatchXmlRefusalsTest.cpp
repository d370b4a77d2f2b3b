#include "document/DocumentStateExpect.h"
#include "document/PatchTestHelpers.h"

#include "document/ExternalModuleXml.h"
#include "document/PatchXml.h"
#include "document/PerformanceElements.h"

#include <gtest/gtest.h>

#include <functional>

namespace nodewharf
{
namespace
{
const juce::String key = "0102030405060708090a0b0c0d0e0f10";

juce::String repeat (const juce::String& text, int count)
{
    juce::String result;
    for (int i = 0; i < count; ++i)
        result << text;
    return result;
}

juce::String patch (const juce::String& graph, const juce::String& rootAttributes = {},
                    const juce::String& rootChildren = {})
{
    return "<Nodewharf schema=\"1\"" + rootAttributes + "><GRAPH>" + graph + "</GRAPH>" + rootChildren
           + "</Nodewharf>";
}

juce::String module (const juce::String& type, const juce::String& attributes = {},
                     const juce::String& children = {})
{
    return "<MODULE id=\"1\" type=\"" + type + "\" " + attributes + ">" + children + "</MODULE>";
}

juce::String pluginXml()
{
    juce::PluginDescription d;
    d.name = "Fake";
    d.pluginFormatName = "VST3";
    d.fileOrIdentifier = "/fake.vst3";
    return d.createXml()->toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
}

juce::String hosted (const juce::String& children)
{
    return module ("host", {}, "<HOSTED_PLUGIN>" + pluginXml() + children + "</HOSTED_PLUGIN>");
}

// An External Module with one output and whatever else `children` adds.
juce::String external (const juce::String& children)
{
    return module ("acme.x", {},
                   "<EXTERNAL provider=\"acme\" version=\"1\" name=\"X\">"
                   "<OUTPUT id=\"out\" name=\"OUT\" signal=\"audio\"/>"
                       + children + "</EXTERNAL>");
}

juce::String externalParams (int count)
{
    juce::String params;
    for (int i = 0; i < count; ++i)
        params << "<PARAM id=\"p" << i << "\" value=\"1.5\"/>";
    return params;
}

// A "macroOrder" attribute of the slots 0 to count - 1, the first written as `first`.
juce::String macroOrder (int count, const juce::String& first = "0")
{
    juce::StringArray items { first };
    for (int i = 1; i < count; ++i)
        items.add (juce::String (i));
    return " macroOrder=\"" + items.joinIntoString (",") + "\"";
}

struct Refusal
{
    const char* what;
    juce::String text;
    juce::String message;
};

std::vector<Refusal> refusals()
{
    const auto macroTarget =
        [] (const juce::String& type, const juce::String& attributes, const juce::String& target)
    {
        return patch (module (type, attributes) + "<MACRO index=\"0\"><TARGET module=\"1\" " + target
                      + "/></MACRO>");
    };

    return {
        // The document, its view and its snapshots.
        { "root tag in other letter case", "<nodewharf schema=\"1\"><GRAPH/></nodewharf>",
          "This is not a supported Nodewharf patch." },
        { "schema 2", "<Nodewharf schema=\"2\"><GRAPH/></Nodewharf>",
          "This is not a supported Nodewharf patch." },
        { "no graph", "<Nodewharf schema=\"1\"/>", "The patch has no graph." },
        { "asset id 8321", patch ({}, {}, "<WAVETABLE id=\"8321\"/>"), "Invalid wavetable asset ID." },
        { "asset without id", patch ({}, {}, "<WAVETABLE/>"), "Invalid wavetable asset ID." },
        { "asset id twice", patch ({}, {}, "<WAVETABLE id=\"4\"/><WAVETABLE id=\"4\"/>"),
          "Invalid wavetable asset ID." },
        { "zoom 2.01", patch ({}, " zoom=\"2.01\""), "Invalid canvas view." },
        { "pan beyond 200000", patch ({}, " panX=\"-200001\""), "Invalid canvas view." },
        { "snapshot without slot", patch ({}, {}, "<PARAMETER_SNAPSHOT/>"), "Invalid snapshot slot." },
        { "snapshot slot 64", patch ({}, {}, "<PARAMETER_SNAPSHOT slot=\"64\"/>"), "Invalid snapshot slot." },
        { "snapshot slot twice", patch ({}, {}, "<PARAMETER_SNAPSHOT slot=\"2\"/><SNAPSHOT slot=\"2\"/>"),
          "Invalid snapshot slot." },
        { "selected snapshot -2", patch ({}, " snapshot=\"-2\""), "Invalid selected snapshot." },
        { "selected snapshot 64", patch ({}, " snapshot=\"64\""), "Invalid selected snapshot." },
        { "snapshot module without key",
          patch ({}, {},
                 "<PARAMETER_SNAPSHOT slot=\"0\"><MODULE_PARAMETERS p_tune=\"1\"/></PARAMETER_SNAPSHOT>"),
          "Invalid snapshot module identity." },
        { "snapshot module with an upper-case key",
          patch ({}, {},
                 "<PARAMETER_SNAPSHOT slot=\"0\"><MODULE_PARAMETERS snapshotKey=\"" + key.toUpperCase()
                     + "\" p_tune=\"1\"/></PARAMETER_SNAPSHOT>"),
          "Invalid snapshot module identity." },
        { "module key of zeros", patch (module ("noise", "snapshotKey=\"" + repeat ("0", 32) + "\"")),
          "Invalid snapshot module identity." },
        { "snapshot module without parameters",
          patch ({}, {},
                 "<PARAMETER_SNAPSHOT slot=\"0\"><MODULE_PARAMETERS snapshotKey=\"" + key
                     + "\"/></PARAMETER_SNAPSHOT>"),
          "Invalid snapshot module parameters." },
        { "snapshot module twice",
          patch ({}, {},
                 "<PARAMETER_SNAPSHOT slot=\"0\">"
                     + repeat ("<MODULE_PARAMETERS snapshotKey=\"" + key + "\" p_a=\"1\"/>", 2)
                     + "</PARAMETER_SNAPSHOT>"),
          "Invalid snapshot module parameters." },
        { "snapshot parameter without p_",
          patch ({}, {},
                 "<PARAMETER_SNAPSHOT slot=\"0\"><MODULE_PARAMETERS snapshotKey=\"" + key
                     + "\" q_tune=\"1\"/></PARAMETER_SNAPSHOT>"),
          "Invalid snapshot parameter ID." },
        { "snapshot value with trailing text",
          patch ({}, {},
                 "<PARAMETER_SNAPSHOT slot=\"0\"><MODULE_PARAMETERS snapshotKey=\"" + key
                     + "\" p_tune=\"1.5x\"/></PARAMETER_SNAPSHOT>"),
          "Invalid snapshot parameter value." },
        { "snapshot value beyond a float",
          patch ({}, {},
                 "<PARAMETER_SNAPSHOT slot=\"0\"><MODULE_PARAMETERS snapshotKey=\"" + key
                     + "\" p_tune=\"1e39\"/></PARAMETER_SNAPSHOT>"),
          "Invalid snapshot parameter value." },
        { "macro position 1.5",
          patch (
              {}, {},
              "<PARAMETER_SNAPSHOT slot=\"0\"><MACRO_POSITION slot=\"0\" value=\"1.5\"/></PARAMETER_SNAPSHOT>"),
          "Invalid snapshot macro position." },
        { "macro position slot twice",
          patch ({}, {},
                 "<PARAMETER_SNAPSHOT slot=\"0\">" + repeat ("<MACRO_POSITION slot=\"1\" value=\"0\"/>", 2)
                     + "</PARAMETER_SNAPSHOT>"),
          "Invalid snapshot macro position." },

        // The graph.
        { "129 modules", patch (repeat ("<MODULE id=\"1\" type=\"noise\"/>", 129)), "Too many modules." },
        { "257 cables", patch (repeat ("<CABLE/>", 257)), "Too many cables." },
        { "129 group members", patch ("<GROUP>" + repeat ("<MEMBER module=\"1\"/>", 129) + "</GROUP>"),
          "Too many group members." },
        { "129 groups", patch (repeat ("<GROUP/>", 129)), "Too many module groups." },
        { "macro order with a leading zero",
          "<Nodewharf schema=\"1\"><GRAPH" + macroOrder (macroSlotCount, "00") + "/></Nodewharf>",
          "Invalid macro order." },
        { "macro order of 63 items", "<Nodewharf schema=\"1\"><GRAPH" + macroOrder (63) + "/></Nodewharf>",
          "Invalid macro order." },
        { "macro order of 65 items", "<Nodewharf schema=\"1\"><GRAPH" + macroOrder (65) + "/></Nodewharf>",
          "Invalid macro order." },
        { "tuning version 2", patch ("<ScalaTuning version=\"2\"/>"), "Unsupported tuning state version." },
        { "module without id", patch ("<MODULE type=\"noise\"/>"), "Invalid or repeated module ID." },

        // Modules.
        { "external module without outputs",
          patch (module ("acme.x", {}, "<EXTERNAL provider=\"acme\" version=\"1\"/>")),
          "Invalid external module data for acme.x" },
        { "external module with nine outputs",
          patch (external (repeat ("<OUTPUT id=\"o\" name=\"O\" signal=\"audio\"/>", 8))),
          "Invalid external module data for acme.x" },
        { "external port signal word", patch (external ("<INPUT id=\"i\" name=\"I\" signal=\"gate\"/>")),
          "Invalid external module data for acme.x" },
        { "external state with a line break", patch (external ("<STATE>AAAA\nAAAA</STATE>")),
          "Invalid external module data for acme.x" },
        { "external state twice", patch (external ("<STATE>AAAA</STATE><STATE>AAAA</STATE>")),
          "Invalid external module data for acme.x" },
        { "external value beyond a float", patch (external ("<PARAM id=\"a\" value=\"1e39\"/>")),
          "Invalid external module data for acme.x" },
        { "external value with trailing letters", patch (external ("<PARAM id=\"a\" value=\"1.5x\"/>")),
          "Invalid external module data for acme.x" },
        { "81 external values", patch (external (externalParams (81))),
          "Invalid external module data for acme.x" },
        { "unknown child of an external module", patch (external ("<LFO/>")),
          "Invalid external module data for acme.x" },
        { "unknown type", patch (module ("wobbler")), "Unknown module: wobbler" },
        { "nine gate buttons", patch (module ("gate-buttons", "buttons=\"9\"")),
          "Invalid gate button count." },
        { "mixer with nine inputs", patch (module ("mixer", "inputs=\"9\"")), "Invalid module input count." },
        { "switch with three inputs", patch (module ("sequential-switch", "inputs=\"3\"")),
          "Invalid module input count." },
        { "bounce pad of infinite size", patch (module ("bounce-pad", "padSize=\"1e999\"")),
          "Invalid Bounce Pad size." },
        { "shaper of infinite width", patch (module ("cv-shaper", "shaperWidth=\"1e999\"")),
          "Invalid CV Shaper size." },
        { "text of infinite height", patch (module ("text", "textHeight=\"-1e999\"")),
          "Invalid Text module size." },
        { "host of infinite width", patch (module ("host", "hostWidth=\"1e999\"")), "Invalid Host size." },
        { "unknown built-in table", patch (module ("wavetable-oscillator", "table=\"nope\"")),
          "Unknown built-in wavetable." },
        { "asset that does not exist", patch (module ("wavetable-filter", "tableAsset=\"3\"")),
          "Missing wavetable in patch." },
        { "asset that does not decode",
          patch (module ("wavetable-oscillator", "tableAsset=\"1\""), {},
                 "<WAVETABLE id=\"1\" name=\"x\" frames=\"1\">AAAA</WAVETABLE>"),
          "Invalid wavetable in patch." },
        { "LFO curve without points", patch (module ("advanced-lfo", {}, "<LFO start=\"0\" end=\"127\"/>")),
          "Incomplete LFO waveform." },

        // Macros and the performance view.
        { "macro slot 64", patch ("<MACRO index=\"64\"/>"), "Invalid macro slot." },
        { "macro slot twice", patch ("<MACRO index=\"3\"/><MACRO index=\"3\"/>"), "Invalid macro slot." },
        { "macro value 1.5", patch ("<MACRO index=\"0\" value=\"1.5\"/>"), "Invalid macro value." },
        { "12289 macro targets",
          patch ("<MACRO index=\"0\">" + repeat ("<TARGET module=\"1\"/>", 12289) + "</MACRO>"),
          "Too many macro targets." },
        { "value ranges that touch",
          patch ("<MACRO index=\"0\"><TARGET module=\"1\" values=\"0:2,2:3\"/></MACRO>"),
          "Invalid selection of macro target values." },
        { "value range with a plus sign", patch ("<MACRO index=\"0\" module=\"1\" values=\"+1:2\"/>"),
          "Invalid selection of macro target values." },
        { "malformed alternate list",
          patch (
              "<MACRO index=\"0\"><TARGET module=\"1\"><ALTERNATE_RATE_VALUES values=\"\"/></TARGET></MACRO>"),
          "Invalid selection of macro target values." },
        { "value entry that is not a number",
          patch ("<MACRO index=\"0\"><TARGET module=\"1\"><VALUE number=\"x\"/></TARGET></MACRO>"),
          "Invalid selection of macro target values." },
        { "knob style 5", patch ("<MACRO index=\"0\" knobStyle=\"5\"/>"), "Invalid control appearance." },
        { "control size 12", patch ("<MACRO index=\"0\" controlSize=\"12\"/>"),
          "Invalid control appearance." },
        { "performance x alone", patch ("<MACRO index=\"0\" performanceX=\"5\"/>"),
          "Incomplete performance position." },
        { "unknown element kind", patch ("<UI_ELEMENT type=\"dial\"/>"), "Unsupported performance element." },
        { "129 elements", patch (repeat ("<UI_ELEMENT type=\"panel\"/>", 129)),
          "Unsupported performance element." },
        { "source port with a plus sign", patch ("<UI_ELEMENT type=\"vu-meter\" sourcePort=\"+1\"/>"),
          "Invalid performance connection." },
        { "source port with a space after the minus",
          patch ("<UI_ELEMENT type=\"vu-meter\" sourcePort=\"- 1\"/>"), "Invalid performance connection." },
        { "six-digit colour", patch ("<UI_ELEMENT type=\"panel\" uiColour=\"ff00ff\"/>"),
          "Invalid element appearance." },

        // External modules and hosted plug-ins.
        { "hosted plug-in without description", patch (module ("host", {}, "<HOSTED_PLUGIN/>")),
          "Invalid hosted plugin description." },
        { "hosted parameter edit 1.0001", patch (hosted ("<PARAM_EDIT id=\"a\" value=\"1.0001\"/>")),
          "Invalid hosted parameter edit." },
        { "hosted parameter edit without value", patch (hosted ("<PARAM_EDIT id=\"a\"/>")),
          "Invalid hosted parameter edit." },
        { "hosted parameter edit twice", patch (hosted (repeat ("<PARAM_EDIT id=\"a\" value=\"0.5\"/>", 2))),
          "Invalid hosted parameter edit." },
        { "CV input 0", patch (hosted ("<CV parameter=\"a\" input=\"0\"/>")), "Invalid Host CV assignment." },
        { "CV parameter twice", patch (hosted (repeat ("<CV parameter=\"a\" input=\"1\"/>", 2))),
          "Invalid Host CV assignment." },

        // Older forms.
        { "amplifier boost 13", patch (module ("vca", "boost=\"13\"")), "Invalid legacy Amplifier gain." },
        { "amplifier gain 1.5", patch (module ("vca", "gain=\"1.5\"")), "Invalid legacy Amplifier gain." },
        { "fine shift 60", patch (module ("frequency-shifter", "fine=\"60\"")),
          "Invalid legacy Frequency Shifter fine shift." },
        { "multi-out destination 9", patch (module ("multi-out", "destination=\"9\"")),
          "Invalid legacy Audio Multi Out destination." },
        { "trio dial 5", patch (module ("trio-ag-203", "dial=\"5\"")), "Invalid legacy Trio tuning." },
        { "sequencer tempo 10", patch (module ("euclidean", "tempo=\"10\"")),
          "Invalid legacy sequencer tempo." },
        { "formants 2", patch (module ("pitch-shifter", "formants=\"2\"")), "Invalid legacy formant mode." },
        { "retrigger 4", patch (module ("midi", "retrigger=\"4\"")), "Invalid legacy MIDI In articulation." },
        { "priority -1", patch (module ("midi", "priority=\"-1\"")), "Invalid legacy MIDI In articulation." },
        { "chorus mode 4", patch (module ("chorus", "mode=\"4\"")), "Invalid legacy Chorus mode." },
        { "cable into old multi-out input 4",
          patch (module ("multi-out", "destination=\"1\"")
                 + "<CABLE from=\"1\" out=\"0\" to=\"1\" in=\"4\"/>"),
          "Invalid legacy Audio Multi Out input." },
        { "snapshot formants 2",
          patch (module ("pitch-shifter", "snapshotKey=\"" + key + "\" threeModes=\"1\" formantMode=\"1\""),
                 {},
                 "<PARAMETER_SNAPSHOT slot=\"0\"><MODULE_PARAMETERS snapshotKey=\"" + key
                     + "\" p_formants=\"2\"/></PARAMETER_SNAPSHOT>"),
          "Invalid legacy snapshot formant mode." },
        { "old wide mixer target past its channels",
          macroTarget ("quad-mixer", "inputs=\"6\"", "parameter=\"12\""),
          "Invalid legacy mixer macro target." },
        { "two-mode pitch range beyond 1",
          macroTarget ("pitch-shifter", "formantMode=\"1\" mode=\"0\"", "parameter=\"4\" end=\"2\""),
          "Invalid legacy pitch mode macro range." },
        { "old formant range beyond 1",
          macroTarget ("pitch-shifter", "threeModes=\"1\" mode=\"0\"", "parameter=\"2\" start=\"-1\""),
          "Invalid legacy formant macro range." },
        { "old formant values beyond 2",
          macroTarget ("pitch-shifter", "threeModes=\"1\" mode=\"0\"", "parameter=\"2\" values=\"0:3\""),
          "Invalid legacy formant macro values." },
    };
}
struct Reading
{
    const char* what;
    juce::String text;
    std::function<void (const DocumentState&)> check;
};

// Values at or past a limit that the reader takes, limits or replaces instead of refusing.
std::vector<Reading> readings()
{
    const auto labelSize = getPerformanceElementDefaultSize (elementKind::label);
    const auto label = "<UI_ELEMENT id=\"1\" type=\"label\" width=\"" + juce::String (labelSize.width)
                       + "\" height=\"" + juce::String (labelSize.height)
                       + "\" sourcePort=\"-1\" sourceRightPort=\"-1\"/>";

    return {
        { "zoom 2 and pans of 200000", patch ({}, " zoom=\"2\" panX=\"200000\" panY=\"-200000\""),
          [] (const DocumentState& s)
          {
              EXPECT_EQ (s.zoom, 2.0f);
              EXPECT_EQ (s.panX, 200000.0f);
              EXPECT_EQ (s.panY, -200000.0f);
          } },
        { "an asset that no module names is not decoded",
          patch ({}, {}, "<WAVETABLE id=\"8320\" name=\"x\" frames=\"1\">AAAA</WAVETABLE>"),
          [] (const DocumentState& s) { EXPECT_TRUE (s.patch.modules.empty()); } },
        { "snapshot names cut to 64 and trimmed",
          patch ({}, " snapshot=\"5\"",
                 "<PARAMETER_SNAPSHOT slot=\"0\" name=\"" + repeat ("n", 70)
                     + "\"/><PARAMETER_SNAPSHOT slot=\"1\" "
                       "name=\"  Verse \"/>"),
          [] (const DocumentState& s)
          {
              EXPECT_EQ (s.snapshotNames[0], repeat ("n", 64));
              EXPECT_EQ (s.snapshotNames[1], "Verse");
              EXPECT_EQ (s.currentSnapshot, -1); // slot 5 stayed empty
          } },
        { "selected snapshot of a filled slot",
          patch ({}, " snapshot=\"5\"", "<PARAMETER_SNAPSHOT slot=\"5\"/>"),
          [] (const DocumentState& s) { EXPECT_EQ (s.currentSnapshot, 5); } },
        { "sizes past their limits",
          patch (module ("text", "textWidth=\"5000\" notesFontSize=\"60\"")
                 + "<MODULE id=\"2\" type=\"bounce-pad\" padSize=\"100\"/>"
                 + "<MODULE id=\"3\" type=\"host\" hostBufferSize=\"48\"/>"),
          [] (const DocumentState& s)
          {
              EXPECT_EQ (s.patch.modules[0].textWidth, 1600.0f);
              EXPECT_EQ (s.patch.modules[0].notesFontSize, 48);
              EXPECT_EQ (s.patch.modules[1].padSize, 196.0f);
              EXPECT_EQ (s.patch.modules[2].hostBufferSize, 64);
          } },
        { "older appearance forms and upper-case colours",
          patch ("<MACRO index=\"0\" controlLayout=\"3\" uiColour=\"FF00AB12\"/>"
                 "<MACRO index=\"1\" widgetLayout=\"1\"/>"),
          [] (const DocumentState& s)
          {
              const auto& old = s.patch.macroAppearances[0];
              EXPECT_EQ (old.controlLayout, 1);
              EXPECT_EQ (old.faderStyle, 1);
              EXPECT_EQ (old.uiColour, 0xff00ab12u);
              EXPECT_EQ (s.patch.macroAppearances[1].controlSize, 2);
              const auto written = writePatchXml (s, {});
              const auto* macro = written->getChildByName ("GRAPH")->getChildByName ("MACRO");
              EXPECT_EQ (macro->getStringAttribute ("uiColour"), "ff00ab12");
          } },
        { "a label without text and with meter ports of -1", patch (label),
          [] (const DocumentState& s)
          {
              ASSERT_EQ (s.patch.performanceElements.size(), 1u);
              EXPECT_EQ (s.patch.performanceElements[0].text, "Label");
          } },
        { "hosted edit of 1 and CV input 8",
          patch (hosted ("<PARAM_EDIT id=\"a\" value=\"1\"/><CV parameter=\"a\" input=\"8\"/>")),
          [] (const DocumentState& s)
          {
              const auto& host = s.patch.modules[0];
              ASSERT_NE (host.hostedPlugin, nullptr);
              EXPECT_EQ (host.hostedPlugin->getSavedState().parameterValues.at ("a"), 1.0f);
              EXPECT_EQ (host.hostCvAssignments.at ("a").input, 7);
          } },
    };
}
} // namespace

TEST (PatchXmlRefusals, ValuesAtTheirLimitsRead)
{
    for (auto& c : readings())
    {
        SCOPED_TRACE (c.what);
        DocumentState state;
        const auto error = readPatchXml (*juce::parseXML (c.text), state, false, {});
        EXPECT_EQ (error, "");
        if (error.isEmpty())
            c.check (state);
    }
}

TEST (PatchXmlRefusals, EveryRefusalNamesItsFaultAndChangesNothing)
{
    DocumentState original;
    original.patch = makeDefaultInstrumentPatch();
    original.currentSnapshot = -1;
    original.zoom = 0.6f;

    for (auto& c : refusals())
    {
        SCOPED_TRACE (c.what);
        const auto root = juce::parseXML (c.text);
        ASSERT_NE (root, nullptr);

        auto state = original;
        EXPECT_EQ (readPatchXml (*root, state, true, {}), c.message);
        expectSameState (original, state);
    }
}

TEST (PatchXmlRefusals, ExternalModuleLimitsThatStillRead)
{
    const auto text = patch (external (externalParams (80) + "<STATE>\n  AAEC  \n</STATE>"));
    DocumentState state;
    ASSERT_EQ (readPatchXml (*juce::parseXML (text), state, false, {}), "");
    const auto& read = *state.patch.modules[0].external;
    EXPECT_EQ (read.parameterValues.size(), 80u);
    EXPECT_EQ (read.parameterValues.at ("p0"), 1.5f);
    EXPECT_EQ (read.stateBlock.getSize(), 3u);
}

TEST (PatchXmlRefusals, HostedStateIsBoundedBeforeAPluginIsMade)
{
    const auto root = juce::parseXML ("<Nodewharf schema=\"1\"><GRAPH><MODULE id=\"1\" type=\"host\">"
                                      "<HOSTED_PLUGIN/></MODULE></GRAPH></Nodewharf>");
    auto* moduleElement = root->getChildByName ("GRAPH")->getChildByName ("MODULE");
    auto* hostedElement = moduleElement->getChildByName ("HOSTED_PLUGIN");
    juce::PluginDescription d;
    d.name = "Fake";
    hostedElement->addChildElement (d.createXml().release());
    auto* stateElement = hostedElement->createNewChildElement ("STATE");
    stateElement->addTextElement (juce::String::repeatedString ("A", maxHostedStateTextLength / 2));
    stateElement->addTextElement (juce::String::repeatedString ("A", maxHostedStateTextLength / 2 + 1));

    DocumentState state;
    EXPECT_EQ (readPatchXml (*root, state, false, {}), "The hosted plugin state is too large.");
    EXPECT_TRUE (state.patch.modules.empty());

    stateElement->deleteAllChildElements();
    stateElement->addTextElement ("c3RhdGU=");
    EXPECT_EQ (readPatchXml (*root, state, false, {}), "");
    ASSERT_EQ (state.patch.modules.size(), 1u);
    ASSERT_NE (state.patch.modules[0].hostedPlugin, nullptr);
    EXPECT_EQ (state.patch.modules[0].hostedPlugin->getSavedState().stateText, "c3RhdGU=");
}
} // namespace nodewharf
