#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvel
{
/** A small text balloon (the about window's). It starts hidden and fully transparent: its owner fades it in
    through `animator`, sets `font` and places it; a click fades it out. Colours: the bubble colour ids and the
    tooltip text colour, from the bubble, its parents or the look-and-feel. Message thread. */
class TorvelBubble : public juce::Component, public juce::ChangeBroadcaster
{
public:
    /** The owner passes a scale (the about window 0.99) that nothing reads. */
    explicit TorvelBubble (float scale);

    /** Stores the text and repaints. A "\n" starts a new line. */
    void setText (const juce::String& text);
    const juce::String& getText() const noexcept { return text; }

    /** While the bubble is not transparent: fades it out over 300 ms through a proxy when visible (hiding it at
        once), then sends an asynchronous change message. Nothing at alpha 0. */
    void fadeOut();

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    juce::Font font;
    juce::ComponentAnimator animator;

private:
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TorvelBubble)
};
} // namespace torvel
