/*
 * Paints a component clipped to its visible region, then lets an optional painter fill the rest of
 * its bounds.
 */
#include "canvas/RackEditorDrawing.h"

namespace nodewharf
{
RackEditorDrawing::RackEditorDrawing (juce::Component& ownerToPaint,
                                      const juce::RectangleList<int>& visibleRegion,
                                      std::function<void (juce::Graphics&)> coveredPainter)
    : owner (ownerToPaint)
    , region (visibleRegion)
    , paintCovered (std::move (coveredPainter))
{
}

void RackEditorDrawing::paint (juce::Graphics& g)
{
    {
        // This clip must be undone before the covered part is painted, since the two regions don't
        // overlap and nothing would be left to draw in.
        const juce::Graphics::ScopedSaveState saved (g);
        if (g.reduceClipRegion (region))
            owner.paintEntireComponent (g, true);
    }
    if (! paintCovered)
        return;
    juce::RectangleList<int> covered (owner.getLocalBounds());
    covered.subtract (region);
    const juce::Graphics::ScopedSaveState saved (g);
    if (! covered.isEmpty() && g.reduceClipRegion (covered))
        paintCovered (g);
}
} // namespace nodewharf
