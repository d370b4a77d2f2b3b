/*
 * Paints a text in a rounded balloon that starts at alpha 0; a click starts the fade-out and tells
 * the change listeners.
 */
#include "framework/widgets/TorvelBubble.h"

namespace torvel
{
TorvelBubble::TorvelBubble (float)
{
    setAlwaysOnTop (true);
    setAlpha (0.0f);
    setVisible (false);
}

void TorvelBubble::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void TorvelBubble::fadeOut()
{
    if (getAlpha() <= 0.0f)
        return;
    if (isVisible())
        animator.fadeOut (this, 300);
    // Sent without waiting for the 300 ms, and also when the bubble is hidden with its alpha still
    // above 0.
    sendChangeMessage();
}

void TorvelBubble::mouseDown (const juce::MouseEvent&)
{
    fadeOut();
}

void TorvelBubble::paint (juce::Graphics& g)
{
    // The half-pixel inset keeps the 1-pixel outline inside the bounds: at width 100 its centre
    // runs from 0.5 to 99.5.
    const juce::Rectangle<float> box (0.5f, 0.5f, (float) getWidth() - 1.0f, (float) getHeight() - 1.0f);
    g.setColour (findColour (juce::BubbleComponent::backgroundColourId));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (findColour (juce::BubbleComponent::outlineColourId));
    g.drawRoundedRectangle (box, 4.0f, 1.0f);

    g.setColour (findColour (juce::TooltipWindow::textColourId, true));
    g.setFont (font);
    g.drawFittedText (text, getLocalBounds(), juce::Justification::centred, 1, 0.0f);
}
} // namespace torvel
