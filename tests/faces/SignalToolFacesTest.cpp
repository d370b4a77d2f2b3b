/*
 * Checks which snapshot row a press on the Snapshot Switch meets and when its button for opening
 * the snapshots responds. Both tests take a function from the kind's face entry and call it
 * directly with points in module coordinates, so nothing is painted.
 */
#include "faces/SignalToolFaces.h"

#include "document/DefaultPatches.h"
#include "document/DocumentState.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
TEST (SnapshotHitTests, RowsListTheFilledSlotsInOrder)
{
    const auto rowAt = faceOf (kind::snapshotSwitch).snapshotRowAt;
    ASSERT_NE (rowAt, nullptr);
    DocumentState state;
    // Gaps between the slots matter: a row's number differs from its slot's, so row 1 has to find
    // slot 10.
    for (const auto slot : { 2, 10, 40 })
        state.snapshots[(size_t) slot] = std::make_shared<const SnapshotParameters>();
    // Rows are 34 high and begin at y = 51, so the centre of row 2 is at 51 + 68 + 17 = 136.
    const auto rowCentre = [] (int row) { return juce::Point (100.0f, 51.0f + 34.0f * (float) row + 17.0f); };
    const struct
    {
        const char* what;
        juce::Point<float> local;
        int rowCount;
        std::optional<int> slot;
    } cases[] = {
        { "row 0", rowCentre (0), 4, 2 },
        { "row 1", rowCentre (1), 4, 10 },
        { "row 2", rowCentre (2), 4, 40 },
        { "row 3: no fourth snapshot", rowCentre (3), 4, std::nullopt },
        { "below the list", rowCentre (3), 3, std::nullopt },
        { "an empty list", rowCentre (0), 0, std::nullopt },
        { "left of the list", { 15.9f, 60.0f }, 4, std::nullopt },
        { "the right edge is outside", { 300.0f, 60.0f }, 4, std::nullopt },
        { "the top edge is inside", { 16.0f, 51.0f }, 4, 2 },
    };
    for (const auto& c : cases)
    {
        auto module = makeModuleRecord (kind::snapshotSwitch, 1, {});
        // The row count comes from the module and the filled slots from the document. A press
        // finds a slot only when both reach that row.
        module.snapshotSlotCount = c.rowCount;
        const auto found = rowAt (state, module, c.local);
        ASSERT_EQ (found.has_value(), c.slot.has_value()) << c.what;
        if (found)
        {
            EXPECT_EQ (found->first, *c.slot) << c.what;
            EXPECT_TRUE (found->second.contains (c.local)) << c.what;
            EXPECT_EQ (found->second.getHeight(), 34.0f);
        }
    }
}

TEST (SnapshotHitTests, TheOpenSnapshotsButtonShowsOnlyWithoutSnapshots)
{
    const auto opens = faceOf (kind::snapshotSwitch).opensSnapshotsAt;
    ASSERT_NE (opens, nullptr);
    const auto module = makeModuleRecord (kind::snapshotSwitch, 1, {});
    const juce::Point<float> onButton (100.0f, 60.0f), offButton (60.0f, 60.0f);
    EXPECT_TRUE (opens (module, onButton));
    EXPECT_FALSE (opens (module, offButton));

    auto stored = module;
    stored.snapshotSlotCount = 1;
    stored.snapshotSlotMask = 1;
    auto bypassed = module, minimized = module;
    bypassed.bypassed = true;
    minimized.minimized = true;
    // Each copy differs from the working module in one respect, stored snapshots, bypass or
    // minimizing, and each is enough to disable the button.
    for (const auto* m : { &stored, &bypassed, &minimized })
        EXPECT_FALSE (opens (*m, onButton));
    EXPECT_EQ (faceOf (kind::vca).opensSnapshotsAt, nullptr) << "only the Snapshot Switch shows the button";
}
} // namespace
} // namespace nodewharf
