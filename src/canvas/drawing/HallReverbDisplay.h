#pragma once

#include "document/ModuleRecord.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
/** Message thread. The Hall Reverb's tail in `area`: a lens-shaped swell from its size, decay, damping,
    modulation, pre-delay and reverse time (mirrored in time when `reverse`), an inner damped copy, the centre
    line and a level marker at the left whose height shrinks as `level` (0..1) grows. */
void paintHallReverbDisplay (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour,
                             const ModuleRecord& module, float level, bool reverse);
} // namespace nodewharf
