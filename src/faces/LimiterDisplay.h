#pragma once

#include "faces/model/DisplaySnapshot.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
/** The Limiter's display: the input peak history on a dB scale (-36 dB at the bottom, +12 dB at the top)
    with the ceiling, whatever passes above it in amber, and under it the gain-reduction history (0 dB at the
    top to 18 dB at the bottom) with the present reduction. `live` reads the snapshot's histories; otherwise
    both traces lie flat. Message thread. */
void paintLimiterFace (juce::Graphics& g, juce::Rectangle<float> area, float ceiling,
                       const ModuleDisplaySnapshot& snapshot, bool live);

/** The present gain reduction in dB as the display writes it: one decimal, at most 96; 0 while not live. */
float limiterReductionDb (const ModuleDisplaySnapshot& snapshot, bool live);
} // namespace nodewharf
