#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace nodewharf
{
/** The band under the canvas that holds a card of the window's owner (the standalone program's notice that
    no output device is open), which the owner places and shows. While the card shows, the window lays the
    canvas out above the band: no module, cable or card of the canvas can lie under it, whatever the view or
    the placement. The card lies right above the canvas in the window's children, so the window's panels,
    menus and dialogs lie above it. Message thread. */
class CanvasCardSlot : private juce::ComponentListener
{
public:
    /** `layOut` lays the window out again: it runs when the card shows or hides. */
    CanvasCardSlot (juce::Component& canvas, std::function<void()> layOut);
    ~CanvasCardSlot() override;

    /** Puts `card` (null: none) into the canvas's parent, right above the canvas, with a band `bandHeight`
        pixels tall kept for it while it shows; a previous card goes. */
    void setCard (juce::Component* card, int bandHeight);

    /** For the window's layout: while the card shows, takes its band off the bottom of `canvasArea` (in the
        canvas's parent) and keeps it; a canvas area less than twice the band's height keeps it all. */
    void takeBand (juce::Rectangle<int>& canvasArea);

    /** The band the last layout took, in the canvas's parent; empty for none. */
    juce::Rectangle<int> getBand() const noexcept { return band; }

private:
    void componentVisibilityChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

    juce::Component& canvas;
    const std::function<void()> layOut;
    juce::Component::SafePointer<juce::Component> card;
    int bandHeight = 0;
    juce::Rectangle<int> band;
};
} // namespace nodewharf
