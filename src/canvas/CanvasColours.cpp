/*
 * Derives the colours of group frames from the palette: an index that picks a colour tints the
 * body and colours the outline, and any other index falls back to the neutral colours.
 */
#include "canvas/CanvasColours.h"

namespace nodewharf::canvascolours
{
namespace
{
bool hasColour (int colourIndex)
{
    // Index 0 and indices outside the table count as no colour, which keeps the lookups below in
    // range.
    return colourIndex >= 1 && colourIndex < static_cast<int> (groupColours.size());
}

juce::uint8 brightened (juce::uint8 c)
{
    // The cast truncates: 101 gives 131.8 and so 131.
    return static_cast<juce::uint8> (255.0f - (255.0f - static_cast<float> (c)) * 0.8f);
}
} // namespace

juce::Colour neutralGroupOutline()
{
    const juce::Colour c (neutralOutline);
    return juce::Colour (brightened (c.getRed()), brightened (c.getGreen()), brightened (c.getBlue()));
}

juce::Colour groupBodyColour (int colourIndex)
{
    const juce::Colour body (groupBody);
    return hasColour (colourIndex)
               ? body.interpolatedWith (juce::Colour (groupColours[(size_t) colourIndex]), groupBodyMix)
               : body;
}

juce::Colour groupOutlineColour (int colourIndex, bool selected)
{
    if (selected)
        return juce::Colour (accent).withAlpha (groupOutlineAlpha);
    if (hasColour (colourIndex))
        return juce::Colour (groupColours[(size_t) colourIndex]).withAlpha (groupOutlineAlpha);
    return neutralGroupOutline();
}
} // namespace nodewharf::canvascolours
