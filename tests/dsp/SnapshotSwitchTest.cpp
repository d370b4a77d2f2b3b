/*
 * Checks the trigger and selection logic of the snapshot switch as sequences of calls on one
 * SnapshotSwitchState, where each result depends on what the earlier calls left in it.
 */
#include "dsp/SnapshotSwitch.h"

#include <gtest/gtest.h>

using namespace nodewharf;

TEST (SnapshotSwitch, TriggersCountOnlyWhenTheyRise)
{
    SnapshotSwitchState s;
    EXPECT_EQ (snapshotSwitchRisingTriggers (s, 0b101), 0u) << "already high on the first sample: no request";
    EXPECT_EQ (snapshotSwitchRisingTriggers (s, 0b101), 0u);
    EXPECT_EQ (snapshotSwitchRisingTriggers (s, 0b111), 0b010u);
    EXPECT_EQ (snapshotSwitchRisingTriggers (s, 0b010), 0u);
    // Bit 0 fell in the call before, so it counts as a new rise here along with bit 63; bit 1
    // stayed high.
    EXPECT_EQ (snapshotSwitchRisingTriggers (s, 1ull << 63 | 0b011), (1ull << 63) | 1u);
}

TEST (SnapshotSwitch, SelectionRequestsOnlyANewSnapshot)
{
    SnapshotSwitchState s;
    EXPECT_EQ (snapshotSwitchSelection (s, 0, 3), 3);
    EXPECT_EQ (snapshotSwitchSelection (s, 0, 3), -1) << "the same snapshot is not asked again";
    EXPECT_EQ (snapshotSwitchSelection (s, 1, 7), 7);
    EXPECT_EQ (s.selectedEntry, 1);
    snapshotSwitchForgetSelection (s);
    EXPECT_EQ (s.selectedEntry, -1);
    EXPECT_EQ (snapshotSwitchSelection (s, 1, 7), 7) << "after SELECT was unpatched it asks again";
}
