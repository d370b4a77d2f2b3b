/*
 * Checks the view arithmetic of the canvas: zooming about an anchor, fitting a patch into an area,
 * and finding the group, resize border or module under a screen point. The tests build small
 * patches and ViewTransform values by hand and pass them to free functions, so no component or
 * document takes part. Points are often given in canvas coordinates and sent through
 * canvasToScreen first, which makes the forward and backward mappings answer for each other.
 */
#include "canvas/CanvasView.h"

#include "CanvasTestPatches.h"
#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
TEST (CanvasView, ZoomAroundKeepsTheAnchorStillAndClamps)
{
    const ViewTransform view { 40.0f, -12.0f, 0.8f };
    const juce::Point<float> anchor (300.0f, 200.0f);
    const auto world = view.screenToCanvas (anchor);

    // The first and last values lie outside 0.1 to 2.0. The anchor must hold for them too, so the
    // pan has to follow from the clamped zoom: a request for 0.05 is placed as 0.1.
    for (const auto zoom : { 0.05f, 0.1f, 0.5f, 1.3f, 2.0f, 3.0f })
    {
        const auto zoomed = zoomedAround (view, zoom, anchor);
        EXPECT_FLOAT_EQ (zoomed.zoom, juce::jlimit (0.1f, 2.0f, zoom));
        EXPECT_NEAR (zoomed.canvasToScreen (world).x, anchor.x, 1.0e-3f);
        EXPECT_NEAR (zoomed.canvasToScreen (world).y, anchor.y, 1.0e-3f);
    }

    // A request for 2.4 clamps to the 2.0 already in use. The comparison is exact, so the pan must
    // not drift either.
    const ViewTransform atMaximum { 10.0f, 20.0f, 2.0f };
    EXPECT_EQ (zoomedAround (atMaximum, 2.4f, anchor), atMaximum);
}

TEST (CanvasView, FitCases)
{
    EXPECT_EQ (fittedView ({}, 1000.0f, 700.0f, 0.0f), (ViewTransform { 32.0f, 24.0f, 1.0f }));

    Patch tiny;
    addModule (tiny, kind::vca, 1);
    // A lone module would allow a much larger zoom here, but fitting stops at 1.25, below the 2.0
    // that zoomedAround permits.
    EXPECT_FLOAT_EQ (fittedView (tiny, 1600.0f, 1200.0f, 0.0f).zoom, 1.25f);

    Patch wide;
    addModule (wide, kind::vca, 1);
    addModule (wide, kind::vca, 2).x = 90000.0f;
    // Showing 90000 units in 1000 pixels needs a zoom near 0.011, so the lower limit of 0.1
    // decides.
    EXPECT_FLOAT_EQ (fittedView (wide, 1000.0f, 700.0f, 0.0f).zoom, 0.1f);

    // Centred in the area below the reserved band.
    Patch one;
    addModule (one, kind::filter, 1);
    const auto reservedTop = 120.0f;
    const auto view = fittedView (one, 1000.0f, 700.0f, reservedTop);
    const auto centre = view.canvasToScreen (getModuleRectangle (one.modules[0]).getCentre());
    EXPECT_NEAR (centre.x, 500.0f, 1.0e-3f);
    // The free area is 580 high below the band, so its centre is at 120 + 290 = 410.
    EXPECT_NEAR (centre.y, reservedTop + (700.0f - reservedTop) / 2.0f, 1.0e-3f);
}

TEST (CanvasView, GroupsUnderAPoint)
{
    Patch patch;
    addGroup (patch, 1, {}, { 0.0f, 0.0f, 400.0f, 300.0f });
    addGroup (patch, 2, {}, { 200.0f, 100.0f, 400.0f, 300.0f });
    const ViewTransform view { 10.0f, 20.0f, 0.5f };
    // Probes are written in canvas coordinates, while groupAt expects screen ones.
    const auto at = [&] (float x, float y)
    { return groupAt (patch, view, view.canvasToScreen (juce::Point<float> (x, y))); };

    EXPECT_EQ (at (100.0f, 100.0f), 1);
    EXPECT_EQ (at (300.0f, 200.0f), 2); // the later group wins where they overlap
    EXPECT_EQ (at (1.0f, 1.0f), 0);     // outside the rounded corner
    EXPECT_EQ (at (700.0f, 100.0f), 0);
}

TEST (CanvasView, GroupResizeBorderFollowsTheZoom)
{
    Patch patch;
    addGroup (patch, 1, {}, { 0.0f, 0.0f, 1000.0f, 1000.0f });
    // The border is 12 canvas units times the zoom, in whole pixels: 0.54 gives 6.48, listed as 6.
    const struct
    {
        float zoom;
        int border;
    } cases[] = { { 0.5f, 6 }, { 0.54f, 6 }, { 1.0f, 12 }, { 2.0f, 24 } };
    for (const auto& c : cases)
    {
        const ViewTransform view { 0.0f, 0.0f, c.zoom };
        // Half way down the frame no corner is near, so the left edge alone can answer.
        const auto zone = [&] (float x) {
            return groupResizeZoneAt (patch, view, 1, { x, 500.0f * c.zoom }).getZoneFlags();
        };
        EXPECT_EQ (zone (static_cast<float> (c.border) - 1.0f), juce::ResizableBorderComponent::Zone::left)
            << c.zoom;
        EXPECT_EQ (zone (static_cast<float> (c.border) + 1.0f), 0) << c.zoom;
    }
    // An id that no group has gives no zone.
    EXPECT_EQ (groupResizeZoneAt (patch, {}, 7, { 0.0f, 0.0f }).getZoneFlags(), 0);

    Patch away; // a frame away from the origin has its edges where it is drawn
    addGroup (away, 2, {}, { 300.0f, 700.0f, 400.0f, 200.0f });
    const ViewTransform view { 10.0f, 20.0f, 1.0f };
    using Zone = juce::ResizableBorderComponent::Zone;
    // With the pan added, the frame spans 310 to 710 across and 720 to 920 down, so each of the
    // next three points lies 2 pixels inside an edge.
    EXPECT_EQ (groupResizeZoneAt (away, view, 2, { 708.0f, 820.0f }).getZoneFlags(), Zone::right);
    EXPECT_EQ (groupResizeZoneAt (away, view, 2, { 500.0f, 918.0f }).getZoneFlags(), Zone::bottom);
    EXPECT_EQ (groupResizeZoneAt (away, view, 2, { 312.0f, 722.0f }).getZoneFlags(), Zone::left | Zone::top);
    EXPECT_EQ (groupResizeZoneAt (away, view, 2, { 500.0f, 820.0f }).getZoneFlags(), 0);
}

TEST (CanvasView, ModuleLocalCoordinatesCarryTheKindScale)
{
    Patch patch;
    auto& module = addModule (patch, 29, 1);
    module.x = 100.0f;
    module.y = 50.0f;
    const ViewTransform view { 5.0f, 7.0f, 0.5f };
    const auto scale = moduleScaleForKind (29);
    EXPECT_FLOAT_EQ (scale, 1.08f);

    const auto local = juce::Rectangle<float> (10.0f, 20.0f, 30.0f, 40.0f);
    // The scale applies about the module's own origin, before its position is added: x becomes 10
    // * 1.08 + 100 = 110.8.
    EXPECT_EQ (moduleRectToCanvas (local, module),
               (juce::Rectangle<float> (10.0f * scale + 100.0f, 20.0f * scale + 50.0f, 30.0f * scale,
                                        40.0f * scale)));
    const auto screen = view.canvasToScreen (moduleRectToCanvas (local, module).getPosition());
    EXPECT_NEAR (toModuleLocal (view, screen, module).x, 10.0f, 1.0e-4f);
    EXPECT_NEAR (toModuleLocal (view, screen, module).y, 20.0f, 1.0e-4f);
    EXPECT_EQ (moduleAt (patch, view, screen), 1);
    // One canvas unit left of the module's edge at 100.
    EXPECT_EQ (moduleAt (patch, view, view.canvasToScreen (juce::Point<float> (99.0f, 50.0f))), 0);
}
} // namespace
} // namespace nodewharf
