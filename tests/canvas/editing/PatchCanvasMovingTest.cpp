/*
 * Plays presses, drags and releases on a canvas and checks what they leave in the document: module
 * positions and sizes, group bounds, order, selection, view and undo steps. Pointer positions come
 * from the canvas's own copy of the patch, while most results are read back from the document. The
 * copy follows the document by change messages, so a test that changes the document directly has
 * to pump messages before it asks for another pointer position.
 */
#include "CanvasEditingRig.h"

#include "faces/model/ResizableModules.h"

namespace nodewharf
{
namespace
{
class Moving : public test::CanvasEditingRig
{
protected:
    /** Three filters in a row, 400 apart. */
    void loadRow()
    {
        Patch patch;
        for (int id = 1; id <= 3; ++id)
            addModule (patch, kind::filter, id).x = 400.0f * (float) (id - 1);
        load (patch);
    }

    juce::Point<float> corner (int32_t id) const
    {
        // This looks in the canvas's copy and does not check for null, so the id must already be
        // loaded there.
        const auto* m = findModuleById (canvas->getState().patch, id);
        return canvas->canvasToScreen ({ m->x + getResizeCornerBounds (*m).getCentreX(),
                                         m->y + getResizeCornerBounds (*m).getCentreY() });
    }
};

TEST_F (Moving, ModulesSnapToTheGrid)
{
    // The grid is 16 canvas units and a half rounds up: 7 falls back to 0, 8 reaches 16, and 40 /
    // 16 = 2.5 gives 3 * 16 = 48. At zoom 0.5 a drag of 16 pixels covers 32 units, so the distance
    // is divided by the zoom before it snaps.
    const struct
    {
        float dragged, zoom, expected;
    } cases[] = {
        { 7.0f, 1.0f, 0.0f }, { 8.0f, 1.0f, 16.0f }, { 40.0f, 1.0f, 48.0f }, { 16.0f, 0.5f, 32.0f }
    };
    for (const auto& c : cases)
    {
        // Each case needs a new row, because the case before may have left module 1 away from x 0.
        loadRow();
        load (document.copyState().patch, c.zoom);
        // A start beyond the dead zone, then back to the tested distance.
        press (header (1));
        drag (header (1) + juce::Point (0.0f, 30.0f));
        drag (header (1) + juce::Point (c.dragged, 0.0f));
        release (header (1) + juce::Point (c.dragged, 0.0f));
        test::pumpMessages();
        EXPECT_EQ (module (1).x, c.expected) << c.dragged << " px at zoom " << c.zoom;
    }
}

TEST_F (Moving, ASelectedModuleCarriesTheSelectionAndAnUnselectedOneMovesAlone)
{
    loadRow();
    canvas->setSelection ({ 1, 2, 3 }, 1);
    // Both distances are multiples of 16, so snapping leaves them unchanged and the three modules
    // keep their spacing of 400.
    dragFromTo (header (2), header (2) + juce::Point (32.0f, 48.0f));
    for (int id = 1; id <= 3; ++id)
        EXPECT_EQ (juce::Point (module (id).x, module (id).y),
                   juce::Point (400.0f * (float) (id - 1) + 32.0f, 48.0f));
    document.undo();
    EXPECT_EQ (module (3).x, 800.0f) << "one undo step for the whole move";
    // The header is found on the canvas's copy, which the undo's change message renews.
    test::pumpMessages();

    // Module 3 is left out of the selection here, so pressing its header replaces the selection
    // with 3 alone before the move, and module 1 stays at y 0.
    canvas->setSelection ({ 1, 2 }, 1);
    dragFromTo (header (3), header (3) + juce::Point (0.0f, 64.0f));
    EXPECT_EQ (module (3).y, 64.0f);
    EXPECT_EQ (module (1).y, 0.0f);
    EXPECT_EQ (canvas->getSelection(), std::set<int32_t> ({ 3 }));
}

TEST_F (Moving, AClickRaisesACoveredModule)
{
    Patch patch;
    addModule (patch, kind::filter, 1);
    addModule (patch, kind::filter, 2).x = 200.0f;
    load (patch);
    click (header (1));
    // The back of the list is the top of the stack, so raising a module means moving it to the
    // end; module 2 was there before the click.
    EXPECT_EQ (document.copyState().patch.modules.back().id, 1);
    EXPECT_EQ (canvas->getSelection(), std::set<int32_t> ({ 1 }));
}

TEST_F (Moving, BouncePadCornerGrowsThePadByTheDiagonalWithinItsLimits)
{
    // The pad starts at 244 and grows by the distance dragged along both axes: 244 + 32 = 276. The
    // other two cases would give -156 and 1244, and are held at the limits 196 and 772.
    const struct
    {
        float dragged, expected;
    } cases[] = { { 32.0f, 276.0f }, { -400.0f, 196.0f }, { 1000.0f, 772.0f } };
    for (const auto& c : cases)
    {
        Patch patch;
        addModule (patch, kind::bouncePad, 1);
        load (patch);
        const auto start = module (1).padSize;
        ASSERT_EQ (start, 244.0f);
        dragFromTo (corner (1), corner (1) + juce::Point (c.dragged, c.dragged));
        EXPECT_EQ (module (1).padSize, c.expected) << c.dragged;
    }
}

TEST_F (Moving, FreelyResizedModulesSnapTheirSizeAndMakeOneUndoStep)
{
    // Text modules end on multiples of 16, such as 432 = 27 * 16 and 240 = 15 * 16. For the shaper
    // only the offset is rounded, 40 to 48 and 10 to 16, so a start of 400 by 522 becomes 448 by
    // 538, and 538 is no multiple of 16. The large drags show the limits of each kind.
    const struct
    {
        Kind kind;
        juce::Point<float> dragged, expected;
    } cases[] = {
        { kind::text, { 40.0f, 10.0f }, { 432.0f, 240.0f } }, // the size snaps
        { kind::text, { -1000.0f, -1000.0f }, { 192.0f, 112.0f } },
        { kind::cvShaper, { 40.0f, 10.0f }, { 448.0f, 538.0f } }, // the offset snaps
        { kind::cvShaper, { 2000.0f, -1000.0f }, { 1024.0f, 400.0f } },
    };
    for (const auto& c : cases)
    {
        Patch patch;
        addModule (patch, c.kind, 1);
        load (patch);
        const auto before = getModuleSize (module (1));
        dragFromTo (corner (1), corner (1) + c.dragged);
        const auto after = getModuleSize (module (1));
        EXPECT_EQ (juce::Point (after.width, after.height), c.expected) << c.kind << " by " << c.dragged.x;
        // A single undo must restore both width and height, so the whole drag has to be one step.
        document.undo();
        const auto undone = getModuleSize (module (1));
        EXPECT_EQ (juce::Point (undone.width, undone.height), juce::Point (before.width, before.height));
    }
}

TEST_F (Moving, ACountedModuleTakesItsCountOnceAtTheRelease)
{
    Patch patch;
    addModule (patch, kind::mixer, 1);
    load (patch);
    const auto before = getResizeCount (module (1));
    // This is a width in canvas units, used below as a distance in pixels; the two agree only at
    // zoom 1.
    const auto wider =
        getPanelSizeForCount (kind::mixer, before + 2).x - getPanelSizeForCount (kind::mixer, before).x;

    int calls = 0;
    document.setPatchListener ([&calls] (const Patch&, const std::optional<SnapshotMorph>&) { ++calls; });
    press (corner (1));
    calls = 0; // installing the listener told it of the patch once
    for (int step = 1; step <= 4; ++step)
        drag (corner (1) + juce::Point (wider * (float) step / 4.0f, 0.0f));
    EXPECT_EQ (calls, 0) << "the drag only previews";
    // The new count lives in the interaction state during the drag and enters the document at the
    // release, which is why the listener hears of it exactly once.
    EXPECT_EQ (canvas->getInteraction().resizePreviewCount, before + 2);
    release (corner (1) + juce::Point (wider, 0.0f));
    EXPECT_EQ (getResizeCount (module (1)), before + 2);
    EXPECT_EQ (calls, 1);
}

TEST_F (Moving, GroupsMoveWithTheirMembersAndResizeWithoutThem)
{
    Patch patch;
    addModule (patch, kind::filter, 1).x = 100.0f;
    patch.modules.back().y = 100.0f;
    addGroup (patch, 5, { 1 }, { 64.0f, 64.0f, 900.0f, 600.0f });
    load (patch);

    // The point (80, 400) is inside the group, whose x range is 64 to 964, but left of the module
    // at x 100, so the press takes the group.
    dragFromTo ({ 80.0f, 400.0f }, { 112.0f, 432.0f });
    auto group = document.copyState().patch.groups.front();
    EXPECT_EQ (juce::Point (group.x, group.y), juce::Point (96.0f, 96.0f));
    // 132 is no multiple of 16: the member moves by the group's offset of 32 and is not snapped by
    // itself.
    EXPECT_EQ (juce::Point (module (1).x, module (1).y), juce::Point (132.0f, 132.0f));

    // Two units inside the right edge, at 96 + 900 - 2 = 994, a press resizes the group where one
    // further in would move it.
    const auto rightEdge = canvas->canvasToScreen ({ group.x + group.width - 2.0f, 400.0f });
    dragFromTo (rightEdge, rightEdge + juce::Point (64.0f, 0.0f));
    group = document.copyState().patch.groups.front();
    EXPECT_EQ (group.width, 964.0f);
    EXPECT_EQ (module (1).x, 132.0f) << "members stay in place";
}

TEST_F (Moving, BackgroundDragPansAndAClickClearsTheSelection)
{
    loadRow();
    canvas->setSelection ({ 1 }, 1);
    dragFromTo ({ 600.0f, 700.0f }, { 650.0f, 720.0f });
    // The pan equals the full drag of 50 by 20, so nothing is lost to the distance that starts a
    // drag.
    EXPECT_EQ (juce::Point (canvas->getView().panX, canvas->getView().panY), juce::Point (50.0f, 20.0f));
    EXPECT_FALSE (document.canUndo()) << "views make no undo entries";
    EXPECT_EQ (canvas->getSelection(), std::set<int32_t> ({ 1 })) << "a pan keeps the selection";

    click ({ 600.0f, 700.0f });
    EXPECT_TRUE (canvas->getSelection().empty());
}

TEST_F (Moving, ZoomToolClicksAndDrags)
{
    loadRow();
    canvas->setWorkspaceTool (2);
    const juce::Point<float> point (700.0f, 600.0f);
    // 0.8333333 is 1 / 1.2, so a step out undoes a step in. The cases run on from each other: a
    // zoom z becomes 1.2z, then z, then z / 1.2.
    const struct
    {
        int flags;
        float factor;
    } cases[] = { { left, 1.2f }, { left | alt, 0.8333333f }, { right, 0.8333333f } };
    for (const auto& c : cases)
    {
        const auto zoom = canvas->getZoom();
        // The canvas point under the pointer is taken before the click, and must still be under it
        // afterwards.
        const auto world = canvas->screenToCanvas (point);
        click (point, c.flags);
        EXPECT_NEAR (canvas->getZoom(), zoom * c.factor, 1e-4f);
        EXPECT_NEAR (canvas->canvasToScreen (world).x, point.x, 0.01f) << "around the click point";
    }
    const auto zoom = canvas->getZoom();
    dragFromTo (point, point - juce::Point (0.0f, 50.0f));
    // 50 pixels give an exponent of 0.5, or 0.01 per pixel, so this drag multiplies the zoom by
    // about 1.65.
    EXPECT_NEAR (canvas->getZoom(), zoom * std::exp (0.5f), 1e-3f) << "dragging up zooms in";
}
} // namespace
} // namespace nodewharf
