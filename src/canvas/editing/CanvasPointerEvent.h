#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf
{
/** One pointer event as the canvas's handlers read it. The JUCE overrides convert their `MouseEvent` into
    it; tests build it directly, since a `MouseInputSource` (and with it touch, pen and a second finger)
    cannot be made outside JUCE. Positions are canvas component pixels. */
struct CanvasPointerEvent
{
    juce::Point<float> position;
    /** The input source's index: one per finger, 0 for the mouse. */
    int sourceIndex = 0;
    bool isTouch = false;
    juce::ModifierKeys mods;
    int clicks = 1;
    /** Milliseconds of the canvas clock. */
    double timeMs = 0.0;
    /** The pointer left its press point since the press (`MouseEvent::mouseWasDraggedSinceMouseDown`). */
    bool draggedSincePress = false;
    /** The space bar is held down. */
    bool spaceDown = false;
};

/** Message thread. The record of a JUCE event at `timeMs`; asks the keyboard for the space bar. */
CanvasPointerEvent pointerEventFrom (const juce::MouseEvent& event, double timeMs);
} // namespace nodewharf
