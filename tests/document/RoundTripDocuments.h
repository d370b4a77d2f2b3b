/*
 * Builds complete documents in memory, so that a document can be compared before and after it is
 * written and read. The builders set fields directly on the records, mostly to values other than
 * the defaults, because a field lost on the way would otherwise come back looking right. Smaller
 * builders supply the wavetable, the external module state and the plug-in descriptions that the
 * documents need. Everything is inline or constexpr, which lets several test sources include the
 * header without duplicate definitions.
 */
#pragma once

#include "document/PatchTestHelpers.h"
#include "hosting/HostedPlugin.h"

#include "assets/Wavetable.h"
#include "catalogue/ExternalModuleTypes.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/PadsMotionIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/DocumentState.h"
#include "document/PerformanceElements.h"
#include "document/RecordHelpers.h"
#include "hosting/HostedPlugin.h"

#include <cmath>

namespace nodewharf
{
// The documents the round-trip tests write and read back; the reference tests hash what they write.
namespace roundTrip
{
// makeRichState gives each module the id of its kind plus one, apart from the external module,
// whose id it passes by hand. These numbers therefore follow the order of the kinds: oscillator id
// 2 means kind 1. Renumbering the kinds means changing them too, while ids written as kind::filter
// + 1 adjust themselves.
constexpr int32_t oscillatorId = 2, lfoId = 6, quadMixerId = 27, wakeFilterId = 86, cvMixerId = 28,
                  hostId = 65, externalId = 90, wavetableOscillatorId = 74, wavetableFilterId = 87,
                  samplePlayerId = 13;

// A Scala tuning text: lines starting with ! are comments, then come a description, the number of
// notes and one pitch per line. A pitch with a decimal point is in cents and one without is a
// ratio, so 1200 / 7 = 171.42857 is the first step and 2/1 the octave.
inline const char* const scale =
    "! test.scl\n!\nSeven equal\n 7\n!\n 171.42857\n 342.85714\n 514.28571\n 685.71429\n"
    " 857.14286\n 1028.57143\n 2/1\n";

inline std::shared_ptr<const Wavetable> makeWavetable (const juce::String& name)
{
    std::vector<float> frame ((size_t) wavetableFrameSize);
    // Dividing by the frame size, not by one less, leaves the last point one step short of the
    // full period, so the frame repeats without a doubled point at the seam.
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = (float) std::sin (juce::MathConstants<double>::twoPi * (double) i / (double) frame.size());
    return std::make_shared<const Wavetable> (name, std::move (frame));
}

inline std::shared_ptr<ExternalModuleState> makeExternalState()
{
    auto state = std::make_shared<ExternalModuleState>();
    state->provider = "acme";
    state->typeId = "acme.wobbler";
    state->version = "1.2";
    // Starts from the general external descriptor, so fields that are not replaced below keep its
    // values.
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
    // sizeof counts the terminating zero, so the block holds 9 bytes: 6 letters, 0x01, 0x02 and
    // 0x00. Code that handled it as text could cut it short.
    const char bytes[] = "opaque\x01\x02";
    state->stateBlock.append (bytes, sizeof (bytes));
    return state;
}

inline juce::PluginDescription makeDescription()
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
inline DocumentState makeRichState()
{
    DocumentState state;
    auto& patch = state.patch;

    for (Kind k = 0; k <= kind::last; ++k)
    {
        // The external kind needs a state of its own and is appended further down.
        if (k == kind::externalModule)
            continue;
        // Twelve modules to a row: kind 25 gets id 26, column 1 and row 2, so it stands at (1200,
        // 2800). The row is an integer division, done before the cast.
        auto& module = addModule (patch, k, k + 1);
        module.x = (float) (k % 12) * 1200.0f;
        module.y = (float) (k / 12) * 1400.0f;
    }

    auto* oscillator = findModuleById (patch, oscillatorId);
    oscillator->customLabel = "Lead";
    oscillator->locked[oscillatorModule::tune] = true;
    oscillator->midiCC[oscillatorModule::tune] = 74;
    // The snapshot built near the end files the oscillator's values under this key and reads it
    // back from the record, so the two stay equal.
    oscillator->snapshotKey = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };
    oscillator->bypassed = true;

    findModuleById (patch, quadMixerId)->extraInputs = 2;
    auto* cvMixer = findModuleById (patch, cvMixerId);
    cvMixer->extraInputs = 2;
    cvMixer->submixes = true;
    findModuleById (patch, kind::gateButtons + 1)->buttons = 6;
    // These settings move fields off their defaults, such as notesFontSize 24 against 18, padSize
    // 300 against 244 and filteredPlayback false against true.
    findModuleById (patch, kind::text + 1)->notes = "Play softly";
    findModuleById (patch, kind::text + 1)->notesFontSize = 24;
    findModuleById (patch, kind::bouncePad + 1)->padSize = 300.0f;
    findModuleById (patch, kind::visualizer + 1)->visualizerGraphOnly = true;
    findModuleById (patch, kind::graphicEq + 1)->eqSliders = true;
    findModuleById (patch, kind::pads + 1)->padNotesLocked = true;
    findModuleById (patch, kind::samplePlayer + 1)->filteredPlayback = false;
    findModuleById (patch, kind::advancedLfo + 1)->lfoPoints[5] = 0.5f;
    findModuleById (patch, kind::advancedLfo + 1)->lfoPreset = -1;
    // Column 2 holds 10000 by default. With a single cell changed, swapped rows and columns would
    // show up as well.
    findModuleById (patch, kind::filter + 1)->formants[1][2] = 12000.0f;

    auto* pitchShifter = findModuleById (patch, kind::pitchShifter + 1);
    pitchShifter->midiCC[pitchShifterModule::mode] = 20;
    pitchShifter->binaryModeCC = true;

    auto* host = findModuleById (patch, hostId);
    host->hostedPlugin = std::make_shared<HostedPlugin> (
        makeDescription(), "c3RhdGU=", std::map<juce::String, float> { { "cutoff", 0.25f } });
    // The plug-in above has no stored value for resonance: an assignment is kept independently of
    // the parameter values.
    host->hostCvAssignments = { { "cutoff", { 2, true } }, { "resonance", { 0, false } } };
    host->hostBufferSize = 32;

    // If this append makes the container grow, the records can move in memory, so the pointers
    // fetched above are not used from here on and modules are looked up again by id.
    auto& external =
        patch.modules.emplace_back (makeModuleRecord (kind::externalModule, externalId, { 0, 20000 }));
    external.external = makeExternalState();
    external.voiceMode = 1;

    // Both modules hold the same object, not equal copies, so a test can tell whether the sharing
    // survives.
    const auto shared = makeWavetable ("Shared");
    findModuleById (patch, wavetableOscillatorId)->wavetable = shared;
    findModuleById (patch, wavetableFilterId)->wavetable = shared;
    findModuleById (patch, wavetableOscillatorId)->builtinWavetable = 4;

    findModuleById (patch, samplePlayerId)->samplePath = "sample-library:kick.wav";

    connect (patch, oscillatorId, oscillatorModule::out, kind::filter + 1, multimodeFilterModule::left);
    // Closes a loop with the cable before it, oscillator to filter and back, and so carries the
    // feedback flag.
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
    // A list that is switched off still keeps its entries, including the middle one, whose flag is
    // false.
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
    // The list is in use but has neither ranges nor entries, and start lies above end in addition
    // to the inverted flag.
    full.values.mode = MacroValueList::listInUse;
    patch.macros[2].targets = { full };
    patch.macros[2].value = 0.75f;
    patch.macroPerformancePositions[2] = { 120.0f, 64.0f, true };
    // Lies above 0x7fffffff, so it does not fit a signed 32-bit integer.
    patch.macroAppearances[2].uiColour = 0xff12ab34;
    patch.macroAppearances[2].knobStyle = 3;
    patch.macroAppearances[2].controlSize = 2;
    patch.macroAppearances[2].showValue = false;
    // The two writes belong together: they swap slots 0 and 1, and one alone would list a slot
    // twice.
    patch.macroOrder[0] = 1;
    patch.macroOrder[1] = 0;
    // Slots 0 to 2 have targets, so 3 is the first empty one.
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
    // Macro 1 has targets but gets no position here: a snapshot may cover only some of the macros.
    snapshot->macroPositions = { { 0, 0.5f }, { 2, 1.0f } };
    state.snapshots[3] = snapshot;
    state.snapshotNames[3] = "Verse";
    // A snapshot that is present but empty and has no name, which is not the same as a free slot.
    state.snapshots[10] = std::make_shared<SnapshotParameters>();
    state.currentSnapshot = 3;
    state.panX = -1234.5f;
    state.panY = 88.0f;
    // 0.6 has no exact binary form, so a text format has to write enough digits to get the same
    // float back.
    state.zoom = 0.6f;
    return state;
}

/** A tilt with moved axes, a lock and a controller, and a host module without a plug-in. */
inline DocumentState makeTiltAndEmptyHostState()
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
    return state;
}

/** One oscillator and every setting at its default. */
inline DocumentState makeLoneOscillatorState()
{
    DocumentState state;
    addModule (state.patch, kind::oscillator, 1);
    return state;
}

/** A tuning whose scale text does not read. */
inline DocumentState makeRefusedTuningState()
{
    DocumentState state;
    state.patch.tuning.enabled = true;
    state.patch.tuning.sclText = "not a scale";
    return state;
}

inline juce::PluginDescription makeDistantSynthDescription()
{
    juce::PluginDescription description;
    // Only three fields are set; the numeric ids stay at JUCE's default of 0, unlike in
    // makeDescription.
    description.name = "Distant Synth";
    description.pluginFormatName = "VST3";
    description.fileOrIdentifier = "/plugins/Distant.vst3";
    return description;
}

/** A host module keeping a plug-in that is not loaded, its state and a CV assignment. */
inline DocumentState makeUnhostedPluginState()
{
    DocumentState state;
    auto& host = addModule (state.patch, kind::host, 1);
    host.hostedPlugin = std::make_shared<HostedPlugin> (
        makeDistantSynthDescription(), "c3RhdGU=", std::map<juce::String, float> { { "cutoff", 0.5f } });
    host.hostCvAssignments = { { "cutoff", { 2, true } } };
    return state;
}
} // namespace roundTrip
} // namespace nodewharf
