#pragma once

#include "document/DocumentState.h"

#include <optional>

namespace nodewharf
{
/** The last snapshot recall, as the snapshot panel and the canvas show its progress. "No recall" is serial 0
    with both slots -1. */
struct SnapshotRecallNotice
{
    /** The document generation the recall started. */
    int64_t serial = 0;
    int32_t fromSlot = -1;
    int32_t toSlot = -1;
    /** Milliseconds of the document's clock when the recall started. */
    double startTimeMs = 0.0;
    float morphTimeMs = 0.0f;
};

/** The Snapshot Switch that asks for a recall. */
struct SnapshotSwitchSource
{
    int32_t moduleId = 0;
    uint64_t instanceToken = 0;
    /** Non-zero: refuse when the slot is already the current snapshot. */
    int32_t skipIfCurrent = 0;
};

/** What the snapshot panel lists. */
struct SnapshotSummaries
{
    /** Engaged for filled slots: the stored name, or the default name when that is empty. */
    std::array<std::optional<juce::String>, snapshotSlotCount> names;
    /** -1 for none. */
    int32_t currentSnapshot = -1;
    /** The document generation the summaries were read at. */
    int64_t generation = 0;
};

/** Any thread. The slot is 0..63 and holds parameters. */
bool isSnapshotSlotFilled (const DocumentState& state, int slot);

/** Any thread; allocates. Captures every parameter of every module that has some (Snapshot Switches
    excepted) under the module's snapshot key, and the position of every effective macro. A module without
    a key gets a fresh random one, written into `state`. */
SnapshotParameters captureSnapshotParameters (DocumentState& state);

/** Any thread. The macro position that reproduces the values the state's modules hold for every target the
    snapshot covers: the snapshot's stored position (or the macro's value) when it does so within the
    tolerance, else the middle of the window where every target does; none when the macro is not effective,
    a target is not covered or no position reaches every value. */
std::optional<float> macroPositionFromSnapshot (const DocumentState& state,
                                                const SnapshotParameters& snapshot, int macroSlot);
} // namespace nodewharf
