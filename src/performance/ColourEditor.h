#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>

namespace nodewharf::ui
{
/** A free colour picker with an "Apply" button, shown in a call-out for a custom colour. The colour it
    applies is always opaque. Lives inside its call-out. Message thread. */
class ColourEditor : public juce::Component
{
public:
    /** Starts at `initial`; "Apply" calls `onApply` with the chosen colour and closes the enclosing
        call-out. */
    ColourEditor (juce::Colour initial, std::function<void (juce::Colour)> onApply);

    void resized() override;

    juce::ColourSelector selector;
    juce::TextButton applyButton;

private:
    std::function<void (juce::Colour)> onApply;
};
} // namespace nodewharf::ui
