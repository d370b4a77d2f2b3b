/*
 * Converts a vertical drag into zoom requests. A press records the pointer and the current zoom,
 * movements are measured against that start, and a release or the loss of visibility ends the drag
 * through endDrag.
 */
#include "editor/widgets/WorkspaceZoomReadout.h"

#include <cmath>

namespace nodewharf::ui
{
namespace
{
/** Pixels of drag per factor of e. */
constexpr float pixelsPerE = 100.0f;
// Reached at 500 pixels of drag, a factor of about 148.
constexpr float largestExponent = 5.0f;
} // namespace

WorkspaceZoomReadout::WorkspaceZoomReadout()
{
    setTitle ("Zoom");
    setTooltip ("Drag up or down to adjust zoom");
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

void WorkspaceZoomReadout::mouseDown (const juce::MouseEvent& e)
{
    // A second pointer cannot take over a running drag.
    if (isDragging() || ! e.mods.isLeftButtonDown() || e.mods.isRightButtonDown())
        return;
    dragSource = e.source.getIndex();
    zoomAtDragStart = currentZoom;
    lastDistance = 0.0f;
}

void WorkspaceZoomReadout::mouseDrag (const juce::MouseEvent& e)
{
    if (dragSource != e.source.getIndex())
        return;
    // Upward is positive: 50 pixels up from zoom 1 asks for about 1.65. Returning to the start
    // point restores the starting zoom.
    const auto distance = e.getMouseDownPosition().y - e.position.y;
    if (distance == lastDistance)
        return;
    lastDistance = distance;
    if (onDragZoom)
        onDragZoom (zoomAtDragStart
                    * std::exp (juce::jlimit (-largestExponent, largestExponent, distance / pixelsPerE)));
}

void WorkspaceZoomReadout::mouseUp (const juce::MouseEvent& e)
{
    if (dragSource == e.source.getIndex())
        endDrag();
}

WorkspaceZoomReadout::ShowingWatcher::ShowingWatcher (WorkspaceZoomReadout& owner)
    : juce::ComponentMovementWatcher (&owner)
    , readout (owner)
{
}

void WorkspaceZoomReadout::ShowingWatcher::componentPeerChanged()
{
    readout.endDragWhenHidden();
}

void WorkspaceZoomReadout::ShowingWatcher::componentVisibilityChanged()
{
    readout.endDragWhenHidden();
}

void WorkspaceZoomReadout::endDragWhenHidden()
{
    if (isDragging() && ! isShowing())
        endDrag();
}

void WorkspaceZoomReadout::endDrag()
{
    // Cleared before the callback, so isDragging() is already false inside onDragEnd.
    dragSource.reset();
    if (onDragEnd)
        onDragEnd();
}
} // namespace nodewharf::ui
