/*
 * Turns document states into patch XML and back, checking both the element tree in between and the
 * state that comes out. Ready-made or hand-built states go through writePatchXml; the returned
 * tree is inspected directly, read again with readPatchXml, or both. An empty string from
 * readPatchXml means success, its third argument decides whether samples are decoded, and its last
 * one is the folder that relative sample paths start from. The tests share no data, so they can
 * run in any order; those that need real files create them under temporary names.
 */
#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/PadsMotionIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/DocumentStateExpect.h"
#include "document/PatchTestHelpers.h"

#include "assets/FactoryWavetables.h"
#include "assets/SampleData.h"
#include "assets/SampleReferences.h"
#include "catalogue/ModuleCatalogue.h"
#include "document/MacroXml.h"
#include "document/PatchValidation.h"
#include "document/PatchXml.h"
#include "document/PatchXmlFiles.h"
#include "document/PerformanceElements.h"
#include "document/RecordHelpers.h"
#include "document/RoundTripDocuments.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf
{
using namespace roundTrip;

namespace
{
struct RoundTrip : ::testing::Test
{
    // Uses EXPECT because a fatal ASSERT expands to a bare return, which does not compile in a
    // function that returns a value. After a failed read the caller therefore still receives
    // whatever had been filled in. Samples are not decoded and there is no patch folder.
    static DocumentState readBack (const juce::XmlElement& root)
    {
        DocumentState read;
        EXPECT_EQ (readPatchXml (root, read, false, {}), "");
        return read;
    }
};
} // namespace

TEST_F (RoundTrip, RichStateReadsBackEqualAndWritesTheSameText)
{
    const auto state = makeRichState();
    // Checked first, so that an invalid starting state is not mistaken for a fault in writing or
    // reading.
    ASSERT_EQ (validatePatch (state.patch), "");

    const auto written = writePatchXml (state, {});
    const auto read = readBack (*written);
    expectSameState (state, read, StateComparison::asStored);

    // The second write compares text, which is also sensitive to the order of elements and
    // attributes.
    EXPECT_EQ (writePatchXmlText (*writePatchXml (read, {})), writePatchXmlText (*written));
}

TEST_F (RoundTrip, SharedWavetableIsWrittenOnceAndReadAsOneObject)
{
    const auto written = writePatchXml (makeRichState(), {});
    int assets = 0;
    // Both the id and the count matter: a second asset would raise the count to 2 even if it
    // repeated id 1.
    for (auto* asset : written->getChildWithTagNameIterator ("WAVETABLE"))
    {
        ++assets;
        EXPECT_EQ (asset->getIntAttribute ("id"), 1);
    }
    EXPECT_EQ (assets, 1);

    const auto read = readBack (*written);
    const auto* a = findModuleById (read.patch, wavetableOscillatorId);
    const auto* b = findModuleById (read.patch, wavetableFilterId);
    ASSERT_NE (a->wavetable, nullptr);
    // Compares pointers, not contents: two modules holding equal copies of the table would fail
    // here.
    EXPECT_EQ (a->wavetable, b->wavetable);
}

TEST_F (RoundTrip, FileNumberingOfSocketsAndParameters)
{
    const auto written = writePatchXml (makeRichState(), {});
    const auto* graph = written->getChildByName ("GRAPH");

    std::vector<std::pair<int, int>> into; // (target, file input)
    for (auto* cable : graph->getChildWithTagNameIterator ("CABLE"))
        into.emplace_back (cable->getIntAttribute ("to"), cable->getIntAttribute ("in"));

    // The mapping has to be its own inverse, because the same function is applied in both
    // directions. If input 6 maps to 2, then 2 must map back to 6.
    for (int input = 0; input < 16; ++input)
    {
        const auto file = quadMixerInputFileIndex (kind::stereoQuadMixer, input);
        EXPECT_EQ (quadMixerInputFileIndex (kind::stereoQuadMixer, file), input);
    }

    // Quad mixer input 6 (channel 1 level) is file input 2; wake filter input 3 is file input 4.
    EXPECT_NE (std::find (into.begin(), into.end(), std::make_pair ((int) quadMixerId, 2)), into.end());
    // The casts make make_pair deduce pair<int, int>, the element type that std::find compares
    // against.
    EXPECT_NE (std::find (into.begin(), into.end(), std::make_pair ((int) wakeFilterId, 4)), into.end());
    EXPECT_NE (std::find (into.begin(), into.end(), std::make_pair ((int) wakeFilterId, 0)), into.end());

    // Each row is checked in both directions. The numbering is no constant offset: on the stereo
    // quad mixer 8 is stored as 7 while 9 stays 9, and on the CV mixer 2 becomes 4 while 5 becomes
    // 3.
    const struct
    {
        Kind kind;
        int moduleIndex, fileIndex;
    } parameters[] = {
        { kind::cvMixer, 2, 4 },         { kind::cvMixer, 5, 3 },         { kind::quadMixer, 2, 4 },
        { kind::stereoQuadMixer, 8, 7 }, { kind::stereoQuadMixer, 9, 9 }, { kind::oscillator, 3, 3 },
    };
    for (auto& c : parameters)
    {
        EXPECT_EQ (macroTargetFileIndex (c.kind, c.moduleIndex), c.fileIndex);
        EXPECT_EQ (macroTargetModuleIndex (c.kind, c.fileIndex), c.moduleIndex);
    }
}

TEST_F (RoundTrip, WhatTheFormatDoesNotCarry)
{
    auto state = makeRichState();
    state.patch.macros[5].value = 0.4f; // no targets
    state.patch.performanceElements[1].text = "Meter";
    // The lookup relies on makeRichState giving the pitch shifter the id kind + 1. With this entry
    // at -1, binaryModeCC is expected to come back false.
    findModuleById (state.patch, kind::pitchShifter + 1)->midiCC[pitchShifterModule::mode] = -1;

    const auto written = writePatchXml (state, {});
    const auto read = readBack (*written);
    EXPECT_EQ (read.patch.macros[5].value, 0.0f);
    EXPECT_EQ (read.patch.performanceElements[1].text, "Label");
    EXPECT_FALSE (findModuleById (read.patch, kind::pitchShifter + 1)->binaryModeCC);

    // The flag is lost on reading, not on writing: the element still carries "1" although the
    // state read from it has the flag off.
    for (auto* module : written->getChildByName ("GRAPH")->getChildWithTagNameIterator ("MODULE"))
    {
        if (module->getStringAttribute ("type") == "pitch-shifter")
        {
            EXPECT_EQ (module->getStringAttribute ("binaryModeCC"), "1");
        }
    }
}

TEST_F (RoundTrip, TiltAxesAndHostsWithoutAPlugin)
{
    const auto state = makeTiltAndEmptyHostState();

    const auto written = writePatchXml (state, {});
    // A tilt axis value is stored as manualX or manualY, since an element can hold just one
    // attribute called x and that one is 320 here. The lock and CC attributes keep the axis letter
    // after a prefix. Values such as 0.5 and -0.25 are exact in binary, so they can be compared
    // for equality.
    const auto* tiltElement = written->getChildByName ("GRAPH")->getChildByName ("MODULE");
    EXPECT_EQ (tiltElement->getDoubleAttribute ("x"), 320.0);
    EXPECT_EQ (tiltElement->getDoubleAttribute ("manualX"), 0.5);
    EXPECT_EQ (tiltElement->getDoubleAttribute ("manualY"), -0.25);
    EXPECT_EQ (tiltElement->getStringAttribute ("lock_x"), "1");
    EXPECT_EQ (tiltElement->getStringAttribute ("cc_y"), "9");
    // A host with no plug-in is marked by the absence of the child element, and the comparison
    // below shows that the reader accepts this.
    EXPECT_EQ (tiltElement->getNextElementWithTagName ("MODULE")->getChildByName ("HOSTED_PLUGIN"), nullptr);

    expectSameState (state, readBack (*written));
}

TEST_F (RoundTrip, CompactMacroFormAndValueListModes)
{
    const auto written = writePatchXml (makeRichState(), {});
    // Macros are picked by their index attribute, so the test does not depend on their order in
    // the graph. Slots not found stay null.
    const juce::XmlElement* macros[3] {};
    for (auto* macro : written->getChildByName ("GRAPH")->getChildWithTagNameIterator ("MACRO"))
        if (macro->getIntAttribute ("index") < 3)
            macros[macro->getIntAttribute ("index")] = macro;

    // One target with a selection: a TARGET child. An inverted full-range target in use with nothing
    // selected: the compact form with the empty-list marks.
    EXPECT_NE (macros[0]->getChildByName ("TARGET"), nullptr);
    EXPECT_EQ (macros[0]->getChildByName ("TARGET")->getStringAttribute ("values"), "0:1,2:4");
    EXPECT_EQ (macros[2]->getChildByName ("TARGET"), nullptr);
    // In the compact form the MACRO element itself carries the target's attributes, including the
    // module id, which is why it has no TARGET child.
    EXPECT_EQ (macros[2]->getStringAttribute ("module"), juce::String (oscillatorId));
    EXPECT_EQ (macros[2]->getStringAttribute ("valuesEnabled"), "0");
    EXPECT_EQ (macros[2]->getStringAttribute ("emptyValueList"), "1");
    EXPECT_EQ (macros[2]->getStringAttribute ("uiColour"), "ff12ab34");
    EXPECT_EQ (macros[1]->getNumChildElements(), 2);
}

TEST_F (RoundTrip, IdentityMacroOrderAndUnusedFlagsAreNotWritten)
{
    const auto written = writePatchXml (makeLoneOscillatorState(), {});
    const auto* graph = written->getChildByName ("GRAPH");
    // Settings at their defaults are left out, so a missing attribute has to be read as the
    // default.
    EXPECT_FALSE (graph->hasAttribute ("macroOrder"));
    EXPECT_FALSE (graph->hasAttribute ("hostLatencyCompensation"));
    EXPECT_FALSE (graph->hasAttribute ("snapshotMorphMaxMs"));
    // An exact count also catches extra elements, which the attribute checks would not notice.
    EXPECT_EQ (graph->getNumChildElements(), 1 + 1 + macroSlotCount);
    EXPECT_EQ (written->getStringAttribute ("schema"), "1");
    EXPECT_EQ (written->getStringAttribute ("version"), "0.1.0");
    EXPECT_FALSE (graph->getChildByName ("MODULE")->hasAttribute ("snapshotKey"));
}

TEST_F (RoundTrip, ATuningTheStateRefusesIsWrittenAsTheDefaults)
{
    // readBack also expects the read to succeed, so a refused tuning must not make the written
    // patch unreadable.
    const auto read = readBack (*writePatchXml (makeRefusedTuningState(), {}));
    EXPECT_TRUE (read.patch.tuning == TuningSettings {});
}

TEST_F (RoundTrip, RelativeSamplePathsAgainstThePatchFolder)
{
    // Only supplies an unused name; createDirectory below makes this folder together with its
    // Samples child.
    const juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE (folder.getChildFile ("Samples").createDirectory());
    const auto sample = folder.getChildFile ("Samples/hit.wav");
    // Any content will do, because the read below passes false and never decodes the file.
    ASSERT_TRUE (sample.replaceWithText ("not audio"));

    DocumentState state;
    auto& player = addModule (state.patch, kind::samplePlayer, 1);
    player.samplePath = sample.getFullPathName();
    auto& granular = addModule (state.patch, kind::granularOscillator, 2);
    // A library reference is not a file path, so it gets no relative form and must come back
    // unchanged even after the folder has moved.
    granular.samplePath = "sample-library:loop.wav";

    const auto written = writePatchXml (state, folder.getFullPathName());
    const auto* graph = written->getChildByName ("GRAPH");
    const auto* first = graph->getChildByName ("MODULE");
    EXPECT_EQ (first->getStringAttribute ("relativeSamplePath"), "Samples/hit.wav");
    EXPECT_FALSE (first->getNextElementWithTagName ("MODULE")->hasAttribute ("relativeSamplePath"));
    // Without a patch folder there is nothing to be relative to, so the attribute is omitted.
    EXPECT_FALSE (
        writePatchXml (state, {})->getChildByName ("GRAPH")->getChildByName ("MODULE")->hasAttribute (
            "relativeSamplePath"));

    // Moved with its folder: the old absolute path is gone, the relative one is found.
    const juce::TemporaryFile movedName;
    const auto moved = movedName.getFile();
    ASSERT_TRUE (folder.moveFileTo (moved));
    DocumentState read;
    ASSERT_EQ (readPatchXml (*written, read, false, moved), "");
    EXPECT_EQ (read.patch.modules[0].samplePath, moved.getChildFile ("Samples/hit.wav").getFullPathName());
    EXPECT_EQ (read.patch.modules[1].samplePath, "sample-library:loop.wav");
    // TemporaryFile deletes a single file and cannot remove a folder with contents, so the tree is
    // removed here, before movedName is destroyed.
    moved.deleteRecursively();
}

TEST_F (RoundTrip, ARelativePathThatClimbsOutIsIgnored)
{
    const juce::TemporaryFile folderName;
    // The patch folder sits one level down so that "../outside.wav" leads to a file that exists.
    // The path is thus ignored for leaving the folder, not for a missing target, and the absolute
    // path stays.
    const auto folder = folderName.getFile().getChildFile ("inner");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getSiblingFile ("outside.wav").replaceWithText ("x"));

    const auto text =
        R"(<Nodewharf schema="1"><GRAPH><MODULE id="1" type="sample-player" samplePath="/gone/a.wav"
                         relativeSamplePath="../outside.wav"/></GRAPH></Nodewharf>)";
    DocumentState read;
    ASSERT_EQ (readPatchXml (*juce::parseXML (text), read, false, folder), "");
    EXPECT_EQ (read.patch.modules[0].samplePath, "/gone/a.wav");
    folderName.getFile().deleteRecursively();
}

TEST_F (RoundTrip, SamplesAreDecodedOncePerReference)
{
    const juce::TemporaryFile wavName (".wav");
    const auto wav = wavName.getFile();
    {
        // The inner scope destroys the writer before anything reads the file; its destructor
        // completes the WAV header and closes the stream it owns.
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (new juce::FileOutputStream (wav), 44100.0, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        juce::AudioBuffer<float> buffer (1, 256);
        buffer.clear();
        buffer.setSample (0, 10, 0.5f);
        writer->writeFromAudioSampleBuffer (buffer, 0, 256);
    }

    DocumentState state;
    addModule (state.patch, kind::samplePlayer, 1).samplePath = wav.getFullPathName();
    addModule (state.patch, kind::granularOscillator, 2).samplePath = wav.getFullPathName();
    addModule (state.patch, kind::samplePlayer, 3).samplePath = "/no/such/file.wav";

    DocumentState read;
    ASSERT_EQ (readPatchXml (*writePatchXml (state, {}), read, true, {}), "");
    ASSERT_NE (read.patch.modules[0].sample, nullptr);
    // Pointer equality shows that one decoded object serves both modules, although their kinds
    // differ.
    EXPECT_EQ (read.patch.modules[0].sample, read.patch.modules[1].sample);
    // A sample that cannot be found does not fail the read: the module keeps its path and has no
    // audio.
    EXPECT_EQ (read.patch.modules[2].sample, nullptr);
    EXPECT_EQ (read.patch.modules[2].samplePath, "/no/such/file.wav");

    // The same document read without decoding leaves the sample null even though the file exists.
    DocumentState inspected;
    ASSERT_EQ (readPatchXml (*writePatchXml (state, {}), inspected, false, {}), "");
    EXPECT_EQ (inspected.patch.modules[0].sample, nullptr);
}
} // namespace nodewharf

namespace nodewharf
{
// A build that cannot load plug-ins must still keep them: reading and saving a patch may not lose the
// plug-in, its state or the CV assignments that need it.
TEST (PatchXmlRoundTrip, HostedPluginsSurviveWithoutAPluginHost)
{
    const auto description = makeDistantSynthDescription();
    const auto state = makeUnhostedPluginState();

    DocumentState read;
    ASSERT_EQ (readPatchXml (*writePatchXml (state, {}), read, false, {}), "");
    const auto& readHost = read.patch.modules[0];
    ASSERT_NE (readHost.hostedPlugin, nullptr);
    // isDuplicateOf asks whether both descriptions refer to the same plug-in and does not compare
    // every field; the text comparison at the end covers whatever else is written.
    EXPECT_TRUE (readHost.hostedPlugin->getDescription().isDuplicateOf (description));
    EXPECT_EQ (readHost.hostedPlugin->getSavedState().stateText, "c3RhdGU=");
    EXPECT_EQ (readHost.hostCvAssignments.size(), 1u);
    EXPECT_EQ (writePatchXml (read, {})->toString(), writePatchXml (state, {})->toString());
}
} // namespace nodewharf
