#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The calls on the X windows of embedded plug-in editors, through a connection of our own.
namespace nodewharf::hostNative
{
/** Shapes the windows of the plug-in editors embedded under `root` (JUCE's XEmbed hosts) to `shape`, given
    in `root`'s coordinates, so that what the canvas draws over them stays visible; an empty shape hides them
    while they stay mapped and keep following their components. Whether any window was shaped. Message
    thread. */
bool shapeEmbeddedWindows (juce::Component& root, const juce::RectangleList<int>& shape);

/** Shapes the window of `window`, a component on the desktop, to `shape`, given in its own coordinates; the
    windows inside it, a plug-in's own among them, show only there. An empty shape hides them all while they
    stay mapped. Whether the window was shaped. Message thread. */
bool shapeDesktopWindow (juce::Component& window, const juce::RectangleList<int>& shape);

/** A copy of what the desktop window of `window` shows (the windows inside it included) in `area`, given in
    its own coordinates, at the window's pixel size. Read here rather than through JUCE's snapshot of a native
    window, whose image reads a flag it never set when it is freed. Invalid when the window is not on the
    desktop or the server gives nothing. Message thread. */
juce::Image copyDesktopWindowPixels (juce::Component& window, juce::Rectangle<int> area);

/** Keeps Xlib's error handler as it stands before this process loads a plug-in: the program's own (JUCE's in
    the standalone program, the host's in a plug-in). Only the first call keeps one. Message thread. */
void keepProgramErrorHandler();

/** Puts the program's X error handler back, when one was kept. Xlib has one handler for the whole process,
    and a plug-in may set its own: once its editor or instance goes, its library can be unloaded, and the next
    X error of any connection would call into freed code. */
void restoreProgramErrorHandler();
} // namespace nodewharf::hostNative
