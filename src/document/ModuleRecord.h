#pragma once

#include "assets/SampleData.h"
#include "assets/Wavetable.h"
#include "catalogue/ModuleDescriptor.h"
#include "document/PatchLimits.h"

#include <array>
#include <map>
#include <memory>

namespace nodewharf
{
class HostedPlugin;
struct ExternalModuleState;

/** The parameter values of a module, in the order of its descriptor's parameters. */
using ParameterValues = std::array<float, maxParameterValues>;

/** A module's identity inside parameter snapshots: a version-4 UUID, all zero for none. */
using SnapshotKey = std::array<uint8_t, 16>;

/** Which CV input of a Host module drives a hosted parameter. */
struct HostCvAssignment
{
    /** CV input 0..7. */
    int32_t input = 0;
    bool bipolar = false;

    bool operator== (const HostCvAssignment& o) const { return input == o.input && bipolar == o.bipolar; }
    bool operator!= (const HostCvAssignment& o) const { return ! operator== (o); }
};

/** One socket of a patch: a module id and an index into its descriptor's outputs or inputs. */
struct SocketRef
{
    int32_t moduleId = 0;
    int32_t port = 0;
    bool isOutput = false;

    bool operator== (const SocketRef& o) const
    {
        return moduleId == o.moduleId && port == o.port && isOutput == o.isOutput;
    }
    bool operator!= (const SocketRef& o) const { return ! operator== (o); }
};

/** A cable from an output to an input. A feedback cable runs one sample late and may close a loop. */
struct CableRecord
{
    SocketRef from;
    SocketRef to;
    bool feedback = false;

    bool operator== (const CableRecord& o) const
    {
        return from == o.from && to == o.to && feedback == o.feedback;
    }
    bool operator!= (const CableRecord& o) const { return ! operator== (o); }
    /** Joins the same output to the same input, whatever the feedback flags. */
    bool joinsSameSockets (const CableRecord& o) const { return from == o.from && to == o.to; }
};

/** One module of a patch. A plain value: copying shares the hosted plug-in, sample, wavetable and external
    state, and copies everything else. Fields that belong to one kind only keep their defaults elsewhere. */
struct ModuleRecord
{
    /** Unique in the patch, 1..1000000 once placed. */
    int32_t id = 0;
    /** The module type. */
    Kind kind = kind::oscillator;
    /** Shown instead of the type's name: one line, at most 128 characters. */
    juce::String customLabel;
    /** Top-left corner in canvas world units. */
    float x = 0.0f, y = 0.0f;
    /** In descriptor order; entries past the descriptor's parameters stay 0. */
    ParameterValues values {};
    /** Step sequencer, euclidean and pattern builder: renewed by the document whenever the steps change. */
    std::array<uint64_t, 2> stepRevision {};
    /** Sample player: filtered downsampling. */
    bool filteredPlayback = true;
    /** Passes its signal unprocessed. */
    bool bypassed = false;
    /** Shown in its small form. */
    bool minimized = false;
    /** Visualizer: shows its graph only. */
    bool visualizerGraphOnly = false;
    /** Pads modules. */
    bool padNotesLocked = false;
    /** Snapshot switch: bit i set while snapshot slot i is filled; kept up to date by the document. */
    uint64_t snapshotSlotMask = 0;
    /** Snapshot switch: bits set in `snapshotSlotMask`. */
    int32_t snapshotSlotCount = 0;
    /** Gate buttons: 1..8 buttons. */
    int32_t buttons = 4;
    /** Counted modules: inputs beyond the kind's base count. */
    int32_t extraInputs = 0;
    /** CV mixer: has the submix outputs. */
    bool submixes = false;
    /** Pitch shifter only. */
    bool binaryModeCC = false;
    /** 0 Auto, 1 Mono, 2 Poly. */
    int32_t voiceMode = 0;
    /** Per parameter: keeps its value across patch replacement and randomisation. */
    std::array<bool, maxParameterValues> locked {};
    /** Per parameter: MIDI controller 0..127, -1 none. */
    std::array<int32_t, maxParameterValues> midiCC;
    /** Advanced LFO: curve points, each -1..1; one sine period by default. */
    std::array<float, lfoPointCount> lfoPoints;
    /** Advanced LFO: loop points, start below end, both 0..127. */
    int32_t lfoLoopStart = 0;
    int32_t lfoLoopEnd = 127;
    /** Advanced LFO waveform preset, -1..6. */
    int32_t lfoPreset = 0;
    /** Host module: editor area. */
    float hostWidth = 832.0f, hostHeight = 680.0f;
    /** Host module: the hosted plug-in, null when none. */
    std::shared_ptr<HostedPlugin> hostedPlugin;
    /** Host module: 16, 32 or 64 samples. */
    int32_t hostBufferSize = 64;
    /** Host module: hosted parameter id to CV input. */
    std::map<juce::String, HostCvAssignment> hostCvAssignments;
    /** Text module size. */
    float textWidth = 384.0f, textHeight = 224.0f;
    /** CV shaper size. */
    float shaperWidth = 400.0f, shaperHeight = 522.0f;
    /** Bounce pad size. */
    float padSize = 244.0f;
    /** Text module notes, at most 8192 characters. */
    juce::String notes;
    /** Text module font size, 10..48. */
    int32_t notesFontSize = 18;
    /** Sample player and granular oscillator: the file of the loaded sample. */
    juce::String samplePath;
    /** The decoded sample, null when none is loaded. */
    SampleDataPtr sample;
    /** Wavetable oscillator and filter: index of the built-in wavetable, 0..17. */
    int32_t builtinWavetable = 0;
    /** Wavetable oscillator and filter: a loaded wavetable, null when none. */
    WavetablePtr wavetable;
    /** Filter: formant frequencies in Hz, each 20..20000. */
    std::array<std::array<float, 3>, 2> formants { { { 800.0f, 3000.0f, 10000.0f },
                                                     { 800.0f, 3000.0f, 10000.0f } } };
    /** Identity of this instance, 0 until the document assigns one. */
    uint64_t instanceToken = 0;
    /** Identity in parameter snapshots, given on the first capture; all zero for none. */
    SnapshotKey snapshotKey {};
    /** External Module: its provider, type, ports and values. */
    std::shared_ptr<ExternalModuleState> external;
    /** Graphic EQ: shows its sliders. */
    bool eqSliders = false;

    ModuleRecord();

    /** Extra inputs plus the kind's base count (4 for the sequential switch, else 2). */
    int getInputCount() const;

    /** The socket that `socket` names in this module's descriptor, or null when its port is outside the
        list. The module id of `socket` is not looked at. */
    const PortSpec* getPortSpec (const SocketRef& socket) const;

    /** 4, 8 or 16 for the pads kinds, the button count for gate buttons, else 0. */
    int getPadCount() const;

    /** A meter may show this output: it exists, carries no note or pitch, and is no pad gate. */
    bool isMeterableOutput (int outputIndex) const;

    /** Squared distance between the two modules' rectangles on the canvas; 0 when they touch or overlap. */
    float gapSquaredTo (const ModuleRecord& other) const;
};
} // namespace nodewharf
