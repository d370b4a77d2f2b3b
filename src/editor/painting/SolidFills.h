#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace nodewharf::ui
{
// Opaque fills of whole pixels, with the pixels JUCE's software renderer gives, set directly where it is the
// renderer, the clip a list of rectangles and the transform a move by whole pixels; JUCE's drawing otherwise.

/** `g.fillAll (colour)` for an opaque colour, four pixels at a time. */
void fillAllOpaque (juce::Graphics& g, juce::Colour colour);

/** `g.fillRect (x, y, 1, 1)` for each x of `xs`, in `g`'s opaque colour: a row of grid dots without a call
    through the renderer for each. */
void fillPixelsOfRow (juce::Graphics& g, const std::vector<int>& xs, int y);
} // namespace nodewharf::ui
