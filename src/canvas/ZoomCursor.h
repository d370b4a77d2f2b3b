#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf
{
/** The zoom tool's cursor, a magnifying glass with its hot spot in the lens; built once on first use and
    shared. Message thread. */
const juce::MouseCursor& getZoomToolCursor();

/** The cursor's picture: 48 × 48 pixels drawn at scale 2. */
juce::Image createZoomCursorImage();
} // namespace nodewharf
