#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf
{
/** The tooltips of the editor's own controls (navigation panel, top bar, side panels), shown after the
    pointer rests on one. A component inside another tooltip window's parent (the canvas with its socket
    tips) is left to that window, so no tip shows twice. Message thread. */
class WindowTooltips : public juce::TooltipWindow
{
public:
    /** How long the pointer rests before a tip shows. */
    static constexpr int restingDelayMs = 700;

    explicit WindowTooltips (juce::Component& parent);

    juce::String getTipFor (juce::Component&) override;

private:
    bool hasOtherTooltipWindow (const juce::Component&) const;
};
} // namespace nodewharf
