/*
 * Turns JUCE mouse and touch callbacks into canvas gestures. A press passes the checks for
 * pinches, pads, the cable picker and touch deferral before dispatchPress picks what it starts;
 * drags then run through routeDrag and releases through completeRelease. The stages share the
 * `interaction` record, which holds the press position, the armed or running gesture and the
 * identity of the pressed module. Many touches are stored first and replayed through
 * handleMouseDown once movement or release shows what they are. A drag or release is dropped when
 * the document generation or the module's token no longer matches the press.
 */
#include "canvas/PatchCanvas.h"

#include "canvas/CanvasHitTests.h"
#include "canvas/ControlGeometry.h"
#include "canvas/drawing/ModuleFrame.h"
#include "canvas/editing/CablePicker.h"
#include "canvas/editing/FaceHitTests.h"
#include "canvas/editing/InlineEditors.h"
#include "catalogue/entries/SourceIndexes.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "faces/KindFace.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/GranularFaceLayout.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/ParametricEqHandles.h"
#include "faces/model/ResizableModules.h"

#include <cmath>

namespace nodewharf
{
namespace
{
/** A press becomes a drag beyond these distances: mouse pixels, or touch pixels by what lies under it. */
constexpr float socketTouchSlop = 4.0f, controlTouchSlop = 6.0f, touchSlop = 8.0f;
// Serves twice: a cable started by touching a socket stays put within this distance, and a release
// beyond it counts as movement.
constexpr float cableTouchSlop = 4.0f;
/** An armed picker item becomes a plug drag beyond this distance. */
constexpr float pickerItemSlop = 4.0f;
// Added to the time of the touch to give the hold deadline.
constexpr double holdMs = 500.0;
// The zoom is multiplied by exp (rate * delta), so a wheel delta of 0.1 zooms by about 1.2;
// smaller deltas than the minimum are ignored.
constexpr float wheelZoomRate = 1.8f, smallestWheelDelta = 0.0001f;
// In module-local units: the title strip is what remains of the header left of its buttons, so a
// module 200 wide has it at x below 106.
constexpr float headerHeight = 37.0f, headerButtonsWidth = 94.0f;

// A touch counts as a left press whatever its button flags say, but a right, middle or command
// modifier rules out both. Shift and Alt do not.
bool isPlainLeft (const CanvasPointerEvent& e)
{
    return (e.mods.isLeftButtonDown() || e.isTouch) && ! e.mods.isRightButtonDown()
           && ! e.mods.isMiddleButtonDown() && ! e.mods.isCommandDown();
}
} // namespace

void PatchCanvas::mouseDown (const juce::MouseEvent& e)
{
    handleMouseDown (pointerEventFrom (e, now()));
}

void PatchCanvas::mouseDrag (const juce::MouseEvent& e)
{
    handleMouseDrag (pointerEventFrom (e, now()));
}

void PatchCanvas::mouseUp (const juce::MouseEvent& e)
{
    handleMouseUp (pointerEventFrom (e, now()));
}

// Only the vertical delta is passed on; horizontal wheel movement has no effect here.
void PatchCanvas::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    handleMouseWheel (pointerEventFrom (e, now()), wheel.deltaY, wheel.isInertial, wheel.isReversed);
}

void PatchCanvas::mouseMagnify (const juce::MouseEvent& e, float scaleFactor)
{
    handleMouseMagnify (pointerEventFrom (e, now()), scaleFactor);
}

void PatchCanvas::mouseDoubleClick (const juce::MouseEvent& e)
{
    handleMouseDoubleClick (pointerEventFrom (e, now()));
}

// Reads the canvas's own copy of the document, so the answer is as fresh as the last
// takeStateCopy. Callers treat 0 as no module.
int32_t PatchCanvas::moduleIdAt (juce::Point<float> screen) const
{
    return moduleIdContaining (state.patch, screenToCanvas (screen));
}

// Gathers what the hit test depends on besides the record itself: render quality, which inputs are
// patched and, while the display is live, the module's display block. The block is passed by
// address into the front display data, so the conditions must not outlive this call.
int PatchCanvas::parameterAt (const ModuleRecord& module, juce::Point<float> screen) const
{
    ControlConditions conditions;
    conditions.renderQuality = renderQuality;
    conditions.patchedInputs = cableCache.patchedInputMask (module.id);
    if (displayUpdate.isLive())
        conditions.liveBlock = &findModuleDisplayBlock (displayUpdate.front(), module);
    return controlIndexAt (state, module, toModuleLocal (screen, module), conditions);
}

// Returns -1 for no handle, which is also the answer while a cable is being dragged, so that the
// display does not compete with the cable for the pointer.
int PatchCanvas::parametricEqHitTest (const ModuleRecord& module, juce::Point<float> local) const
{
    if (module.kind != kind::parametricEq || module.bypassed || module.minimized || interaction.dragSource
        || ! isHandTool())
        return -1;
    return hitTestParametricEqHandle (module, local);
}

// True only when MPE can be queried, can be enabled through onEnableMpe and is reported off. Both
// callbacks are tested for being set before the query is called.
bool PatchCanvas::isMpeOffFor (const ModuleRecord& module) const
{
    return module.kind == kind::mpeControls && ! module.minimized && ! module.bypassed && isMpeEnabled
           && onEnableMpe && ! isMpeEnabled();
}

int PatchCanvas::granularSurfaceHit (const ModuleRecord& module, juce::Point<float> local) const
{
    // A path without loaded sample data means the sample is missing and blocks the markers; a
    // module with no path at all still answers hits.
    const auto sampleMissing = module.samplePath.isNotEmpty() && module.sample == nullptr;
    if (module.kind != kind::granularOscillator || module.bypassed || module.minimized || sampleMissing
        || interaction.dragSource || ! isHandTool())
        return granularMarker::none;
    return hitTestGranularMarker (getGranularFaceLayout(), local, currentGranularPosition (module), module);
}

// Gives the position to show: the live modulated value when the position input is patched, else
// the stored parameter. During a drag of this module's position marker the stored value wins, so
// that modulation does not pull the marker away from the pointer.
float PatchCanvas::currentGranularPosition (const ModuleRecord& module) const
{
    using namespace granularOscillatorModule;
    const auto& drag = interaction.granularDrag;
    const auto draggedHere =
        drag.active && drag.mode == granularMarker::position && interaction.pressModuleId == module.id;
    // Bit n of the mask stands for input port n; a mask of 5 marks ports 0 and 2 as patched.
    const auto patched = ((cableCache.patchedInputMask (module.id) >> positionCv) & 1u) != 0;
    if (displayUpdate.isLive() && patched && ! draggedHere)
        if (const auto& block = findModuleDisplayBlock (displayUpdate.front(), module); block.moduleId != 0)
            return block.stepValues[(size_t) positionShown];
    return module.values[(size_t) position];
}

// Position is clamped to 0..1, so -0.2 becomes 0. The other modes use the distance from zero, so
// -0.3 gives 0.3 and -1.4 gives 1; dragging to either side has the same effect.
float PatchCanvas::granularDragValue (const CanvasInteraction::GranularDrag& drag)
{
    return drag.mode == granularMarker::position ? juce::jlimit (0.0f, 1.0f, drag.value)
                                                 : std::min (std::abs (drag.value), 1.0f);
}

// Both scatter ends edit the one scatter parameter. Modes without a parameter give -1, which must
// not be used as an index.
int PatchCanvas::granularModeParameter (int mode)
{
    using namespace granularOscillatorModule;
    switch (mode)
    {
        case granularMarker::position:
            return position;
        case granularMarker::scatterStart:
        case granularMarker::scatterEnd:
            return scatter;
        case granularMarker::spread:
            return spread;
        default:
            return -1;
    }
}

// The floor of 0.05 keeps touchPixels from dividing by zero or by a tiny scale.
double PatchCanvas::displayScale() const
{
    const auto scale = juce::Component::getApproximateScaleFactorForComponent (this);
    return scale > 0.05f ? scale : 0.05f;
}

// Depends on the kind of pointer that made the latest press, as handleMouseDown recorded it.
float PatchCanvas::pointerScale() const
{
    return interaction.pointerIsTouch ? (float) displayScale() : 1.0f;
}

// Converts a length on the display into component units, so a slop feels the same at any scale: 8
// at a display scale of 2 becomes 4.
float PatchCanvas::touchPixels (float length) const
{
    return length / (float) displayScale();
}

// A mouse press acts at once. A touch keeps its action until completeRelease, because the finger
// may still turn into a pinch, and cancelInteraction then drops the action unrun. There is one
// slot, so a later action replaces an earlier one.
void PatchCanvas::runPressAction (std::function<void()> action)
{
    if (interaction.pointerIsTouch)
        interaction.deferredPressAction = std::move (action);
    else if (action)
        action();
}

// Compares the document generation and the pressed module's token with those noted at the press,
// which catches a module removed or replaced under the same id. A press on no module needs only
// the generation to match. This is more than a query: a stale gesture is cancelled before true is
// returned, so callers should just stop.
bool PatchCanvas::isInteractionStale()
{
    const auto& i = interaction;
    const auto token = i.pressModuleId != 0 ? document.getModuleToken (i.pressModuleId) : std::nullopt;
    if (document.getGeneration() == i.pressGeneration
        && (i.pressModuleId == 0 || (token && *token == i.pressModuleToken)))
        return false;
    cancelInteraction (true);
    return true;
}

// Drops the whole gesture, including stored touches, the hold state and a dragged cable, without
// running a deferred press action. With `keepHeldPads` the releaseHeldPads step is skipped, so
// pads under other fingers stay held.
void PatchCanvas::cancelInteraction (bool keepHeldPads)
{
    auto& i = interaction;
    if (! keepHeldPads)
        releaseHeldPads();
    cancelNoteLearn();
    i.deferredPress.reset();
    i.deferredCableTouch.reset();
    i.pendingModuleMenu.reset();
    i.deferredPressAction = nullptr;
    i.gestureTouchIndex = -1;
    i.touchSelectCandidate = 0;
    i.longPressFired = false;
    endInteraction();
    cancelCableDrag();
    i.hoverTarget.reset();
    clearAutoPatchPlan();
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();
}

// Resets the running gesture but leaves the stored press, the owning finger, the hover target and
// any cable drag alone; cancelInteraction clears those as well. Calling it with no gesture running
// is harmless to the transaction, since the flag lets endTransaction run only for one that is
// open.
void PatchCanvas::endInteraction()
{
    auto& i = interaction;
    if (i.transactionOpen)
        document.endTransaction();
    i.transactionOpen = false;
    i.dragModuleId = 0;
    i.titlePressed = i.moduleClickArmed = i.moveArmed = i.movingModules = false;
    i.moveStartPositions.clear();
    i.resizeModuleId = 0;
    i.resizePreviewCount = 0;
    i.movingGroupId = i.resizingGroupId = 0;
    i.groupResizeZone = 0;
    i.panningView = i.backgroundClick = false;
    i.zoomPressActive = i.zoomPressOut = false;
    i.pendingCableClick.reset();
    i.touchSelectCandidate = 0;
    controls.clearPress();
    if (i.lassoActive)
        endLasso();
    // Face surfaces
    endFaceSurfaceGestures();
}

// A deferred touch comes through here twice: first as the real press, which is stored, and later
// from replayDeferredPress with the replay flag set. The replay skips pinch tracking and deferral,
// so it reaches dispatchPress instead of being stored again.
void PatchCanvas::handleMouseDown (const CanvasPointerEvent& event)
{
    closeParameterValueEditor (true);
    auto& i = interaction;
    cancelNoteLearn();
    controls.clearPress();
    const auto replaying = i.replayingDeferredPress;
    // Only touches are ever deferred, so a replay always counts as touch.
    i.pointerIsTouch = replaying || event.isTouch;
    // While a finger owns the gesture, a second one must not clear the flag, or a hold that has
    // already acted would come back to life as a drag.
    if (! replaying && i.gestureTouchIndex < 0)
        i.longPressFired = false;

    takeStateCopy();
    setSuggestionPreview (false);
    const auto moduleId = moduleIdAt (event.position);
    // A replay keeps the identity noted by the real press. Noting it again would hide a document
    // change made between the touch and its replay from isInteractionStale.
    if (! replaying)
    {
        i.pressGeneration = document.getGeneration();
        i.pressModuleId = moduleId;
        i.pressModuleToken = moduleId != 0 ? document.getModuleToken (moduleId).value_or (0) : 0;
    }

    if (event.isTouch && ! replaying)
    {
        // Read before touchDown, which may start the pinch, so that only the finger that starts it
        // cancels the single-finger gesture.
        const auto pinchWasRunning = i.pinchTracker.isActive();
        const auto view = getView();
        if (i.pinchTracker.touchDown (event.sourceIndex, event.position, { view.panX, view.panY, view.zoom }))
        {
            // A finger joining other fingers on held pads plays its pad instead of pinching them away.
            const auto padPress = isPadPressDuringPinch (event, moduleId);
            if (! pinchWasRunning)
                cancelInteraction (padPress);
            if (padPress)
                pressLockBadgeOrPad (event, moduleId);
            return;
        }
        // The first finger of a new gesture ends the double-tap block left by an earlier pinch or
        // hold, and discards an action that was not run.
        i.suppressDoubleTap = false;
        i.deferredPressAction = nullptr;
        // A finger on an idle picker is held back like any touch, so that a tap arms and a drag takes.
        if (cablePicker->isOpenAndIdle() && ! i.pinchTracker.isActive())
        {
            i.gestureTouchIndex = event.sourceIndex;
            i.deferredPress = event;
            return;
        }
    }
    // Lock badges and pads come before the deferral below, so a pad answers at the touch and not
    // at the release.
    if (pressLockBadgeOrPad (event, moduleId))
        return;
    if (pressCablePicker (event))
        return;

    if (event.isTouch && ! replaying && ! event.mods.isRightButtonDown() && ! event.mods.isCommandDown()
        && shouldDeferTouchPress (event.position))
    {
        // Only the first finger starts a hold; a further finger on a deferrable place is swallowed
        // while another owns the gesture.
        if (i.gestureTouchIndex < 0)
            beginTouchHold (event);
        return;
    }
    if (i.gestureTouchIndex >= 0 && i.gestureTouchIndex != event.sourceIndex)
        return;
    // Face surfaces
    if (surfaces.envelope.touchIndex >= 0 && surfaces.envelope.touchIndex != event.sourceIndex)
        return;

    // From here the press is accepted. Open edits are ended first, then the fields of the last
    // gesture are cleared so that dispatchPress arms from a blank start.
    endParameterGesture();
    closeGroupTitleEditor (true);
    if (isShowing())
        grabKeyboardFocus();
    i.pressPosition = i.lastPointerPosition = event.position;
    i.pressEvent = event;
    i.hoveredModuleId = moduleId;
    const auto socket = pressedSocketAt (event.position);
    i.hoverTarget = socket;
    i.dragModuleId = 0;
    i.movingGroupId = i.resizingGroupId = 0;
    i.backgroundClick = i.moveArmed = i.titlePressed = i.moduleClickArmed = false;
    i.pendingCableClick.reset();
    i.moveStartPositions.clear();
    i.touchSelectCandidate = 0;

    dispatchPress (event, moduleId, socket);
}

// The order of the tests is the priority: the first one that matches takes the press. Moving a
// test changes what wins where things overlap, such as a socket on a module or a cable across one.
void PatchCanvas::dispatchPress (const CanvasPointerEvent& event, int32_t moduleId,
                                 std::optional<SocketRef> socket)
{
    auto& i = interaction;
    const auto* module = moduleId != 0 ? findModuleById (state.patch, moduleId) : nullptr;
    const auto& mods = event.mods;

    if (module != nullptr && isPlainLeft (event) && ! event.spaceDown && ! i.dragSource
        && helpButtonBounds (*module).contains (toModuleLocal (event.position, *module)))
    {
        // Pressing the help button only arms it: completeRelease opens the help when the pointer
        // lifts unmoved over the button. With the hand tool the move is armed too, so a drag that
        // begins on the button can still move the module.
        i.dragModuleId = moduleId;
        selectModuleOnPress (moduleId);
        i.titlePressed = true;
        i.moduleClickArmed = i.moveArmed = isHandTool();
        repaint();
        return;
    }
    if (event.isTouch && isSelectionTool() && module != nullptr)
    {
        // Nothing is selected yet. completeRelease toggles the module only if the finger lifts
        // from it without having moved.
        i.touchSelectCandidate = moduleId;
        return;
    }
    if (mods.isMiddleButtonDown() || event.spaceDown)
    {
        beginViewPan();
        return;
    }
    // The zoom tool acts on empty canvas, or anywhere while the picker is open, because
    // pressCablePicker lets navigation presses through.
    if (workspaceTool == 2 && ! temporarySelectionTool
        && ((module == nullptr && ! socket) || cablePicker->isOpenAndIdle()))
    {
        pressZoomTool (event);
        return;
    }

    // What gets here and is neither a right press, a hand-tool press, on a module nor on a socket
    // starts a lasso.
    if (! (mods.isRightButtonDown() || isHandTool() || module != nullptr || socket))
    {
        beginLasso (event);
        return;
    }
    // Face buttons and resize corners are tried before sockets, cables and the rest of the module.
    if (module != nullptr && isHandTool() && isPlainLeft (event) && ! i.dragSource
        && pressFaceButtonsAndCorners (event, *module))
        return;
    if (socket)
    {
        // With cables locked the press is still used up, so it does not fall through to the module
        // under the socket.
        if (! cablesLocked)
            pressSocket (event, *socket);
        return;
    }
    // A cable can stay in hand between taps. A tap on a module that misses its sockets keeps it
    // and gives a hint, while a tap on the background drops it.
    if (event.isTouch && i.dragSource)
    {
        if (module != nullptr)
        {
            announce ("Choose a compatible socket, or tap the starting socket to cancel.");
            repaintDraggedCableArea();
        }
        else
        {
            cancelCableDrag();
            announce ("Connection cancelled.");
        }
        return;
    }
    // Face surfaces
    if (module != nullptr && removeFaceCurvePointAt (event, *module))
        return;
    const auto cable = cableAt (event.position);
    const auto plainHandPress = isPlainLeft (event) && isHandTool();
    // A plain hand press on a module goes to the module even where a cable crosses it, and the
    // cable's index is passed along. Other presses, such as a right click, prefer the cable.
    if (cable >= 0 && ! (module != nullptr && plainHandPress))
        pressCable (event, cable);
    else if (module != nullptr)
        pressModule (event, *module, cable);
    else
        pressBackground (event);
}

// Returns true when the press is used up. Panning and the zoom tool pass by an open picker without
// closing it.
bool PatchCanvas::pressCablePicker (const CanvasPointerEvent& event)
{
    auto& i = interaction;
    auto& picker = *cablePicker;
    const auto navigation = (workspaceTool == 2 && ! temporarySelectionTool)
                            || event.mods.isMiddleButtonDown() || event.spaceDown;
    if (! picker.isOpenAndIdle() || navigation)
        return false;
    const auto inside = picker.outlinePath (0.0f).contains (event.position, 1.0f);
    if (! inside || ! (event.isTouch || event.mods.isLeftButtonDown()) || event.mods.isRightButtonDown())
    {
        // Only the radial picker animates its close; the strip is gone and the press carries on.
        const auto animated = picker.getMode() == CableStyle::radialPicker;
        picker.beginClose();
        return animated;
    }
    const auto item = picker.itemAt (event.position);
    // Inside the outline but on no item: the picker closes and the press is used up in either
    // mode, unlike a press outside the strip.
    if (item < 0)
    {
        picker.beginClose();
        return true;
    }
    if (isShowing())
        grabKeyboardFocus();
    if (event.isTouch)
        i.gestureTouchIndex = event.sourceIndex;
    i.pressPosition = i.lastPointerPosition = event.position;
    i.pressEvent = event;
    // An item of the radial picker that has a cable is only armed, since the press can still go
    // two ways: release within the slop selects the cable, a longer drag pulls its plug. Other
    // items start the plug drag at once.
    if (picker.getMode() == CableStyle::radialPicker && picker.getItems()[(size_t) item].cable)
        picker.armedPickerItem = item;
    else
        beginPickerPlugDrag (item);
    return true;
}

// True where a tap, a drag and a hold may mean different things, so the touch must wait: sockets,
// cables, background and most of a module. False for places that must follow the finger from the
// first contact.
bool PatchCanvas::shouldDeferTouchPress (juce::Point<float> point)
{
    if (socketAt (point, std::nullopt) || cableAt (point) >= 0)
        return true;
    const auto* module = findModuleById (state.patch, moduleIdAt (point));
    if (module == nullptr)
        return true;
    const auto local = toModuleLocal (point, *module);
    const auto size = getModuleSize (*module);
    // With other tools only the title strip waits; the body and the header buttons are pressed
    // directly.
    if (! isHandTool())
        return local.y < headerHeight && local.x < size.width - headerButtonsWidth;
    const auto k = module->kind;
    // Tested before the bypassed and minimized check, so the corner of a bypassed module still
    // resizes without delay.
    if (faceOf (k).freelyResized && ! module->minimized && getResizeCornerBounds (*module).contains (local))
        return false;
    if (module->bypassed || module->minimized)
        return true;
    // Envelope displays, drum pads and the bounce pad surface take the touch immediately.
    if ((k == kind::adsr || k == kind::ahd) && getDisplayBounds (k, 2, 4).contains (local))
        return false;
    if (hitTestDrumPad (k, local) >= 0)
        return false;
    return ! (k == kind::bouncePad && moduleSurfaceBounds (*module).contains (local));
}

// Gives the finger ownership of the gesture, then takes one of two paths: on a suitable socket the
// press is replayed now so the cable appears under the finger, elsewhere it is stored for a drag,
// a release or the hold to settle.
void PatchCanvas::beginTouchHold (const CanvasPointerEvent& event)
{
    auto& i = interaction;
    i.gestureTouchIndex = event.sourceIndex;
    i.holdDeadlineMs = now() + holdMs;
    i.longPressFired = false;
    const auto socket = socketAt (event.position, std::nullopt);
    // With a cable already in hand only its starting socket is pressed at once. A touch on another
    // socket is stored like any other.
    if (isHandTool() && socket && (! i.dragSource || *socket == *i.dragSource))
    {
        // Without the flag handleMouseDown would find the same deferrable touch and call back
        // here. The finger already owns the gesture, so the ownership check there lets it through.
        i.replayingDeferredPress = true;
        handleMouseDown (event);
        i.replayingDeferredPress = false;
        // The press may also have ended the cable or, with cables locked, started none; then there
        // is nothing to hold still.
        if (i.dragSource)
        {
            i.deferredCableTouch = event;
            repaintDraggedCableArea();
        }
        repaint();
        return;
    }
    i.deferredPress = event;
    i.hoverTarget = socketAt (event.position, i.dragSource);
    i.lastPointerPosition = event.position;
    // Note learning is armed only away from sockets and cables.
    if (! socket && cableAt (event.position) < 0)
        armNoteLearnAt (event.position);
    if (socket)
        announce ("Drag to a compatible socket; hold for options.");
    repaint();
}

void PatchCanvas::replayDeferredPress()
{
    auto& i = interaction;
    if (! i.deferredPress)
        return;
    // The event is copied out and its slot emptied before the call, so one touch is replayed once.
    const auto press = *i.deferredPress;
    i.deferredPress.reset();
    i.replayingDeferredPress = true;
    handleMouseDown (press);
    i.replayingDeferredPress = false;
}

// Filters first, routing last: pinches, locks, pads, foreign fingers and stale gestures all return
// early, then the touch slops must be exceeded before routeDrag sees the event.
void PatchCanvas::handleMouseDrag (const CanvasPointerEvent& event)
{
    auto& i = interaction;
    if (event.isTouch)
    {
        if (i.pinchTracker.isActive() && isHeldPadFingerResting (event))
            return;
        const auto view = getView();
        if (const auto pinched = i.pinchTracker.touchMoved (event.sourceIndex, event.position,
                                                            { view.panX, view.panY, view.zoom }))
        {
            // Once a pinch really changes the view, pads that were held through its start are let
            // go.
            releaseHeldPads();
            document.setView (pinched->panX, pinched->panY, pinched->zoom, true);
            // The local copy must pick up the new pan and zoom, or later hit tests would convert
            // points with the old view.
            takeStateCopy();
            repaint();
        }
        if (i.pinchTracker.isActive())
            return;
    }

    if (controls.lockToggledOnPress)
        return;
    PatchDocument::NotificationHold hold (document);
    if (controls.heldPads.count (event.sourceIndex) != 0)
        return;
    if (i.gestureTouchIndex >= 0 && i.gestureTouchIndex != event.sourceIndex)
        return;
    // After a hold has acted, the rest of the finger's movement is ignored until it lifts.
    if (isInteractionStale() || i.longPressFired)
        return;
    pollLearnedNote();
    // Face surfaces
    if (dragBouncePadPuck (event, false))
        return;

    if (i.deferredCableTouch)
    {
        if (event.position.getDistanceFrom (i.deferredCableTouch->position) <= touchPixels (cableTouchSlop))
            return;
        i.deferredCableTouch.reset();
    }
    // The slop depends on what was touched, not on where the finger is now. Over a control at a
    // display scale of 2 the finger must travel more than 6 / 2 = 3 units.
    if (i.deferredPress)
    {
        const auto pressPoint = i.deferredPress->position;
        auto slop = touchSlop;
        if (socketAt (pressPoint, std::nullopt))
            slop = socketTouchSlop;
        else if (const auto* module = findModuleById (state.patch, moduleIdAt (pressPoint));
                 module != nullptr && parameterAt (*module, pressPoint) >= 0)
            slop = controlTouchSlop;
        if (event.position.getDistanceFrom (pressPoint) <= touchPixels (slop))
            return;
        // The press runs at its original point, and the current event then carries on below as the
        // first drag of that gesture.
        replayDeferredPress();
    }
    if (const auto armed = cablePicker->armedPickerItem; armed >= 0)
    {
        // Mouse distances are used as they are; only touch distances are corrected for the display
        // scale.
        const auto slop = i.pointerIsTouch ? touchPixels (pickerItemSlop) : pickerItemSlop;
        if (event.position.getDistanceFrom (i.pressPosition) <= slop)
            return;
        beginPickerPlugDrag (armed);
    }
    routeDrag (event);
}

// Sends the drag to the first gesture found active. Resizing, a selection tap and envelope drags
// return before lastPointerPosition is updated.
void PatchCanvas::routeDrag (const CanvasPointerEvent& event)
{
    auto& i = interaction;
    if (i.resizeModuleId != 0)
    {
        dragResize (event);
        return;
    }
    if (i.touchSelectCandidate != 0)
        return;
    // Face surfaces
    if (dragEnvelope (event))
        return;

    i.lastPointerPosition = event.position;
    if (i.zoomPressActive)
    {
        // Both zoom and centre are taken from the press, so events do not add up: 100 units upward
        // always gives exp (1), about 2.7 times the starting zoom, and going back restores it.
        if (event.position.getDistanceFrom (i.pressPosition) > 3.0f)
            setZoomAround (i.zoomPressStartZoom * std::exp ((i.pressPosition.y - event.position.y) * 0.01f),
                           i.pressPosition);
        return;
    }
    if (i.resizingGroupId != 0 || i.movingGroupId != 0)
    {
        dragGroup (event);
        return;
    }
    if (i.lassoActive)
    {
        updateLasso (event.position, ! i.pointerIsTouch);
        return;
    }
    if (i.panningView)
    {
        // Once the pointer has passed 3 units the press no longer counts as a background click,
        // even if it returns to where it began.
        if (event.position.getDistanceFrom (i.pressPosition) > 3.0f)
            i.backgroundClick = false;
        // Measured from the pan at the press: with a pan of 20, moving from x 100 to x 130 gives
        // 50, however many events lie between.
        const auto pan = i.panAtPress + (event.position - i.pressPosition);
        document.setView (pan.x, pan.y, state.zoom, true);
        takeStateCopy();
        repaint();
        return;
    }
    // If startArmedMove returns false the event ends here; if true, the same event goes on to the
    // branches below.
    if (i.moveArmed && ! startArmedMove (event))
        return;
    if (i.dragSource)
        dragCable (event);
    else if (i.movingModules)
        dragModules (event);
    else if (controls.pressedControl >= 0)
        dragControl (event);
    else
        dragFaceSurfaces (event);
}

// Undoes or completes whatever the press started. Pads and pinches are settled first, then the
// gesture of the owning finger, and last the hover state is refreshed.
void PatchCanvas::handleMouseUp (const CanvasPointerEvent& event)
{
    auto& i = interaction;
    auto pinchEnded = false;
    if (event.isTouch)
    {
        // Read before touchUp, which may end the pinch. Lifting a finger of a pinch must not act
        // as a click, nor count towards a double tap.
        i.suppressDoubleTap = i.pinchTracker.isActive();
        pinchEnded = i.pinchTracker.isActive();
        i.pinchTracker.touchUp (event.sourceIndex);
    }
    repaint();
    // Comes before the pinch return below, so a pad whose finger lifts during a pinch is still
    // released.
    if (releaseLockOrPad (event))
        return;
    if (pinchEnded)
        return;
    // Face surfaces
    surfaces.drumPressModule = 0;
    surfaces.drumPressPad = -1;
    if (i.gestureTouchIndex >= 0 && i.gestureTouchIndex != event.sourceIndex)
        return;

    PatchDocument::NotificationHold hold (document);
    if (isInteractionStale())
    {
        i.gestureTouchIndex = -1;
        return;
    }
    // Face surfaces
    dragBouncePadPuck (event, true);
    if (releaseResize (event))
    {
        i.gestureTouchIndex = -1;
        return;
    }
    // A finger can lift far from its press before any drag event got past the slop. The stored
    // press is then replayed and the release point routed as one last drag, so a quick flick still
    // moves, pans or pulls a cable.
    const auto moved = event.position.getDistanceFrom (i.pressPosition) > touchPixels (cableTouchSlop);
    if (event.isTouch && moved && ! i.longPressFired
        && (i.deferredPress || i.moveArmed || i.panningView || (i.dragSource && ! i.cableDragStarted)))
    {
        if (i.deferredPress)
            replayDeferredPress();
        routeDrag (event);
    }
    i.gestureTouchIndex = -1;
    i.deferredCableTouch.reset();
    // The hold has already acted, so the release is not completed as a click and the next tap is
    // kept from making a double tap.
    if (i.longPressFired)
    {
        i.longPressFired = false;
        i.suppressDoubleTap = true;
        releaseLongPress();
    }
    else
    {
        pollLearnedNote();
        // A finger that never passed its slop was a tap: its press runs only now, directly
        // followed by its release.
        if (i.deferredPress)
            replayDeferredPress();
        // The armed index is taken and cleared in one step, then checked against the current item
        // list before use.
        if (const auto armed = std::exchange (cablePicker->armedPickerItem, -1); armed >= 0)
        {
            const auto slop = i.pointerIsTouch ? touchPixels (pickerItemSlop) : pickerItemSlop;
            const auto& items = cablePicker->getItems();
            if (event.position.getDistanceFrom (i.pressPosition) <= slop && armed < (int) items.size()
                && items[(size_t) armed].cable)
                selectCable (*items[(size_t) armed].cable);
            i.gestureTouchIndex = -1;
        }
        else if (! releaseMpeButton (event))
        {
            completeRelease (event);
        }
    }
    // Also covers a release after a hold, which does not go through the exchange above.
    cablePicker->armedPickerItem = -1;
    handleMouseMove (event);
}

// Finishes the gesture of the press. Most kinds return after their own cleanup; control, cable,
// module and face gestures reach the common cleanup at the end.
void PatchCanvas::completeRelease (const CanvasPointerEvent& event)
{
    auto& i = interaction;
    // Taken out of its slot before it runs, so the action happens once even if it starts another
    // interaction.
    if (auto action = std::move (i.deferredPressAction))
    {
        i.deferredPressAction = nullptr;
        action();
    }
    // draggedSincePress also catches a pointer that wandered off and came back to its starting
    // point.
    const auto moved = event.draggedSincePress || event.position.getDistanceFrom (i.pressPosition) > 4.0f;
    if (i.moduleClickArmed && ! i.pendingCableClick && ! moved && i.dragModuleId != 0
        && moduleIdAt (event.position) == i.dragModuleId)
        raiseModuleIfCovered (i.dragModuleId);

    if (i.titlePressed)
    {
        // Saved because endInteraction sets dragModuleId to 0. The record is looked up by id
        // afterwards, so the help opens only for a module that still exists.
        const auto helpModule = i.dragModuleId;
        i.suppressDoubleTap = i.pointerIsTouch;
        endInteraction();
        const auto* module = findModuleById (state.patch, helpModule);
        if (! moved && module != nullptr
            && helpButtonBounds (*module).contains (toModuleLocal (event.position, *module)))
            openModuleHelp (helpModule);
        return;
    }
    // The cable in hand is dropped before the clicked one is selected. There is no return here, so
    // the common cleanup still follows.
    if (i.pendingCableClick)
    {
        cancelCableDrag();
        selectCable (*i.pendingCableClick);
        i.pendingCableClick.reset();
    }
    if (i.touchSelectCandidate != 0)
    {
        if (! moved && moduleIdAt (event.position) == i.touchSelectCandidate)
            toggleModuleSelection (i.touchSelectCandidate);
        i.touchSelectCandidate = 0;
        return;
    }
    if (i.zoomPressActive)
    {
        // A click zooms in by 1.2 or out by 0.8333333, which is 1 / 1.2, so one click each way
        // leads from 1.0 to 1.2 and back.
        if (event.position.getDistanceFrom (i.pressPosition) <= 3.0f)
            setZoomAround (i.zoomPressStartZoom * (i.zoomPressOut ? 0.8333333f : 1.2f), i.pressPosition);
        i.zoomPressActive = false;
        return;
    }
    if (i.panningView)
    {
        // A pan that stayed a click on the background clears both the module and the cable
        // selection.
        if (i.backgroundClick && event.position.getDistanceFrom (i.pressPosition) < 4.0f)
        {
            selection.clear();
            primarySelection = 0;
            selectedCable = -1;
            repaint();
        }
        i.panningView = i.backgroundClick = false;
        i.dragModuleId = 0;
        setMouseCursor (juce::MouseCursor::NormalCursor);
        return;
    }
    if (i.lassoActive)
    {
        if (i.lassoMoved)
            updateLasso (event.position, true);
        // The click test and the press point are copied before endLasso ends the gesture they
        // belong to. A right press that drew no lasso opens the background menu.
        const auto rightClick = i.lassoFromRightButton && ! i.lassoMoved;
        const auto pressPoint = i.lassoStart;
        endLasso();
        if (rightClick)
            openBackgroundMenu (event.position, pressPoint);
        else if (! selection.empty())
            announceSelection();
        return;
    }
    // Controls, the playhead and cables finish while the gesture's fields and transaction are
    // still there; endInteraction clears them afterwards. The value editor opens last, once the
    // gesture is over.
    releaseControlPress (event);
    // Face surfaces
    if (const auto* scrubbed = findModuleById (state.patch, i.pressModuleId);
        scrubbed && surfaces.playheadScrub)
        scrubSamplePlayhead (*scrubbed, event.position);
    releaseCable (event);
    clearAutoPatchPlan();
    endInteraction();
    setMouseCursor (juce::MouseCursor::NormalCursor);
    openDecidedValueEditor();
}

// Tries face surfaces, controls, the module and the group title in turn, and opens the module
// picker only if none of them takes the double click.
void PatchCanvas::handleMouseDoubleClick (const CanvasPointerEvent& event)
{
    auto& i = interaction;
    if (cablePicker->isOpenAndIdle())
        return;
    cancelNoteLearn();
    // Two taps do not count as a double tap when the earlier one belonged to a pinch, a hold or a
    // help button press, or when the finger was dragged.
    if (getTextEditors().valueEditOpen || (event.isTouch && (i.suppressDoubleTap || event.draggedSincePress)))
        return;
    PatchDocument::NotificationHold hold (document);
    if (i.pinchTracker.isActive())
        return;
    takeStateCopy();
    const auto& mods = event.mods;
    const auto onBackground = isEmptyBackgroundAt (event.position);
    // Face surfaces
    if (! onBackground && doubleClickFaceSurface (event))
        return;
    if (! onBackground && ! mods.isRightButtonDown() && ! mods.isCommandDown() && doubleClickControl (event))
        return;
    if (! onBackground && doubleClickModule (event))
        return;
    // A group lies under everything else, so its title is edited only where no module, socket or
    // cable is hit.
    if (! mods.isRightButtonDown() && ! mods.isCommandDown() && isHandTool() && ! onBackground
        && moduleIdAt (event.position) == 0 && ! socketAt (event.position, std::nullopt)
        && cableAt (event.position) < 0)
        if (const auto group = groupAt (event.position); group != 0)
        {
            showGroupTitleEditor (group);
            return;
        }
    // On empty background a touch needs only a workspaceTool other than 2, whereas the remaining
    // cases also need the hand tool and no right or command modifier.
    if (event.isTouch && ! mods.isRightButtonDown() && workspaceTool != 2)
    {
        if (! onBackground)
            return;
    }
    else if (mods.isRightButtonDown() || mods.isCommandDown() || ! isHandTool() || ! onBackground)
    {
        return;
    }
    i.deferredPress.reset();
    // With this flag set, further drags are ignored and a release is not completed as a click.
    i.longPressFired = true;
    if (i.lassoActive)
        endLasso();
    resetTouchState();
    openModulePickerAt (screenToCanvas (event.position));
}

// Mouse only. Returns false wherever something smaller lies under the pointer, such as a socket,
// cable, help button or lock badge, so that the caller can go on with its other tests.
bool PatchCanvas::doubleClickModule (const CanvasPointerEvent& event)
{
    const auto& mods = event.mods;
    if (event.isTouch || ! isPlainLeft (event) || event.spaceDown || event.draggedSincePress
        || interaction.dragSource)
        return false;
    const auto moduleId = moduleIdAt (event.position);
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || mods.isMiddleButtonDown() || cableAt (event.position) >= 0
        || socketAt (event.position, std::nullopt))
        return false;
    const auto local = toModuleLocal (event.position, *module);
    if (helpButtonBounds (*module).contains (local) || lockBadgeAt (*module, local) >= 0)
        return false;

    const auto width = getModuleSize (*module).width;
    if (local.y < 37.0f)
    {
        // The header strip left of its buttons names the module: a double click edits its label.
        if (local.x >= width - 94.0f || getPadsHeaderButtonBounds (module->kind).contains (local))
            return false;
        showModuleLabelEditor (moduleId);
        return true;
    }

    // The body of the module was hit. Whatever its clicks armed is ended before the view moves,
    // since a gesture left open would go on with a press position from the old view.
    interaction.deferredPress.reset();
    interaction.touchSelectCandidate = 0;
    interaction.longPressFired = true;
    clearAutoPatchPlan();
    endInteraction();
    setMouseCursor (juce::MouseCursor::NormalCursor);
    zoomToModule (moduleId);
    return true;
}

// Offers the wheel to the face surface, then to the module, and zooms the canvas if neither takes
// it.
void PatchCanvas::handleMouseWheel (const CanvasPointerEvent& event, float deltaY, bool inertial,
                                    bool reversed)
{
    const auto& i = interaction;
    // An infinite or NaN delta would pass through exp straight into the zoom.
    if (! std::isfinite (deltaY) || std::abs (deltaY) < smallestWheelDelta)
        return;
    // Running gestures measure from positions noted at the press, so the wheel must not change the
    // view or a value under them.
    if (i.moveArmed || i.movingModules || i.movingGroupId != 0 || i.resizingGroupId != 0
        || i.resizeModuleId != 0 || i.panningView || i.dragSource || controls.pressedControl >= 0)
        return;
    // Face surfaces
    const auto& s = surfaces;
    if (s.isValueDragActive() || s.puck.grabbed || s.envelope.segment >= 0 || s.playheadScrub
        || i.granularDrag.active)
        return;
    takeStateCopy();
    if (wheelFaceSurface (event, deltaY))
        return;
    if (wheelOverModule (event, deltaY, inertial, reversed))
        return;
    endParameterGesture();
    // Because of the exponential, equal deltas in opposite directions cancel out, and the zoom
    // stays above zero.
    setZoomAround (std::exp (wheelZoomRate * deltaY) * state.zoom, event.position);
}

// The factor is relative to the current zoom, so 1.1 enlarges it by a tenth. Zero, negative and
// non-finite factors are dropped.
void PatchCanvas::handleMouseMagnify (const CanvasPointerEvent& event, float scaleFactor)
{
    const auto& i = interaction;
    if (i.resizeModuleId != 0 || i.resizingGroupId != 0 || i.pinchTracker.isActive())
        return;
    if (std::isfinite (scaleFactor) && scaleFactor > 0.0f)
        setZoomAround (scaleFactor * state.zoom, event.position);
}
} // namespace nodewharf
