#pragma once

#include <cstdint>

namespace nodewharf
{
/** One snapshot switch (kind 102): which trigger inputs were high, and the snapshot its SELECT input chose
    last. It makes no sound; the renderer turns what it reports into snapshot requests. Plain. */
struct SnapshotSwitchState
{
    /** Bit n: the trigger of snapshot slot n was high on the previous sample. */
    uint64_t triggerLevels = 0;
    /** The levels were seen once: a trigger already high on the first sample does not count. */
    bool primed = false;
    /** The entry of the available-snapshot list SELECT chose, and the slot it holds; -1 for none. */
    int32_t selectedEntry = -1;
    int32_t selectedSnapshot = -1;
};

/** Audio thread. The triggers that rose on this sample (bit n for slot n), from this sample's levels. */
inline uint64_t snapshotSwitchRisingTriggers (SnapshotSwitchState& state, uint64_t levels) noexcept
{
    const auto rising = state.primed ? levels & ~state.triggerLevels : 0;
    state.triggerLevels = levels;
    state.primed = true;
    return rising;
}

/** Audio thread. SELECT chose list entry `entry` (worked out with `selectedEntry` as the previous one),
    which holds snapshot slot `snapshot`: returns the slot to request by selection, or -1 while it is the one
    chosen last. */
inline int32_t snapshotSwitchSelection (SnapshotSwitchState& state, int32_t entry, int32_t snapshot) noexcept
{
    state.selectedEntry = entry;
    if (snapshot == state.selectedSnapshot)
        return -1;
    state.selectedSnapshot = snapshot;
    return snapshot;
}

/** Audio thread. SELECT has no cable, or there is nothing to select: the next selection is requested anew. */
inline void snapshotSwitchForgetSelection (SnapshotSwitchState& state) noexcept
{
    state.selectedEntry = -1;
    state.selectedSnapshot = -1;
}
} // namespace nodewharf
