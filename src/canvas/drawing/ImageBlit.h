#pragma once

#include "editor/painting/SoftwareRendererState.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
using ui::wholePixelNudge;

/** Draws `image` as `g.drawImageTransformed (image, transform)` does, pixel for pixel. Where that is a plain
    copy of an ARGB image onto whole pixels of JUCE's software renderer, its rows at full level are blended
    four pixels at a time with JUCE's arithmetic instead of pixel by pixel, which is most of the work of
    painting the module images and the cable layer. Anything else takes JUCE's drawing. */
void blitImage (juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& transform);
} // namespace nodewharf
