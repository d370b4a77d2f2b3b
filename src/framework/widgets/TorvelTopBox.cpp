/*
 * Paints a rounded box in three layers, the outline last, which leaves the edge in view at the
 * bottom.
 */
#include "framework/widgets/TorvelTopBox.h"

namespace torvel
{
TorvelTopBox::TorvelTopBox()
{
    setInterceptsMouseClicks (false, false);
}

void TorvelTopBox::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (fillColour);
    g.fillRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 3.0f, cornerSize);
    g.setColour (edgeColour);
    // At height 40 the edge ends at y 39, the outline at 38.
    g.drawRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, cornerSize, 1.0f);
    g.setColour (outlineColour);
    g.drawRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 3.0f, cornerSize, 1.0f);
}
} // namespace torvel
