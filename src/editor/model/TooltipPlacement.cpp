/*
 * Works out a tip's rectangle from its control, its size and the area it must stay in.
 */
#include "editor/model/TooltipPlacement.h"

namespace nodewharf::ui
{
juce::Rectangle<int> placeTooltipAt (juce::Rectangle<int> anchor, juce::Point<int> size,
                                     juce::Rectangle<int> area)
{
    auto y = anchor.getBottom() + tooltipGap;
    // With the control at y 560 to 580, a tip 24 high and the area ending at 600, below would end
    // at 610, so the tip goes to y = 530.
    if (y + size.y > area.getBottom())
        y = anchor.getY() - tooltipGap - size.y;
    return juce::Rectangle<int> (anchor.getCentreX() - size.x / 2, y, size.x, size.y)
        .constrainedWithin (area);
}
} // namespace nodewharf::ui
