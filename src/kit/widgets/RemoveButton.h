#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf::ui
{
/** A cross that removes a row: the base of the remove buttons of the macro panel, the performance canvas and
    the wiring-suggestion card. Message thread. */
class RemoveButton : public juce::Button
{
public:
    /** `crossHalfSize`: half the cross's width and height, from the button's centre. */
    RemoveButton (const juce::String& name, float crossHalfSize);

    float crossHalfSize;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;
};
} // namespace nodewharf::ui
