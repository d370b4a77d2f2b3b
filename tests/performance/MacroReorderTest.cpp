/*
 * Checks the arithmetic of reordering macro rows without any component: where a lifted row would
 * land, which neighbour a key move passes, and when a press turns into a drag. The first two are
 * plain functions fed with row positions, visibility and order. The last is a small state machine
 * that takes positions and times as arguments, so the tests need neither a mouse nor a clock.
 */
#include "performance/MacroReorder.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace nodewharf;

namespace
{
/** Three collapsed rows (slots 0, 1, 2) at 0, 91 and 182 in a 300 x 400 viewport scrolled to the top. */
MacroRowsAtDragStart threeRows()
{
    MacroRowsAtDragStart rows;
    // The order covers all slots, though just three are visible; the others must be passed over.
    std::iota (rows.order.begin(), rows.order.end(), 0);
    for (int slot = 0; slot < 3; ++slot)
    {
        rows.visible[(size_t) slot] = true;
        // 87 of height plus a gap of 4.
        rows.startY[(size_t) slot] = slot * 91;
        rows.height[(size_t) slot] = 87;
    }
    return rows;
}

constexpr MacroReorderViewport topOfList { 300, 400, 0, 400 };
// How far below the lifted row's top the pointer holds it: with the pointer at y 83 the top is at
// 43.
constexpr int grab = 40;
} // namespace

TEST (MacroReorder, DropTargetFollowsTheLiftedRowWithHysteresis)
{
    // An empty `current` means that no target was chosen before, an empty `expected` that the row
    // stays where it is.
    struct Case
    {
        const char* what;
        int dragged, liftedTop;
        std::optional<MacroDropTarget> current, expected;
    };
    // Moving up, the lifted top is compared with a row's middle; moving down, the lifted bottom.
    // Row 0's middle is 43.5, so a top of 43 passes it and 44 does not; once chosen, the limit
    // moves 8 further to 51.5, so 51 holds and 52 lets go. Row 2's middle is 225.5, and a top of
    // 139 puts the bottom at 226.
    const Case cases[] = {
        { "second row lifted just past the first row's middle lands first",
          1,
          43,
          {},
          MacroDropTarget { 0, false } },
        { "one pixel less far stays where it is", 1, 44, {}, {} },
        { "the chosen target holds 8 pixels longer", 1, 51, MacroDropTarget { 0, false },
          MacroDropTarget { 0, false } },
        { "and lets go after them", 1, 52, MacroDropTarget { 0, false }, {} },
        { "second row past the third row's middle lands after it", 1, 139, {}, MacroDropTarget { 2, true } },
        { "first row dragged to the bottom lands after the last", 0, 140, {}, MacroDropTarget { 2, true } },
        { "first row dragged a little passes the second only", 0, 60, {}, MacroDropTarget { 1, true } },
    };
    const auto rows = threeRows();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (
            findMacroDropTarget (rows, topOfList, { 100, c.liftedTop + grab }, c.dragged, grab, c.current),
            c.expected);
    }
}

TEST (MacroReorder, NoDropTargetOutsideTheVisibleContent)
{
    const auto rows = threeRows();
    // Inside the viewport these heights would give a target, so the position alone rules it out.
    // The right and bottom edges, 300 and 400, already count as outside.
    for (const auto p : { juce::Point<int> { -1, 50 }, { 100, -1 }, { 300, 50 }, { 100, 400 } })
    {
        SCOPED_TRACE (p.toString());
        EXPECT_FALSE (findMacroDropTarget (rows, topOfList, p, 1, grab, {}));
    }
    // A viewport without width contains no point, not even x 0.
    EXPECT_FALSE (findMacroDropTarget (rows, { 0, 400, 0, 400 }, { 0, 50 }, 1, grab, {}));
}

TEST (MacroReorder, DropTargetSkipsHiddenRows)
{
    auto rows = threeRows();
    rows.visible[0] = false;
    // The lifted top is at 0, which would pass slot 0's middle if that row were shown.
    EXPECT_FALSE (findMacroDropTarget (rows, topOfList, { 100, grab }, 1, grab, {}));
}

TEST (MacroReorder, KeysMoveNextToTheNearestShownRow)
{
    std::array<int32_t, macroSlotCount> order {};
    std::iota (order.begin(), order.end(), 0);
    // The order becomes 5, 1, 2, 3, 4, 0, so a slot's number and its position differ and mixing
    // them up would show.
    std::swap (order[0], order[5]); // slot 5 shown first
    std::array<bool, macroSlotCount> visible {};
    visible[5] = visible[1] = visible[3] = true; // order: 5, 1, 3 shown; 2 hidden between 1 and 3

    struct Case
    {
        const char* what;
        int slot, step, expected;
    };
    // The result is the neighbour's slot, not its position, or -1 when there is none. From slot 1
    // downwards, position 2 holds hidden slot 2, so the search goes on to slot 3.
    const Case cases[] = {
        { "Up on the second shown row passes the first", 1, -1, 5 },
        { "Down skips the hidden slot", 1, 1, 3 },
        { "Up on the first shown row finds nothing", 5, -1, -1 },
        { "Down on the last shown row finds nothing", 3, 1, -1 },
        { "a slot outside the order finds nothing", 64, 1, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (macroKeyMoveNeighbour (order, visible, c.slot, c.step), c.expected);
    }
}

TEST (MacroReorder, PressLiftsAfterSixPixelsAndTouchWaitsForTheLongPress)
{
    using Phase = ReorderPress::Phase;
    // A move uses just the position and a tick just the time; the other value is there to make the
    // case readable.
    struct Step
    {
        enum
        {
            move,
            tick
        } kind;
        juce::Point<int> position;
        double timeMs;
        Phase expected;
    };
    struct Case
    {
        const char* what;
        bool touch;
        std::vector<Step> steps;
    };
    const juce::Point<int> at { 10, 10 };
    // A mouse press is armed at once, a touch has to be held for 350 ms first. From (10, 10) to
    // (14, 14) is the root of 32, about 5.66, which is cut to 5 and stays below 6. For a touch, 2
    // pixels of wobble while waiting are tolerated, but 6 pixels end the press, so that a swipe is
    // not taken for a drag.
    const Case cases[] = {
        { "mouse: 5 pixels stay armed, 6 lift",
          false,
          { { Step::move, { 15, 10 }, 0, Phase::armed }, { Step::move, { 16, 10 }, 0, Phase::dragging } } },
        { "mouse: a diagonal of 5.8 pixels truncates to 5",
          false,
          { { Step::move, { 14, 14 }, 0, Phase::armed } } },
        { "touch: moving 6 pixels before the long press gives up",
          true,
          { { Step::tick, at, 349, Phase::pending }, { Step::move, { 10, 16 }, 349, Phase::idle } } },
        { "touch: held 350 ms arms, then 6 pixels lift",
          true,
          { { Step::move, { 12, 10 }, 100, Phase::pending },
            { Step::tick, at, 350, Phase::armed },
            { Step::move, { 10, 16 }, 400, Phase::dragging } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ReorderPress press;
        // Pressing at time 0 makes the times in the steps equal to the time held.
        press.press (c.touch, at, 0.0);
        EXPECT_EQ (press.getPhase(), c.touch ? Phase::pending : Phase::armed);
        for (const auto& step : c.steps)
        {
            if (step.kind == Step::tick)
                press.tick (step.timeMs);
            else
                press.move (step.position);
            EXPECT_EQ (press.getPhase(), step.expected);
        }
    }
}
