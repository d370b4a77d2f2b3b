#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace nodewharf
{
// Where the cable picker puts its items: rings of plugs around the socket (ring k holds up to 8k, the first
// of each ring straight above the centre, the rest clockwise) or a strip of cells in rows, kept inside the
// free area of the canvas. Pure; message thread.

/** The items' places, in canvas component pixels. */
struct PickerPlacement
{
    juce::Rectangle<float> bounds;
    std::vector<juce::Point<float>> positions;
    float itemRadius = 0.0f;
    /** The strip's corner radius; 0 for the rings. */
    float cornerRadius = 0.0f;
};

/** The number of rings that hold `count` items. */
int pickerRingCount (size_t count);

/** Places `count` items of `cell` pixels, radial (`strip` false) or in a strip that shrinks its cell by 15 %
    steps until every item fits `area`, centred on `socket` and kept inside `area`. */
PickerPlacement placePickerItems (bool strip, size_t count, float cell, juce::Rectangle<float> area,
                                  juce::Point<float> socket);

/** Cuts a rounded shape (corners of `rounding`, at most half its height) out of `region` in horizontal
    strips 4 pixels high, each cut rounded outwards to whole pixels. */
void cutRoundedShape (juce::RectangleList<int>& region, juce::Rectangle<float> shape, float rounding);
} // namespace nodewharf
