#include "canvas/RackEditorDrawing.h"

namespace nodewharf
{
RackEditorDrawing::RackEditorDrawing (juce::Component& ownerToPaint,
                                      const juce::RectangleList<int>& visibleRegion)
    : owner (ownerToPaint)
    , region (visibleRegion)
{
}

void RackEditorDrawing::paint (juce::Graphics& g)
{
    const juce::Graphics::ScopedSaveState saved (g);
    if (g.reduceClipRegion (region))
        owner.paintEntireComponent (g, true);
}
} // namespace nodewharf
