/*
 * Compares layoutWindow, layoutToolbox and two small sizing functions with tables of exact
 * results. A change to a margin or panel size therefore shows as a wrong number in several rows at
 * once. The rows also fix what hidden or squeezed parts report: they keep a position, and often a
 * size of zero, next to a flag that says whether they show.
 */
#include "editor/model/WindowLayout.h"

#include "support/GeometryPrinters.h"

#include <gtest/gtest.h>

using namespace nodewharf::ui;
using R = juce::Rectangle<int>;

namespace
{
// The processor's interface flags.
constexpr int browser = 1, savedGroups = 2, keyboard = 4, macros = 8, radar = 16, snapshots = 32;

// One window and flag set with the layout expected for it. A part that is not shown still has
// bounds: the module browser keeps its full width, the tabs and side panel shrink to width 0 and
// the performance bar to height 0.
struct PanelCase
{
    const char* what;
    int width, height, flags;
    R moduleBrowser;
    bool browserVisible, savedGroupsTab;
    R canvas, badge;
    R macrosTab, snapshotsTab, sidePanel;
    bool tabsVisible, macroPanelVisible, snapshotPanelVisible;
    R performanceBar;
    bool performanceBarVisible;
};
} // namespace

// The rows share one geometry. A margin of 2 runs along the sides and bottom, and the panels start
// at y 46. The side panel takes 250 at the right, its two tabs the lowest 44 of that, and the
// performance bar 106 at the bottom. So at 1320 by 750 with everything shown the canvas runs from
// 216 to 1318 - 250 = 1068, 852 wide, and ends at 748 - 106 = 642. The badge is centred in the
// canvas, 20 below its top: 216 + (852 - 380) / 2 = 452.
TEST (WindowLayout, PanelsFollowTheInterfaceFlags)
{
    // clang-format off
    const PanelCase cases[] = {
        { "browser and radar (the default 17)", 1320, 750, browser | radar,
          { 2, 46, 214, 702 }, true, false, { 216, 46, 1102, 702 }, { 577, 66, 380, 92 },
          { 1318, 704, 0, 44 }, { 1318, 704, 0, 44 }, { 1318, 46, 0, 658 }, false, false, false,
          { 2, 748, 1316, 0 }, false },
        { "with keyboard and macro panel", 1320, 750, browser | radar | keyboard | macros,
          { 2, 46, 214, 596 }, true, false, { 216, 46, 852, 596 }, { 452, 66, 380, 92 },
          { 1068, 598, 125, 44 }, { 1193, 598, 125, 44 }, { 1068, 46, 250, 552 }, true, true, false,
          { 2, 642, 1316, 106 }, true },
        { "the snapshots tab selected", 1320, 750, browser | macros | snapshots,
          { 2, 46, 214, 702 }, true, false, { 216, 46, 852, 702 }, { 452, 66, 380, 92 },
          { 1068, 704, 125, 44 }, { 1193, 704, 125, 44 }, { 1068, 46, 250, 658 }, true, false, true,
          { 2, 748, 1316, 0 }, false },
        { "snapshots selected while the side panel is hidden", 1320, 750, snapshots,
          { 2, 46, 214, 702 }, false, false, { 2, 46, 1316, 702 }, { 470, 66, 380, 92 },
          { 1318, 704, 0, 44 }, { 1318, 704, 0, 44 }, { 1318, 46, 0, 658 }, false, false, false,
          { 2, 748, 1316, 0 }, false },
        { "saved groups tab in the browser", 1320, 750, browser | savedGroups,
          { 2, 46, 214, 702 }, true, true, { 216, 46, 1102, 702 }, { 577, 66, 380, 92 },
          { 1318, 704, 0, 44 }, { 1318, 704, 0, 44 }, { 1318, 46, 0, 658 }, false, false, false,
          { 2, 748, 1316, 0 }, false },
        { "the smallest plug-in window, everything shown", 1024, 581, browser | keyboard | macros,
          { 2, 46, 214, 427 }, true, false, { 216, 46, 556, 427 }, { 304, 66, 380, 92 },
          { 772, 429, 125, 44 }, { 897, 429, 125, 44 }, { 772, 46, 250, 383 }, true, true, false,
          { 2, 473, 1020, 106 }, true },
        { "a window too small for the badge", 250, 200, browser | macros,
          { 2, 46, 214, 152 }, true, false, { 216, 46, -218, 152 }, { 107, 66, 0, 92 },
          { -2, 154, 125, 44 }, { 123, 154, 125, 44 }, { -2, 46, 250, 108 }, true, true, false,
          { 2, 198, 246, 0 }, false },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto layout = layoutWindow (c.width, c.height, c.flags, 1.0f);
        EXPECT_EQ (layout.moduleBrowser, c.moduleBrowser);
        EXPECT_EQ (layout.moduleBrowserVisible, c.browserVisible);
        EXPECT_EQ (layout.savedGroupsTab, c.savedGroupsTab);
        // The width may be negative: a window 250 wide leaves -2 - 216 = -218, reported as it is,
        // while the badge's width stops at 0.
        EXPECT_EQ (layout.canvas, c.canvas);
        EXPECT_EQ (layout.cableInsertionBadge, c.badge);
        EXPECT_EQ (layout.macrosTab, c.macrosTab);
        EXPECT_EQ (layout.snapshotsTab, c.snapshotsTab);
        EXPECT_EQ (layout.sidePanel, c.sidePanel);
        EXPECT_EQ (layout.tabsVisible, c.tabsVisible);
        // Follows the flag even while the side panel is hidden; the snapshot panel's visibility
        // needs both flags.
        EXPECT_EQ (layout.snapshotsSelected, (c.flags & snapshots) != 0);
        EXPECT_EQ (layout.macroPanelVisible, c.macroPanelVisible);
        EXPECT_EQ (layout.snapshotPanelVisible, c.snapshotPanelVisible);
        EXPECT_EQ (layout.performanceBar, c.performanceBar);
        EXPECT_EQ (layout.performanceBarVisible, c.performanceBarVisible);
    }
}

namespace
{
// One canvas and toolbox factor with the packing expected for it. Row 1 has no field because it
// starts at the origin.
struct ToolboxCase
{
    const char* what;
    R canvas;
    float factor;
    int buttonSize;
    juce::Point<int> content;
    /** Content coordinates of the hand tool (row 2) and the fit button (row 3). */
    juce::Point<int> row2, row3;
    /** x of each separator, in panel coordinates, and the y range they share. */
    std::vector<float> separatorsX;
    float separatorTop, separatorBottom;
};
} // namespace

// A row that does not fit on the current line starts a new one. The room for content is the canvas
// width less 36: a width of 218 leaves 182, just enough for row 2 with its closing separator. The
// separators go with row 2: one before it, dropped when row 2 starts a line, one inside and one
// after it. When even that does not fit, the unit shrinks: 127 leaves 91, half of 182, and buttons
// of 14 instead of 28.
TEST (WindowLayout, ToolboxRowsPackAndWrap)
{
    // clang-format off
    const ToolboxCase cases[] = {
        { "wide canvas: one line", { 216, 46, 1102, 702 }, 1.0f, 28, { 456, 28 }, { 144, 0 }, { 336, 0 },
          { 152.0f, 264.0f, 344.0f }, 22.0f, 42.0f },
        { "room for rows 1 and 2 only", { 2, 46, 436, 702 }, 1.0f, 28, { 326, 60 }, { 144, 0 }, { 0, 32 },
          { 152.0f, 264.0f, 344.0f }, 22.0f, 42.0f },
        { "218 wide: three lines at unit 1", { 2, 46, 218, 702 }, 1.0f, 28, { 182, 92 }, { 0, 32 }, { 0, 64 },
          { 120.0f, 200.0f }, 54.0f, 74.0f },
        { "the largest toolbox factor on a wide canvas", { 216, 46, 1102, 702 }, 1.75f, 49, { 798, 49 }, { 252, 0 }, { 588, 0 },
          { 253.0f, 449.0f, 588.0f }, 25.0f, 60.0f },
        { "a narrow canvas shrinks the unit", { 2, 46, 127, 702 }, 1.0f, 14, { 91, 46 }, { 0, 16 }, { 0, 32 },
          { 69.0f, 109.0f }, 36.0f, 46.0f },
        { "between 25 and 36 wide the unit is 0", { 2, 46, 30, 702 }, 1.0f, 0, { 0, 0 }, { 0, 0 }, { 0, 0 },
          { 18.0f, 18.0f, 18.0f }, 18.0f, 18.0f },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto toolbox = layoutToolbox (c.canvas, c.factor);
        ASSERT_TRUE (toolbox.has_value());
        const auto e = c.buttonSize;
        EXPECT_EQ (toolbox->buttonSize, e);
        EXPECT_EQ (juce::Point<int> (toolbox->contentWidth, toolbox->contentHeight), c.content);
        EXPECT_EQ (toolbox->allowedArea, R (c.canvas.getX() + 12, c.canvas.getY() + 12,
                                            c.canvas.getWidth() - 24, c.canvas.getHeight() - 24));
        // The content has 6 of padding on each side. With the outer margin of 12 that makes the 18
        // added to the button positions below.
        EXPECT_EQ (toolbox->innerSize, c.content + juce::Point<int> (12, 12));
        EXPECT_EQ (toolbox->topInset, c.content.y + 24);
        EXPECT_EQ (toolbox->toolboxInsetHeight, c.content.y + 24);
        EXPECT_EQ (toolbox->toolboxInsetWidth, c.content.x + 24);

        // Row 1 at the origin, each row's buttons e apart by the gap, 18 into the panel.
        const auto g = toolbox->gap, s = toolbox->groupGap, r = toolbox->readoutWidth;
        const auto at = [] (juce::Point<int> p, int x, int size)
        { return R (18 + p.x + x, 18 + p.y, size, size); };
        // Gap, group gap and readout width are read back from the result, so these checks cover
        // how the buttons line up, while the table pins where the rows start.
        EXPECT_EQ (toolbox->buttons[browserButton], at ({}, 0, e));
        EXPECT_EQ (toolbox->buttons[radarButton], at ({}, 3 * (e + g), e));
        EXPECT_EQ (toolbox->buttons[handToolButton], at (c.row2, 0, e));
        EXPECT_EQ (toolbox->buttons[zoomToolButton], at (c.row2, 2 * (e + g), e));
        EXPECT_EQ (toolbox->buttons[signalFlowButton], at (c.row2, 3 * e + 2 * g + s, e));
        EXPECT_EQ (toolbox->buttons[cableLockButton], at (c.row2, 4 * e + 3 * g + s, e));
        EXPECT_EQ (toolbox->buttons[fitButton], at (c.row3, 0, e));
        EXPECT_EQ (toolbox->buttons[zoomOutButton], at (c.row3, e + g, e));
        EXPECT_EQ (toolbox->readout, R (18 + c.row3.x + 2 * e + g, 18 + c.row3.y, r, e));
        EXPECT_EQ (toolbox->buttons[zoomInButton], at (c.row3, 2 * e + g + r, e));

        // Must stop here on a mismatch, as the loop indexes both lists.
        ASSERT_EQ (toolbox->separators.size(), c.separatorsX.size());
        for (size_t i = 0; i < c.separatorsX.size(); ++i)
        {
            EXPECT_FLOAT_EQ (toolbox->separators[i].getStartX(), c.separatorsX[i]) << i;
            EXPECT_FLOAT_EQ (toolbox->separators[i].getEndX(), c.separatorsX[i]) << i;
            EXPECT_FLOAT_EQ (toolbox->separators[i].getStartY(), c.separatorTop) << i;
            EXPECT_FLOAT_EQ (toolbox->separators[i].getEndY(), c.separatorBottom) << i;
        }
        // Buttons of size 0 come with no font height, and an empty optional must not be
        // dereferenced.
        EXPECT_EQ (toolbox->readoutFontHeight.has_value(), e > 0);
        if (e > 0)
        {
            EXPECT_FLOAT_EQ (*toolbox->readoutFontHeight, (float) e / 2.0f);
        }
    }
}

// The margin of 12 on each side uses up 24 in both directions: 25 leaves an area of 1 and a
// toolbox, 24 leaves none.
TEST (WindowLayout, NoToolboxOnACanvasOf24OrLess)
{
    EXPECT_FALSE (layoutToolbox ({ 2, 46, 24, 702 }, 1.0f).has_value());
    EXPECT_FALSE (layoutToolbox ({ 2, 46, 500, 20 }, 1.0f).has_value());
    EXPECT_TRUE (layoutToolbox ({ 2, 46, 25, 25 }, 1.0f).has_value());
}

TEST (WindowLayout, ToolboxFactorsAndThePresetBrowserPanel)
{
    EXPECT_FLOAT_EQ (toolboxFactor (0), 1.0f);
    EXPECT_FLOAT_EQ (toolboxFactor (1), 1.5f);
    EXPECT_FLOAT_EQ (toolboxFactor (2), 1.75f);
    EXPECT_FLOAT_EQ (toolboxFactor (7), 1.75f);

    // The window size less 16, at most the wanted width and a height of 500, at least 520 by 260.
    // So 500 high gives 484, 250 high gives 234 raised to 260, and 500 wide gives 484 raised to
    // 520.
    EXPECT_EQ (presetBrowserPanelSize (1320, 500, 900), juce::Point<int> (900, 484));
    EXPECT_EQ (presetBrowserPanelSize (1320, 250, 900),
               juce::Point<int> (900, 260)); // taller than the window
    EXPECT_EQ (presetBrowserPanelSize (500, 750, 900), juce::Point<int> (520, 500));
    EXPECT_EQ (presetBrowserPanelSize (800, 750, 900), juce::Point<int> (784, 500));
}
