#include "hosting/HostNativeScrollBars.h"

namespace nodewharf::hostNative
{
namespace
{
/** Less than this much in physical pixels is a rounding of the fit, not an editor too large. */
constexpr double overflowMargin = 2.0;
} // namespace

ScrollBarLayout layoutScrollBars (juce::Rectangle<int> area, juce::Point<int> editorSize, int thickness,
                                  double physicalPerUnit)
{
    const auto exceeds = [physicalPerUnit] (int size, int room)
    { return (double) (size - room) * physicalPerUnit >= overflowMargin; };
    const auto overX = exceeds (editorSize.x, area.getWidth());
    const auto overY = exceeds (editorSize.y, area.getHeight());
    const auto horizontal = exceeds (editorSize.x, area.getWidth() - (overY ? thickness : 0));
    const auto vertical = exceeds (editorSize.y, area.getHeight() - (overX ? thickness : 0));
    ScrollBarLayout layout { area, {}, {} };
    if (vertical)
        layout.verticalBar = layout.view.removeFromRight (thickness);
    if (horizontal)
        layout.horizontalBar = layout.view.removeFromBottom (thickness);
    return layout;
}
} // namespace nodewharf::hostNative
