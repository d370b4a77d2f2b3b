#pragma once

#include "catalogue/ModuleDescriptor.h"

#include <juce_graphics/juce_graphics.h>

// The pictograms of the module types, drawn by code into the 36 x 36 icon box of a browser tile, and the
// magnifier of the search field. Each painter draws in a 36-unit frame from the box's top-left corner
// without scaling, restores the graphics state and keeps nothing between calls. Message thread.

namespace nodewharf::ui
{
/** The general pictograms: the host module through the faces' host icon, every kind without a picture of
    its own as the default rounded square with a dot. */
void drawModuleIcon (juce::Graphics& g, juce::Rectangle<float> box, Kind kind, juce::Colour colour);

/** The pictograms of the effect kinds; nothing for any other kind. */
void drawEffectIcon (juce::Graphics& g, juce::Rectangle<float> box, Kind kind, juce::Colour colour);

/** The flanger's comb: from (4, 10) two notches at `offset` + 9 and + 23 down to y 26, on to (32, 10). */
juce::Path buildNotchPath (float offset);

/** The magnifier of the search field, centred near (cx, cy). */
void drawSearchGlyph (juce::Graphics& g, juce::Point<float> centre);

/** A tile's icon: the live-display miniatures of the sources, envelopes, sequencers and tape kinds; the
    effect painter for the effect kinds; the general painter otherwise. */
void drawTileIcon (juce::Graphics& g, juce::Rectangle<float> box, const ModuleDescriptor& descriptor);
} // namespace nodewharf::ui
