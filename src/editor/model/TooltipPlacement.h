#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nodewharf::ui
{
/** The gap between a tip and the control it describes. */
constexpr int tooltipGap = 6;

/** Where a tip of `size` goes for the control at `anchor`: centred under it, above it when the `area` has no
    room below, then moved inside the area. Placed by the control rather than the pointer, a tip never
    stands under the neighbouring control. Pure; any thread. */
juce::Rectangle<int> placeTooltipAt (juce::Rectangle<int> anchor, juce::Point<int> size,
                                     juce::Rectangle<int> area);
} // namespace nodewharf::ui
