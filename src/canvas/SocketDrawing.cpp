#include "canvas/SocketDrawing.h"

#include "canvas/CableGeometry.h"
#include "faces/PanelPainters.h"

namespace nodewharf
{
void paintCanvasSocket (juce::Graphics& g, juce::Point<float> centre, juce::uint32 colour, bool selected,
                        std::optional<int32_t> cableSignal)
{
    paintSocketBase (g, centre, juce::Colour (colour), selected && ! cableSignal, true);
    if (! cableSignal)
        return;
    g.setColour (juce::Colour (cablecolours::forSignal (*cableSignal)));
    g.drawEllipse (juce::Rectangle<float> (25.0f, 25.0f).withCentre (centre), 1.3f);
    if (selected)
    {
        g.setColour (juce::Colour (0xE6ECE8DF));
        g.drawEllipse (juce::Rectangle<float> (28.0f, 28.0f).withCentre (centre), 1.0f);
    }
}
} // namespace nodewharf
