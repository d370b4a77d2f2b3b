/*
 * Turns mouse, touch, wheel and pinch input on the performance canvas into selecting, moving,
 * resizing, panning and zooming, and opens the context menu. A press normally goes through
 * pressAt, which picks one interaction and records its start values; dragTo works from those, and
 * cancelInteraction ends the gesture, whether finished or abandoned. Moving and resizing open a
 * document transaction that cancelInteraction closes, so it must run before another interaction
 * starts. A one-finger touch is usually held back as a pending press until it lifts or moves far
 * enough to count as a drag. While a pinch is active the other gestures stand aside.
 */
#include "document/PerformanceElements.h"
#include "kit/widgets/RemoveButton.h"
#include "performance/ElementComponent.h"
#include "performance/PerformanceCanvas.h"
#include "performance/PlacedControl.h"

namespace nodewharf
{
namespace
{
bool isInsideTextEditor (juce::Component* c)
{
    // The parents are searched too, because a press inside a text editor can land on one of its
    // child components.
    return c != nullptr
           && (dynamic_cast<juce::TextEditor*> (c) != nullptr
               || c->findParentComponentOfClass<juce::TextEditor>() != nullptr);
}

float snapCoordinate (float v)
{
    const auto g = (float) PerformanceCanvas::gridSize;
    // Rounds to the nearest grid line: with a grid of 8, 13 becomes 16 and 11 becomes 8. Limiting
    // comes last, so the world's edge wins even if it does not lie on a grid line.
    return juce::jlimit (-PerformanceCanvas::worldLimit, PerformanceCanvas::worldLimit,
                         std::round (v / g) * g);
}

/** `delta` kept so that every start coordinate plus it stays within the world (the lower bound tested
    first). */
float clampDelta (float delta, float smallestStart, float largestStart)
{
    // With a limit of 1000 and starts between 900 and 950, a delta of 200 is cut to 50, so the
    // furthest item stops at the edge. One shared delta keeps the items' spacing intact.
    const auto lowest = -PerformanceCanvas::worldLimit - smallestStart;
    if (lowest > delta)
        return lowest;
    return std::min (delta, PerformanceCanvas::worldLimit - largestStart);
}
} // namespace

bool PerformanceCanvas::isInteractiveWidget (juce::Component* c)
{
    return isInsideTextEditor (c) || dynamic_cast<juce::Slider*> (c) != nullptr
           || dynamic_cast<juce::Button*> (c) != nullptr;
}

bool PerformanceCanvas::isOnResizeCorner (std::optional<int> hit, juce::Point<float> contentPoint) const
{
    // Just elements can be resized; empty space and macro controls, whose ids are 0 or more, have
    // no corner.
    if (! hit || *hit >= 0)
        return false;
    const auto found = elementComponents.find (-*hit);
    if (found == elementComponents.end())
        return false;
    // The component tests the corner in its own coordinates, so its position in the content is
    // subtracted first.
    return found->second->isOnResizeCorner (contentPoint - found->second->getPosition().toFloat());
}

void PerformanceCanvas::cancelPlacedControlInteractions()
{
    for (auto& placed : placedControls)
        if (placed != nullptr)
            placed->control.cancelInteraction();
}

void PerformanceCanvas::cancelInteraction()
{
    // Has to be decided before `interaction` is reset, because these two states are the ones in
    // which pressAt opened a transaction. The selection is left alone, so the result of a lasso
    // outlives the gesture.
    if (interaction == move || interaction == resize)
        processor.getDocument().endTransaction();
    interaction = none;
    longPressPending = false;
    dragStartPositions.clear();
    dragStartBounds.clear();
    lassoRect = {};
    repaint();
}

void PerformanceCanvas::mouseDown (const juce::MouseEvent& e)
{
    // Events may come from child components, so the position is converted to the canvas first.
    const auto point = e.getEventRelativeTo (this).position;
    const bool touch = e.source.isTouch();
    if (touch)
    {
        touchGestureConsumed = false;
        if (isInCanvasArea (point.roundToInt()))
        {
            // Read before touchDown, which may itself start the pinch.
            const bool pinchWasActive = pinchTracker.isActive();
            const auto b = worldOriginOnCanvas();
            if (pinchTracker.touchDown (e.source.getIndex(), point, { b.x, b.y, zoom }))
            {
                if (pinchWasActive)
                    return;
                // The touch that starts a pinch ends whatever the earlier finger was doing, on the
                // canvas and on the placed controls. Further touches during the pinch find nothing
                // left to cancel and return above.
                cancelInteraction();
                cancelPlacedControlInteractions();
                return;
            }
        }
    }
    if (pinchTracker.isActive())
        return;
    auto* pressed = e.originalComponent;
    // Text editors and remove buttons handle their own presses, so no canvas gesture may start on
    // them.
    if (isInsideTextEditor (pressed) || dynamic_cast<ui::RemoveButton*> (pressed) != nullptr)
        return;

    if (touch && e.mods.isLeftButtonDown())
    {
        const bool zoomToolInForce = editMode && effectiveTool() == zoomTool;
        if (isInCanvasArea (point.roundToInt()) && ! zoomToolInForce && ! isInteractiveWidget (pressed))
        {
            const auto contentPoint = canvasToContent (point);
            const auto hit = itemAt (contentPoint);
            // With the select tool a tap on an item toggles it on release, so such a press must
            // not begin a move.
            const bool selectOnTap = hit.has_value() && editMode && effectiveTool() == selectTool;
            // A resize starts at once, without waiting for the finger to move past the slop.
            if (! selectOnTap && editMode && isOnResizeCorner (hit, contentPoint))
            {
                pressAt (point, e.mods, false);
                return;
            }
            // Must come before the pending press is set up, because cancelInteraction clears
            // longPressPending.
            cancelInteraction();
            pendingPress = { point, hit, selectOnTap, now() + longPressMs };
            longPressPending = true;
        }
        return;
    }
    if (editMode)
        pressAt (point, e.mods, touch && e.getNumberOfClicks() == 2);
}

void PerformanceCanvas::pressAt (juce::Point<float> point, juce::ModifierKeys mods, bool doubleTap)
{
    if (! isInCanvasArea (point.roundToInt()))
        return;
    const bool middle = mods.isMiddleButtonDown();
    // A middle button held with the left counts as middle, so the press pans instead of selecting.
    const bool left = mods.isLeftButtonDown() && ! middle;
    if (effectiveTool() == zoomTool && ! middle)
    {
        cancelInteraction();
        dragStart = point;
        if (! doubleTap)
            dragZoomStart = zoom;
        // Affects just a click without a drag; a zoom drag takes its direction from the vertical
        // movement.
        dragZoomOut = mods.isRightButtonDown() || mods.isAltDown() || doubleTap;
        interaction = zoomPress;
    }
    else if (mods.isRightButtonDown())
    {
        cancelInteraction();
        showContextMenuAt (point);
    }
    else if (left || middle)
    {
        cancelInteraction();
        dragStart = point;
        const auto contentPoint = canvasToContent (point);
        const auto hit = itemAt (contentPoint);
        // An item can be grabbed even with the hand tool. Panning is left for the middle button
        // and for empty space under the hand tool.
        if (! middle && (hit.has_value() || effectiveTool() != handTool))
        {
            if (isOnResizeCorner (hit, contentPoint))
            {
                // The pressed element becomes the whole selection. A corner hit implies a negative
                // id with an existing component, so the negation gives a valid element id and the
                // lookup below succeeds.
                selection = { *hit };
                resizeElementId = -*hit;
                const auto& record = elementComponents.at (resizeElementId)->element;
                resizeStartBounds = { record.x, record.y, record.width, record.height };
                interaction = resize;
                processor.getDocument().beginTransaction();
            }
            else if (! hit)
            {
                interaction = lasso;
                lassoStart = contentPoint;
                // With Shift the lasso adds to what was selected before; otherwise it starts from
                // nothing. dragTo rebuilds the selection from this base at every step.
                lassoBaseSelection = mods.isShiftDown() ? selection : std::set<int>();
                selection = lassoBaseSelection;
            }
            else if (! (mods.isShiftDown() && selection.count (*hit) != 0))
            {
                // Pressing an unselected item replaces the selection, while pressing one that is
                // already selected keeps the group so it can be dragged together. With Shift the
                // item is added.
                if (! mods.isShiftDown() && selection.count (*hit) == 0)
                    selection.clear();
                selection.insert (*hit);
                const auto patch = processor.getDocument().copyState().patch;
                // Starts at the upper limit so that the first item lowers it. It ends as the
                // top-left corner of the whole group, which moveSelection snaps to the grid.
                // Selected ids without a matching record are skipped and take no part in the move.
                dragMinStart = { worldLimit, worldLimit };
                for (const int id : selection)
                {
                    juce::Point<float> start;
                    if (id < 0)
                    {
                        const auto* element = findPerformanceElement (patch, -id);
                        if (element == nullptr)
                            continue;
                        start = { element->x, element->y };
                        dragStartBounds[id] = { element->x, element->y, element->width, element->height };
                    }
                    else if (id < macroSlotCount && patch.macroPerformancePositions[(size_t) id].placed)
                    {
                        const auto& position = patch.macroPerformancePositions[(size_t) id];
                        start = { position.x, position.y };
                    }
                    else
                        continue;
                    dragStartPositions[id] = start;
                    dragMinStart = { std::min (dragMinStart.x, start.x), std::min (dragMinStart.y, start.y) };
                }
                interaction = move;
                // Every position written during the drag falls inside this transaction, which
                // cancelInteraction ends.
                processor.getDocument().beginTransaction();
            }
            else
            {
                // Shift on an item that is already selected removes it and starts no interaction.
                selection.erase (*hit);
            }
        }
        else
        {
            interaction = pan;
            // Panning is measured from the view position at the press. Shift keeps the selection,
            // which a plain pan clears.
            panStartViewPosition = viewport.getViewPosition();
            if (! mods.isShiftDown())
                selection.clear();
        }
    }
    // JUCE asserts if a component that is not showing asks for the keyboard focus.
    if (interaction != none && isShowing())
        grabKeyboardFocus();
    repaint();
}

void PerformanceCanvas::mouseDrag (const juce::MouseEvent& e)
{
    const auto point = e.getEventRelativeTo (this).position;
    if (e.source.isTouch())
    {
        const auto b = worldOriginOnCanvas();
        if (const auto view = pinchTracker.touchMoved (e.source.getIndex(), point, { b.x, b.y, zoom }))
            setView (view->panX, view->panY, view->zoom);
        // While the press is pending, movement within the slop is ignored. Once beginTouchDrag has
        // turned it into a drag, this same event already moves it below.
        if (longPressPending && ! beginTouchDrag (point))
            return;
    }
    if (! pinchTracker.isActive())
        dragTo (point, e.getDistanceFromDragStart());
}

void PerformanceCanvas::dragTo (juce::Point<float> point, float distance)
{
    // Pointer distance is in canvas pixels, item positions in content units: 60 pixels at zoom 1.5
    // move an item by 40.
    const auto delta = (point - dragStart) / zoom;
    switch (interaction)
    {
        case pan:
        {
            // Scrolling works in pixels, so this distance is not divided by the zoom. Whatever the
            // clamped setter returns is added to the start position, and later steps measure from
            // there.
            const auto moved = (point - dragStart).roundToInt();
            panStartViewPosition += setViewPositionClamped (panStartViewPosition - moved);
            break;
        }
        case lasso:
        {
            const auto contentPoint = canvasToContent (point);
            lassoRect = juce::Rectangle<float> (lassoStart, contentPoint);
            // Starting again from the base at every step lets items drop out once the lasso no
            // longer touches them.
            selection = lassoBaseSelection;
            const auto overlaps = [this] (juce::Rectangle<int> r)
            {
                // A lasso without width or height, as at the moment of the press, catches nothing,
                // and neither does a component of no size.
                return r.getWidth() > 0 && r.getHeight() > 0 && lassoRect.getWidth() > 0.0f
                       && lassoRect.getHeight() > 0.0f && lassoRect.intersects (r.toFloat());
            };
            for (const auto& placed : placedControls)
                if (placed != nullptr && overlaps (placed->getBounds()))
                    selection.insert (placed->slot());
            for (const auto& [id, component] : elementComponents)
                if (overlaps (component->getBounds()))
                    selection.insert (-id);
            break;
        }
        case move:
            // Below the threshold the press still counts as a click, so a slight shake of the hand
            // does not shift the item.
            if (distance > moveThreshold)
                moveSelection (delta);
            break;
        case resize:
            resizeElement (delta);
            break;
        case zoomPress:
            // Dragging up by 100 pixels multiplies the zoom by e, about 2.72, and down by 100
            // divides it by the same. Each step starts from the zoom at the press, so steps do not
            // compound.
            if (distance > moveThreshold)
                zoomAroundPoint (dragZoomStart * std::exp ((dragStart.y - point.y) * 0.01f), dragStart);
            break;
        default:
            return;
    }
    repaint();
}

void PerformanceCanvas::moveSelection (juce::Point<float> delta)
{
    if (dragStartPositions.empty())
        return;
    auto dx = delta.x, dy = delta.y;
    if (dragStartPositions.size() == 1 && dragStartPositions.begin()->first < 0)
    {
        // A lone element snaps whichever of its edges lies nearer to the grid.
        const auto start = dragStartBounds.at (dragStartPositions.begin()->first);
        // With a grid of 8, an unsnapped start of 13 and a size of 20, the leading edge would snap
        // to 16, 3 away. The trailing edge at 33 would snap to 32 and put the start at 12, 1 away,
        // so 12 wins. A tie goes to the leading edge.
        const auto nearerEdge = [] (float origin, float d, float size)
        {
            const auto unsnapped = origin + d;
            const auto byLeading = snapCoordinate (unsnapped);
            const auto byTrailing = snapCoordinate (unsnapped + size) - size;
            return std::abs (byLeading - unsnapped) <= std::abs (byTrailing - unsnapped) ? byLeading
                                                                                         : byTrailing;
        };
        dx = nearerEdge (start.getX(), dx, start.getWidth()) - start.getX();
        dy = nearerEdge (start.getY(), dy, start.getHeight()) - start.getY();
    }
    else
    {
        // A group, or a lone macro control, snaps by its top-left corner and every item gets the
        // same shift, so items that were off the grid keep their relative places.
        const auto snapped = snapToGrid (dragMinStart + delta);
        dx = snapped.x - dragMinStart.x;
        dy = snapped.y - dragMinStart.y;
    }

    float smallestX = worldLimit, smallestY = worldLimit, largestX = -worldLimit, largestY = -worldLimit;
    for (const auto& [id, start] : dragStartPositions)
    {
        smallestX = std::min (smallestX, start.x);
        smallestY = std::min (smallestY, start.y);
        largestX = std::max (largestX, start.x);
        largestY = std::max (largestY, start.y);
    }
    // Limiting follows snapping, so the world's edge takes precedence over the grid. The limits
    // look at the items' top-left corners, not at their sizes.
    dx = clampDelta (dx, smallestX, largestX);
    dy = clampDelta (dy, smallestY, largestY);

    auto& document = processor.getDocument();
    for (const auto& [id, start] : dragStartPositions)
    {
        if (id < 0)
        {
            const auto bounds = dragStartBounds.at (id);
            document.setPerformanceElementBounds (-id, bounds.withPosition (start.x + dx, start.y + dy));
        }
        else
        {
            document.setMacroPerformancePosition (id, start.x + dx, start.y + dy);
        }
    }
}

void PerformanceCanvas::resizeElement (juce::Point<float> delta)
{
    const auto found = elementComponents.find (resizeElementId);
    if (found == elementComponents.end())
        return;
    const auto minimum = getPerformanceElementMinimumSize (found->second->element.kind);
    // The new size is rounded to the grid and then held between the kind's minimum and the overall
    // maximum. With a grid of 8, a start of 40 and a movement of 13, 53 rounds to 56; a minimum of
    // 60 would give 60, even though that is off the grid. The top-left corner stays in place.
    const auto size = [] (float movement, float startSize, float smallest)
    {
        const auto g = (float) gridSize;
        const auto wanted = std::round ((movement + startSize) / g) * g;
        return std::max (0.0f, wanted < smallest ? smallest : std::min (wanted, maxPerformanceElementSize));
    };
    processor.getDocument().setPerformanceElementBounds (
        resizeElementId,
        resizeStartBounds.withSize (size (delta.x, resizeStartBounds.getWidth(), minimum.width),
                                    size (delta.y, resizeStartBounds.getHeight(), minimum.height)));
}

void PerformanceCanvas::mouseUp (const juce::MouseEvent& e)
{
    const auto point = e.getEventRelativeTo (this).position;
    const bool touch = e.source.isTouch();
    if (touch)
    {
        // Read before touchUp, which may end the pinch. Lifting a finger from a pinch marks the
        // touch as consumed, so handleTap does not take it for a tap.
        const bool pinchWasActive = pinchTracker.isActive();
        pinchTracker.touchUp (e.source.getIndex());
        if (pinchWasActive)
        {
            touchGestureConsumed = true;
            return;
        }
    }
    if (touch && longPressPending)
    {
        // The finger can lift beyond the slop before any drag event has started the drag, so the
        // whole movement is then applied in one step.
        if (point.getDistanceFrom (pendingPress.position) > touchSlop())
        {
            if (beginTouchDrag (point))
                dragTo (point, point.getDistanceFrom (pendingPress.position));
        }
        else
        {
            longPressPending = false;
            if (editMode)
            {
                if (pendingPress.selectOnTap)
                {
                    // The toggle happens just when the release is over the same item as the press.
                    const auto hit = itemAt (canvasToContent (point));
                    if (hit.has_value() && hit == pendingPress.hit)
                    {
                        if (selection.erase (*hit) == 0)
                            selection.insert (*hit);
                        repaint();
                    }
                }
                else
                {
                    // A tap is replayed as a press at its first position, and cancelInteraction at
                    // the end of this method finishes it straight away. An item is thus selected,
                    // and a tap on empty space clears the selection.
                    pressAt (pendingPress.position, juce::ModifierKeys::leftButtonModifier, false);
                }
            }
        }
    }
    else if (touch && interaction != none && interaction != zoomPress)
    {
        // Brings the drag up to the point of release, which may lie beyond the last drag event.
        if (point.getDistanceFrom (dragStart) > touchSlop())
            dragTo (point, point.getDistanceFrom (dragStart));
    }
    if (pinchTracker.isActive())
        return;
    // A click with the zoom tool steps by 1.2. The factor for zooming out is its reciprocal, so
    // one step in and one step out return to the same zoom, unless a limit intervenes.
    if (interaction == zoomPress && juce::roundToInt (e.getDistanceFromDragStart()) <= (int) moveThreshold)
        zoomAroundPoint (dragZoomStart * (dragZoomOut ? 0.8333333f : 1.2f), dragStart);
    cancelInteraction();
}

bool PerformanceCanvas::beginTouchDrag (juce::Point<float> point)
{
    if (point.getDistanceFrom (pendingPress.position) <= touchSlop())
        return false;
    longPressPending = false;
    touchGestureConsumed = true;
    // A drag that began on an item under the select tool is dropped altogether: it neither moves
    // the item nor toggles it on release.
    if (pendingPress.selectOnTap)
        return false;
    if (editMode)
    {
        // Pressed at the first touch position, so the distance covered while waiting for the slop
        // counts towards the drag.
        pressAt (pendingPress.position, juce::ModifierKeys::leftButtonModifier, false);
    }
    else
    {
        // Outside edit mode a touch drag pans, whatever lies under it.
        dragStart = pendingPress.position;
        interaction = pan;
        panStartViewPosition = viewport.getViewPosition();
    }
    return true;
}

void PerformanceCanvas::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.source.isTouch() && e.mods.isLeftButtonDown() && ! e.mouseWasDraggedSinceMouseDown())
        handleTap (e.getEventRelativeTo (this).position, e.originalComponent);
}

void PerformanceCanvas::handleTap (juce::Point<float> point, juce::Component* component)
{
    const bool zoomToolInForce = editMode && effectiveTool() == zoomTool;
    // A touch that already served as a drag or a pinch must not also act as a tap.
    if (touchGestureConsumed || pinchTracker.isActive() || zoomToolInForce)
        return;
    if (! isInCanvasArea (point.roundToInt()) || isInteractiveWidget (component))
        return;
    const auto contentPoint = canvasToContent (point);
    const auto hit = itemAt (contentPoint);
    if (isOnResizeCorner (hit, contentPoint))
        return;
    cancelInteraction();
    if (hit && *hit < 0)
    {
        auto& element = *elementComponents.at (-*hit);
        // A text label opens its editor in edit mode, any other item is brought into focus, and
        // empty space opens the element picker in edit mode.
        if (editMode && isLabelElementKind (element.element.kind))
        {
            element.editTextOnDoubleClick();
            return;
        }
    }
    if (hit)
        focusOnItem (*hit);
    else if (editMode)
        openElementPicker (point);
}

void PerformanceCanvas::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (interaction != none || pinchTracker.isActive())
        return;
    // Also filters out a purely horizontal scroll, whose vertical part is 0.
    if (! std::isfinite (wheel.deltaY) || std::abs (wheel.deltaY) < 0.0001f)
        return;
    const bool overPlacedControl =
        e.originalComponent != nullptr
        && (dynamic_cast<PlacedControl*> (e.originalComponent) != nullptr
            || e.originalComponent->findParentComponentOfClass<PlacedControl>() != nullptr);
    // Outside edit mode a plain wheel turn over a placed control does not zoom; holding Command
    // zooms there as well.
    if (! editMode && ! e.mods.isCommandDown() && overPlacedControl)
        return;
    const auto point = e.getEventRelativeTo (this).position;
    // The exponential makes opposite turns cancel out: 0.1 multiplies the zoom by about 1.2 and
    // -0.1 divides it by the same.
    if (isInCanvasArea (point.roundToInt()))
        zoomAroundPoint (zoom * std::exp (1.8f * wheel.deltaY), point);
}

void PerformanceCanvas::mouseMagnify (const juce::MouseEvent& e, float scaleFactor)
{
    if (interaction != none || pinchTracker.isActive())
        return;
    // A factor of 0, below 0 or not a number would leave the canvas without a usable zoom.
    if (! std::isfinite (scaleFactor) || scaleFactor <= 0.0f)
        return;
    const auto point = e.getEventRelativeTo (this).position;
    if (isInCanvasArea (point.roundToInt()))
        zoomAroundPoint (zoom * scaleFactor, point);
}

juce::PopupMenu::Options PerformanceCanvas::makeMenuOptionsAt (juce::Component& target,
                                                               juce::Point<float> point) const
{
    const auto screen = target.localPointToGlobal (point).roundToInt();
    // The target area has no size, so the menu is placed at the point itself instead of beside the
    // component.
    return juce::PopupMenu::Options()
        .withTargetComponent (&target)
        .withTargetScreenArea ({ screen.x, screen.y, 0, 0 })
        .withStandardItemHeight (24)
        .withMaximumNumColumns (1);
}

void PerformanceCanvas::showContextMenuAt (juce::Point<float> point)
{
    if (! editMode || ! isInCanvasArea (point.roundToInt()))
        return;
    const auto hit = itemAt (canvasToContent (point));
    // Must precede buildContextMenu, which copies the selection for Cut, Copy and Delete. A click
    // on an item that is already selected keeps the group, so the commands apply to all of it.
    if (hit && selection.count (*hit) == 0)
        selection = { *hit };
    repaint();
    juce::PopupMenu menu;
    buildContextMenu (menu, hit, point);
    // Separators alone do not make a menu worth showing.
    bool hasItem = false;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        hasItem = hasItem || ! it.getItem().isSeparator;
    if (! isShowing() || ! hasItem)
        return;
    auto options = makeMenuOptionsAt (*this, point);
    // A presenter, when set, receives the finished menu and its options in place of the normal
    // display.
    if (menuPresenter)
        menuPresenter (std::move (menu), options);
    else
        menu.showMenuAsync (options);
}
} // namespace nodewharf
