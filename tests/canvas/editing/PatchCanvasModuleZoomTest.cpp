/*
 * Drives a canvas by double clicks and by direct calls to zoomToModule, then compares the
 * document's pan and zoom with a fit worked out here independently. Each test loads two modules at
 * zoom 0.7 and notes that start view, since a second zoom on the same module must bring it back.
 * Views are read from the document, so a passing check also shows that the canvas stored its new
 * view there.
 */
#include "canvas/editing/InlineEditors.h"
#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"

#include "CanvasEditingRig.h"

namespace nodewharf
{
namespace
{
class PatchCanvasModuleZoomTest : public test::CanvasEditingRig
{
protected:
    struct View
    {
        float panX, panY, zoom;
    };

    void loadTwo()
    {
        Patch patch;
        addModule (patch, kind::vca, a).x = 100.0f;
        auto& other = addModule (patch, kind::vca, b);
        other.x = 900.0f;
        other.y = 500.0f;
        load (patch, 0.7f);
    }
    View view() const
    {
        const auto s = document.copyState();
        return { s.panX, s.panY, s.zoom };
    }
    /** The view that fits `id` into the canvas below the reserved band, as the double click computes it. */
    View fitted (int32_t id) const
    {
        const auto m = module (id);
        const auto size = getModuleSize (m);
        const auto w = size.width * moduleScaleForKind (m.kind),
                   h = size.height * moduleScaleForKind (m.kind);
        const auto top = (float) canvas->getReservedHeight();
        const auto aw = (float) canvas->getWidth() - 48.0f, bh = (float) canvas->getHeight() - top - 48.0f;
        // The smaller ratio makes both sides fit, and the limits then cap it, so a small module in
        // a large canvas ends at 2 and not larger.
        const auto z = juce::jlimit (0.1f, 2.0f, std::min (bh / h, aw / w));
        // In a canvas 1600 wide aw is 1552, and 1552 / 2 + 24 gives the middle, 800; taking off
        // the module's scaled centre puts that centre there.
        return { aw / 2.0f + 24.0f - (m.x + w / 2.0f) * z, bh / 2.0f + top + 24.0f - (m.y + h / 2.0f) * z,
                 z };
    }
    static void expectView (View actual, View expected)
    {
        EXPECT_NEAR (actual.panX, expected.panX, 0.01f);
        EXPECT_NEAR (actual.panY, expected.panY, 0.01f);
        // The zoom multiplies coordinates of several hundred, so it needs the tighter bound: an
        // error of 1e-4 at x 900 already shifts the picture by 0.09 pixels.
        EXPECT_NEAR (actual.zoom, expected.zoom, 1e-4f);
    }

    /** A point on a module's body, below its header and left of its controls. */
    juce::Point<float> body (int32_t id) const
    {
        const auto m = module (id);
        return canvas->canvasToScreen ({ m.x + 4.0f, m.y + 60.0f });
    }

    static constexpr int32_t a = 3, b = 4;
};

TEST_F (PatchCanvasModuleZoomTest, ADoubleClickZoomsAndTheSecondReturns)
{
    loadTwo();
    const auto start = view();
    canvas->handleMouseDoubleClick (event (body (a), left, false, 0));
    expectView (view(), fitted (a));
    EXPECT_FALSE (document.canUndo()) << "a view change, not an edit";

    // The point is computed anew, because the first zoom moved the module on the screen.
    canvas->handleMouseDoubleClick (event (body (a), left, false, 0));
    expectView (view(), start);

    // The header names the module: a double click there edits its label and leaves the view.
    canvas->handleMouseDoubleClick (event (header (a), left, false, 0));
    expectView (view(), start);
    EXPECT_NE (canvas->getTextEditors().textEntryDialog, nullptr);
}

TEST_F (PatchCanvasModuleZoomTest, AnotherModuleKeepsTheWayBackAndAMovedViewBecomesIt)
{
    loadTwo();
    const auto start = view();
    canvas->zoomToModule (a);
    canvas->zoomToModule (b);
    expectView (view(), fitted (b));
    canvas->zoomToModule (b);
    {
        SCOPED_TRACE ("back to the view from before A");
        expectView (view(), start);
    }

    canvas->zoomToModule (a);
    // A pan of 30 pixels means the view no longer is the one the zoom set, so the next call zooms
    // again and takes the panned view as its way back.
    document.setView (view().panX + 30.0f, view().panY, view().zoom, true);
    const auto panned = view();
    canvas->zoomToModule (a);
    {
        SCOPED_TRACE ("zooms again after the pan");
        expectView (view(), fitted (a));
    }
    canvas->zoomToModule (a);
    expectView (view(), panned);
}

TEST_F (PatchCanvasModuleZoomTest, ACanvasWithoutRoomIgnoresItAndTheZoomStaysInItsLimits)
{
    loadTwo();
    const auto start = view();
    // The margins take 48 pixels, so a width of 40 leaves -8 and there is no view to fit.
    canvas->setBounds (0, 0, 40, 1000);
    canvas->zoomToModule (a);
    expectView (view(), start);

    canvas->setBounds (0, 0, 1600, 1000);
    canvas->setReservedArea (1000, 200);
    canvas->zoomToModule (a);
    {
        SCOPED_TRACE ("nothing below the top band");
        expectView (view(), start);
    }

    canvas->setReservedArea (0, 0);
    canvas->setBounds (0, 0, 8000, 8000);
    canvas->zoomToModule (a);
    EXPECT_FLOAT_EQ (view().zoom, 2.0f) << "a small module at most at 2";
}
} // namespace
} // namespace nodewharf
