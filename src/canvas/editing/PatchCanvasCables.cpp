/*
 * Carries a cable drag from the press on a socket or picker plug to its release, and draws the
 * cable that follows the pointer. A press records in the shared interaction state which end stays
 * fixed (dragSource) and which existing cable is being changed. The first move past a threshold
 * opens a document transaction, and each move then refreshes the target under the pointer. Release
 * connects, removes or gives up, and cancelCableDrag closes the transaction and clears the drag's
 * fields, so a started drag must end there.
 */
#include "canvas/PatchCanvas.h"

#include "canvas/CableDrawing.h"
#include "canvas/CableGeometry.h"
#include "canvas/editing/CablePicker.h"
#include "catalogue/ModuleCatalogue.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "kit/painting/EditorPalette.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr float dragThreshold = 4.0f;
constexpr float sourcePressRadius = 12.0f, touchSourcePressRadius = 22.0f;
constexpr float liftedPlugRadius = 22.0f, liftedPlugHeight = 36.0f;
// The repaint margin is in screen pixels and gets divided by the zoom, while the minimum is in
// canvas units: at zoom 2 a margin of 32 becomes 16, so the minimum of 24 wins.
constexpr float cableRepaintMargin = 32.0f, cableRepaintMinimum = 24.0f, hoveredFrameMargin = 8.0f;
// Edge scrolling works from edgeZone inside the border to edgeGrowth outside it, at no more than
// scrollSpeed per second on each axis. The three pass through touchPixels before use.
constexpr float edgeGrowth = 12.0f, edgeZone = 36.0f, scrollSpeed = 600.0f;
// In seconds. A late tick scrolls by 600 * 0.05 = 30 at most, before touch scaling, instead of
// making the view jump.
constexpr double longestScrollStep = 0.05;
/** A plug this near the line from a drag-opened picker's socket to its "+" slot lands on that socket, touch
    pixels beyond the item radius. */
constexpr float pickerSlotReach = 8.0f;
/** The dragged cable without a known source port, and its plug's metal tip. */
const juce::Colour unresolvedCableColour = ui::palette::brightText, plugTipColour = ui::palette::plugTip;
/** The plug points along the cable's last units. */
constexpr float plugLength = 5.0f;

// Empty means the user declined, which finishFeedbackConnect announces as a skipped connection.
// Any accepted mode other than delayedCable places a delay module.
std::optional<FeedbackDelayPlacement> placementFor (const ui::FeedbackDecision& decision)
{
    if (! decision.connect)
        return std::nullopt;
    return decision.mode == ui::FeedbackDecision::delayedCable ? FeedbackDelayPlacement::feedbackCable
                                                               : FeedbackDelayPlacement::delayModule;
}

// Signed scroll strength on one axis: 1 at lo, 0 between the zones, -1 at hi. With lo 0, hi 400
// and zone 36, p = 9 gives 1 - 9 / 36 = 0.75 and p = 391 gives -0.75. Points past either end keep
// full strength. The zone must be above zero.
float edgeScrollFactor (float p, float lo, float hi, float zone)
{
    return juce::jlimit (0.0f, 1.0f, 1.0f - (p - lo) / zone)
           - juce::jlimit (0.0f, 1.0f, 1.0f - (hi - p) / zone);
}
} // namespace

// The index must be valid for the current state. A right press removes the cable unless cables are
// locked; other presses select it and let the same press pan the view.
void PatchCanvas::pressCable (const CanvasPointerEvent& event, int cableIndex)
{
    // Copied by value, because the selection lambda may run after this call has returned and the
    // cable list may have changed by then.
    const auto cable = state.patch.cables[(size_t) cableIndex];
    if (event.mods.isRightButtonDown())
    {
        if (! cablesLocked)
            document.removeCable (cable);
        selectedCable = -1;
        return;
    }
    cancelCableDrag();
    runPressAction ([this, cable] { selectCable (cable); });
    beginViewPan();
}

// The cases are tried in order and each one returns, so their order settles which wins: picker,
// moving a cable's source with Ctrl, disconnecting, finishing or cancelling a pending cable, and
// last starting a new one.
void PatchCanvas::pressSocket (const CanvasPointerEvent& event, SocketRef socket)
{
    auto& i = interaction;
    const auto& mods = event.mods;
    const auto left = mods.isLeftButtonDown() || event.isTouch;
    // Only with no source pending; otherwise the press has to reach the connecting step below. If
    // the picker does not open, the press goes on as a plain one.
    if (! i.dragSource && isHandTool() && left && ! mods.isRightButtonDown() && ! mods.isCtrlDown()
        && cablePicker->openForSocket (socket, false, { {}, {}, i.pointerIsTouch }))
        return;
    if (! i.dragSource && socket.isOutput && left && mods.isCtrlDown() && ! mods.isRightButtonDown())
    {
        // The selected cable is taken if it starts at this output. Otherwise the search runs
        // backwards, so the last matching cable in the list is picked up.
        const auto& cables = state.patch.cables;
        std::optional<CableRecord> moved;
        if (selectedCable >= 0 && selectedCable < (int) cables.size()
            && cables[(size_t) selectedCable].from == socket)
            moved = cables[(size_t) selectedCable];
        else
            for (auto it = cables.rbegin(); it != cables.rend() && ! moved; ++it)
                if (it->from == socket)
                    moved = *it;
        if (moved)
        {
            setSuggestionPreview (false);
            i.sourceMovedCable = moved;
            // Holds the place only until the pointer passes the threshold, when dragCable makes
            // the cable's input end the anchor. A release before that cancels.
            i.dragSource = socket;
            return;
        }
    }

    selectModuleOnPress (socket.moduleId);
    if (mods.isRightButtonDown())
    {
        document.disconnectSocket (socket);
        return;
    }
    if (i.dragSource && socket != *i.dragSource)
    {
        // The source stays set when the connection is refused, so the user can press another
        // socket without starting again.
        if (connectCable (socket))
            cancelCableDrag();
        return;
    }
    if (i.dragSource)
    {
        if (event.isTouch)
        {
            // Whether a finger on the source wants to drag or to cancel is known only later. The
            // flag makes releaseCable cancel if it lifts without a drag, while a mouse press
            // cancels at once.
            i.plugArmed = true;
            i.cableDragStarted = false;
            i.pressedSocket = socket;
            announce ("Drag to connect, or lift to cancel.");
        }
        else
        {
            cancelCableDrag();
            announce ("Connection cancelled.");
        }
        return;
    }
    setSuggestionPreview (false);
    // dragSource is the fixed end. pressedSocket lets dragCable see, once the drag starts, whether
    // it began on an input whose cable should be lifted.
    i.dragSource = i.pressedSocket = socket;
    i.cableDragStarted = false;
    announce ("Connect to a matching port. Escape cancels.");
}

void PatchCanvas::dragCable (const CanvasPointerEvent& event)
{
    auto& i = interaction;
    if (! i.cableDragStarted)
    {
        const auto threshold = i.pointerIsTouch ? touchPixels (dragThreshold) : dragThreshold;
        if (event.position.getDistanceFrom (i.pressPosition) <= threshold)
            return;
        // Paired with endTransaction in cancelCableDrag, which runs only if cableDragStarted is
        // set. A return added between here and that flag would leave the transaction open.
        document.beginTransaction();
        if (i.pickedCable)
        {
            announce ("Drop on a compatible socket to move this plug, or on empty space to disconnect.");
        }
        else if (i.sourceMovedCable)
        {
            selectOnlyModule (i.sourceMovedCable->from.moduleId);
            i.dragSource = i.sourceMovedCable->to;
            cableLayer.drop();
            announce ("Drop on another output to change this cable's source. Escape cancels.");
        }
        else if (i.pressedSocket && ! i.pressedSocket->isOutput)
        {
            // Dragging off an input lifts the last cable in the list that ends there, and its
            // source becomes the anchor. If there is none, the input stays the anchor of a new
            // cable.
            const auto& cables = state.patch.cables;
            for (auto it = cables.rbegin(); it != cables.rend(); ++it)
                if (it->to == *i.pressedSocket)
                {
                    i.rewiredCable = *it;
                    i.dragSource = it->from;
                    cableLayer.drop();
                    announce ("Drop on an output to add a source, on an input to move this wire, or on empty "
                              "space to disconnect.");
                    break;
                }
        }
        i.pressedSocket.reset();
        i.cableDragStarted = true;
        // Starts the scroll clock with the drag. Otherwise the first tick would measure from an
        // earlier drag and scroll by the longest step.
        i.lastAutoScrollTime = now();
    }

    i.hoverTarget = cableTargetAt (event.position);
    const auto under = i.hoverTarget ? i.hoverTarget->moduleId : moduleIdAt (event.position);
    // Raising the module changes which one lies on top at this point, so the target has to be
    // looked up again.
    if (under != 0 && raiseModuleIfCovered (under))
        i.hoverTarget = cableTargetAt (event.position);
    openPickerOnTargetSocket();
    repaintDraggedCableArea();
}

void PatchCanvas::beginPickerPlugDrag (int itemIndex)
{
    auto& i = interaction;
    auto& picker = *cablePicker;
    const auto& items = picker.getItems();
    if (itemIndex < 0 || itemIndex >= (int) items.size())
        return;
    // The cable and socket are read before beginClose, so the rest of the method does not depend
    // on what the closing picker still holds.
    const auto cable = items[(size_t) itemIndex].cable;
    const auto socket = picker.getSocket();
    picker.beginClose();
    // The drag belongs to the picker's socket: it is stale once that module goes.
    i.pressModuleId = socket.moduleId;
    i.pressModuleToken = document.getModuleToken (socket.moduleId).value_or (0);
    setSuggestionPreview (false);
    i.pickedCable = cable;
    i.hoverTarget.reset();
    // The plug at the picker's socket is the one that moves, so the cable's other end is fixed:
    // its input when the socket is an output, its output when the socket is an input. An item
    // without a cable starts a new one at the socket.
    i.dragSource = ! cable ? socket : socket.isOutput ? cable->to : cable->from;
    // Armed only for an existing cable, so lifting without movement cancels. A new cable keeps its
    // source instead and can be finished with a second press.
    i.plugArmed = cable.has_value();
    i.cableDragStarted = false;
    announce (cable ? "Drag this plug to a compatible socket."
                    : "Connect to a matching port. Escape cancels.");
    repaint();
}

void PatchCanvas::openPickerOnTargetSocket()
{
    // Keeps the drag's picker in step with hoverTarget: left alone if it already shows that
    // socket, opened for a new target, and closed when there is no target or the picker does not
    // open for it.
    const auto& i = interaction;
    auto& picker = *cablePicker;
    const auto showingFromDrag = picker.isOpen() && picker.isOpenedFromDrag() && ! picker.isClosing();
    if (showingFromDrag && i.hoverTarget && picker.getSocket() == *i.hoverTarget)
        return;
    if (i.hoverTarget
        && picker.openForSocket (*i.hoverTarget, true,
                                 { activeCableTarget(), i.dragSource, i.pointerIsTouch }))
        return;
    if (showingFromDrag)
        picker.beginClose();
}

std::optional<SocketRef> PatchCanvas::pressedSocketAt (juce::Point<float> screen)
{
    const auto& i = interaction;
    auto socket = socketAt (screen, i.dragSource);
    if (! i.dragSource)
        return socket;
    // The anchor rules out the source itself, yet a press on it cancels or re-arms the drag.
    const auto radius = i.pointerIsTouch ? touchPixels (touchSourcePressRadius) : sourcePressRadius;
    const auto toSource =
        screen.getDistanceFrom (canvasToScreen (socketCanvasPosition (state.patch, *i.dragSource)));
    // At equal distance the source wins over a neighbouring socket.
    if (toSource <= radius
        && (! socket
            || toSource
                   <= screen.getDistanceFrom (canvasToScreen (socketCanvasPosition (state.patch, *socket)))))
        return i.dragSource;
    return socket;
}

// Finds the socket a drop here would use. With a cable lifted off an input it may also change
// dragSource, so call it before reading the anchor.
std::optional<SocketRef> PatchCanvas::cableTargetAt (juce::Point<float> screen)
{
    auto& i = interaction;
    const auto& picker = *cablePicker;
    if (picker.isOpen() && picker.isOpenedFromDrag() && ! picker.isClosing())
    {
        // The path from the socket to the picker's last item counts as the socket itself. Without
        // this the target would be lost on the way to that slot and the picker would close. The
        // item list must not be empty here.
        const auto reach = touchPixels (pickerSlotReach) + picker.getItemRadius();
        const auto socket = canvasToScreen (socketCanvasPosition (state.patch, picker.getSocket()));
        const auto slot = picker.getItems().back().position;
        juce::Point<float> nearest;
        if (juce::Line<float> (socket, slot).getDistanceFromPoint (screen, nearest) <= reach
            || picker.transformed (slot).getDistanceFrom (screen) <= reach)
            return picker.getSocket();
    }
    if (! i.rewiredCable || i.pickedCable)
        return socketAt (screen, i.dragSource);

    // A lifted cable can go two ways: anchored at its source it moves to another input, and
    // anchored at its input it gains another source. The nearer hit wins; a tie or no hit keeps
    // the source as anchor.
    const auto moveWire = socketAt (screen, i.rewiredCable->from);
    const auto addSource = socketAt (screen, i.rewiredCable->to);
    const auto distance = [this, screen] (const SocketRef& s)
    { return screen.getDistanceFrom (canvasToScreen (socketCanvasPosition (state.patch, s))); };
    const auto chooseAddSource = addSource && (! moveWire || distance (*addSource) < distance (*moveWire));
    const auto anchor = chooseAddSource ? i.rewiredCable->to : i.rewiredCable->from;
    // activeCableTarget depends on the anchor too, so the lifted cable changes between moving and
    // staying in place, and both the layer and the view must be redrawn.
    if (! i.dragSource || *i.dragSource != anchor)
    {
        i.dragSource = anchor;
        cableLayer.drop();
        repaint();
    }
    return chooseAddSource ? addSource : moveWire;
}

// Canvas position of the loose plug. The first match wins: above a resting finger, at a picker
// slot, at the pointer while the drag's picker shows, on the target socket, or at the pointer.
juce::Point<float> PatchCanvas::draggedPlugEndPoint() const
{
    const auto& i = interaction;
    const auto pointer = i.lastPointerPosition;
    if (i.pointerIsTouch && i.dragSource && ! i.cableDragStarted
        && (! i.hoverTarget || *i.hoverTarget == *i.dragSource)
        && pointer.getDistanceFrom (canvasToScreen (socketCanvasPosition (state.patch, *i.dragSource)))
               <= touchPixels (liftedPlugRadius))
        return screenToCanvas (pointer.translated (0.0f, -touchPixels (liftedPlugHeight)));
    const auto& picker = *cablePicker;
    if (const auto slot = picker.draggedPlugPosition (pointer))
        return screenToCanvas (*slot);
    if (picker.isOpen() && picker.isOpenedFromDrag() && ! picker.isClosing())
        return screenToCanvas (pointer);
    if (i.hoverTarget)
        return socketCanvasPosition (state.patch, *i.hoverTarget);
    return screenToCanvas (pointer);
}

// A plain press that never moved keeps its source after the release, so a cable can also be made
// with two presses.
void PatchCanvas::releaseCable (const CanvasPointerEvent& event)
{
    auto& i = interaction;
    if ((i.plugArmed || i.sourceMovedCable) && ! i.cableDragStarted)
        cancelCableDrag();
    i.plugArmed = false;
    if (! i.dragSource || ! i.cableDragStarted)
        return;

    if (const auto target = cableTargetAt (event.position))
    {
        // The result is not needed: unlike a second press on a socket, a drop ends the drag even
        // when the connection is refused.
        connectCable (*target);
    }
    else if (i.rewiredCable || (i.pickedCable && moduleIdAt (event.position) == 0))
    {
        // A cable lifted off an input is removed wherever no target was found, even over a module.
        // One taken from the picker is removed only over empty canvas.
        document.removeCable (i.pickedCable ? *i.pickedCable : *i.rewiredCable);
        announce ("Wire disconnected.");
    }
    else
    {
        announce ("Connection cancelled.");
    }
    cancelCableDrag();
}

// Returns whether the caller may end the drag. That is also true when the document hands back a
// feedback request, as the answer then arrives through finishFeedbackConnect.
bool PatchCanvas::connectCable (SocketRef target)
{
    const auto& i = interaction;
    if (! i.dragSource)
        return false;
    // The cable that the new one replaces. A lifted cable is replaced only if the target is an
    // input; on an output it stays and the new cable is added beside it.
    const auto replaced = i.pickedCable     ? i.pickedCable
                          : target.isOutput ? i.sourceMovedCable
                                            : i.rewiredCable;
    auto from = *i.dragSource;
    FeedbackConnectRequest request;
    const auto error = document.connect (from, target, replaced, &request);
    if (! request.moduleTokens.empty() && onAskFeedbackPlacement)
    {
        // The answer may come after the canvas has gone, so the callback keeps a SafePointer and
        // its own copy of the request.
        juce::Component::SafePointer<PatchCanvas> canvas (this);
        onAskFeedbackPlacement (
            [canvas, request] (ui::FeedbackDecision decision)
            {
                if (auto* c = canvas.getComponent())
                    c->finishFeedbackConnect (request, placementFor (decision));
            });
        return true;
    }
    announce (error.isEmpty() ? juce::String ("Connected.") : error);
    return error.isEmpty();
}

void PatchCanvas::finishFeedbackConnect (const FeedbackConnectRequest& request,
                                         std::optional<FeedbackDelayPlacement> placement)
{
    // Checked here because cables may have been locked while the question was open.
    if (cablesLocked)
        return;
    if (! placement)
    {
        announce ("Connection skipped.");
        return;
    }
    const auto error = document.connectWithFeedbackDelay (request, *placement);
    if (error.isNotEmpty())
        announce (error);
    else
        announce (*placement == FeedbackDelayPlacement::feedbackCable
                      ? "Feedback cable connected with a one-sample delay."
                      : "Feedback Delay connected.");
}

void PatchCanvas::cancelCableDrag (bool keepPicker)
{
    auto& i = interaction;
    auto& picker = *cablePicker;
    picker.armedPickerItem = -1;
    if (picker.isOpen() && picker.isOpenedFromDrag() && ! picker.isClosing())
        picker.close();
    else if (! keepPicker)
        picker.beginClose();
    // Read before the fields are cleared, or it would be empty and the cable would not be
    // repainted in its resting place.
    const auto wasMoving = activeCableTarget().has_value();
    if (i.cableDragStarted)
        document.endTransaction();
    i.deferredCableTouch.reset();
    i.plugArmed = i.cableDragStarted = false;
    i.dragSource.reset();
    i.pressedSocket.reset();
    i.rewiredCable.reset();
    i.sourceMovedCable.reset();
    i.pickedCable.reset();
    i.draggedCableArea.reset();
    cableLayer.drop();
    if (wasMoving)
        repaint();
}

// The existing cable now being moved, or empty. A cable lifted off an input counts only while its
// source is the anchor; when a second source is being added it stays where it was.
std::optional<CableRecord> PatchCanvas::activeCableTarget() const
{
    const auto& i = interaction;
    if (i.pickedCable)
        return i.pickedCable;
    if (i.sourceMovedCable && i.cableDragStarted)
        return i.sourceMovedCable;
    if (i.rewiredCable && i.dragSource && i.rewiredCable->from == *i.dragSource)
        return i.rewiredCable;
    return std::nullopt;
}

bool PatchCanvas::raiseModuleIfCovered (int32_t moduleId)
{
    const auto& modules = state.patch.modules;
    const auto it = std::find_if (modules.begin(), modules.end(),
                                  [moduleId] (const ModuleRecord& m) { return m.id == moduleId; });
    if (it == modules.end())
        return false;
    const auto r = getModuleRectangle (*it);
    // Modules later in the list lie on top, so only those after this one can cover it. The strict
    // comparisons let modules that merely share an edge keep their order.
    const auto covered = std::any_of (std::next (it), modules.end(),
                                      [&r] (const ModuleRecord& above)
                                      {
                                          const auto a = getModuleRectangle (above);
                                          return ! r.isEmpty() && ! a.isEmpty() && a.getX() < r.getRight()
                                                 && r.getX() < a.getRight() && a.getY() < r.getBottom()
                                                 && r.getY() < a.getBottom();
                                      });
    if (! covered)
        return false;
    document.reorderModules ({ moduleId }, true);
    // The caller's next socket lookup reads this copy, so it must already hold the new order.
    takeStateCopy();
    return true;
}

void PatchCanvas::repaintDraggedCableArea()
{
    auto& i = interaction;
    if (! i.dragSource)
    {
        i.draggedCableArea.reset();
        return;
    }
    const auto start = socketCanvasPosition (state.patch, *i.dragSource);
    auto area = makeCablePath (start, draggedPlugEndPoint(), cableStyle.slack, 0.0f).getBounds();
    const auto margin = i.pointerIsTouch ? touchPixels (cableRepaintMargin) : cableRepaintMargin;
    area = area.expanded (std::max (margin / state.zoom, cableRepaintMinimum));
    if (const auto* hovered = findModuleById (state.patch, i.hoveredModuleId))
    {
        const auto size = getModuleScaledSize (*hovered);
        area = area.getUnion (
            { hovered->x, hovered->y, size.width + hoveredFrameMargin, size.height + hoveredFrameMargin });
    }
    const auto screen = getView().canvasToScreen (area).getSmallestIntegerContainer();
    // The previous area is repainted as well, or the cable's last position would stay on screen.
    if (i.draggedCableArea)
        repaint (*i.draggedCableArea);
    repaint (screen);
    i.draggedCableArea = screen;
}

void PatchCanvas::autoScrollDuringDrag (double nowMs)
{
    auto& i = interaction;
    const auto dt = juce::jlimit (0.0, longestScrollStep, (nowMs - i.lastAutoScrollTime) * 0.001);
    i.lastAutoScrollTime = nowMs;

    const auto w = (float) getWidth();
    auto top = 0.0f, h = (float) getHeight();
    const auto p = i.lastPointerPosition;
    // Left of reservedWidth the scrolling area starts below reservedHeight, so the upper edge zone
    // moves down with it. Elsewhere the full height is used.
    if (p.x < (float) reservedWidth)
    {
        top = (float) reservedHeight;
        h = std::max (h - top, 0.0f);
    }
    if (w <= 0.0f || h <= 0.0f)
        return;
    const auto g = touchPixels (edgeGrowth);
    if (! juce::Rectangle<float> (0.0f, top, w, h).expanded (g).contains (p))
        return;
    // A quarter of the shorter side at most, so opposite zones cannot meet: in a view 100 high the
    // zone is no more than 25.
    const auto zone = std::min (0.25f * std::min (w, h), touchPixels (edgeZone));
    const auto vx = edgeScrollFactor (p.x, 0.0f, w, zone);
    const auto vy = edgeScrollFactor (p.y, top, top + h, zone);
    if ((vx == 0.0f && vy == 0.0f) || dt == 0.0 || isInteractionStale())
        return;
    const auto speed = touchPixels (scrollSpeed) * (float) dt;
    document.setView (state.panX + vx * speed, state.panY + vy * speed, state.zoom, true);
    takeStateCopy();
    // The view has moved under a pointer that may be still, so no move event would refresh the
    // target.
    if (i.dragSource)
    {
        i.hoverTarget = cableTargetAt (p);
        openPickerOnTargetSocket();
    }
}
void PatchCanvas::paintDraggedCable (juce::Graphics& g)
{
    const auto& i = interaction;
    // A cable also shows before any drag has started once the pointer leaves the press point,
    // which covers connecting with two presses.
    if (! i.dragSource
        || (! i.cableDragStarted && i.lastPointerPosition.getDistanceFrom (i.pressPosition) <= dragThreshold))
        return;
    const auto* module = findModuleById (state.patch, i.dragSource->moduleId);
    const auto start =
        module != nullptr ? socketCanvasPosition (state.patch, *i.dragSource) : juce::Point<float>();
    const auto end = draggedPlugEndPoint();
    const auto path = makeCablePath (start, end, cableStyle.slack, 0.0f);
    // Keeps the touch stroke at least one display pixel wide: at display scale 1 and zoom 0.5 the
    // width is 1 / 0.5 = 2 canvas units.
    const auto width =
        i.pointerIsTouch ? std::max (1.0f, 1.0f / ((float) displayScale() * state.zoom)) : 1.0f;

    const auto* descriptor = module != nullptr ? getModuleDescriptor (*module) : nullptr;
    const auto* ports = descriptor == nullptr    ? nullptr
                        : i.dragSource->isOutput ? &descriptor->outputs
                                                 : &descriptor->inputs;
    const auto resolved =
        ports != nullptr && i.dragSource->port >= 0 && i.dragSource->port < (int) ports->size();
    const auto colour = resolved ? signalColour ((*ports)[(size_t) i.dragSource->port].signal)
                                 : unresolvedCableColour.getARGB();

    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (getView().toScreen());
    paintCableStroke (g, path, colour, std::min (cableStyle.opacity * 0.95f, 1.0f),
                      width * cableStyle.thickness, renderQuality == 0);
    if (! resolved || (i.hoverTarget && *i.hoverTarget != *i.dragSource))
        return;
    // The plug's direction comes from the last five units of the path, so it follows the curve's
    // end. A shorter path is measured from its start.
    const auto before = path.getPointAlongPath (std::max (path.getLength() - plugLength, 0.0f));
    const auto angle = std::atan2 (end.y - before.y, end.x - before.x);
    // The shapes below lie around the origin and point along x. They are scaled, turned and only
    // then moved; moving them first would scale and turn the offset as well.
    g.addTransform (juce::AffineTransform::scale (2.0f * width).rotated (angle).translated (end));
    const auto plug = juce::Colour (colour);
    g.setColour (plugTipColour);
    g.fillRoundedRectangle ({ 0.0f, -1.5f, 5.0f, 3.0f }, 1.0f);
    g.setColour (plug.darker (0.45f));
    g.fillRoundedRectangle ({ -8.0f, -3.5f, 10.0f, 7.0f }, 2.0f);
    g.setColour (plug);
    g.fillRoundedRectangle ({ -7.0f, -2.5f, 8.0f, 5.0f }, 1.5f);
}
} // namespace nodewharf
