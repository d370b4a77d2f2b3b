#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace nodewharf::test
{
/** What the X server holds of the window that a VST2 editor opened into a component's own desktop window:
    the first child window, the one JUCE takes for the plug-in's. */
struct PluginWindow
{
    bool exists = false;
    bool viewable = false;
    /** The plug-in's window's depth, and its parent's depth and visual. */
    int depth = 0, parentDepth = 0;
    unsigned long parentVisual = 0;
    juce::Rectangle<int> screenBounds;
    /** What shows of it: its bounds within its parent's, on the screen. */
    juce::Rectangle<int> visibleScreenBounds;
};

/** The plug-in's window inside the desktop window of `window`; nothing when it has none. */
PluginWindow findPluginWindow (const juce::Component& window);

/** Where the server shows the windows that JUCE embeds in `window`'s desktop window, a VST3 editor's among
    them: the windows inside its child windows, in screen pixels. */
std::vector<juce::Rectangle<int>> findEmbeddedWindows (const juce::Component& window);

/** The screen's default depth and visual: those of the standalone program's window, and those that a
    plug-in's window takes when it asks for none. */
std::pair<int, unsigned long> defaultVisual();
} // namespace nodewharf::test
