#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// Two icons the module drawing puts on faces and headers, filled or stroked in the context's current colour.
// Message thread.

/** The Slew / Glide link button's chain: two links joined when `linked`, drawn apart when not, fitted into `r`
    with their aspect kept, centred. */
void paintLinkIcon (juce::Graphics& g, juce::Rectangle<float> r, bool linked);

/** A power symbol `size` times its 1-unit form around `p`: a ring of radius 5 open at the top, centred 0.5
    below `p`, and a bar from 6 above `p` down to it, both 1.5 wide. */
void paintPowerIcon (juce::Graphics& g, juce::Point<float> p, float size);
} // namespace nodewharf
