#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
/** Appends a straight line from the path's current position (its last point; after a closed sub-path the
    point that opened it; (0, 0) for an empty path) to `end`, in ceil(|dy| / 4) equal pieces (at least one),
    so that no piece rises or falls more than 4 units and strokes stay smooth at any zoom. Any thread. */
void addSubdividedLineTo (juce::Path& path, juce::Point<float> end);
} // namespace nodewharf
