#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
/** Fills a cable stroke's outline (in `g`'s units) with `g`'s colour, giving the pixels JUCE's software renderer
    gives for `g.fillPath (outline)`: the same edge points, levels and pixel calls. A thin stroke's outline
    gives about a point per pixel along it, and JUCE's edge table spends most of a cable's drawing on them:
    here each line's points are counted first and written straight into their line, packed as integers that
    sort and merge in one pass into the pixels, in tables reused from stroke to stroke.
    False, drawing nothing, where the renderer would take another way (another renderer, a clip other than one
    rectangle, a fill other than a colour, pixels other than ARGB, an even-odd outline): the caller then fills
    through JUCE. */
bool fillStrokeOutline (juce::Graphics& g, const juce::Path& outline);
} // namespace nodewharf
