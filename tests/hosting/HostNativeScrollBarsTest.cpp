/*
 * Tables of areas and editor sizes go through layoutScrollBars, and the view and both bars it
 * returns are compared with rectangles worked out by hand for a bar 16 units thick.
 */
#include "hosting/HostNativeScrollBars.h"

#include "support/GeometryPrinters.h"

#include <gtest/gtest.h>

// Where an editor that is not scaled gets scroll bars: only where it really is larger than its area, a
// rounding of the fit shows none, and a bar that one dimension needs can make the other need one.

namespace nodewharf::hostNative
{
namespace
{
using R = juce::Rectangle<int>;

TEST (HostNativeScrollBars, ABarShowsWhereTheEditorExceedsItsAreaByTwoPhysicalPixels)
{
    // The right edge is at 410 and the bottom at 320, so a side bar starts at x = 410 - 16 = 394
    // and a bottom bar at y = 320 - 16 = 304.
    const R area { 10, 20, 400, 300 };
    constexpr int bar = scrollBarThickness;
    struct Case
    {
        const char* what;
        juce::Point<int> editor;
        double physicalPerUnit;
        // A bar that does not show must equal a default rectangle, all zeros; one that is merely
        // empty would not match.
        R view, horizontal, vertical;
    };
    // For an editor of 500 x 290, the width needs the bottom bar, which leaves 284 of the height;
    // 290 exceeds that by 6, so the side bar shows too and the view is 384 x 284. The side bar
    // keeps the full height of 300 and with it the corner, so the bottom bar is 384 wide.
    const Case cases[] = {
        { "fits", { 400, 300 }, 1.0, area, {}, {} },
        { "one physical pixel over in each: a rounding", { 401, 301 }, 1.0, area, {}, {} },
        { "two physical pixels wider", { 402, 284 }, 1.0, { 10, 20, 400, 284 }, { 10, 304, 400, 16 }, {} },
        { "one unit taller at two physical pixels to a unit",
          { 384, 301 },
          2.0,
          { 10, 20, 384, 300 },
          {},
          { 394, 20, 16, 300 } },
        { "wider, and taller than what the bottom bar leaves",
          { 500, 290 },
          1.0,
          { 10, 20, 384, 284 },
          { 10, 304, 384, 16 },
          { 394, 20, 16, 300 } },
        { "wider, with room under the bottom bar",
          { 500, 284 },
          1.0,
          { 10, 20, 400, 284 },
          { 10, 304, 400, 16 },
          {} },
        { "taller, and wider than what the side bar leaves",
          { 390, 400 },
          1.0,
          { 10, 20, 384, 284 },
          { 10, 304, 384, 16 },
          { 394, 20, 16, 300 } },
        { "taller, with room beside the side bar",
          { 384, 400 },
          1.0,
          { 10, 20, 384, 300 },
          {},
          { 394, 20, 16, 300 } },
        { "a bar counts only where the editor exceeds the other way", { 398, 301 }, 1.0, area, {}, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto layout = layoutScrollBars (area, c.editor, bar, c.physicalPerUnit);
        EXPECT_EQ (layout.view, c.view);
        EXPECT_EQ (layout.horizontalBar, c.horizontal);
        EXPECT_EQ (layout.verticalBar, c.vertical);
    }
}

TEST (HostNativeScrollBars, ABarTakesAtMostTheWholeArea)
{
    // The bar is 16 thick but the area only 10 wide, so the bar is cut to 10 and nothing is left
    // for the view.
    const auto layout = layoutScrollBars ({ 0, 0, 10, 300 }, { 20, 600 }, scrollBarThickness, 1.0);
    EXPECT_EQ (layout.verticalBar, R (0, 0, 10, 300));
    EXPECT_TRUE (layout.view.isEmpty());
}
} // namespace
} // namespace nodewharf::hostNative
