/*
 * Checks the workspace's floating panel, its zoom readout and its icon buttons through geometry,
 * simulated drags and recorded painting. The panel's component is 12 units larger on each side
 * than the panel one sees, so positions given to it in its own coordinates include that margin,
 * while placement areas and visible bounds are in the parent's. A drag gives the panel an offset
 * from its area's corner, which later placements keep as far as the area has room. The readout and
 * the buttons stand alone and need no parent.
 */
#include "editor/widgets/WorkspaceIconButton.h"
#include "editor/widgets/WorkspaceZoomReadout.h"
#include "kit/painting/EditorPalette.h"
#include "kit/widgets/WorkspacePanel.h"
#include "support/GeometryPrinters.h"
#include "support/MouseEvents.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

using nodewharf::test::dragWithMouse;
using nodewharf::test::mouseEventFor;
using nodewharf::test::RecordingGraphicsContext;
namespace palette = nodewharf::ui::palette;

namespace
{
const juce::Colour navigationColour { 0xF5171A1F };

// Holds a panel with a margin of 12 in a parent that is larger than the areas used below. The
// parent is declared first, so the panel is destroyed before it.
struct PanelInParent : ::testing::Test
{
    PanelInParent()
    {
        parent.setBounds (0, 0, 1000, 800);
        parent.addAndMakeVisible (panel);
    }

    juce::Component parent;
    nodewharf::ui::WorkspacePanel panel { 12, navigationColour };
};
} // namespace

TEST_F (PanelInParent, PlacementKeepsThePanelInsideItsArea)
{
    struct Case
    {
        const char* what;
        // The area and the visible bounds are both in the parent's coordinates.
        juce::Rectangle<int> area;
        juce::Point<int> size;
        juce::Rectangle<int> visible;
    };
    const Case cases[] = {
        { "at the area's top-left", { 100, 50, 600, 400 }, { 200, 40 }, { 100, 50, 200, 40 } },
        { "an area smaller than the panel pins it to its top-left",
          { 100, 50, 60, 20 },
          { 200, 40 },
          { 100, 50, 200, 40 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new panel has not been dragged, so each case shows the placement alone.
        nodewharf::ui::WorkspacePanel fresh (12, navigationColour);
        parent.addAndMakeVisible (fresh);
        fresh.setClampedBounds (c.area, c.size);
        // In the second case 200 x 40 can't fit into 60 x 20. The panel keeps its size and its
        // top-left corner and runs out of the area to the right and below.
        EXPECT_EQ (fresh.getVisibleBounds(), c.visible);
        // The margin is added on each side: a visible (100, 50, 200, 40) makes a component of (88,
        // 38, 224, 64).
        EXPECT_EQ (fresh.getBounds(), c.visible.expanded (12));
    }
}

TEST_F (PanelInParent, APanelKeepsItsOffsetWhenTheAreaMoves)
{
    panel.setClampedBounds ({ 100, 50, 600, 400 }, { 200, 40 });
    dragWithMouse (panel, { 14.0f, 14.0f }, { 64.0f, 44.0f }); // 2 inside the frame, moved by (50, 30)
    EXPECT_EQ (panel.getVisibleBounds().getTopLeft(), juce::Point<int> (150, 80));

    // The drag left an offset of (50, 30), so the new left edge is 300 + 50 = 350.
    panel.setClampedBounds ({ 300, 50, 600, 400 }, { 200, 40 });
    EXPECT_EQ (panel.getVisibleBounds().getTopLeft(), juce::Point<int> (350, 80));
    // 250 - 200 leaves exactly the 50 units that the offset needs, so nothing moves yet.
    panel.setClampedBounds ({ 300, 50, 250, 400 }, { 200, 40 }); // narrower: clamped back in
    EXPECT_EQ (panel.getVisibleBounds().getTopLeft(), juce::Point<int> (350, 80));
    // Now only 220 - 200 = 20 units are free, so the panel goes to 300 + 20 = 320. Its height
    // still fits, and y stays at 80.
    panel.setClampedBounds ({ 300, 50, 220, 400 }, { 200, 40 });
    EXPECT_EQ (panel.getVisibleBounds().getTopLeft(), juce::Point<int> (320, 80));
}

TEST_F (PanelInParent, DragsStayInsideTheAreaAndStartOnlyOnTheFrame)
{
    const juce::Rectangle<int> area (100, 50, 600, 400);
    panel.setClampedBounds (area, { 200, 40 });

    struct Case
    {
        const char* what;
        // Both points are in the panel component's coordinates, where the visible panel starts at
        // (12, 12).
        juce::Point<float> from, to;
        juce::Point<int> expected;
    };
    // The furthest corner is the area's end less the panel's size: 100 + 600 - 200 = 500 and 50 +
    // 400 - 40 = 410.
    const Case cases[] = {
        { "far right and down stops at the area's corner", { 14, 14 }, { 2000, 2000 }, { 500, 410 } },
        { "far left and up stops at the area's origin", { 14, 14 }, { -2000, -2000 }, { 100, 50 } },
        { "pressing deep inside does not drag", { 60, 30 }, { 300, 200 }, { 100, 50 } },
        { "the margin is not the panel", { 5, 5 }, { 300, 200 }, { 100, 50 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The same panel serves all the cases, so without this the second would start where the
        // first drag ended.
        panel.setClampedBounds ({}, { 200, 40 }); // forget the offset, then place at the origin again
        panel.setClampedBounds (area, { 200, 40 });
        // The drag helper is given the panel directly, so the hit test that would normally choose
        // the component is asked here first. It keeps the press at (5, 5), in the margin, from
        // being sent.
        if (panel.hitTest ((int) c.from.x, (int) c.from.y))
            dragWithMouse (panel, c.from, c.to);
        EXPECT_EQ (panel.getVisibleBounds().getTopLeft(), c.expected);
        EXPECT_TRUE (area.contains (panel.getVisibleBounds()));
        // The release has to end the drag, even when the panel was stopped at an edge.
        EXPECT_FALSE (panel.isDragging());
    }
}

TEST_F (PanelInParent, OnlyTheVisiblePanelIsHitAndItsOuterSixUnitsAreFrame)
{
    panel.setClampedBounds ({ 100, 50, 600, 400 }, { 200, 40 });
    // In its own coordinates the visible panel covers 12 to 212 across and 12 to 52 down; 11 is
    // still margin.
    EXPECT_FALSE (panel.hitTest (11, 30));
    EXPECT_TRUE (panel.hitTest (12, 30));
    // The frame is the outer 6 units: 12 to 17 on the left and, as 52 - 6 = 46, from 46 on at the
    // bottom.
    EXPECT_TRUE (panel.isOnFrame ({ 17, 30 }));
    EXPECT_FALSE (panel.isOnFrame ({ 18, 30 }));
    EXPECT_TRUE (panel.isOnFrame ({ 100, 46 }));
    EXPECT_FALSE (panel.isOnFrame ({ 100, 45 }));
    // The margin lies outside the panel and so isn't frame either.
    EXPECT_FALSE (panel.isOnFrame ({ 5, 5 }));
}

TEST_F (PanelInParent, PaintsShadowBodyFrameAndSeparators)
{
    panel.setClampedBounds ({ 100, 50, 600, 400 }, { 200, 40 });
    // The second line starts and ends at y = 30 and has no height; it is there to be left out.
    panel.setSeparators (
        { juce::Line<float> (50.7f, 22.0f, 50.7f, 42.0f), juce::Line<float> (80.0f, 30.0f, 80.0f, 30.0f) });
    const auto context = RecordingGraphicsContext::record (panel);
    ASSERT_EQ (context->fillsOfColour (navigationColour).size(), 1u) << context->describe();
    EXPECT_EQ (context->fillsOfColour (juce::Colour (0xA860656D)).size(), 1u);
    const auto separators = context->fillsOfColour (palette::tabFill.withAlpha ((juce::uint8) 0xCC));
    ASSERT_EQ (separators.size(), 1u) << "a line without height is not drawn";
    // The line at x = 50.7 becomes a strip one unit wide on the whole unit 50, from y = 22 to 42.
    EXPECT_EQ (separators[0]->bounds, juce::Rectangle<float> (50.0f, 22.0f, 1.0f, 20.0f));
}

// The zoom asked for is the zoom at the press times e^(distance up / 100), with the distance held
// within 500 either way.
TEST (WorkspaceZoomReadout, DraggingUpOrDownScalesTheZoomAtThePress)
{
    nodewharf::ui::WorkspaceZoomReadout readout;
    readout.setBounds (0, 0, 32, 28);
    // The callback below only records and never writes this back, so each drag starts from 0.5
    // again.
    readout.currentZoom = 0.5f;
    std::vector<float> asked;
    int ends = 0;
    readout.onDragZoom = [&asked] (float zoom) { asked.push_back (zoom); };
    readout.onDragEnd = [&ends] { ++ends; };

    struct Case
    {
        const char* what;
        // Positive is up. Screen y grows downwards, which is why the drag's end point is the press
        // less this distance.
        float distanceUp;
        float factor;
    };
    const Case cases[] = {
        { "100 px up: e", 100.0f, std::exp (1.0f) },
        { "100 px down: 1 / e", -100.0f, std::exp (-1.0f) },
        { "beyond 500 px up the factor stays e^5", 900.0f, std::exp (5.0f) },
        { "beyond 500 px down it stays e^-5", -900.0f, std::exp (-5.0f) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        asked.clear();
        const juce::Point<float> press (16.0f, 14.0f);
        dragWithMouse (readout, press, press - juce::Point<float> (0.0f, c.distanceUp));
        ASSERT_EQ (asked.size(), 1u);
        // The tolerance is a thousandth of the result and not a fixed amount, as the results run
        // from about 0.0034 (0.5 x e^-5) to 74 (0.5 x e^5).
        EXPECT_NEAR (asked[0], 0.5f * c.factor, 1.0e-3f * asked[0]);
        EXPECT_FALSE (readout.isDragging());
    }
    // One end for each of the four drags above, those past the limit included.
    EXPECT_EQ (ends, 4);

    // The right button, or the left together with it, does not drag.
    asked.clear();
    // From 14 to -86 is 100 up, a distance that does ask for a zoom when the left button is used
    // alone.
    dragWithMouse (readout, { 16.0f, 14.0f }, { 16.0f, -86.0f },
                   juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier
                                       | juce::ModifierKeys::rightButtonModifier));
    EXPECT_TRUE (asked.empty());
    // A drag that never started must not report an end.
    EXPECT_EQ (ends, 4);
}

TEST (WorkspaceIconButton, EveryIconDrawsInsideItsButton)
{
    const int icons[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12 };
    for (const auto icon : icons)
        for (const auto on : { false, true })
        {
            SCOPED_TRACE (juce::String (icon) + (on ? " on" : " off"));
            nodewharf::ui::WorkspaceIconButton button ("Icon", icon, true);
            button.setBounds (0, 0, 28, 28);
            button.setToggleState (on, juce::dontSendNotification);
            const auto context = RecordingGraphicsContext::record (button);
            EXPECT_FALSE (context->fills().empty());
            // The button's own area, with its origin at (0, 0): an icon must not reach past the
            // edges in either state.
            EXPECT_TRUE (juce::Rectangle<float> (28.0f, 28.0f).contains (context->markedArea()))
                << context->describe();
        }
}

TEST (WorkspaceIconButton, TogglesShowTheirStateFromTheRadarOn)
{
    struct Case
    {
        const char* what;
        int icon;
        bool showsState;
    };
    // The browser and fit icons are toggled on like the others but must not be drawn in the toggle
    // colour.
    const Case cases[] = {
        { "browser", 3, false }, { "radar", 6, true }, { "zoom tool", 12, true }, { "fit", 2, false }
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        nodewharf::ui::WorkspaceIconButton button ("Icon", c.icon, false);
        button.setBounds (0, 0, 28, 28);
        button.setToggleState (true, juce::dontSendNotification);
        const auto context = RecordingGraphicsContext::record (button);
        // The state shows twice: as one faint background with alpha 0x24, and in the full toggle
        // colour checked below. The filter tells alphas apart, so the background can't satisfy
        // both checks.
        EXPECT_EQ (context->fillsOfColour (palette::toggleOn.withAlpha ((juce::uint8) 0x24)).size(),
                   c.showsState ? 1u : 0u)
            << context->describe();
        EXPECT_EQ (! context->fillsOfColour (palette::toggleOn).empty(), c.showsState);
    }
}

TEST (WorkspaceIconButton, PanelIconsThickenTheirBarWhenThePanelShows)
{
    const auto barWidth = [] (bool on)
    {
        nodewharf::ui::WorkspaceIconButton button ("Hide module browser", 3, false);
        button.setBounds (0, 0, 28, 28);
        button.setToggleState (on, juce::dontSendNotification);
        const auto context = RecordingGraphicsContext::record (button);
        const auto fills = context->fills();
        // The bar is the last thing drawn, hence the last fill. With no fills at all the width is
        // 0, so the expectation fails instead of reading from an empty list.
        return fills.empty() ? 0.0f : fills.back()->bounds.getWidth();
    };
    EXPECT_NEAR (barWidth (true), 3.2f, 1.0e-3f);
    EXPECT_NEAR (barWidth (false), 1.4f, 1.0e-3f);
}
