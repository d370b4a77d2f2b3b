/*
 * Lays out the top bar for a width, with or without the tempo box, and checks the rectangles by
 * item. The first test fixes the positions at the base width of 1320; the second changes the width
 * and follows one item from each group. The right group keeps its distance from the right edge,
 * and the centre group moves half as far.
 */
#include "editor/model/TopBarLayout.h"
#include "support/GeometryPrinters.h"

#include <gtest/gtest.h>

namespace
{
using namespace nodewharf::ui;
using R = juce::Rectangle<int>;

TEST (TopBarLayoutTest, AtTheBaseWidthEachPartIsWhereItBelongs)
{
    const struct
    {
        // The tempo box takes 114 and a gap of 8, so the transport moves left by 122, from 970 to
        // 848, and the centre group by half of that, from 478 to 417. Without tempo its item has
        // empty bounds.
        bool tempo;
        TopBarItem item;
        R bounds;
    } cases[] = {
        { false, centreBoxItem, { 478, 8, 322, 29 } },
        { false, prevPresetItem, { 480, 9, 21, 12 } },
        { false, nextPresetItem, { 480, 23, 21, 12 } },
        { false, presetBoxItem, { 501, 9, 202, 25 } },
        { false, savePresetItem, { 704, 9, 31, 25 } },
        { false, deletePresetItem, { 736, 9, 31, 25 } },
        { false, randomizeItem, { 768, 9, 31, 25 } },
        { false, transportBoxItem, { 970, 8, 60, 29 } },
        { false, voicesBoxItem, { 1038, 8, 108, 29 } },
        { false, rightBoxItem, { 1154, 8, 152, 29 } },
        { false, undoItem, { 1159, 10, 24, 24 } },
        { false, redoItem, { 1189, 10, 24, 24 } },
        { false, notificationsItem, { 1219, 12, 20, 20 } },
        { false, notificationBadgeItem, { 1231, 9, 11, 16 } },
        { false, settingsItem, { 1249, 12, 20, 20 } },
        { false, bypassItem, { 1279, 12, 20, 20 } },
        { false, tempoBoxItem, {} },
        { false, logoClickItem, { 0, 0, 150, 46 } },
        { true, centreBoxItem, { 417, 8, 322, 29 } },
        { true, transportBoxItem, { 848, 8, 60, 29 } },
        { true, tempoBoxItem, { 916, 8, 114, 29 } },
        { true, tempoFieldItem, { 916, 8, 114, 29 } },
        { true, voicesBoxItem, { 1038, 8, 108, 29 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (layoutTopBar (1320, c.tempo)[c.item], c.bounds)
            << "item " << c.item << " tempo " << c.tempo;
    // The anchor is a point, not an item, so it is checked apart from the table.
    EXPECT_EQ (layoutTopBar (1320, false).notificationAnchor, juce::Point<int> (1238, 15));
}

TEST (TopBarLayoutTest, TheRightGroupFollowsTheEdgeAndTheCentreHalfTheChange)
{
    const struct
    {
        int width;
        bool tempo;
        // At 1420 the bar is 100 wider: transport and bypass move by 100, the centre by 50. At
        // 1000 with tempo half the change would put the centre at 257, but the transport at 528
        // allows only 528 - 8 - 322 = 198.
        int centreX, transportX, bypassX;
    } cases[] = {
        { 1420, false, 528, 1070, 1379 },
        { 1220, false, 428, 870, 1179 },
        { 1420, true, 467, 948, 1379 },
        // Narrow in the standalone program the centre group keeps 8 from the transport.
        { 1118, true, 316, 646, 1077 },
        { 1000, true, 198, 528, 959 },
    };
    for (const auto& c : cases)
    {
        const auto layout = layoutTopBar (c.width, c.tempo);
        EXPECT_EQ (layout[centreBoxItem].getX(), c.centreX) << c.width;
        EXPECT_EQ (layout[transportBoxItem].getX(), c.transportX) << c.width;
        EXPECT_EQ (layout[bypassItem].getX(), c.bypassX) << c.width;
        // Equality is reached once the bar is narrow: at 1118, 316 + 322 + 8 is exactly 646. Wider
        // bars leave more room.
        EXPECT_LE (layout[centreBoxItem].getRight() + 8, layout[transportBoxItem].getX()) << c.width;
        // The preset box keeps its offset, 501 - 478 at the base width, so the centre group moves
        // as one piece.
        EXPECT_EQ (layout[presetBoxItem].getX() - layout[centreBoxItem].getX(), 23);
    }
}
} // namespace
