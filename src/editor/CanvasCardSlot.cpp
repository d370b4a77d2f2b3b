#include "editor/CanvasCardSlot.h"

namespace nodewharf
{
CanvasCardSlot::CanvasCardSlot (PatchCanvas& canvasToKeep, ui::CanvasStatusLine& line)
    : canvas (canvasToKeep)
    , statusLine (line)
{
}

CanvasCardSlot::~CanvasCardSlot()
{
    if (card != nullptr)
        card->removeComponentListener (this);
}

void CanvasCardSlot::setCard (juce::Component* newCard)
{
    if (card != nullptr)
    {
        card->removeComponentListener (this);
        if (auto* parent = card->getParentComponent(); parent == canvas.getParentComponent())
            parent->removeChildComponent (card);
    }
    card = newCard;
    if (auto* parent = canvas.getParentComponent(); card != nullptr && parent != nullptr)
    {
        // Above the canvas and under everything the window adds later or brings to the front.
        parent->addChildComponent (card, parent->getIndexOfChildComponent (&canvas) + 1);
        card->addComponentListener (this);
    }
    update();
}

void CanvasCardSlot::update()
{
    auto bottom = 0;
    if (card != nullptr && card->isVisible() && ! card->getBounds().isEmpty())
    {
        const auto area = canvas.getLocalArea (card->getParentComponent(), card->getBounds());
        bottom = juce::jlimit (0, canvas.getHeight(), canvas.getHeight() - area.getY());
    }
    canvas.setReservedBottom (bottom);
    statusLine.place (canvas.getBounds().withTrimmedBottom (bottom));
}

void CanvasCardSlot::componentMovedOrResized (juce::Component&, bool, bool)
{
    update();
}

void CanvasCardSlot::componentVisibilityChanged (juce::Component&)
{
    update();
}

void CanvasCardSlot::componentBeingDeleted (juce::Component& gone)
{
    gone.removeComponentListener (this);
    card = nullptr;
    update();
}
} // namespace nodewharf
