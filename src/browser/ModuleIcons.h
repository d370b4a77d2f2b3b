#pragma once

#include "catalogue/ModuleDescriptor.h"

#include <juce_graphics/juce_graphics.h>

// The pictograms of the module types, drawn by code into the 36 x 36 icon box of a browser tile, and the
// magnifier of the search field. Each painter draws in a 36-unit frame from the box's top-left corner
// without scaling, restores the graphics state and keeps nothing between calls. Message thread.

namespace nodewharf::ui
{
/** The flanger's comb: from (4, 10) two notches at `offset` + 9 and + 23 down to y 26, on to (32, 10). */
juce::Path buildNotchPath (float offset);

/** The magnifier of the search field, centred near (cx, cy). */
void drawSearchGlyph (juce::Graphics& g, juce::Point<float> centre);

/** A tile's icon: the kind's pictogram from the table of one line per kind (the live-display miniatures of
    the sources, envelopes, sequencers and tape kinds among them), the plain rounded square with a dot for a
    kind without a picture of its own. */
void drawTileIcon (juce::Graphics& g, juce::Rectangle<float> box, const ModuleDescriptor& descriptor);
} // namespace nodewharf::ui
