/*
 * Checks which input sockets count as shown on snapshot switch and host modules, and that removing
 * cables into hidden inputs leaves the others alone. Two tests ask about single ports; the third
 * runs a document state through the removal and compares what is left.
 */
#include "canvas/HiddenInputs.h"

#include "CanvasTestPatches.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
TEST (HiddenInputs, SnapshotSwitchShowsSelectAndTheTriggersOfFilledSlots)
{
    Patch patch;
    auto& snapshotSwitch = addModule (patch, kind::snapshotSwitch, 1);
    snapshotSwitch.snapshotSlotMask =
        (uint64_t { 1 } << 0) | (uint64_t { 1 } << 3) | (uint64_t { 1 } << 4) | (uint64_t { 1 } << 63);

    // SELECT sits at input 4, so slots 0 to 3 are inputs 0 to 3 and later slots lie one higher:
    // bit 4 shows input 5, bit 63 input 64. Inputs 65 and -1 belong to no slot.
    const struct
    {
        int port;
        bool shown;
    } cases[] = {
        { 0, true },  // slot 0
        { 1, false }, // slot 1 empty
        { 3, true },  // slot 3
        { 4, true },  // SELECT, always
        { 5, true },  // slot 4
        { 7, false }, // slot 6 empty
        { 64, true }, // slot 63
        { 65, false }, { -1, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isSocketShownOnCanvas (snapshotSwitch, c.port, false), c.shown) << "input " << c.port;
    // Input 1 was hidden above for its empty slot; the last argument alone shows it.
    EXPECT_TRUE (isSocketShownOnCanvas (snapshotSwitch, 1, true));
}

TEST (HiddenInputs, HostWithoutPluginHidesItsExtraInputs)
{
    Patch patch;
    const auto& host = addModule (patch, kind::host, 1);
    for (const auto port : { 0, 3, 6, 13 })
        EXPECT_TRUE (isSocketShownOnCanvas (host, port, false)) << port;
    for (const auto port : { 4, 5, 14, 20 })
        EXPECT_FALSE (isSocketShownOnCanvas (host, port, false)) << port;
}

TEST (HiddenInputs, CopyDropsOnlyTheCablesIntoHiddenInputsInOrder)
{
    DocumentState state;
    addModule (state.patch, kind::oscillator, 1);
    addModule (state.patch, kind::snapshotSwitch, 2).snapshotSlotMask = 1u << 5;
    addModule (state.patch, kind::host, 3);
    connect (state.patch, 1, 0, 2, 7); // slot 6 empty: hidden
    connect (state.patch, 1, 0, 2, 6); // slot 5 filled
    connect (state.patch, 1, 0, 3, 4); // host extra input: hidden
    connect (state.patch, 1, 0, 3, 0);
    connect (state.patch, 1, 0, 2, 4); // SELECT

    removeCablesIntoHiddenInputs (state);

    // Vectors compare by position, so the kept cables must also stay in the order they were
    // connected.
    const std::vector<CableRecord> expected { cable (1, 0, 2, 6), cable (1, 0, 3, 0), cable (1, 0, 2, 4) };
    EXPECT_EQ (state.patch.cables, expected);
}
} // namespace
} // namespace nodewharf
