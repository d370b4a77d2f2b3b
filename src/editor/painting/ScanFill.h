#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace nodewharf::ui
{
/** Fills `path` (under `transform`, in `g`'s units) with `g`'s colour or gradient, giving the pixels JUCE's
    software renderer gives for `g.fillPath (path, transform)`: the same edge points, levels and pixel calls,
    under either winding rule. JUCE's edge table spans the whole clip, is allocated for every fill and sorts
    each line's points as a generic list; here each line's points are counted first and written straight into
    their line, packed as integers that sort and merge in one pass into the pixels, in tables reused from fill
    to fill and spanning only the rows the path reaches. Thin strokes (about a point per pixel along them) and
    small shapes gain the most.
    False, drawing nothing, where the renderer would take another way (another renderer, a clip other than one
    rectangle, a tiled image fill, pixels other than ARGB): the caller then fills through JUCE. The device pixels
    inside `leftOut` are left as they are and every other one is drawn as without it: a caller that sets them
    itself, or covers them whole with an opaque fill next, saves their blends. */
bool fillPathScanned (juce::Graphics& g, const juce::Path& path, const juce::AffineTransform& transform = {},
                      juce::Rectangle<int> leftOut = {});

/** What a fill of one colour multiplies it by before blending it onto a pixel (`PixelARGB::blend`).
    `wholeMultiplier` blends the colour as it is; 0 leaves the pixel alone. */
constexpr juce::uint16 wholeMultiplier = 256;

/** The multiplier `fillPathScanned` of `path` through the device transform `transform` blends each pixel with,
    for pixels (0, 0) to `size` (row after row), whatever the colour: blending a colour with them gives the
    pixels of that fill. */
void recordFillCoverage (const juce::Path& path, const juce::AffineTransform& transform,
                         juce::Point<int> size, std::vector<juce::uint16>& multipliers);
} // namespace nodewharf::ui
