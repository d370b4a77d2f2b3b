/*
 * Draws a count in a small rounded box. Setting the count also sets the size and asks for a
 * repaint, while the colours and corner size are public fields read during painting, so a change
 * to those needs its own repaint.
 */
#include "framework/notifications/TorvelTopNotificationAmount.h"

namespace torvel
{
namespace
{
constexpr int badgeWidth = 11, badgeHeight = 16;
constexpr float fontHeight = 12.0f;
} // namespace

TorvelTopNotificationAmount::TorvelTopNotificationAmount()
{
    setInterceptsMouseClicks (false, false);
}

void TorvelTopNotificationAmount::setCount (int newCount)
{
    setSize (badgeWidth, badgeHeight);
    count = newCount;
    repaint();
}

void TorvelTopNotificationAmount::paint (juce::Graphics& g)
{
    if (count <= 0)
        return;
    const auto w = getWidth(), h = getHeight();
    g.setColour (fillColour);
    // At 11 by 16 the fill is 9 by 14; the clamp keeps a smaller component from giving a negative
    // size.
    g.fillRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (w - 2, 0), (float) juce::jmax (h - 2, 0),
                            cornerSize);
    g.setColour (textColour);
    g.setFont (juce::Font (fontHeight, juce::Font::plain));
    g.drawFittedText (juce::String (count), 2, 2, juce::jmax (w - 4, 0), juce::jmax (h - 4, 0),
                      juce::Justification::centred, 1);
}
} // namespace torvel
