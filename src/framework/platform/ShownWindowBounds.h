#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace torvel
{
/** Message thread. Where the X server shows the window of `window`'s top-level component, in JUCE's logical
    screen units: the area inside any frame the window manager drew. Nothing while it has no window on the
    server. JUCE's own idea of a top-level window's position can lag behind: a window manager that moves a
    window it just framed is heard of only with a later event. */
std::optional<juce::Rectangle<int>> shownWindowBounds (juce::Component& window);

/** Message thread. The part of `display` that windows may take, in JUCE's logical screen units: its user
    area less what the window manager's work area for the current desktop leaves out (panels, docks); the
    user area when the manager names none. JUCE gives a display's whole area as its user area on Linux. */
juce::Rectangle<int> workAreaOf (const juce::Displays::Display& display);
} // namespace torvel
