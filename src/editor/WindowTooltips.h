#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace nodewharf
{
/** The tooltips of the editor's own controls (navigation panel, top bar, side panels), shown after the
    pointer rests on one, centred under the control (above it near the bottom edge). A component inside
    another tooltip window's parent (the canvas with its socket tips) is left to that window, so no tip shows
    twice. Message thread. */
class WindowTooltips : public juce::TooltipWindow
{
public:
    /** How long the pointer rests before a tip shows. */
    static constexpr int restingDelayMs = 700;

    explicit WindowTooltips (juce::Component& parent);
    ~WindowTooltips() override;

    /** The component's tip; notes where the component lies, for the tip's placement. */
    juce::String getTipFor (juce::Component&) override;

private:
    class Placement;

    bool hasOtherTooltipWindow (const juce::Component&) const;

    /** The control whose tip shows, in the parent's coordinates; empty when the tip belongs to no control. */
    juce::Rectangle<int> anchor;
    std::unique_ptr<Placement> placement;
};
} // namespace nodewharf
