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
#include "document/PatchValidation.h"
#include "document/MacroXml.h"
#include "document/PatchXml.h"
#include "document/PatchXmlFiles.h"
#include "document/PerformanceElements.h"
#include "document/RecordHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr int32_t oscillatorId = 2, lfoId = 6, quadMixerId = 27, wakeFilterId = 86, cvMixerId = 28,
                  hostId = 65, externalId = 90, wavetableOscillatorId = 74, wavetableFilterId = 87,
                  samplePlayerId = 13;

const char* const scale = "! test.scl\n!\nSeven equal\n 7\n!\n 171.42857\n 342.85714\n 514.28571\n 685.71429\n"
                          " 857.14286\n 1028.57143\n 2/1\n";

std::shared_ptr<const Wavetable> makeWavetable (const juce::String& name)
{
    std::vector<float> frame ((size_t) wavetableFrameSize);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = (float) std::sin (juce::MathConstants<double>::twoPi * (double) i / (double) frame.size());
    return std::make_shared<const Wavetable> (name, std::move (frame));
}

std::shared_ptr<ExternalModuleState> makeExternalState()
{
    auto state = std::make_shared<ExternalModuleState>();
    state->provider = "acme";
    state->typeId = "acme.wobbler";
    state->version = "1.2";
    state->descriptor = getExternalModuleDescriptor();
    state->descriptor.id = state->typeId;
    state->descriptor.name = "Wobbler";
    PortSpec in, out;
    in.id = "in";
    in.name = "IN";
    out.id = "out";
    out.name = "OUT";
    out.signal = Signal::control;
    state->descriptor.inputs = { in };
    state->descriptor.outputs = { out };
    state->parameterValues = { { "depth", 0.25f }, { "rate", 3.5f } };
    const char bytes[] = "opaque\x01\x02";
    state->stateBlock.append (bytes, sizeof (bytes));
    return state;
}

juce::PluginDescription makeDescription()
{
    juce::PluginDescription d;
    d.name = "Fake Synth";
    d.pluginFormatName = "VST3";
    d.fileOrIdentifier = "/plugins/FakeSynth.vst3";
    d.uniqueId = 1234;
    d.deprecatedUid = 1234;
    d.manufacturerName = "Nobody";
    d.isInstrument = true;
    return d;
}

// A document with every module kind, groups, cables with and without the feedback flag, macros with
// targets and value lists, performance elements, a snapshot, a shared wavetable and tuning.
DocumentState makeRichState()
{
    DocumentState state;
    auto& patch = state.patch;

    for (Kind k = 0; k <= kind::last; ++k)
    {
        if (k == kind::externalModule)
            continue;
        auto& module = addModule (patch, k, k + 1);
        module.x = (float) (k % 12) * 1200.0f;
        module.y = (float) (k / 12) * 1400.0f;
    }

    auto* oscillator = findModuleById (patch, oscillatorId);
    oscillator->customLabel = "Lead";
    oscillator->locked[oscillatorModule::tune] = true;
    oscillator->midiCC[oscillatorModule::tune] = 74;
    oscillator->snapshotKey = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };
    oscillator->bypassed = true;

    findModuleById (patch, quadMixerId)->extraInputs = 2;
    auto* cvMixer = findModuleById (patch, cvMixerId);
    cvMixer->extraInputs = 2;
    cvMixer->submixes = true;
    findModuleById (patch, kind::gateButtons + 1)->buttons = 6;
    findModuleById (patch, kind::text + 1)->notes = "Play softly";
    findModuleById (patch, kind::text + 1)->notesFontSize = 24;
    findModuleById (patch, kind::bouncePad + 1)->padSize = 300.0f;
    findModuleById (patch, kind::visualizer + 1)->visualizerGraphOnly = true;
    findModuleById (patch, kind::graphicEq + 1)->eqSliders = true;
    findModuleById (patch, kind::pads + 1)->padNotesLocked = true;
    findModuleById (patch, kind::samplePlayer + 1)->filteredPlayback = false;
    findModuleById (patch, kind::advancedLfo + 1)->lfoPoints[5] = 0.5f;
    findModuleById (patch, kind::advancedLfo + 1)->lfoPreset = -1;
    findModuleById (patch, kind::filter + 1)->formants[1][2] = 12000.0f;

    auto* pitchShifter = findModuleById (patch, kind::pitchShifter + 1);
    pitchShifter->midiCC[pitchShifterModule::mode] = 20;
    pitchShifter->binaryModeCC = true;

    auto* host = findModuleById (patch, hostId);
    host->hostedPlugin = std::make_shared<FakeHostedPlugin> (makeDescription(), "c3RhdGU=",
                                                             std::map<juce::String, float> { { "cutoff", 0.25f } });
    host->hostCvAssignments = { { "cutoff", { 2, true } }, { "resonance", { 0, false } } };
    host->hostBufferSize = 32;

    auto& external = patch.modules.emplace_back (makeModuleRecord (kind::externalModule, externalId, { 0, 20000 }));
    external.external = makeExternalState();
    external.voiceMode = 1;

    const auto shared = makeWavetable ("Shared");
    findModuleById (patch, wavetableOscillatorId)->wavetable = shared;
    findModuleById (patch, wavetableFilterId)->wavetable = shared;
    findModuleById (patch, wavetableOscillatorId)->builtinWavetable = 4;

    findModuleById (patch, samplePlayerId)->samplePath = "sample-library:kick.wav";

    connect (patch, oscillatorId, oscillatorModule::out, kind::filter + 1, multimodeFilterModule::left);
    connect (patch, kind::filter + 1, multimodeFilterModule::leftOut, oscillatorId, oscillatorModule::fm,
             true);
    connect (patch, oscillatorId, oscillatorModule::out, quadMixerId, quadMixerModule::channelInput (2));
    connect (patch, oscillatorId, oscillatorModule::out, wakeFilterId, wakeFilterModule::res);
    connect (patch, oscillatorId, oscillatorModule::out, wakeFilterId, wakeFilterModule::left);
    connect (patch, cvMixerId, cvMixerModule::aPlusB, kind::vca + 1, vcaModule::cv);

    ModuleGroup group;
    group.id = 7;
    group.members = { oscillatorId, kind::filter + 1 };
    group.x = -200.0f;
    group.y = -200.0f;
    group.width = 3200.0f;
    group.height = 2000.0f;
    group.title = "Voice";
    group.colour = 3;
    patch.groups.push_back (group);

    // A choice parameter with ranges, a continuous one with entries, an inverted range and an LFO depth.
    MacroTarget wave;
    wave.moduleId = oscillatorId;
    wave.parameterIndex = oscillatorModule::wave;
    wave.values.mode = MacroValueList::listInUse;
    wave.values.ranges = { { 0, 1 }, { 2, 4 } };
    patch.macros[0].targets = { wave };
    patch.macros[0].value = 0.5f;
    patch.macros[0].name = "Wave";
    patch.macroMidiCC[0] = 21;

    MacroTarget depth;
    depth.moduleId = lfoId;
    depth.parameterIndex = lfoModule::depth;
    depth.start = 0.2f;
    depth.end = 0.8f;
    depth.inverted = true;
    depth.unipolarAmount = true;
    MacroTarget tune;
    tune.moduleId = oscillatorId;
    tune.parameterIndex = oscillatorModule::tune;
    tune.values.mode = MacroValueList::listOff;
    tune.values.entries = { { -12.0f, true }, { 0.0f, false }, { 7.0f, true } };
    patch.macros[1].targets = { depth, tune };
    patch.macros[1].value = 0.25f;

    MacroTarget full;
    full.moduleId = oscillatorId;
    full.parameterIndex = oscillatorModule::tune;
    full.start = 1.0f;
    full.end = 0.0f;
    full.inverted = true;
    full.values.mode = MacroValueList::listInUse;
    patch.macros[2].targets = { full };
    patch.macros[2].value = 0.75f;
    patch.macroPerformancePositions[2] = { 120.0f, 64.0f, true };
    patch.macroAppearances[2].uiColour = 0xff12ab34;
    patch.macroAppearances[2].knobStyle = 3;
    patch.macroAppearances[2].controlSize = 2;
    patch.macroAppearances[2].showValue = false;
    patch.macroOrder[0] = 1;
    patch.macroOrder[1] = 0;
    patch.initialEmptyMacro = 3;

    PerformanceElement label;
    label.id = 1;
    label.kind = elementKind::label;
    label.width = getPerformanceElementDefaultSize (elementKind::label).width;
    label.height = getPerformanceElementDefaultSize (elementKind::label).height;
    label.text = "Voice & Echo";
    label.appearance.uiBackgroundColour = 0x80000000;
    PerformanceElement meter;
    meter.id = 2;
    meter.kind = elementKind::stereoPpmMeter;
    meter.x = 300.0f;
    meter.width = getPerformanceElementDefaultSize (elementKind::stereoPpmMeter).width;
    meter.height = getPerformanceElementDefaultSize (elementKind::stereoPpmMeter).height;
    meter.text = "Label";
    meter.sourceModule = kind::filter + 1;
    meter.sourcePort = multimodeFilterModule::leftOut;
    meter.sourceRightPort = multimodeFilterModule::rightOut;
    patch.performanceElements = { label, meter };

    patch.bpm = 97.5f;
    patch.voices = 4;
    patch.hostLatencyCompensation = false;
    patch.tuning.enabled = true;
    patch.tuning.scaleName = "Seven equal";
    patch.tuning.sclText = scale;

    auto snapshot = std::make_shared<SnapshotParameters>();
    const auto oscillatorKey = findModuleById (patch, oscillatorId)->snapshotKey;
    snapshot->moduleParameters[oscillatorKey] = { { "wave", 1.0f }, { "tune", -3.5f } };
    snapshot->macroPositions = { { 0, 0.5f }, { 2, 1.0f } };
    state.snapshots[3] = snapshot;
    state.snapshotNames[3] = "Verse";
    state.snapshots[10] = std::make_shared<SnapshotParameters>();
    state.currentSnapshot = 3;
    state.panX = -1234.5f;
    state.panY = 88.0f;
    state.zoom = 0.6f;
    return state;
}

struct RoundTrip : ::testing::Test
{
    FakePluginFactoryScope factory;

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
    ASSERT_EQ (validatePatch (state.patch), "");

    const auto written = writePatchXml (state, {});
    const auto read = readBack (*written);
    expectSameState (state, read, StateComparison::asStored);

    EXPECT_EQ (writePatchXmlText (*writePatchXml (read, {})), writePatchXmlText (*written));
}

TEST_F (RoundTrip, SharedWavetableIsWrittenOnceAndReadAsOneObject)
{
    const auto written = writePatchXml (makeRichState(), {});
    int assets = 0;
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
    EXPECT_EQ (a->wavetable, b->wavetable);
}

TEST_F (RoundTrip, FileNumberingOfSocketsAndParameters)
{
    const auto written = writePatchXml (makeRichState(), {});
    const auto* graph = written->getChildByName ("GRAPH");

    std::vector<std::pair<int, int>> into; // (target, file input)
    for (auto* cable : graph->getChildWithTagNameIterator ("CABLE"))
        into.emplace_back (cable->getIntAttribute ("to"), cable->getIntAttribute ("in"));

    for (int input = 0; input < 16; ++input)
    {
        const auto file = quadMixerInputFileIndex (kind::stereoQuadMixer, input);
        EXPECT_EQ (quadMixerInputFileIndex (kind::stereoQuadMixer, file), input);
    }

    // Quad mixer input 6 (channel 1 level) is file input 2; wake filter input 3 is file input 4.
    EXPECT_NE (std::find (into.begin(), into.end(), std::make_pair ((int) quadMixerId, 2)), into.end());
    EXPECT_NE (std::find (into.begin(), into.end(), std::make_pair ((int) wakeFilterId, 4)), into.end());
    EXPECT_NE (std::find (into.begin(), into.end(), std::make_pair ((int) wakeFilterId, 0)), into.end());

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
    findModuleById (state.patch, kind::pitchShifter + 1)->midiCC[pitchShifterModule::mode] = -1;

    const auto written = writePatchXml (state, {});
    const auto read = readBack (*written);
    EXPECT_EQ (read.patch.macros[5].value, 0.0f);
    EXPECT_EQ (read.patch.performanceElements[1].text, "Label");
    EXPECT_FALSE (findModuleById (read.patch, kind::pitchShifter + 1)->binaryModeCC);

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
    DocumentState state;
    auto& tilt = addModule (state.patch, kind::tilt, 1);
    tilt.x = 320.0f;
    tilt.y = -48.0f;
    tilt.values[tiltModule::x] = 0.5f;
    tilt.values[tiltModule::y] = -0.25f;
    tilt.locked[tiltModule::x] = true;
    tilt.midiCC[tiltModule::y] = 9;
    addModule (state.patch, kind::host, 2);

    const auto written = writePatchXml (state, {});
    const auto* tiltElement = written->getChildByName ("GRAPH")->getChildByName ("MODULE");
    EXPECT_EQ (tiltElement->getDoubleAttribute ("x"), 320.0);
    EXPECT_EQ (tiltElement->getDoubleAttribute ("manualX"), 0.5);
    EXPECT_EQ (tiltElement->getDoubleAttribute ("manualY"), -0.25);
    EXPECT_EQ (tiltElement->getStringAttribute ("lock_x"), "1");
    EXPECT_EQ (tiltElement->getStringAttribute ("cc_y"), "9");
    EXPECT_EQ (tiltElement->getNextElementWithTagName ("MODULE")->getChildByName ("HOSTED_PLUGIN"), nullptr);

    expectSameState (state, readBack (*written));
}

TEST_F (RoundTrip, CompactMacroFormAndValueListModes)
{
    const auto written = writePatchXml (makeRichState(), {});
    const juce::XmlElement* macros[3] {};
    for (auto* macro : written->getChildByName ("GRAPH")->getChildWithTagNameIterator ("MACRO"))
        if (macro->getIntAttribute ("index") < 3)
            macros[macro->getIntAttribute ("index")] = macro;

    // One target with a selection: a TARGET child. An inverted full-range target in use with nothing
    // selected: the compact form with the empty-list marks.
    EXPECT_NE (macros[0]->getChildByName ("TARGET"), nullptr);
    EXPECT_EQ (macros[0]->getChildByName ("TARGET")->getStringAttribute ("values"), "0:1,2:4");
    EXPECT_EQ (macros[2]->getChildByName ("TARGET"), nullptr);
    EXPECT_EQ (macros[2]->getStringAttribute ("module"), juce::String (oscillatorId));
    EXPECT_EQ (macros[2]->getStringAttribute ("valuesEnabled"), "0");
    EXPECT_EQ (macros[2]->getStringAttribute ("emptyValueList"), "1");
    EXPECT_EQ (macros[2]->getStringAttribute ("uiColour"), "ff12ab34");
    EXPECT_EQ (macros[1]->getNumChildElements(), 2);
}

TEST_F (RoundTrip, IdentityMacroOrderAndUnusedFlagsAreNotWritten)
{
    DocumentState state;
    addModule (state.patch, kind::oscillator, 1);
    const auto written = writePatchXml (state, {});
    const auto* graph = written->getChildByName ("GRAPH");
    EXPECT_FALSE (graph->hasAttribute ("macroOrder"));
    EXPECT_FALSE (graph->hasAttribute ("hostLatencyCompensation"));
    EXPECT_FALSE (graph->hasAttribute ("snapshotMorphMaxMs"));
    EXPECT_EQ (graph->getNumChildElements(), 1 + 1 + macroSlotCount);
    EXPECT_EQ (written->getStringAttribute ("schema"), "1");
    EXPECT_EQ (written->getStringAttribute ("version"), "0.1.0");
    EXPECT_FALSE (graph->getChildByName ("MODULE")->hasAttribute ("snapshotKey"));
}

TEST_F (RoundTrip, ATuningTheStateRefusesIsWrittenAsTheDefaults)
{
    DocumentState state;
    state.patch.tuning.enabled = true;
    state.patch.tuning.sclText = "not a scale";
    const auto read = readBack (*writePatchXml (state, {}));
    EXPECT_TRUE (read.patch.tuning == TuningSettings {});
}

TEST_F (RoundTrip, RelativeSamplePathsAgainstThePatchFolder)
{
    const juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE (folder.getChildFile ("Samples").createDirectory());
    const auto sample = folder.getChildFile ("Samples/hit.wav");
    ASSERT_TRUE (sample.replaceWithText ("not audio"));

    DocumentState state;
    auto& player = addModule (state.patch, kind::samplePlayer, 1);
    player.samplePath = sample.getFullPathName();
    auto& granular = addModule (state.patch, kind::granularOscillator, 2);
    granular.samplePath = "sample-library:loop.wav";

    const auto written = writePatchXml (state, folder.getFullPathName());
    const auto* graph = written->getChildByName ("GRAPH");
    const auto* first = graph->getChildByName ("MODULE");
    EXPECT_EQ (first->getStringAttribute ("relativeSamplePath"), "Samples/hit.wav");
    EXPECT_FALSE (first->getNextElementWithTagName ("MODULE")->hasAttribute ("relativeSamplePath"));
    EXPECT_FALSE (writePatchXml (state, {})->getChildByName ("GRAPH")->getChildByName ("MODULE")->hasAttribute (
        "relativeSamplePath"));

    // Moved with its folder: the old absolute path is gone, the relative one is found.
    const juce::TemporaryFile movedName;
    const auto moved = movedName.getFile();
    ASSERT_TRUE (folder.moveFileTo (moved));
    DocumentState read;
    ASSERT_EQ (readPatchXml (*written, read, false, moved), "");
    EXPECT_EQ (read.patch.modules[0].samplePath, moved.getChildFile ("Samples/hit.wav").getFullPathName());
    EXPECT_EQ (read.patch.modules[1].samplePath, "sample-library:loop.wav");
    moved.deleteRecursively();
}

TEST_F (RoundTrip, ARelativePathThatClimbsOutIsIgnored)
{
    const juce::TemporaryFile folderName;
    const auto folder = folderName.getFile().getChildFile ("inner");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getSiblingFile ("outside.wav").replaceWithText ("x"));

    const auto text = R"(<Nodewharf schema="1"><GRAPH><MODULE id="1" type="sample-player" samplePath="/gone/a.wav"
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
    EXPECT_EQ (read.patch.modules[0].sample, read.patch.modules[1].sample);
    EXPECT_EQ (read.patch.modules[2].sample, nullptr);
    EXPECT_EQ (read.patch.modules[2].samplePath, "/no/such/file.wav");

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
    juce::PluginDescription description;
    description.name = "Distant Synth";
    description.pluginFormatName = "VST3";
    description.fileOrIdentifier = "/plugins/Distant.vst3";

    DocumentState state;
    auto& host = addModule (state.patch, kind::host, 1);
    host.hostedPlugin = makeHostedPlugin (description, "c3RhdGU=", { { "cutoff", 0.5f } });
    host.hostCvAssignments = { { "cutoff", { 2, true } } };

    DocumentState read;
    ASSERT_EQ (readPatchXml (*writePatchXml (state, {}), read, false, {}), "");
    const auto& readHost = read.patch.modules[0];
    ASSERT_NE (readHost.hostedPlugin, nullptr);
    EXPECT_TRUE (readHost.hostedPlugin->getDescription().isDuplicateOf (description));
    EXPECT_EQ (readHost.hostedPlugin->getSavedState().stateText, "c3RhdGU=");
    EXPECT_EQ (readHost.hostCvAssignments.size(), 1u);
    EXPECT_EQ (writePatchXml (read, {})->toString(), writePatchXml (state, {})->toString());
}
} // namespace nodewharf
