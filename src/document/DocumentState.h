#pragma once

#include "document/Patch.h"

#include <bitset>

namespace nodewharf
{
/** The captured parameters of one snapshot slot. Immutable once stored; shared between states. */
struct SnapshotParameters
{
    /** Module snapshot key to (parameter id to value). */
    std::map<SnapshotKey, std::map<juce::String, float>> moduleParameters;
    /** Macro slot 0..63 to position, for every effective macro. */
    std::map<int32_t, float> macroPositions;
};

/** How a snapshot recall glides, handed to the patch listener with the new patch. */
struct SnapshotMorph
{
    /** Milliseconds; 0 when no Snapshot Switch times the recall. */
    float morphTimeMs = 0.0f;
    /** The Snapshot Switch that times it, 0 when none. */
    int32_t switchModuleId = 0;
    /** Its instance token, 0 when none. */
    uint64_t switchToken = 0;
    /** Module id to the parameters that glide; the others jump. */
    std::map<int32_t, std::bitset<maxParameterValues>> morphMasks;
    /** The document generation after the recall. */
    int64_t serial = 0;
    /** The current snapshot before the recall, -1 none. */
    int32_t fromSlot = -1;
    /** The recalled slot. */
    int32_t toSlot = -1;
};

/** One module of a loaded patch as wiring suggestions judge it. */
struct BaselineModule
{
    bool bypassed = false;
    float x = 0.0f, y = 0.0f;
    Kind kind = 0;
    int32_t id = 0;
};

/** The patch as it was loaded, in module and cable order. Immutable once made. */
struct WiringSuggestionBaseline
{
    std::vector<BaselineModule> modules;
    std::vector<CableRecord> cables;
};

/** Everything one document edit may change. A plain value; copying shares the snapshots and the baseline. */
struct DocumentState
{
    Patch patch;
    /** Null for an empty slot. */
    std::array<std::shared_ptr<const SnapshotParameters>, snapshotSlotCount> snapshots;
    /** Empty for the default name. */
    std::array<juce::String, snapshotSlotCount> snapshotNames;
    /** -1 for none. */
    int32_t currentSnapshot = -1;
    /** Canvas view. */
    float panX = 32.0f, panY = 24.0f, zoom = 1.0f;
    /** Null when none. */
    std::shared_ptr<const WiringSuggestionBaseline> wiringBaseline;
    /** The preset file this patch was loaded from or saved as, "(Init)" for the edition's own patch, empty
        for none. No part of the patch file: held here so that undo and redo bring back the name of the patch
        they restore. */
    juce::String presetPath;
    /** True while the patch is as the file at `presetPath` holds it: just loaded or saved, or brought back there
        by undo or redo. Every edit that enters the history clears it. No part of the patch file. */
    bool matchesPresetFile = false;
};

/** One step of the document's history: the whole state before a change. */
struct UndoEntry
{
    DocumentState state;
    /** 0 for a layout-only change. */
    int32_t changeFlags = 0;
    int32_t mergeKey = 0;
    /** Milliseconds of the high-resolution clock; 0 without a merge key. */
    double timeMs = 0.0;
};
} // namespace nodewharf
