/*
 * Draws a rounded frame with a centred title and a dimmer detail line below it. Subclasses pass
 * the title once at construction and send changing state through setDetail(), which repaints.
 */
#include "editor/placeholders/PlaceholderPanel.h"

#include "editor/painting/EditorPalette.h"
#include "editor/painting/SharedPainters.h"

namespace nodewharf::ui
{
namespace
{
const juce::Colour frameFill { 0xFF1A1F26 };
const juce::Colour frameLine { 0xFF343F4B };
} // namespace

PlaceholderPanel::PlaceholderPanel (const juce::String& titleToShow)
    : title (titleToShow)
{
    // Neither the panel nor its children take clicks, so the mouse reaches whatever lies behind.
    setInterceptsMouseClicks (false, false);
}

void PlaceholderPanel::setDetail (const juce::String& text)
{
    detail = text;
    repaint();
}

void PlaceholderPanel::paint (juce::Graphics& g)
{
    // The half pixel inset keeps the 1 pixel outline whole inside the bounds.
    const auto area = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (frameFill);
    g.fillRoundedRectangle (area, 6.0f);
    g.setColour (frameLine);
    g.drawRoundedRectangle (area, 6.0f, 1.0f);

    // The centred band is 40 high: the title takes 22 and leaves 18 for the detail.
    auto text = getLocalBounds().reduced (8).withSizeKeepingCentre (getWidth() - 16, 40);
    drawLabelText (g, title, text.removeFromTop (22).toFloat(), 15.0f, palette::dimText,
                   juce::Justification::centred, juce::Font::bold);
    drawLabelText (g, detail, text.toFloat(), 12.0f, palette::dimText.withAlpha (0.7f),
                   juce::Justification::centred, juce::Font::plain);
}
} // namespace nodewharf::ui
