/*
 * Supplies tips for the parent's controls and places them by the control. getTipFor() records the
 * control's area in `anchor`, and Placement reads it through a reference when the framework asks
 * for the tip's bounds, so the lookup has to come before the placement.
 */
#include "editor/WindowTooltips.h"

#include "editor/model/TooltipPlacement.h"
#include "kit/NodewharfLookAndFeel.h"

namespace nodewharf
{
/** The product's look, with the tip placed by its control instead of by the pointer. */
class WindowTooltips::Placement : public NodewharfLookAndFeel
{
public:
    // Keeps a reference, not a copy, to see each new anchor. `anchor` is declared before
    // `placement`, so it outlives this object.
    explicit Placement (const juce::Rectangle<int>& controlArea)
        : anchor (controlArea)
    {
    }

    juce::Rectangle<int> getTooltipBounds (const juce::String& text, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override
    {
        // The framework's rule gives the card's size; only its place changes.
        const auto card = NodewharfLookAndFeel::getTooltipBounds (text, screenPos, parentArea);
        if (anchor.isEmpty())
            return card;
        return ui::placeTooltipAt (anchor, { card.getWidth(), card.getHeight() }, parentArea);
    }

private:
    const juce::Rectangle<int>& anchor;
};

WindowTooltips::WindowTooltips (juce::Component& parent)
    : juce::TooltipWindow (&parent, restingDelayMs)
    , placement (std::make_unique<Placement> (anchor))
{
    // The look-and-feel draws a rounded card: the corners stay see-through.
    setOpaque (false);
    // Clicks pass through the tip to whatever lies under it.
    setInterceptsMouseClicks (false, false);
    setLookAndFeel (placement.get());
}

WindowTooltips::~WindowTooltips()
{
    // Detaches the look-and-feel while it still exists; `placement` is destroyed right after this
    // body.
    setLookAndFeel (nullptr);
}

juce::String WindowTooltips::getTipFor (juce::Component& component)
{
    // Cleared first, so that an early return or an empty tip leaves no area from the previous
    // control.
    anchor = {};
    // Climbs from the component to just below this window's parent; another tooltip window among
    // the children of any level on the way takes over the tip.
    for (auto* c = &component; c != nullptr && c != getParentComponent(); c = c->getParentComponent())
        if (hasOtherTooltipWindow (*c))
            return {};
    auto tip = juce::TooltipWindow::getTipFor (component);
    // Goes through screen coordinates because the component may be nested at any depth below the
    // parent.
    if (auto* parent = getParentComponent(); parent != nullptr && tip.isNotEmpty())
        anchor = parent->getLocalArea (nullptr, component.getScreenBounds());
    return tip;
}

bool WindowTooltips::hasOtherTooltipWindow (const juce::Component& component) const
{
    for (auto* child : component.getChildren())
        if (child != this && dynamic_cast<juce::TooltipWindow*> (child) != nullptr)
            return true;
    return false;
}
} // namespace nodewharf
