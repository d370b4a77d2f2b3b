/*
 * Copies a JUCE mouse event into the canvas's own record, taking the time from the caller and
 * asking the keyboard for the space bar's state at the moment of conversion.
 */
#include "canvas/editing/CanvasPointerEvent.h"

namespace nodewharf
{
CanvasPointerEvent pointerEventFrom (const juce::MouseEvent& event, double timeMs)
{
    CanvasPointerEvent record;
    record.position = event.position;
    record.sourceIndex = event.source.getIndex();
    record.isTouch = event.source.isTouch();
    record.mods = event.mods;
    record.clicks = event.getNumberOfClicks();
    record.timeMs = timeMs;
    record.draggedSincePress = event.mouseWasDraggedSinceMouseDown();
    record.spaceDown = juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::spaceKey);
    return record;
}
} // namespace nodewharf
