#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
/** Device pixels. JUCE blits an image without resampling only when its place's fraction of a pixel,
    truncated, is under 1/8: a place snapped to a device pixel may come out a rounding error short of it
    through the canvas's transform, so images meant for whole pixels are nudged forward by this much, less
    than the rounding to the nearest pixel takes back. */
constexpr float wholePixelNudge = 1.0f / 64.0f;

/** Draws `image` as `g.drawImageTransformed (image, transform)` does, pixel for pixel. Where that is a plain
    copy of an ARGB image onto whole pixels of JUCE's software renderer, its rows at full level are blended
    four pixels at a time with JUCE's arithmetic instead of pixel by pixel, which is most of the work of
    painting the module images and the cable layer. Anything else takes JUCE's drawing. */
void blitImage (juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& transform);
} // namespace nodewharf
