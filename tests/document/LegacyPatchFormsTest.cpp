/*
 * Feeds small hand-written XML patches in older forms to the reader and checks the records that
 * come out. The string helpers build a fixture from the inside out, targets into macros and
 * modules into a graph, and each table entry pairs that text with a check on the resulting
 * DocumentState. One loop parses, reads and checks the entries. Two further tests cover a freshly
 * written patch, which must survive a round trip unconverted, and the fine shift conversion at its
 * limits.
 */
#include "document/DocumentStateExpect.h"
#include "document/PatchTestHelpers.h"

#include "catalogue/KindTraits.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/PadsMotionIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/ModuleXml.h"
#include "document/PatchXml.h"
#include "document/RecordHelpers.h"

#include <gtest/gtest.h>

#include <functional>

namespace nodewharf
{
namespace
{
// The attribute of a parameter, so fixtures read like the files older versions wrote.
juce::String p (Kind kind, int index, const juce::String& value)
{
    // Takes the id from the catalogue, so attributes that are no longer parameters have to be
    // spelled out by hand in the fixtures. The trailing space lets results be joined. Kind and
    // index must exist, as neither is checked.
    return findModuleDescriptor (kind)->parameters[(size_t) index].id + "=\"" + value + "\" ";
}

juce::String graph (const juce::String& content, const juce::String& graphAttributes = {},
                    const juce::String& rootChildren = {})
{
    // rootChildren land beside GRAPH, not in it, which is where the snapshot fixtures put their
    // slots, while graphAttributes carry patch-wide settings such as snapshotFadeMs.
    return "<Nodewharf schema=\"1\"><GRAPH " + graphAttributes + ">" + content + "</GRAPH>" + rootChildren
           + "</Nodewharf>";
}

juce::String moduleElement (int id, const juce::String& type, const juce::String& attributes = {})
{
    return "<MODULE id=\"" + juce::String (id) + "\" type=\"" + type + "\" " + attributes + "/>";
}

juce::String target (int module, int parameter, const juce::String& extra = {})
{
    return "<TARGET module=\"" + juce::String (module) + "\" parameter=\"" + juce::String (parameter) + "\" "
           + extra + "/>";
}

juce::String macro (int index, const juce::String& targets, const juce::String& value = "0.5")
{
    return "<MACRO index=\"" + juce::String (index) + "\" value=\"" + value + "\">" + targets + "</MACRO>";
}

const ModuleRecord& module (const DocumentState& state, int id)
{
    // ASSERT macros need a void function, so a missing module is recorded with EXPECT and a
    // default record stands in for it, static so that the returned reference stays valid.
    static const ModuleRecord missing;
    const auto* found = findModuleById (state.patch, id);
    EXPECT_NE (found, nullptr);
    return found != nullptr ? *found : missing;
}

// Written on both the module and its MODULE_PARAMETERS, since the matching key is what ties the
// stored values to the module.
const juce::String key = "0102030405060708090a0b0c0d0e0f10";

struct LegacyCase
{
    const char* what;
    juce::String text;
    std::function<void (const DocumentState&)> check;
};

std::vector<LegacyCase> legacyCases()
{
    using kind::pitchShifter;
    // Macro targets name a parameter by index, so a kind whose parameters changed needs its
    // targets renumbered or dropped along with its values: index 3 of the frequency shifter reads
    // as 1, and index 8 of the six-input quad mixer as 9. The fixtures write such indexes as plain
    // numbers because the constants describe the current order.
    return {
        { "amplifier boost and gain",
          graph (moduleElement (1, "vca", "boost=\"6\" " + p (kind::vca, vcaModule::gain, "0.5"))
                 + macro (0, target (1, 2)) + macro (1, target (1, 0, "start=\"0\" end=\"0.5\""))),
          [] (const DocumentState& s)
          {
              // 6 decibels are a factor of 10 to the power 6 / 20 = 0.3, about 1.995, so the gain
              // of 0.5 becomes about 0.998.
              EXPECT_NEAR (module (s, 1).values[vcaModule::gain], 0.5 * std::pow (10.0, 0.3), 1e-5);
              // The target on old index 2 is dropped, and a macro left without targets falls back
              // to 0; the last entry of the table checks the same rule with 0.7.
              EXPECT_TRUE (s.patch.macros[0].targets.empty());
              EXPECT_EQ (s.patch.macros[0].value, 0.0f);
              const auto& spec = findModuleDescriptor (kind::vca)->parameters[vcaModule::gain];
              // The range end gets the same boost as the value, 0.5 * 1.995, and is then put back
              // on the gain's 0 to 1 scale.
              const auto end = spec.convertTo0to1 (0.5f * std::pow (10.0f, 0.3f));
              EXPECT_NEAR (s.patch.macros[1].targets[0].end, end, 1e-5);
          } },
        { "tilt axes stored as x and y", graph (moduleElement (1, "tilt", "x=\"0.5\" y=\"-0.25\"")),
          [] (const DocumentState& s)
          {
              EXPECT_EQ (module (s, 1).values[tiltModule::x], 0.5f);
              EXPECT_EQ (module (s, 1).values[tiltModule::y], -0.25f);
          } },
        { "eddy filter",
          graph (moduleElement (1, "eddy-filter", p (kind::wakeFilter, wakeFilterModule::drive, "0.5"))),
          [] (const DocumentState& s)
          {
              // Both the type name and the scale of drive change, 0.5 reading as 1. The saved type
              // must be the current name, as the record now holds the rescaled drive.
              EXPECT_EQ (module (s, 1).kind, kind::wakeFilter);
              EXPECT_EQ (module (s, 1).values[wakeFilterModule::drive], 1.0f);
              const auto written = writePatchXml (s, {});
              EXPECT_EQ (
                  written->getChildByName ("GRAPH")->getChildByName ("MODULE")->getStringAttribute ("type"),
                  "wake-filter");
          } },
        { "pitch shifter with two modes",
          graph (moduleElement (1, "pitch-shifter",
                                p (pitchShifter, pitchShifterModule::formantMode, "1") + "cc_mode=\"5\"")
                 + macro (0, target (1, 4))),
          [] (const DocumentState& s)
          {
              EXPECT_EQ (module (s, 1).values[pitchShifterModule::mode], 1.0f);
              EXPECT_TRUE (module (s, 1).binaryModeCC);
              // A target written without an end reads back with 0.5, which is the place of choice
              // 1 when a parameter has the three choices 0, 1 and 2.
              EXPECT_EQ (s.patch.macros[0].targets[0].end, 0.5f);
          } },
        { "pitch shifter formants",
          graph (moduleElement (1, "pitch-shifter",
                                "threeModes=\"1\" formants=\"0.8\" lock_formants=\"1\" cc_formants=\"7\"")),
          [] (const DocumentState& s)
          {
              // The old formants amount turns into a choice, 0.8 becoming 2, and its lock and
              // controller number have to move to the same parameter or they would be lost.
              EXPECT_EQ (module (s, 1).values[pitchShifterModule::formantMode], 2.0f);
              EXPECT_TRUE (module (s, 1).locked[pitchShifterModule::formantMode]);
              EXPECT_EQ (module (s, 1).midiCC[pitchShifterModule::formantMode], 7);
          } },
        { "frequency shifter fine shift",
          graph (
              moduleElement (1, "frequency-shifter",
                             p (kind::frequencyShifter, frequencyShifterModule::shift, "100") + "fine=\"5\"")
              + macro (0, target (1, 3)) + macro (1, target (1, 2))),
          [] (const DocumentState& s)
          {
              EXPECT_EQ (module (s, 1).values[frequencyShifterModule::shift], 105.0f);
              EXPECT_EQ (s.patch.macros[0].targets[0].parameterIndex, 1);
              EXPECT_TRUE (s.patch.macros[1].targets.empty());
          } },
        { "multi-out destination",
          graph (
              moduleElement (1, "oscillator") + moduleElement (2, "multi-out", "destination=\"3\"")
              + "<CABLE from=\"1\" out=\"0\" to=\"2\" in=\"1\"/><CABLE from=\"1\" out=\"0\" to=\"2\" in=\"2\"/>"
              + macro (0, target (2, 2))),
          [] (const DocumentState& s)
          {
              ASSERT_EQ (s.patch.cables.size(), 2u);
              // With destination 3 the old inputs 1 and 2 land on ports 7 and 18. They move by 6
              // and 16, so a shared offset would misroute one of them.
              EXPECT_EQ (s.patch.cables[0].to.port, 7);
              EXPECT_EQ (s.patch.cables[1].to.port, 18);
              EXPECT_TRUE (s.patch.macros[0].targets.empty());
          } },
        { "geiger counter with one style",
          graph (moduleElement (1, "geiger-counter",
                                p (kind::geigerCounter, geigerCounterModule::style, "1")
                                    + p (kind::geigerCounter, geigerCounterModule::chaos, "0.5"))
                 + moduleElement (2, "geiger-counter",
                                  p (kind::geigerCounter, geigerCounterModule::style, "2"))),
          [] (const DocumentState& s)
          {
              // The old choices sit one higher, 1 reading as 0 and 2 as 1. Old choice 1 also
              // clears chaos, though the file stored 0.5.
              EXPECT_EQ (module (s, 1).values[geigerCounterModule::style], 0.0f);
              EXPECT_EQ (module (s, 1).values[geigerCounterModule::chaos], 0.0f);
              EXPECT_EQ (module (s, 2).values[geigerCounterModule::style], 1.0f);
          } },
        { "pin sequencer pulse palette",
          graph (
              moduleElement (1, "pin-sequencer-4030",
                             p (kind::pinSequencer4030, pinSequencer4030Module::pulseParam (0), "11")
                                 + p (kind::pinSequencer4030, pinSequencer4030Module::pulseParam (1), "12")
                                 + p (kind::pinSequencer4030, pinSequencer4030Module::pulseParam (2), "7")
                                 + p (kind::pinSequencer4030, pinSequencer4030Module::pulseParam (3), "3"))),
          [] (const DocumentState& s)
          {
              const auto& v = module (s, 1).values;
              EXPECT_EQ (v[pinSequencer4030Module::pulseParam (0)], 5.0f);
              EXPECT_EQ (v[pinSequencer4030Module::pulseParam (1)], 6.0f);
              EXPECT_EQ (v[pinSequencer4030Module::pulseParam (2)], 0.0f);
              EXPECT_EQ (v[pinSequencer4030Module::pulseParam (3)], 3.0f);
          } },
        { "trio dial and range", graph (moduleElement (1, "trio-ag-203", "dial=\"44\" range=\"1\"")),
          [] (const DocumentState& s)
          {
              EXPECT_EQ (module (s, 1).values[trioAg203Module::range], 1.0f);
              // The stored 44 is multiplied by ten and divided by the factor that belongs to range
              // choice 1.
              EXPECT_NEAR (module (s, 1).values[trioAg203Module::dial], 440.0 / choiceToPowerOfTwo (1.0f),
                           1e-3);
          } },
        { "bk-2107 third choice",
          graph (moduleElement (1, "bk-2107", p (kind::bk2107, bk2107Module::function, "2"))),
          [] (const DocumentState& s) { EXPECT_EQ (module (s, 1).values[bk2107Module::function], 0.0f); } },
        { "sequencer tempo",
          graph (moduleElement (1, "step-sequencer",
                                "tempo=\"120\" "
                                    + p (kind::stepSequencer, syncControlIndex (kind::stepSequencer), "1"))
                 + macro (0, target (1, 0), "0.5")),
          [] (const DocumentState& s)
          {
              const auto& m = module (s, 1);
              // The tempo becomes a rate, 120 / 15 = 8. Sync reads as 0 although the file says 1,
              // so the converted rate isn't left in synced mode.
              EXPECT_EQ (m.values[stepSequencerModule::rate], 8.0f);
              EXPECT_EQ (m.values[stepSequencerModule::length], 8.0f);
              EXPECT_EQ (m.values[(size_t) syncControlIndex (kind::stepSequencer)], 0.0f);
              EXPECT_EQ (m.values[(size_t) hostPositionControlIndex (kind::stepSequencer)], 0.0f);
              const auto& spec =
                  findModuleDescriptor (kind::stepSequencer)->parameters[stepSequencerModule::rate];
              // The old tempo control ran from 20 to 300, so a macro at 0.5 meant 160, or a rate
              // of 160 / 15, about 10.67. The macro's own value moves to where the rate reaches
              // that, because the two scales don't line up.
              EXPECT_NEAR (s.patch.macros[0].value, spec.convertTo0to1 ((0.5f * 280.0f + 20.0f) / 15.0f),
                           1e-6);
          } },
        { "MIDI In articulation",
          graph (moduleElement (1, "midi",
                                "retrigger=\"1\" priority=\"2\" portamento=\"1\" lock_retrigger=\"1\"")
                 + macro (0, target (1, 4))),
          [] (const DocumentState& s)
          {
              // Retrigger carries over to legato together with its lock, and the old priority 2
              // becomes key priority 1. The target on old index 4 is dropped.
              EXPECT_EQ (module (s, 1).values[midiInModule::legato], 1.0f);
              EXPECT_EQ (module (s, 1).values[midiInModule::keyPriority], 1.0f);
              EXPECT_TRUE (module (s, 1).locked[midiInModule::legato]);
              EXPECT_TRUE (s.patch.macros[0].targets.empty());
          } },
        { "chorus modes",
          graph (moduleElement (1, "chorus", "mode=\"0\"") + moduleElement (2, "chorus", "mode=\"3\"")),
          [] (const DocumentState& s)
          {
              // Old mode 0 is now expressed as bypass, and old mode 3 moves down by one to 2.
              EXPECT_TRUE (module (s, 1).bypassed);
              EXPECT_EQ (module (s, 1).values[chorusModule::mode], 0.0f);
              EXPECT_FALSE (module (s, 2).bypassed);
              EXPECT_EQ (module (s, 2).values[chorusModule::mode], 2.0f);
          } },
        { "visualizer minimized", graph (moduleElement (1, "visualizer", "minimized=\"1\"")),
          [] (const DocumentState& s)
          {
              EXPECT_TRUE (module (s, 1).visualizerGraphOnly);
              EXPECT_FALSE (module (s, 1).minimized);
          } },
        { "narrow host", graph (moduleElement (1, "host", "hostWidth=\"500\" hostBufferSize=\"48\"")),
          [] (const DocumentState& s)
          {
              EXPECT_EQ (module (s, 1).hostWidth, 704.0f);
              EXPECT_EQ (module (s, 1).hostBufferSize, 64);
          } },
        { "pads with velocity",
          graph (
              moduleElement (1, "pads", "velocity=\"1\"") + moduleElement (2, "vca")
              + "<CABLE from=\"1\" out=\"3\" to=\"2\" in=\"1\"/><CABLE from=\"1\" out=\"0\" to=\"2\" in=\"1\"/>"
              + macro (0, target (1, 16))),
          [] (const DocumentState& s)
          {
              // The cable from output 3 is dropped and the one from output 0 stays, although both
              // end at the same input, so the source port decides.
              ASSERT_EQ (s.patch.cables.size(), 1u);
              EXPECT_EQ (s.patch.cables[0].from.port, 0);
              EXPECT_TRUE (s.patch.macros[0].targets.empty());
          } },
        { "quad mixer without input count", graph (moduleElement (1, "quad-mixer")),
          [] (const DocumentState& s) { EXPECT_EQ (module (s, 1).getInputCount(), 4); } },
        { "wide quad mixer without master",
          graph (moduleElement (1, "quad-mixer", "inputs=\"6\"") + macro (0, target (1, 8))),
          [] (const DocumentState& s) { EXPECT_EQ (s.patch.macros[0].targets[0].parameterIndex, 9); } },
        { "morph times beyond a minute",
          graph (moduleElement (1, "snapshot-switch", "morphTime=\"90000\"")
                     + macro (0, "<TARGET module=\"1\" parameter=\"0\"><VALUE number=\"1000\"/>"
                                 "<UNSELECTED_VALUE number=\"70000\"/><VALUE number=\"90000\"/></TARGET>"),
                 "snapshotMorphMaxMs=\"120000\""),
          [] (const DocumentState& s)
          {
              // 90000 is limited to 60000, one minute. The next entry puts a fade of 9000 on GRAPH
              // instead, which the switch takes over as its morph time, limited to 5000.
              EXPECT_EQ (module (s, 1).values[snapshotSwitchModule::morphTime], 60000.0f);
              const auto& list = s.patch.macros[0].targets[0].values;
              // 70000 and 90000 both become 60000 and merge into one entry. It reads as selected
              // because one of the two was, so limiting the times doesn't deselect a value.
              ASSERT_EQ (list.entries.size(), 2u);
              EXPECT_EQ (list.entries[1].value, 60000.0f);
              EXPECT_TRUE (list.entries[1].selected);
          } },
        { "morph fade from the graph",
          graph (moduleElement (1, "snapshot-switch"), "snapshotFadeMs=\"9000\""),
          [] (const DocumentState& s)
          { EXPECT_EQ (module (s, 1).values[snapshotSwitchModule::morphTime], 5000.0f); } },
        { "wake filter twin inputs",
          graph (
              moduleElement (1, "oscillator") + moduleElement (2, "wake-filter")
              + "<CABLE from=\"1\" out=\"0\" to=\"2\" in=\"0\"/><CABLE from=\"1\" out=\"0\" to=\"2\" in=\"1\"/>"
                "<CABLE from=\"1\" out=\"0\" to=\"2\" in=\"7\"/><CABLE from=\"1\" out=\"0\" to=\"2\" in=\"3\"/>"),
          [] (const DocumentState& s)
          {
              // Four cables go in and three come out: old inputs 0 and 1 share the current input
              // 0, where the second cable from the same output would be a duplicate. Inputs 7 and
              // 3 read as 5 and 2, and the remaining cables keep their order.
              ASSERT_EQ (s.patch.cables.size(), 3u);
              EXPECT_EQ (s.patch.cables[0].to.port, 0);
              EXPECT_EQ (s.patch.cables[1].to.port, 5);
              EXPECT_EQ (s.patch.cables[2].to.port, 2);
          } },
        { "group sized for an older echo",
          graph (moduleElement (1, "echo", "x=\"0\" y=\"0\"")
                 + "<GROUP id=\"1\" x=\"-24\" y=\"-24\" width=\"320\" height=\"554\">"
                   "<MEMBER module=\"1\"/></GROUP>"),
          [] (const DocumentState& s) { EXPECT_FALSE (s.patch.hasModuleOutsideGroup()); } },
        { "snapshots that kept whole graphs",
          graph (moduleElement (1, "oscillator") + moduleElement (2, "snapshot-switch"), {},
                 "<SNAPSHOT slot=\"0\" name=\"A\">"
                     + moduleElement (1, "oscillator", p (kind::oscillator, oscillatorModule::tune, "3"))
                     + moduleElement (2, "snapshot-switch") + "</SNAPSHOT><SNAPSHOT slot=\"1\">"
                     + moduleElement (1, "oscillator", p (kind::oscillator, oscillatorModule::tune, "-2"))
                     + "</SNAPSHOT>"),
          [] (const DocumentState& s)
          {
              // The fixture has no keys, so reading has to give the oscillator one that ties it to
              // its snapshots. The snapshot switch gets none and its stored copy is left out,
              // hence one entry in slot 0 although two modules were saved there.
              const auto moduleKey = module (s, 1).snapshotKey;
              EXPECT_NE (moduleKey, SnapshotKey {});
              EXPECT_EQ (module (s, 2).snapshotKey, SnapshotKey {});
              ASSERT_NE (s.snapshots[0], nullptr);
              ASSERT_NE (s.snapshots[1], nullptr);
              EXPECT_EQ (s.snapshots[0]->moduleParameters.size(), 1u);
              const auto id = findModuleDescriptor (kind::oscillator)->parameters[oscillatorModule::tune].id;
              EXPECT_EQ (s.snapshots[0]->moduleParameters.at (moduleKey).at (id), 3.0f);
              EXPECT_EQ (s.snapshots[1]->moduleParameters.at (moduleKey).at (id), -2.0f);
              EXPECT_EQ (s.snapshotNames[0], "A");
              // The key has to be written on the module too, or the stored values would match
              // nothing after the next load.
              const auto written = writePatchXml (s, {});
              const auto* first = written->getChildByName ("GRAPH")->getChildByName ("MODULE");
              EXPECT_EQ (first->getStringAttribute ("snapshotKey"), snapshotKeyToText (moduleKey));
          } },
        { "snapshot of the older formants",
          graph (moduleElement (1, "pitch-shifter",
                                "snapshotKey=\"" + key + "\" threeModes=\"1\" formantMode=\"1\""),
                 {},
                 "<PARAMETER_SNAPSHOT slot=\"0\"><MODULE_PARAMETERS snapshotKey=\"" + key
                     + "\" p_formants=\"0.8\"/></PARAMETER_SNAPSHOT>"),
          [] (const DocumentState& s)
          {
              ASSERT_NE (s.snapshots[0], nullptr);
              // Stored values need the same conversion as the live module, or recalling the slot
              // would refer to a parameter that is gone: 0.8 under formants becomes 2 under
              // formantMode.
              const auto& stored = s.snapshots[0]->moduleParameters.begin()->second;
              EXPECT_EQ (stored.count ("formants"), 0u);
              EXPECT_EQ (stored.at ("formantMode"), 2.0f);
          } },
        { "macro without targets", graph (macro (0, {}, "0.7")),
          [] (const DocumentState& s) { EXPECT_EQ (s.patch.macros[0].value, 0.0f); } },
    };
}
} // namespace

TEST (LegacyPatchForms, EachOlderFormReadsAsTheCurrentRecord)
{
    for (auto& c : legacyCases())
    {
        SCOPED_TRACE (c.what);
        const auto root = juce::parseXML (c.text);
        ASSERT_NE (root, nullptr);

        DocumentState state;
        // An empty string means success. A failed read is reported without running the check,
        // whose lookups could then fail for an unrelated reason, and the loop goes on with the
        // next entry.
        const auto error = readPatchXml (*root, state, false, {});
        EXPECT_EQ (error, "");
        if (error.isEmpty())
            c.check (state);
    }
}

TEST (LegacyPatchForms, ACurrentFileIsNotConverted)
{
    // Every marker of the current form is written, so reading a written patch changes nothing.
    DocumentState state;
    // Ids count up from 1, as the size is taken before each module is added. A kind that has a
    // conversion belongs in this list, since one left out could be converted on reading its own
    // output without this test noticing.
    for (auto k : { kind::vca, kind::tilt, kind::pitchShifter, kind::frequencyShifter, kind::multiOut,
                    kind::geigerCounter, kind::pinSequencer4030, kind::trioAg203, kind::stepSequencer,
                    kind::euclidean, kind::midi, kind::chorus, kind::pads, kind::quadMixer })
        addModule (state.patch, k, (int32_t) state.patch.modules.size() + 1);
    // Index 1 is tilt because it comes second in the list above, so reordering that list would
    // move this write to another kind.
    state.patch.modules[1].values[tiltModule::x] = 0.25f; // tilt manual x, which older files stored as "x"

    DocumentState read;
    ASSERT_EQ (readPatchXml (*writePatchXml (state, {}), read, false, {}), "");
    expectSameState (state, read, StateComparison::asStored);
}
} // namespace nodewharf

namespace nodewharf
{
TEST (LegacyPatchForms, AShiftOutsideTheOlderRangeIgnoresTheFineShift)
{
    const auto element = juce::parseXML ("<MODULE id=\"1\" type=\"frequency-shifter\" fine=\"5\"/>");
    auto module = makeModuleRecord (kind::frequencyShifter, 1, {});
    // The converter adjusts a record that already holds its values, so the shift is set by hand
    // and the element carries the old attribute. At 6000 the shift stays as it is, neither raised
    // to 6005 nor cut to 5000.
    module.values[frequencyShifterModule::shift] = 6000.0f;
    LegacyNotes notes;
    EXPECT_EQ (convertLegacyModule (*element, module, false, notes), "");
    EXPECT_EQ (module.values[frequencyShifterModule::shift], 6000.0f);

    // Inside the older range the fine shift is added and the sum limited: 4998 + 5 = 5003 becomes
    // 5000.
    module.values[frequencyShifterModule::shift] = 4998.0f;
    EXPECT_EQ (convertLegacyModule (*element, module, false, notes), "");
    EXPECT_EQ (module.values[frequencyShifterModule::shift], 5000.0f);
}
} // namespace nodewharf
