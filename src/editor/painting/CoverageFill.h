#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nodewharf::ui
{
/** Fills `path` (in `g`'s units, non-zero winding) with `g`'s colour, each pixel covered by the exact share of
    its area inside the path: the same outline as `g.fillPath (path)`, its edges' levels within a few steps of
    JUCE's. Each edge adds its signed area to the cells of the rows it crosses; one pass over each row's touched
    cells turns the running sum into levels, blended as JUCE blends them. Nothing is sorted and a pixel costs
    the same however steeply an edge crosses it, where JUCE's edge table takes a point per pixel an edge
    crosses and sorts them: thin strokes gain the most.
    False, drawing nothing, where this cannot stand in for the renderer (another renderer, a clip other than one
    rectangle, a fill other than a colour, pixels other than ARGB, even-odd winding): the caller then fills
    through JUCE. */
bool fillPathCovered (juce::Graphics& g, const juce::Path& path);
} // namespace nodewharf::ui
