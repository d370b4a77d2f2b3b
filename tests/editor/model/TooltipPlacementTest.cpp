/*
 * Places tooltip cards of given sizes by their controls in a 1320 x 750 window and compares the
 * exact rectangles.
 */
#include "editor/model/TooltipPlacement.h"
#include "support/GeometryPrinters.h"

#include <gtest/gtest.h>

namespace
{
using namespace nodewharf::ui;
using R = juce::Rectangle<int>;

TEST (TooltipPlacementTest, ATipStandsByItsOwnControlAndInsideTheWindow)
{
    const R window (0, 0, 1320, 750);
    const struct
    {
        const char* what;
        R anchor;
        juce::Point<int> size;
        R expected;
    } cases[] = {
        // The right half of the top bar: the framework's mouse rule would put it left, under the neighbour.
        { "centred under a top-bar button", { 1259, 10, 24, 24 }, { 80, 31 }, { 1231, 40, 80, 31 } },
        { "above a control with no room below", { 600, 700, 40, 40 }, { 100, 31 }, { 570, 663, 100, 31 } },
        { "moved in at the right edge", { 1300, 10, 20, 24 }, { 120, 31 }, { 1200, 40, 120, 31 } },
        { "moved in at the left edge", { 2, 10, 20, 24 }, { 120, 31 }, { 0, 40, 120, 31 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The card is centred on its anchor with a gap of 6: 1259 + 12 - 40 = 1231 across, 34 + 6
        // = 40 down. At 700 the card would end at 777, past 750, so it goes above, to 700 - 6 - 31
        // = 663. At the edges it slides in: 1250 becomes 1200, and -48 becomes 0.
        EXPECT_EQ (placeTooltipAt (c.anchor, c.size, window), c.expected);
    }
}
} // namespace
