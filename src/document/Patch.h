#pragma once

#include "assets/TuningSettings.h"
#include "document/MacroRecords.h"
#include "document/PerformanceRecords.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
struct VoiceModules;

/** A frame on the canvas around some modules. */
struct ModuleGroup
{
    /** 1..1000000 */
    int32_t id = 0;
    /** Module ids. */
    std::vector<int32_t> members;
    /** The frame in canvas units, title bar included. */
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    /** At most 128 characters. */
    juce::String title;
    /** 0..7 */
    int32_t colour = 0;

    /** The area inside the frame's 24-unit border (and below the title bar when there is a title) where
        members are laid out; never negative in size. */
    juce::Rectangle<float> getContentArea() const;
};

/** One whole patch: a plain value, copied whole. Records refer to each other by id, never by pointer. */
struct Patch
{
    TuningSettings tuning;
    /** In drawing order on the canvas. */
    std::vector<ModuleRecord> modules;
    std::vector<CableRecord> cables;
    std::vector<ModuleGroup> groups;
    std::array<Macro, macroSlotCount> macros;
    /** The order the macro slots are shown in; always a permutation of 0..63. */
    std::array<int32_t, macroSlotCount> macroOrder;
    /** A macro slot index, -1..63. */
    int32_t initialEmptyMacro = 0;
    /** Per macro: MIDI controller 0..127, -1 none. */
    std::array<int32_t, macroSlotCount> macroMidiCC;
    std::array<MacroPerformancePosition, macroSlotCount> macroPerformancePositions {};
    std::array<PerformanceAppearance, macroSlotCount> macroAppearances {};
    std::vector<PerformanceElement> performanceElements;
    /** Beats per minute, 20..300. */
    float bpm = 120.0f;
    /** 1..16 */
    int32_t voices = 1;
    bool hostLatencyCompensation = true;

    Patch();

    /** Grows the frame of the first group that holds the module until the module's stored size (times its
        drawing scale) fits in the content area: the left edge moves left to the module, the right and
        bottom edges move out, the width stays at most 400000. The frame never moves up or shrinks; nothing
        happens without such a group or module. */
    void fitGroupToModule (int32_t moduleId);

    /** Minimizes or expands the first module with the id. The visualizer's small form is its graph alone;
        an expanded module in a group lengthens the group until it fits and stays inside its content area. */
    void applyMinimized (int32_t moduleId, bool minimized);

    /** Some group member that is a module lies outside its group's content area (0.01 allowed per edge). */
    bool hasModuleOutsideGroup() const;

    /** A meter or lamp may show this source: an existing module's meterable outputs (or, with no ports, an
        audio output or multi-out as a whole), or no source at all (module 0 or -1, both ports -1). */
    bool isValidMeterSource (int32_t sourceModule, int32_t sourcePort, int32_t sourceRightPort) const;

    /** The modules that make a voice with `source` (a sound or note source): the nearest fitting ones, and
        at any distance those already cabled as the voice wants them. */
    VoiceModules findVoiceModules (const ModuleRecord& source) const;

    /** `source` is a voice source whose whole voice is found and already cabled (feedback flags aside). */
    bool isSuggestedWiringPresent (const ModuleRecord& source) const;

    /** Takes MIDI controller `controller` away from every parameter and macro (a Pitch Shifter losing it
        from its parameter 4 also leaves binary mode); a controller below 0 changes nothing. */
    void unassignMidiCC (int32_t controller);

    /** 0 when the patch has no clocked module, 2 when at least one of them runs, else 1. */
    int32_t getTempoSyncUsage() const;

    /** Any thread; allocates. A patch of the modules with these ids (ids of no module are ignored), in module
        order, with the cables between them and the groups made only of them; with `withMacros`, also the
        macros all of whose targets lie on them, in their own slots (targets, value and name only). Every
        other field keeps the defaults of an empty patch. */
    Patch extractSubgraph (const std::vector<int32_t>& moduleIds, bool withMacros) const;
};
} // namespace nodewharf
