/*
 * Checks, without a window, when a macro slot counts as in use and how the macro rows stack. The
 * layout's inputs and its row positions and heights are indexed by slot; only the order array
 * decides which row comes first.
 */
#include "performance/MacroPanelLayout.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace nodewharf;

TEST (MacroPanelLayout, SlotInUse)
{
    struct Case
    {
        const char* what;
        std::function<void (Patch&)> change;
        bool expected;
    };
    // Each case changes slot 3 of a default patch. Controller 0 counts as an assignment, while a
    // knob value alone does not.
    const Case cases[] = {
        { "empty slot", [] (Patch&) {}, false },
        { "a target", [] (Patch& p) { p.macros[3].targets.push_back ({}); }, true },
        { "a name", [] (Patch& p) { p.macros[3].name = "Cutoff"; }, true },
        { "MIDI controller 0", [] (Patch& p) { p.macroMidiCC[3] = 0; }, true },
        { "placed on the performance view", [] (Patch& p) { p.macroPerformancePositions[3].placed = true; },
          true },
        { "only a position", [] (Patch& p) { p.macros[3].value = 0.5f; }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Patch patch;
        c.change (patch);
        EXPECT_EQ (isMacroSlotInUse (patch, 3), c.expected);
    }
    // With 64 slots the last index is 63, so 64 must give false.
    EXPECT_FALSE (isMacroSlotInUse (Patch {}, 64));
}

TEST (MacroPanelLayout, RowsStackInTheOrderWithTheAddButtonAfterThem)
{
    std::array<int32_t, macroSlotCount> order {};
    std::iota (order.begin(), order.end(), 0);
    // The visible rows now come in the order 7, 0, 9.
    std::swap (order[0], order[7]);
    std::array<bool, macroSlotCount> visible {}, expanded {};
    expanded.fill (true);
    std::array<int, macroSlotCount> targets {};
    visible[0] = visible[7] = visible[9] = true;
    targets[7] = 2;
    targets[9] = 3;
    expanded[9] = false;

    const auto layout = layoutMacroRows (order, visible, targets, expanded);
    EXPECT_EQ (layout.visibleRows, 3);
    EXPECT_EQ (layout.y[7], 0);
    EXPECT_EQ (layout.height[7], 2 * 66 + 90);
    // Row 7 is 2 * 66 + 90 = 222 high and a gap of 4 follows, giving 226. Row 9 then starts at 226
    // + 87 + 4 = 317.
    EXPECT_EQ (layout.y[0], 226);
    EXPECT_EQ (layout.height[0], 87);
    EXPECT_EQ (layout.y[9], 317);
    // Its three targets add nothing while collapsed, so it is as high as row 0, which has none.
    EXPECT_EQ (layout.height[9], 87) << "collapsed";
    EXPECT_TRUE (layout.addButtonVisible);
    EXPECT_EQ (layout.addButtonY, 408 + 2);
    EXPECT_EQ (layout.contentHeight, 408 + 87);
}

TEST (MacroPanelLayout, AllRowsShownHideTheAddButton)
{
    std::array<int32_t, macroSlotCount> order {};
    std::iota (order.begin(), order.end(), 0);
    std::array<bool, macroSlotCount> visible {}, expanded {};
    visible.fill (true);
    expanded.fill (true);
    std::array<int, macroSlotCount> targets {};
    targets[0] = 1;

    const auto layout = layoutMacroRows (order, visible, targets, expanded);
    EXPECT_FALSE (layout.addButtonVisible);
    // The slot with one target takes 160 and the other 63 take 91 each, gaps included. The last
    // gap is dropped because no button follows, leaving 5889.
    EXPECT_EQ (layout.contentHeight, (66 + 90 + 4) + 63 * (87 + 4) - 4);
}
