#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf::test
{
/** A mouse event for `component` at `position` (its own coordinates), pressed at `downPosition`, as JUCE
    would deliver it from the main mouse source. `dragged` says whether the mouse moved since the press;
    `clicks` counts the clicks of a double or triple click. */
inline juce::MouseEvent mouseEventFor (juce::Component& component, juce::Point<float> position,
                                       juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                       juce::Point<float> downPosition = {}, bool dragged = false,
                                       int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, downPosition,
                             now, clicks, dragged);
}

/** Presses at `from`, drags through `to` and releases there, delivering each event straight to `component`'s
    handlers. */
inline void dragWithMouse (juce::Component& component, juce::Point<float> from, juce::Point<float> to,
                           juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    component.mouseDown (mouseEventFor (component, from, mods, from, false));
    component.mouseDrag (mouseEventFor (component, to, mods, from, true));
    component.mouseUp (mouseEventFor (component, to, mods, from, true));
}
} // namespace nodewharf::test
