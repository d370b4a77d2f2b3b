/*
 * Updates the socket levels and repaints a small square around each centre that the update
 * returns.
 */
#include "canvas/PatchCanvas.h"

namespace nodewharf
{
namespace
{
constexpr float glowSquare = 13.4f;
} // namespace

void PatchCanvas::updateSocketLevels()
{
    // The level update reads cableCache, so the cables are brought up to date first.
    updateCableGeometry (false);
    const auto view = getView();
    for (const auto centre :
         socketLevels.update (exchange, state.patch, cableCache, visibleWorldRect(), now()))
    {
        const auto area =
            view.canvasToScreen (juce::Rectangle<float> (glowSquare, glowSquare).withCentre (centre));
        const auto pixels = area.expanded (1.0f).getSmallestIntegerContainer();
        if (! pixels.isEmpty())
            repaintArea (pixels);
    }
}
} // namespace nodewharf
