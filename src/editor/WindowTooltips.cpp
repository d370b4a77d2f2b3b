#include "editor/WindowTooltips.h"

namespace nodewharf
{
WindowTooltips::WindowTooltips (juce::Component& parent)
    : juce::TooltipWindow (&parent, restingDelayMs)
{
    // The look-and-feel draws a rounded card: the corners stay see-through.
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
}

juce::String WindowTooltips::getTipFor (juce::Component& component)
{
    for (auto* c = &component; c != nullptr && c != getParentComponent(); c = c->getParentComponent())
        if (hasOtherTooltipWindow (*c))
            return {};
    return juce::TooltipWindow::getTipFor (component);
}

bool WindowTooltips::hasOtherTooltipWindow (const juce::Component& component) const
{
    for (auto* child : component.getChildren())
        if (child != this && dynamic_cast<juce::TooltipWindow*> (child) != nullptr)
            return true;
    return false;
}
} // namespace nodewharf
