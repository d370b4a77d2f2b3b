#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
/** Draws `image` as `g.drawImageTransformed (image, transform)` does, pixel for pixel. Where that is a plain
    copy of an ARGB image onto whole pixels of JUCE's software renderer, its rows copy the opaque pixels and
    skip the empty ones instead of blending every pixel, which is most of the work of painting the module
    images: their panels are opaque, their margins empty. Anything else takes JUCE's drawing. */
void blitImage (juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& transform);
} // namespace nodewharf
