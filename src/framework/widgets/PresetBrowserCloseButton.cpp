/*
 * Paints a hover fill that strengthens when pressed, with a cross on top whose size follows the
 * button.
 */
#include "framework/widgets/PresetBrowserCloseButton.h"

namespace torvel
{
PresetBrowserCloseButton::PresetBrowserCloseButton()
    : juce::Button ("Close preset browser")
{
}

void PresetBrowserCloseButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    const auto d = (float) juce::jmax (getWidth() - 2, 0), e = (float) juce::jmax (getHeight() - 2, 0);
    if (isHighlighted || isDown)
    {
        g.setColour (
            hoverColour.withAlpha ((juce::uint8) juce::roundToInt ((isDown ? 0.95f : 0.75f) * 255.0f)));
        g.fillRoundedRectangle (1.0f, 1.0f, d, e, 5.0f);
    }

    // A 22-pixel button gives d = 20, so the arms run from 6 to 16; at 12 pixels or less that
    // dimension shrinks to nothing.
    const auto right = juce::jmax (d - 10.0f, 0.0f) + 6.0f, bottom = juce::jmax (e - 10.0f, 0.0f) + 6.0f;
    juce::Path cross;
    const juce::PathStrokeType stroke (1.6f);
    juce::Path line;
    line.startNewSubPath (6.0f, 6.0f);
    line.lineTo (right, bottom);
    stroke.createStrokedPath (cross, line);
    line.clear();
    line.startNewSubPath (right, 6.0f);
    line.lineTo (6.0f, bottom);
    juce::Path second;
    // createStrokedPath() overwrites its destination, so the second arm needs its own path before
    // both are joined and filled once.
    stroke.createStrokedPath (second, line);
    cross.addPath (second);

    g.setColour (glyphColours[isDown ? 1 : 0]);
    g.fillPath (cross);
}
} // namespace torvel
