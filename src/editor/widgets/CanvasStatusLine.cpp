/*
 * Shows a short message near the bottom of the canvas and hides it once its time has run out. It
 * has no timer: the owner must keep calling hideIfExpired() with times from the same clock it
 * gives to show(), and place() when the canvas bounds change.
 */
#include "editor/widgets/CanvasStatusLine.h"
#include "kit/painting/EditorPalette.h"

namespace nodewharf::ui
{
namespace
{
constexpr float corner = 6.0f, fontHeight = 13.0f;
} // namespace

CanvasStatusLine::CanvasStatusLine()
{
    setComponentID ("canvasStatusLine");
    setInterceptsMouseClicks (false, false);
    setVisible (false);
}

void CanvasStatusLine::show (const juce::String& newText, double nowMs)
{
    text = newText;
    // A new message replaces the old one and restarts the full lifetime; an empty one hides the
    // line at once.
    shownUntilMs = nowMs + lifetimeMs;
    setVisible (text.isNotEmpty());
    repaint();
}

void CanvasStatusLine::hideIfExpired (double nowMs)
{
    if (isVisible() && nowMs >= shownUntilMs)
        setVisible (false);
}

void CanvasStatusLine::place (juce::Rectangle<int> canvasBounds)
{
    // The lower limit of 0 keeps the width from going negative when the canvas is narrower than
    // its two margins.
    const auto width = juce::jlimit (0, maximumWidth, canvasBounds.getWidth() - 2 * margin);
    setBounds (canvasBounds.getCentreX() - width / 2, canvasBounds.getBottom() - margin - height, width,
               height);
}

void CanvasStatusLine::paint (juce::Graphics& g)
{
    const auto box = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (palette::statusBox);
    g.fillRoundedRectangle (box, corner);
    g.setColour (palette::statusOutline);
    g.drawRoundedRectangle (box, corner, 1.0f);
    g.setColour (palette::brightText);
    g.setFont (fontHeight);
    g.drawFittedText (text, getLocalBounds().reduced (10, 0), juce::Justification::centred, 1);
}
} // namespace nodewharf::ui
