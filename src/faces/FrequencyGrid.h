#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
/** The logarithmic frequency grid behind the response and spectrum curves: a line at every 1..9 multiple of a
    decade strictly between 20 Hz and `maxFrequency` (stronger at 1, 2 and 5 of a decade, fainter where they
    crowd) and a line every 12 dB between `minDb` and `maxDb`, stronger at 0 dB. Clipped to the area. */
void paintFrequencyGrid (juce::Graphics& g, juce::Rectangle<float> area, float maxFrequency, float minDb,
                         float maxDb);
} // namespace nodewharf
