#pragma once

#include "kit/widgets/RemoveButton.h"
#include "performance/MacroControl.h"
#include "performance/PerformanceCanvas.h"

namespace nodewharf
{
/** The cross of a placed control; drawn only while the pointer is over its control or it holds the keyboard
    focus. Message thread. */
class PerformanceCanvas::RemoveButton : public ui::RemoveButton
{
public:
    RemoveButton();

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};

/** A macro placed on the performance view: the macro's control in performance mode and a remove button that
    takes it off the view (the macro keeps its targets). In edit mode it draws its outline under the control
    while hovered or selected. Message thread. */
class PerformanceCanvas::PlacedControl : public juce::Component
{
public:
    PlacedControl (PerformanceCanvas& canvas, int slot);
    ~PlacedControl() override;

    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    int slot() const { return control.macroIndex; }

    MacroControl control;
    RemoveButton removeButton;
    PerformanceCanvas* owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlacedControl)
};
} // namespace nodewharf
