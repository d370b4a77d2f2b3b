/*
 * Keeps one card as a sibling of the canvas and sets aside a strip of the layout for it. A new
 * card, a change of its visibility or its deletion runs the layout callback; the window's layout
 * then calls takeBand, which decides afresh from the card's state whether to cut the strip.
 */
#include "editor/CanvasCardSlot.h"

namespace nodewharf
{
CanvasCardSlot::CanvasCardSlot (juce::Component& canvasToKeep, std::function<void()> layOutAgain)
    : canvas (canvasToKeep)
    , layOut (std::move (layOutAgain))
{
}

CanvasCardSlot::~CanvasCardSlot()
{
    if (card != nullptr)
        card->removeComponentListener (this);
}

void CanvasCardSlot::setCard (juce::Component* newCard, int height)
{
    if (card != nullptr)
    {
        card->removeComponentListener (this);
        // A card that has since moved to another parent is left there.
        if (auto* parent = card->getParentComponent(); parent == canvas.getParentComponent())
            parent->removeChildComponent (card);
    }
    card = newCard;
    bandHeight = juce::jmax (0, height);
    if (auto* parent = canvas.getParentComponent(); card != nullptr && parent != nullptr)
    {
        // Above the canvas and under everything the window adds later or brings to the front.
        parent->addChildComponent (card, parent->getIndexOfChildComponent (&canvas) + 1);
        card->addComponentListener (this);
    }
    if (layOut)
        layOut();
}

void CanvasCardSlot::takeBand (juce::Rectangle<int>& canvasArea)
{
    band = {};
    // With a band of 40, an area 80 high gives up 40, while one 79 high stays whole.
    if (card != nullptr && card->isVisible() && bandHeight > 0 && canvasArea.getHeight() >= 2 * bandHeight)
        band = canvasArea.removeFromBottom (bandHeight);
}

void CanvasCardSlot::componentVisibilityChanged (juce::Component&)
{
    if (layOut)
        layOut();
}

void CanvasCardSlot::componentBeingDeleted (juce::Component& gone)
{
    gone.removeComponentListener (this);
    // Cleared before the layout runs, so takeBand cuts no strip for a dying card.
    card = nullptr;
    if (layOut)
        layOut();
}
} // namespace nodewharf
