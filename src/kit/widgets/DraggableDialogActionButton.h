#pragma once

#include "kit/widgets/DraggableDialog.h"

namespace nodewharf::ui
{
/** The text button inside the draggable dialogs (a tooltip client through `juce::Button`); the primary one
    is emphasised. Message thread. */
class DraggableDialog::ActionButton : public juce::Button
{
public:
    /** Dark look for `style` 1, the light look otherwise. */
    ActionButton (const juce::String& text, bool primary, int style);

    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;

    const bool isPrimary;

private:
    const int style;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActionButton)
};
} // namespace nodewharf::ui
