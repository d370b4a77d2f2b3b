#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nodewharf::ui
{
// Fills that draw what `juce::Graphics` draws, pixel for pixel, but whose edge table spans only the rows and
// columns the shape reaches. JUCE's software renderer builds the table of every path over the whole clip, so
// a shape a few pixels across in a module image walks every row of the image while it is built, sanitised,
// clipped and filled. Colour and gradient fills in a clip of one rectangle go through `fillPathScanned`.
// Other renderers draw through `juce::Graphics`. Message thread.

/** An empty path kept for each `Use`, whose storage outlives the fill: a new path's storage is allocated
    and grown afresh for every small shape. Each use must be done with it before the next of the same `Use`. */
template <typename Use>
juce::Path& scratchPath()
{
    static thread_local juce::Path path;
    path.clear();
    return path;
}

/** `g.fillPath (path, transform)`. */
void fillPathTight (juce::Graphics& g, const juce::Path& path, const juce::AffineTransform& transform = {});

/** `g.fillEllipse (area)`. */
void fillEllipseTight (juce::Graphics& g, juce::Rectangle<float> area);

/** `g.fillRoundedRectangle (area, cornerSize)`. */
void fillRoundedRectangleTight (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize);

/** `g.fillRoundedRectangle (area, cornerSize)` where an opaque fill of `cover` (corners of `coverCorner`) is
    drawn next: the pixels that fill replaces whole are left out. */
void fillRoundedRectangleUnder (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize,
                                juce::Rectangle<float> cover, float coverCorner);

/** `g.fillRoundedRectangle (area, cornerSize)`. Where the fill is a linear gradient of opaque colours running
    straight down, the rows between the corners are set whole to their colour and only the rest is blended,
    pixel by pixel as the renderer blends a gradient. */
void fillOpaqueRoundedRectangle (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize);

/** `g.strokePath (path, stroke)`. */
void strokePathTight (juce::Graphics& g, const juce::Path& path, const juce::PathStrokeType& stroke);

/** `g.drawRoundedRectangle (area, cornerSize, thickness)`. */
void drawRoundedRectangleTight (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize,
                                float thickness);

/** `g.drawLine (line, thickness)`. */
void drawLineTight (juce::Graphics& g, juce::Line<float> line, float thickness);
} // namespace nodewharf::ui
