/*
 * Tests how cables look and how little of them is redrawn. The first half asks for the appearance
 * and the coverage of single cables, using geometry cached from a small row of modules. The second
 * half paints a whole PatchCanvas and reads the rebuild and redraw counters of its geometry cache
 * and cable layer. Those counters move during painting, so each change is followed by a frame
 * before they are checked.
 */
#include "canvas/CableDrawing.h"
#include "canvas/PatchCanvas.h"

#include "CanvasTestPatches.h"
#include "support/PixelProbes.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
/** Modules 1 → 2 → 3 in a row, far apart, and a poly cable from module 4. */
struct CableRow
{
    // The modules stand at x 0, 600, 1200 and 1800. Cable index i joins module i + 1 to module i +
    // 2, so index 1 runs from module 2 to module 3.
    CableRow()
    {
        for (int i = 0; i < 4; ++i)
            addModule (patch, kind::vca, i + 1).x = 600.0f * (float) i;
        connect (patch, 1, 0, 2, 0);
        connect (patch, 2, 0, 3, 0);
        connect (patch, 3, 0, 4, 0);
        DocumentState state;
        state.patch = patch;
        cache.update (state, 1.0f, false);
    }

    // One index picks both the cable and its geometry, so the cache must have been updated from
    // this same patch.
    CableAppearance look (int index, const CableLook& l) const
    {
        return cableAppearance (patch, index, cache.geometries()[(size_t) index], l);
    }

    Patch patch;
    CableGeometryCache cache;
};

TEST (CableDrawing, OpacityAndWidthFollowSelectionHighlightAndHover)
{
    CableRow row;
    // CableLook holds a pointer to the selection, so these sets have to outlive every look made
    // from them.
    const std::set<int32_t> none, first { 1 };
    const auto& path = row.cache.geometries()[1].path;
    const auto hoverOverCable1 = path.getPointAlongPath (path.getLength() / 2.0f);
    // Cable 0 starts at module 1 and so touches the selection { 1 }; cable 1 joins modules 2 and 3
    // and fades to 0.24. A hover dims just the cable beneath it, to 0.15, and highlighting cable 1
    // makes it opaque and 1.4 times as wide.
    const struct
    {
        const char* what;
        const std::set<int32_t>* selection;
        int highlighted;
        std::optional<juce::Rectangle<float>> hover;
        int cable;
        float opacity, thickness;
    } cases[] = {
        { "nothing selected", &none, -1, {}, 0, 0.66f, 1.0f },
        { "touches the selection", &first, -1, {}, 0, 0.95f, 1.0f },
        { "another module selected", &first, -1, {}, 1, 0.24f, 1.0f },
        { "the selected cable", &none, 1, {}, 1, 1.0f, 1.4f },
        { "under the hover", &none, -1, juce::Rectangle<float> (4.0f, 4.0f).withCentre (hoverOverCable1), 1,
          0.15f, 1.0f },
        { "beside the hover", &none, -1, juce::Rectangle<float> (4.0f, 4.0f).withCentre (hoverOverCable1), 0,
          0.66f, 1.0f },
    };
    for (const auto& c : cases)
    {
        const auto appearance = row.look (c.cable, { c.selection, c.highlighted, c.hover, {} });
        EXPECT_FLOAT_EQ (appearance.opacity, c.opacity) << c.what;
        EXPECT_FLOAT_EQ (appearance.thickness, c.thickness) << c.what;
    }

    // The highlight multiplies the style's own thickness: 2.8 x 1.4 = 3.92. It also changes the
    // colour, but for the highlighted cable alone.
    CableStyle thick;
    thick.thickness = 2.8f;
    EXPECT_FLOAT_EQ (row.look (1, { &none, 1, {}, thick }).thickness, 2.8f * 1.4f);
    EXPECT_NE (row.look (1, { &none, 1, {}, {} }).colour, row.cache.geometries()[1].colour);
    EXPECT_EQ (row.look (0, { &none, 1, {}, {} }).colour, row.cache.geometries()[0].colour);
}

TEST (CableDrawing, ACableOverAHostedEditorDimsWhereItsStrokeShows)
{
    CableRow row;
    const std::set<int32_t> none;
    // One flag per cable, by cable index. A set flag dims the cable to 0.15, the same as a hover
    // does.
    const std::vector<bool> overEditor { false, true, false };
    CableLook look { &none, -1, {}, {} };
    look.overHostEditor = &overEditor;
    EXPECT_FLOAT_EQ (row.look (1, look).opacity, 0.15f);
    EXPECT_FLOAT_EQ (row.look (0, look).opacity, 0.66f);
    EXPECT_FLOAT_EQ (row.look (1, { &none, 1, {}, {} }).opacity, 1.0f) << "no coverage: highlighted";

    // A module drawn above the target end hides the cable's last stretch.
    Patch covered = row.patch;
    // Module 5 is added last and so lies above module 2, whose position it takes. The end of cable
    // 0 is then under it.
    auto& cover = addModule (covered, kind::vca, 5);
    cover.x = covered.modules[1].x;
    cover.y = covered.modules[1].y;
    CableGeometryCache cache;
    DocumentState state;
    state.patch = covered;
    cache.update (state, 1.0f, false);
    const auto& hidden = cache.geometries()[0];
    const auto& open = row.cache.geometries()[0];
    // Without an occlusion piece nothing would be hidden, and the cases below would prove nothing.
    ASSERT_FALSE (hidden.occlusionPieces.empty());
    const auto end = hidden.path.getPointAlongPath (hidden.path.getLength());
    const auto middle = hidden.path.getPointAlongPath (hidden.path.getLength() / 2.0f);
    const auto around = [] (juce::Point<float> p)
    { return juce::Rectangle<float> (10.0f, 10.0f).withCentre (p); };
    const struct
    {
        const char* what;
        const CableGeometry* geometry;
        const Patch* patch;
        juce::Rectangle<float> area;
        bool covers;
    } cases[] = {
        { "its middle", &hidden, &covered, around (middle), true },
        { "its end under the module above", &hidden, &covered, around (end), false },
        { "its end with nothing above", &open, &row.patch, around (end), true },
        { "beside it", &open, &row.patch, around (middle + juce::Point (0.0f, 200.0f)), false },
    };
    // Coverage counts the stroke only where it can be seen, whereas the intersection test after
    // the loop ignores modules lying above. The same area at the hidden end therefore gives false
    // here and true there.
    for (const auto& c : cases)
        EXPECT_EQ (cableCoversRect (*c.patch, *c.geometry, c.area, 1.4f), c.covers) << c.what;
    EXPECT_TRUE (cableIntersectsRect (hidden, around (end), 1.4f)) << "the path itself passes there";
}

// Holds a canvas showing the four-module row. At zoom 0.5 the last module starts 900 pixels to the
// right of the first, within the canvas width of 1200.
class CanvasCables : public ::testing::Test
{
protected:
    CanvasCables()
    {
        DocumentState state;
        state.patch = CableRow().patch;
        state.zoom = 0.5f;
        document.replaceState (state, true);
        // Lets the canvas receive the document's change before a test reads its state.
        test::pumpMessages();
        canvas.setBounds (0, 0, 1200, 500);
    }

    juce::Image frame() { return test::paintImage (canvas); }

    PatchDocument document;
    EngineDisplayExchange exchange;
    // The canvas is built from references to the document and the exchange, so it must be declared
    // after them, which also destroys it first.
    PatchCanvas canvas { document, exchange, juce::File() };
};

TEST_F (CanvasCables, AnUnchangedFrameReusesTheLayerAndAHoverRedrawsItsBands)
{
    frame();
    EXPECT_EQ (canvas.getCableLayer().fullRedraws(), 1);
    frame();
    EXPECT_EQ (canvas.getCableLayer().fullRedraws(), 1);
    EXPECT_EQ (canvas.getCableLayer().bandRedraws(), 0);

    const auto& geometry = canvas.getCableGeometry().geometries()[1];
    const auto middle = geometry.path.getPointAlongPath (geometry.path.getLength() / 2.0f);
    // The hover rectangle sits on the middle of cable 1, which changes the opacity of that cable
    // only.
    canvas.setHoverRectangle (juce::Rectangle<float> (4.0f, 4.0f).withCentre (middle));
    frame();
    EXPECT_EQ (canvas.getCableLayer().fullRedraws(), 1);
    EXPECT_EQ (canvas.getCableLayer().bandRedraws(), 1);
    const auto bands = canvas.getCableLayer().lastBands().getBounds();
    // The whole cable is dimmed, not just the spot under the hover, so the redrawn bands must span
    // its full path. Cable 2 keeps its look and must stay outside them.
    EXPECT_TRUE (bands.contains (geometry.path.getBounds()));
    EXPECT_FALSE (bands.contains (canvas.getCableGeometry().geometries()[2].path.getBounds().getCentre()));

    // A selection changes the opacity of cables all over the canvas, so the layer is redrawn in
    // full.
    canvas.setSelection ({ 1 }, 1);
    frame();
    EXPECT_EQ (canvas.getCableLayer().fullRedraws(), 2);
}

TEST_F (CanvasCables, AMoveRebuildsTheLayoutAndACableChangeEverything)
{
    frame();
    // The count so far serves as a baseline, so the test doesn't rely on how many rebuilds the
    // setup caused.
    const auto full = canvas.getCableGeometry().fullRebuilds();
    // Module 2 stands at 600, 0 and moves 32 to the right. That bends its cables without changing
    // what they join, so the curves are rebuilt and the rest is kept.
    document.moveModules ({ { 2, { 600.0f, 0.0f } } }, { 32.0f, 0.0f });
    test::pumpMessages();
    frame();
    EXPECT_EQ (canvas.getCableGeometry().fullRebuilds(), full);
    EXPECT_EQ (canvas.getCableGeometry().layoutRebuilds(), 1);
    EXPECT_EQ (canvas.getCableLayer().fullRedraws(), 2);

    // Removing module 4 takes the cable from module 3 with it, leaving two of the three.
    document.removeModules ({ 4 }, false);
    test::pumpMessages();
    frame();
    EXPECT_EQ (canvas.getCableGeometry().fullRebuilds(), full + 1);
    EXPECT_EQ (canvas.getCableGeometry().geometries().size(), 2u);
}

TEST_F (CanvasCables, EveryCableEndsOnItsSocketsCentres)
{
    // No frame has been painted in this test, so the geometry is brought up to date by hand.
    canvas.updateCableGeometry (false);
    const auto& state = canvas.getState();
    const auto& geometries = canvas.getCableGeometry().geometries();
    ASSERT_EQ (geometries.size(), state.patch.cables.size());
    for (size_t i = 0; i < geometries.size(); ++i)
    {
        const auto& path = geometries[i].path;
        EXPECT_LT (path.getPointAlongPath (0.0f).getDistanceFrom (
                       socketCanvasPosition (state.patch, state.patch.cables[i].from)),
                   1.0e-3f);
        // The far end is found by measuring along the flattened curve, where rounding adds up,
        // hence a tolerance ten times wider than at the start.
        EXPECT_LT (path.getPointAlongPath (path.getLength())
                       .getDistanceFrom (socketCanvasPosition (state.patch, state.patch.cables[i].to)),
                   1.0e-2f);
    }
}
} // namespace
} // namespace nodewharf
