#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace nodewharf
{
/** Adds `area` (canvas units) to the covered area of a hosted editor, keeping the list free of overlaps so
    that each cable meets few rectangles: listed rectangles that `area` contains go, one whose three sides it
    covers keeps what it leaves, and when any other overlap remains `area` is added as the pieces that no
    listed rectangle holds. An empty `area` adds nothing. */
void addCoverageRectangle (std::vector<juce::Rectangle<float>>& coverage, juce::Rectangle<float> area);
} // namespace nodewharf
