#pragma once

#include "editor/painting/SoftwareRendererState.h"

namespace nodewharf::ui
{
/** Fills a glyph's edge table placed at (`x`, `y`) in device pixels, as `state.fillEdgeTable (table, x, y)`
    does, pixel for pixel. JUCE copies the table for each glyph drawn (two allocations), walks it once to move
    it, once more to thicken a bright colour, then subtracts the clip from its bounds as a list (allocating
    again) before filling it. A glyph that lies wholly inside one rectangle of the clip needs none of that:
    here its lines are moved, thickened and filled in one walk of the shared table. Other clips, fills and
    pixel formats take JUCE's way. */
void fillGlyph (SoftwareRendererState& state, const juce::EdgeTable& table, float x, int y);
} // namespace nodewharf::ui
