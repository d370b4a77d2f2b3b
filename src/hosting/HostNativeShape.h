#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf::hostNative
{
/** Shapes the windows of the plug-in editors embedded under `root` (JUCE's XEmbed hosts) to `shape`, given
    in `root`'s coordinates, so that what the canvas draws over them stays visible; an empty shape hides them
    while they stay mapped and keep following their components. Whether any window was shaped. Message
    thread. */
bool shapeEmbeddedWindows (juce::Component& root, const juce::RectangleList<int>& shape);
} // namespace nodewharf::hostNative
