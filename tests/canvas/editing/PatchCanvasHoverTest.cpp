/*
 * Moves a pointer over a live canvas and checks what follows: the cursor and hovered module, the
 * repainted knob, the snapping end of a pending cable, and whether guarded actions still run after
 * the document changed. Moves go straight to the canvas as events, and the results are read from
 * its cursor, its interaction state or a painted image. Hover state outlasts a move, so the order
 * is to set the tool, move, and then read.
 */
#include "CanvasEditingRig.h"

#include "canvas/ControlGeometry.h"
#include "canvas/ZoomCursor.h"
#include "catalogue/KindTraits.h"
#include "faces/model/ParametricEqHandles.h"
#include "faces/model/ResizableModules.h"
#include "support/PixelProbes.h"

namespace nodewharf
{
namespace
{
using Cursor = juce::MouseCursor;

class Hovering : public test::CanvasEditingRig
{
protected:
    // Sends a move with no button held and reads the cursor it left. The move also updates the
    // hovered module, which the caller checks afterwards.
    Cursor cursorAt (juce::Point<float> point)
    {
        canvas->handleMouseMove (event (point, 0, false, 0));
        return canvas->getMouseCursor();
    }
    juce::Point<float> local (int32_t id, juce::Point<float> p) const
    {
        // Scales the local point by the kind and then adds the module's origin. The id must exist,
        // since the record is used without a null check.
        const auto* m = findModuleById (canvas->getState().patch, id);
        return canvas->canvasToScreen (juce::Point (m->x, m->y) + p * moduleScaleForKind (m->kind));
    }
};

TEST_F (Hovering, CursorPrecedence)
{
    Patch patch;
    addModule (patch, kind::vca, 1);
    addModule (patch, kind::mixer, 2).x = 500.0f;
    addModule (patch, kind::filter, 3).y = 600.0f;
    connect (patch, 1, 0, 2, 0);
    // A group without members, framed from (1000, 600) to (1300, 900). The equaliser starts at y
    // 960, below the frame, so the two do not overlap.
    addGroup (patch, 4, {}, { 1000.0f, 600.0f, 300.0f, 300.0f });
    auto& equaliserRecord = addModule (patch, kind::parametricEq, 5);
    equaliserRecord.x = 1000.0f;
    equaliserRecord.y = 960.0f;
    load (patch, 0.8f);
    // The cable paths have to be up to date before the first one is read. Half its length gives a
    // point on the cable that is away from both sockets.
    canvas->updateCableGeometry (false);
    const auto& path = canvas->getCableGeometry().geometries().front().path;
    const auto onCable = canvas->canvasToScreen (path.getPointAlongPath (path.getLength() / 2.0f));
    // These records lie in the canvas's state and are used for their bounds; nothing in this test
    // edits the document, which could put them out of date.
    const auto vca = findModuleById (canvas->getState().patch, 1);
    const auto mixer = findModuleById (canvas->getState().patch, 2);
    const auto filter = findModuleById (canvas->getState().patch, 3);
    const auto equaliser = findModuleById (canvas->getState().patch, 5);

    // At x 1298 the pointer is 2 units inside the frame's right edge at 1300 and gets the resize
    // cursor, while (1150, 750), the frame's centre, gets the pointing hand. The zoom tool shows
    // its own cursor on the background but gives way to the pointing hand over a module.
    const struct
    {
        const char* what;
        int tool;
        juce::Point<float> point;
        Cursor expected;
        // Id of the module under the pointer, or 0 for none; cables, group frames and the
        // background count as none.
        int32_t hovered;
    } cases[] = {
        { "empty background", 0, { 900.0f, 20.0f }, Cursor::DraggingHandCursor, 0 },
        { "a cable", 0, onCable, Cursor::PointingHandCursor, 0 },
        { "a socket", 0, at ({ 1, 0, true }), Cursor::PointingHandCursor, 1 },
        { "a module's header", 0, header (1), Cursor::PointingHandCursor, 1 },
        { "a knob", 0, local (1, controlBounds (*vca, 0).getCentre()), Cursor::UpDownResizeCursor, 1 },
        { "a counted module's resize corner", 0, local (2, getResizeCornerBounds (*mixer).getCentre()),
          Cursor::BottomRightCornerResizeCursor, 2 },
        { "a filter's drag surface", 0, local (3, moduleSurfaceBounds (*filter).getCentre()),
          Cursor::CrosshairCursor, 3 },
        { "an equaliser's band handle", 0, local (5, getParametricEqHandleBounds (*equaliser, 1).getCentre()),
          Cursor::CrosshairCursor, 5 },
        { "a group frame's right edge", 0, canvas->canvasToScreen ({ 1298.0f, 750.0f }),
          Cursor::RightEdgeResizeCursor, 0 },
        { "inside a group", 0, canvas->canvasToScreen ({ 1150.0f, 750.0f }), Cursor::PointingHandCursor, 0 },
        { "the selection tool on the background", 1, { 900.0f, 20.0f }, Cursor::CrosshairCursor, 0 },
        { "the zoom tool on the background", 2, { 900.0f, 20.0f }, getZoomToolCursor(), 0 },
        { "the zoom tool on a module", 2, header (1), Cursor::PointingHandCursor, 1 },
    };
    for (const auto& c : cases)
    {
        canvas->setWorkspaceTool (c.tool);
        EXPECT_TRUE (cursorAt (c.point) == c.expected) << c.what;
        EXPECT_EQ (canvas->getInteraction().hoveredModuleId, c.hovered) << c.what;
    }

    // The last case left module 1 hovered, so there is something for the exit to clear.
    canvas->handleMouseExit (event ({ 900.0f, 20.0f }, 0, false, 0));
    EXPECT_EQ (canvas->getInteraction().hoveredModuleId, 0);
}

// As a person sees it: the knob under the pointer lights, and goes dark again when the pointer moves on inside
// the same module; the selection tool, which edits nothing, lights nothing.
TEST_F (Hovering, TheControlUnderThePointerLights)
{
    Patch patch;
    addModule (patch, kind::vca, 1);
    load (patch);
    const auto* vca = findModuleById (canvas->getState().patch, 1);
    const auto knob = controlBounds (*vca, 0);
    // Two opposite corners are turned into screen points and the area is rounded outwards to whole
    // pixels, so that partly covered edge pixels are compared too.
    const auto knobArea =
        juce::Rectangle<float> (local (1, knob.getTopLeft()), local (1, knob.getBottomRight()))
            .getSmallestIntegerContainer();
    // Paints the canvas anew on each call and keeps the knob's area; createCopy gives the result
    // its own pixels instead of a view into the full picture.
    const auto knobPixels = [&]
    { return test::paintImage (*canvas).getClippedImage (knobArea).createCopy(); };

    // The pointer rests on the header, not off the module, so the module is hovered in both
    // pictures and a difference points to the knob itself.
    canvas->handleMouseMove (event (header (1), 0, false, 0));
    const auto atRest = knobPixels();
    canvas->handleMouseMove (event (local (1, knob.getCentre()), 0, false, 0));
    EXPECT_GT (test::differingPixels (atRest, knobPixels()), 0) << "the hovered knob lights";
    canvas->handleMouseMove (event (header (1), 0, false, 0));
    EXPECT_EQ (test::differingPixels (atRest, knobPixels()), 0) << "and goes dark when the pointer moves on";

    canvas->setWorkspaceTool (1);
    canvas->handleMouseMove (event (local (1, knob.getCentre()), 0, false, 0));
    EXPECT_EQ (test::differingPixels (atRest, knobPixels()), 0) << "the selection tool lights nothing";
}

TEST_F (Hovering, APendingClickToConnectFollowsThePointer)
{
    Patch patch;
    addModule (patch, kind::filter, 1);
    addModule (patch, kind::filter, 2).x = 600.0f;
    load (patch);
    // One click on an output leaves a cable end pending with no button held. The move then stops 3
    // pixels beside the input, near enough to make it the target, and the free end has to sit at
    // the socket's own position rather than at the pointer.
    click (at ({ 1, 0, true }));
    canvas->handleMouseMove (event (at ({ 2, 1, false }) + juce::Point (3.0f, 0.0f), 0, false, 0));
    EXPECT_EQ (canvas->getInteraction().hoverTarget, std::optional<SocketRef> ({ 2, 1, false }));
    EXPECT_EQ (canvas->draggedPlugEndPoint(),
               socketCanvasPosition (canvas->getState().patch, { 2, 1, false }))
        << "the free end snaps to the socket it would land on";
}

TEST_F (Hovering, AGuardedActionDoesNothingAfterARemovalOrAReload)
{
    Patch patch;
    addModule (patch, kind::filter, 1);
    addModule (patch, kind::filter, 2).x = 600.0f;
    load (patch);
    // Builds a guard over the given modules from the canvas's present state. Calling the guard
    // gives the canvas while the action may run and null once it may not.
    const auto guardOver = [this] (std::vector<int32_t> ids)
    { return canvas->wrapGuardedAction (ids, canvas->getState()); };

    EXPECT_EQ (guardOver ({ 1, 2 })(), canvas.get());
    EXPECT_EQ (guardOver ({})(), canvas.get()) << "an empty list checks the canvas and the generation";
    EXPECT_EQ (guardOver ({ 9 })(), nullptr) << "a module the copy does not hold";

    // All three guards are made before any change. Removing module 2 ends the guard over it but
    // not the one over module 1; the reload then ends that one too, although id 1 is still there.
    const auto removal = guardOver ({ 2 });
    const auto reload = guardOver ({ 1 });
    const auto gone = guardOver ({ 1 });
    document.removeModules ({ 2 }, false);
    test::pumpMessages();
    EXPECT_EQ (removal(), nullptr);
    EXPECT_EQ (reload(), canvas.get());

    document.replaceState (document.copyState(), false); // the same ids, new instances
    test::pumpMessages();
    EXPECT_EQ (reload(), nullptr);
    // Destroys the canvas that the last guard was made for. Calling the guard must give null, and
    // nothing later in the test may use the canvas.
    canvas.reset();
    EXPECT_EQ (gone(), nullptr);
}
} // namespace
} // namespace nodewharf
