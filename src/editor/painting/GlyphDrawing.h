#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf::ui
{
/** Draws `arrangement` as `juce::GlyphArrangement::draw` does, pixel for pixel. On the software renderer the
    glyphs' edge tables come from a cache of our own, found by typeface, device height, horizontal scale and
    glyph in one hashed look-up: JUCE's shared glyph cache searches its slots one by one (twice on a miss,
    for the least recently used) and, under a scaled transform, copies the font for every glyph, which a canvas
    rebuild's thousands of labels pay tens of millions of instructions for. Other contexts, rotated
    transforms and fonts without a typeface take JUCE's own drawing. */
void drawGlyphs (juce::Graphics& g, const juce::GlyphArrangement& arrangement);
} // namespace nodewharf::ui
