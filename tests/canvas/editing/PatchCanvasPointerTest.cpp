/*
 * Feeds presses, drags, releases, wheel, magnify and double-click events to a canvas and checks
 * which interaction each one starts, what it does to the patch and how it divides into undo steps.
 * A test loads a small patch, works out screen points from its sockets, headers and cables, sends
 * the gesture and reads the canvas's interaction state. That state carries over from one gesture
 * to the next, so table-driven tests cancel or release before the next case. The first fixture
 * keeps its targets apart so that each can be hit alone; the second lays a cable across a filter's
 * face to check which of the two takes the pointer.
 */
#include "CanvasEditingRig.h"

#include "canvas/CanvasHitTests.h"
#include "canvas/ControlAvailability.h"
#include "canvas/ControlGeometry.h"
#include "catalogue/KindTraits.h"
#include "catalogue/entries/ToneIndexes.h"

namespace nodewharf
{
namespace
{
class PointerDispatch : public test::CanvasEditingRig
{
protected:
    /** Two filters far apart, the first feeding the second, and an empty group frame on the right. */
    void loadTwoFilters()
    {
        Patch patch;
        addModule (patch, kind::filter, 1);
        // At x 800 the second filter leaves a wide gap, so the middle of the cable can be pressed
        // without hitting a module.
        addModule (patch, kind::filter, 2).x = 800.0f;
        connect (patch, 1, 0, 2, 0);
        // The frame spans x 0 to 400 and y 700 to 900. The point 200, 800 is therefore its centre,
        // and 399, 800 lies one unit inside its right edge, where a press resizes instead of
        // moving.
        addGroup (patch, 7, {}, { 0.0f, 700.0f, 400.0f, 200.0f });
        load (patch);
    }
};

TEST_F (PointerDispatch, PressOrderPrecedence)
{
    loadTwoFilters();
    // Held by reference, so each predicate in the table reads the state left by its own press.
    const auto& i = canvas->getInteraction();
    const auto output = at ({ 1, 0, true });
    // The cable paths have to be up to date before front() is read, since front() needs a list
    // that is not empty.
    canvas->updateCableGeometry (false);
    const auto& path = canvas->getCableGeometry().geometries().front().path;
    // The path is in canvas units while presses take screen points, hence the conversion.
    const auto onCable = canvas->canvasToScreen (path.getPointAlongPath (path.getLength() / 2.0f));
    const juce::Point<float> background (600.0f, 600.0f);

    // Each row gives a press and a predicate for the interaction it must start. Where two
    // interactions compete for the same point, the predicate also rules out the loser: the middle
    // button over a socket has to pan and must leave dragSource empty.
    const struct
    {
        const char* what;
        juce::Point<float> point;
        int flags;
        int tool;
        std::function<bool()> started;
    } cases[] = {
        { "a socket starts a cable", output, left, 0, [&] { return i.dragSource.has_value(); } },
        { "a module header arms a move", header (1), left, 0,
          [&] { return i.moveArmed && i.dragModuleId == 1; } },
        { "the background pans with a click mark", background, left, 0,
          [&] { return i.panningView && i.backgroundClick; } },
        { "the middle button pans over a socket", output, middle, 0,
          [&] { return i.panningView && ! i.dragSource; } },
        { "the middle button pans over a module", header (1), middle, 0,
          [&] { return i.panningView && ! i.moveArmed; } },
        { "ctrl on the background lassos", background, left | ctrl, 0, [&] { return i.lassoActive; } },
        { "the right button on the background lassos", background, right, 0,
          [&] { return i.lassoActive && i.lassoFromRightButton; } },
        { "the selection tool lassos on the background", background, left, 1, [&] { return i.lassoActive; } },
        { "the selection tool still takes a socket", output, left, 1,
          [&] { return i.dragSource.has_value(); } },
        { "the zoom tool on the background", background, left, 2, [&] { return i.zoomPressActive; } },
        { "the zoom tool on a module pans", header (1), left, 2,
          [&] { return i.panningView && ! i.moveArmed; } },
        { "a cable selects itself and pans", onCable, left, 0,
          [&] { return i.panningView && canvas->getSelectedCable() == 0; } },
        { "a group frame moves the group",
          { 200.0f, 800.0f },
          left,
          0,
          [&] { return i.movingGroupId == 7; } },
        { "a group frame's edge resizes it",
          { 399.0f, 800.0f },
          left,
          0,
          [&] { return i.resizingGroupId == 7 && i.groupResizeZone == 4; } },
    };
    for (const auto& c : cases)
    {
        // The tool is set before the press because the same point and button give different
        // results under different tools.
        canvas->setWorkspaceTool (c.tool);
        press (c.point, c.flags);
        EXPECT_TRUE (c.started()) << c.what;
        // The press is never released, so without this cancel the next case would begin in the
        // middle of a gesture.
        canvas->cancelInteraction();
    }

    // This comes last because it removes the patch's only cable, which the table still needs.
    press (onCable, right);
    release (onCable, right);
    EXPECT_TRUE (cables().empty()) << "the right button removes a cable";
}

TEST_F (PointerDispatch, ATouchTapIsReplayedAtTheReleaseWithItsFirstPressContext)
{
    loadTwoFilters();
    // A touch press is only stored in deferredPress; the selection changes when it is replayed.
    press (header (2), left, true, 3);
    EXPECT_TRUE (canvas->getInteraction().deferredPress.has_value());
    EXPECT_TRUE (canvas->getSelection().empty()) << "nothing happens while the finger may still pinch";

    // Read after the press and compared after the release: replaying the stored press must not
    // count as a new press and raise the generation.
    const auto generation = canvas->getInteraction().pressGeneration;
    // Two pixels of movement still count as a tap, so module 2 is selected and not dragged.
    release (header (2) + juce::Point (2.0f, 0.0f), left, true, 3);
    EXPECT_EQ (canvas->getSelection(), std::set<int32_t> ({ 2 }));
    EXPECT_FALSE (canvas->getInteraction().deferredPress.has_value());
    EXPECT_EQ (canvas->getInteraction().pressGeneration, generation);
    EXPECT_EQ (canvas->getInteraction().gestureTouchIndex, -1);
}

TEST_F (PointerDispatch, ASecondFingerStartingAPinchCancelsTheFirstFingersMove)
{
    loadTwoFilters();
    // A copy, not a reference, so it keeps the position from before the drag.
    const auto start = module (1);
    press (header (1), left, true, 0);
    // Forty pixels is enough movement to turn the held press into a real move, which the second
    // finger then has to cancel.
    drag (header (1) + juce::Point (40.0f, 0.0f), left, true, 0);
    ASSERT_TRUE (canvas->getInteraction().movingModules) << "the held press was replayed as a move";

    // A second touch index goes down while index 0 is still held. The move must end at this press,
    // before either finger is lifted.
    press ({ 700.0f, 500.0f }, left, true, 1);
    EXPECT_FALSE (canvas->getInteraction().movingModules);
    drag ({ 760.0f, 500.0f }, left, true, 1);
    release ({ 760.0f, 500.0f }, left, true, 1);
    release (header (1) + juce::Point (40.0f, 0.0f), left, true, 0);
    test::pumpMessages();

    EXPECT_TRUE (canvas->getSelection().empty()) << "the first press's selection never ran";
    // A single undo has to bring x back to its starting value, which works only if the cancelled
    // move closed a transaction holding nothing else.
    document.undo();
    test::pumpMessages();
    EXPECT_EQ (module (1).x, start.x) << "the move was undone with its own transaction";
}

TEST_F (PointerDispatch, ADragAfterTheDocumentChangedDoesNothingAndLeavesNoTransactionOpen)
{
    loadTwoFilters();
    press (header (1));
    drag (header (1) + juce::Point (40.0f, 0.0f));
    ASSERT_TRUE (canvas->getInteraction().movingModules);

    // The replacement has the same module ids, so finding module 1 again does not prove that the
    // drag still belongs to this patch. No messages are pumped before the next drag, which must
    // notice the change even so.
    auto reloaded = document.copyState();
    document.replaceState (reloaded, false); // a preset with the same ids
    // Read after the replacement, so the later drag and release are measured against the reloaded
    // position.
    const auto x = module (1).x;
    drag (header (1) + juce::Point (120.0f, 0.0f));
    release (header (1) + juce::Point (120.0f, 0.0f));
    test::pumpMessages();
    EXPECT_EQ (module (1).x, x);
    EXPECT_FALSE (canvas->getInteraction().movingModules);

    // If the abandoned drag had left its transaction open, both edits would fall into it and one
    // undo would clear both flags. With separate steps the undo clears only module 2's flag.
    document.setModuleBypassed (1, true);
    document.setModuleBypassed (2, true);
    document.undo();
    EXPECT_TRUE (module (1).bypassed) << "two edits after the cancel are two undo steps";
    EXPECT_FALSE (module (2).bypassed);
}

TEST_F (PointerDispatch, EachDragEventReachesThePatchListenerAtMostOnce)
{
    Patch patch;
    addModule (patch, kind::filter, 1);
    auto& covered = addModule (patch, kind::filter, 2);
    // Set before the next addModule call, so the reference is not used after the module list has
    // grown.
    covered.x = 800.0f;
    auto& cover = addModule (patch, kind::filter, 3);
    // The third filter starts 20 units inside the width that getModuleSize reports. With a width
    // of 300 it would stand at 800 + 300 - 20 = 1080, on module 2's right edge.
    cover.x = 800.0f + getModuleSize (cover).width - 20.0f;
    cover.y = 300.0f;
    load (patch);

    int calls = 0;
    document.setPatchListener ([&calls] (const Patch&, const std::optional<SnapshotMorph>&) { ++calls; });
    const auto from = at ({ 1, 0, true }), to = at ({ 2, 0, false });
    press (from);
    calls = 0;
    for (int step = 1; step <= 4; ++step)
    {
        // Cleared before each drag event, so the limit of one call holds for every event and not
        // just on average.
        calls = 0;
        // The four steps go a quarter, a half, three quarters and the whole way, so the last drag
        // ends exactly on the input socket.
        drag (from + (to - from) * ((float) step / 4.0f));
        EXPECT_LE (calls, 1) << "step " << step;
    }
    calls = 0;
    release (to);
    EXPECT_LE (calls, 1);
    EXPECT_EQ (cables().size(), 1u);
}

TEST_F (PointerDispatch, WheelZoomsAroundThePointerUnlessAnInteractionRuns)
{
    loadTwoFilters();
    const juce::Point<float> pointer (600.0f, 500.0f);
    // The canvas point under the pointer before the zoom. Projecting it back afterwards must give
    // the same screen x, which shows that the zoom is centred on the pointer.
    const auto world = canvas->screenToCanvas (pointer);
    canvas->handleMouseWheel (event (pointer, 0, false, 0), 0.1f);
    // A delta of 0.1 gives exp (0.18), about 1.197, so the zoom grows exponentially with the
    // delta.
    EXPECT_NEAR (canvas->getZoom(), std::exp (0.18f), 1e-4f);
    EXPECT_NEAR (canvas->canvasToScreen (world).x, pointer.x, 1e-2f);

    const auto zoom = canvas->getZoom();
    // Three wheel events that must change nothing: a NaN, which would spoil every later view
    // calculation, a tiny delta, and a normal delta during a module drag. The exact comparison
    // below covers all three.
    canvas->handleMouseWheel (event (pointer, 0, false, 0), std::numeric_limits<float>::quiet_NaN());
    canvas->handleMouseWheel (event (pointer, 0, false, 0), 0.00001f);
    press (header (1));
    drag (header (1) + juce::Point (40.0f, 0.0f));
    canvas->handleMouseWheel (event (pointer, left, false, 0), 0.1f);
    EXPECT_EQ (canvas->getZoom(), zoom);
    release (header (1) + juce::Point (40.0f, 0.0f));

    // The magnify factor multiplies the current zoom, so 0.5 takes about 1.197 to about 0.599. The
    // factor of -1 that follows has to be ignored, as a zoom cannot be negative.
    canvas->handleMouseMagnify (event (pointer, 0, false, 0), 0.5f);
    EXPECT_NEAR (canvas->getZoom(), zoom * 0.5f, 1e-4f);
    canvas->handleMouseMagnify (event (pointer, 0, false, 0), -1.0f);
    EXPECT_NEAR (canvas->getZoom(), zoom * 0.5f, 1e-4f);
}

TEST_F (PointerDispatch, AModuleDragAReleaseOrACancelHidesTheAutoPatchPlan)
{
    // A filter dropped right of a lone oscillator would be joined to it.
    Patch patch;
    addModule (patch, kind::oscillator, 1);
    addModule (patch, kind::filter, 2).x = 1200.0f;
    load (patch);
    // This record is never added to the patch. It only tells planAutoPatch where a new filter
    // would land: 64 units beyond the oscillator's scaled right edge.
    const auto beside =
        makeModuleRecord (kind::filter, 9, { getModuleScaledSize (module (1)).width + 64.0f, 0.0f });
    const struct
    {
        const char* what;
        std::function<void()> gesture;
    } cases[] = {
        { "a module drag starts", [&] { dragFromTo (header (2), header (2) + juce::Point (0.0f, 64.0f)); } },
        { "a click on a module", [&] { click (header (1)); } },
        { "the interaction is cancelled", [&] { canvas->cancelInteraction(); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Planned anew for each case, because the gesture before it cleared the plan. The
        // assertion below makes sure there is something to hide.
        canvas->planAutoPatch (beside, false);
        ASSERT_FALSE (canvas->getAutoPatchPlan().empty());
        c.gesture();
        EXPECT_TRUE (canvas->getAutoPatchPlan().empty());
        EXPECT_FALSE (canvas->cableInsertionBadge.isVisible());
    }
}

TEST_F (PointerDispatch, ADoubleClickOpensTheModulePickerOnlyOnTheEmptyBackground)
{
    // The module picker itself needs a window; here the double click shows it took the press by leaving
    // the release nothing to do.
    loadTwoFilters();
    const auto& i = canvas->getInteraction();
    const juce::Point<float> background (600.0f, 600.0f);
    // The second and third rows differ only in the touch flag: under the selection tool a finger's
    // double tap opens the picker and a mouse double click does not.
    const struct
    {
        const char* what;
        juce::Point<float> point;
        int flags;
        int tool;
        bool touch;
        bool opens;
    } cases[] = {
        { "the empty background", background, left, 0, false, true },
        { "a touch double tap with the selection tool", background, left, 1, true, true },
        { "the selection tool with the mouse", background, left, 1, false, false },
        { "the zoom tool", background, left, 2, false, false },
        { "a right double click", background, right, 0, false, false },
        { "a module", header (1), left, 0, false, false },
        { "a group frame", canvas->canvasToScreen ({ 200.0f, 800.0f }), left, 0, false, false },
        { "a socket", at ({ 1, 0, true }), left, 0, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        canvas->setWorkspaceTool (c.tool);
        // The third case expects longPressFired to be false straight after a case that set it, so
        // the flag has to be cleared in between.
        canvas->cancelInteraction();
        auto e = event (c.point, c.flags, c.touch, c.touch ? 2 : 0);
        e.clicks = 2;
        canvas->handleMouseDoubleClick (e);
        EXPECT_EQ (i.longPressFired, c.opens);
    }
    canvas->setWorkspaceTool (0);
}
} // namespace
} // namespace nodewharf

namespace nodewharf
{
namespace
{
/** Two VCAs far apart with a cable between them, and a filter laid under that cable so that the cable runs
    across one chosen point of the filter's face. */
class CableOverAFace : public test::CanvasEditingRig
{
protected:
    static constexpr int32_t filterId = 3;

    /** Loads the patch with the cable's middle over the filter's module-local point `local`. */
    void loadCableOver (juce::Point<float> local)
    {
        // The patch is loaded twice. The cable's middle is known only once the canvas has laid the
        // cable out, so the filter is moved under it in a second state.
        load (test::makeCableToCrossPatch (kind::filter, 1300.0f));
        auto moved = document.copyState();
        test::placeUnder (moved.patch, filterId, local, cablePoint (0.5f));
        document.replaceState (moved, true);
        // Lets the canvas take in the moved filter before a test asks it for points.
        test::pumpMessages();
    }

    /** A point of the cable, in canvas units, at `fraction` of its length. */
    juce::Point<float> cablePoint (float fraction)
    {
        // Refreshed on every call, since the patch or the view may have changed since the last
        // one.
        canvas->updateCableGeometry (true);
        const auto& path = canvas->getCableGeometry().geometries().front().path;
        return path.getPointAlongPath (path.getLength() * fraction);
    }

    juce::Point<float> onFilter (juce::Point<float> local) const
    {
        const auto* m = findModuleById (canvas->getState().patch, filterId);
        // Local points are in unscaled face units, so they are scaled before the module's position
        // is added. With a scale of 0.5, local x 40 on a module at x 500 is canvas x 520. The
        // filter must already be loaded.
        return canvas->canvasToScreen (juce::Point (m->x, m->y) + local * moduleScaleForKind (m->kind));
    }

    static bool hasItem (const juce::PopupMenu& menu, const juce::String& text)
    {
        // The second argument makes the iterator go into submenus, so an entry is found at any
        // depth.
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().text == text)
                return true;
        return false;
    }
};

TEST_F (CableOverAFace, FaceElementsUnderACableTakeThePressTheHoverAndTheCursor)
{
    using multimodeFilterModule::cutoff;
    using Cursor = juce::MouseCursor;
    // This patch is never loaded. It serves to measure where the knob and the value box lie on a
    // filter's face.
    Patch sample;
    const auto& filter = addModule (sample, kind::filter, filterId);
    const auto knobCentre = controlBounds (filter, cutoff).getCentre();
    DocumentState sampleState;
    sampleState.patch = sample;
    const auto valueBoxCentre = parameterValueBoxBounds (sampleState, filter, cutoff, {}).getCentre();

    enum class Under
    {
        knob,
        valueBox,
        bareCable
    };
    const struct
    {
        const char* what;
        Under under;
        Cursor cursor;
        bool highlighted;
        // What a left click, a vertical drag and a right press there do.
        bool clickSelectsCable, dragTurnsKnob, rightPressRemovesCable, rightPressShowsParameterMenu;
    } cases[] = {
        { "a knob", Under::knob, Cursor::UpDownResizeCursor, true, false, true, false, true },
        { "a value box", Under::valueBox, Cursor::UpDownResizeCursor, true, false, true, false, true },
        { "the bare cable", Under::bareCable, Cursor::PointingHandCursor, false, true, false, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Reloading gives each case its cable and cutoff value back. The bare-cable case also puts
        // the knob under the cable's middle, but presses at a fifth of the cable's length, clear
        // of the filter.
        loadCableOver (c.under == Under::valueBox ? valueBoxCentre : knobCentre);
        // A drag on the bare cable pans the view: the point is found anew for each gesture.
        const auto pointNow = [&]
        {
            return c.under == Under::bareCable ? canvas->canvasToScreen (cablePoint (0.2f))
                   : c.under == Under::knob    ? onFilter (knobCentre)
                                               : onFilter (valueBoxCentre);
        };
        const auto point = pointNow();
        // These two assertions establish the overlap: the point is on the filter, or on no module
        // for the bare cable, and in every case the cable passes through it.
        ASSERT_EQ (canvas->moduleIdAt (point), c.under == Under::bareCable ? 0 : filterId);
        ASSERT_EQ (nodewharf::cableAt (canvas->getState().patch, canvas->getCableGeometry().geometries(),
                                       canvas->getView(), point, canvas->getCableStyle().thickness, -1),
                   0)
            << "the cable is drawn through the point";

        canvas->handleMouseMove (event (point, 0, false, 0));
        EXPECT_TRUE (canvas->getMouseCursor() == c.cursor);
        EXPECT_EQ (canvas->currentHoverHighlight().has_value(), c.highlighted);
        // The free function above finds the cable by geometry alone. The canvas's own cableAt must
        // answer -1 where a face element covers the same point, and 0 on the bare cable.
        EXPECT_EQ (canvas->cableAt (point), c.highlighted ? -1 : 0);

        click (point);
        EXPECT_EQ (canvas->getSelectedCable(), c.clickSelectsCable ? 0 : -1);
        // The click may have opened a value editor or selected the cable. Both are undone so that
        // the drag below starts from a neutral state and its own selection can be seen.
        canvas->closeParameterValueEditor (false);
        canvas->setSelectedCable (-1);

        const auto before = module (filterId).values[(size_t) cutoff];
        // An upward drag raises the cutoff. On the bare cable the value must not rise, because
        // that drag pans.
        dragFromTo (point, point + juce::Point (0.0f, -40.0f));
        EXPECT_EQ (module (filterId).values[(size_t) cutoff] > before, c.dragTurnsKnob);
        EXPECT_EQ (canvas->getSelectedCable(), c.clickSelectsCable ? 0 : -1)
            << "a drag from the cable selects it and pans";

        // Emptied so that back() can only be a menu shown by the click that follows.
        shownMenus.clear();
        click (pointNow(), right);
        EXPECT_EQ (cables().empty(), c.rightPressRemovesCable);
        // The empty check comes first because back() needs at least one menu.
        EXPECT_EQ (! shownMenus.empty() && hasItem (shownMenus.back().menu, "Assign to Macro"),
                   c.rightPressShowsParameterMenu);
        canvas->cancelInteraction();
    }
}
} // namespace
} // namespace nodewharf
