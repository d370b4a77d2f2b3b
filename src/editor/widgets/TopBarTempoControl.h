#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace nodewharf::ui
{
/** The standalone program's tempo field in the top bar: a decrease button, the typed tempo with "BPM"
    beside it, and an increase button. A typed or stepped tempo leaves the control only through
    `onTempoChange`, which applies it and answers the tempo in force; the field then shows that answer. The
    control itself ignores the mouse (its children take it); registered as a mouse listener of the window,
    it ends an edit when the user presses anywhere else. Message thread. */
class TopBarTempoControl : public juce::Component
{
public:
    class StepButton;

    /** Applies a requested tempo and returns the tempo in force. */
    using TempoChange = std::function<double (double)>;

    TopBarTempoControl (double initialTempo, TempoChange onTempoChange);
    ~TopBarTempoControl() override;

    /** The tempo the field holds and shows. */
    double getTempo() const noexcept { return tempo; }
    /** Holds and shows `bpm`, set elsewhere, without asking `onTempoChange`. */
    void showTempo (double bpm);
    /** Shows the held tempo as two decimals at most, without trailing zeros. */
    void refreshText();
    /** Applies the typed text when it differs from what is shown: a number above 0 with at most one point
        goes to `onTempoChange`; the field then shows the tempo in force, so a refused entry disappears. */
    void commitText();
    /** Commits the typed text, then asks for the held tempo plus `delta`. */
    void step (double delta);

    juce::TextEditor& getEditor() noexcept { return editor; }
    StepButton& getDecreaseButton() noexcept { return *decrease; }
    StepButton& getIncreaseButton() noexcept { return *increase; }
    juce::Rectangle<int> getUnitLabelBounds() const noexcept { return unitLabel; }

    void mouseDown (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    TempoChange onTempoChange;

private:
    std::unique_ptr<StepButton> decrease, increase;
    juce::TextEditor editor;
    double tempo;
    juce::Rectangle<int> unitLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopBarTempoControl)
};
} // namespace nodewharf::ui
