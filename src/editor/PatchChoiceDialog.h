#pragma once

#include "editor/PatchChoicePrompts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace nodewharf::ui
{
/** The modal overlay that asks how to handle a patching situation: two or three exclusive options and, for
    the prompts whose answer can be remembered, a "Remember my choice" toggle. It ends through JUCE's modal
    state with 0 (the left button or Escape) or the chosen option's number. Message thread. */
class PatchChoiceDialog : public juce::Component
{
public:
    class Option;
    class Action;
    class Remember;

    explicit PatchChoiceDialog (const PatchChoicePrompt& prompt);
    ~PatchChoiceDialog() override;

    /** 1 when option 1 is on, 3 when option 3 exists and is on, otherwise 2. */
    int getSelectedChoice() const;
    bool isRememberChecked() const;

    /** The card in its own coordinates (the dialog scales and centres it). */
    juce::Component& getCard() noexcept { return card; }

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void parentSizeChanged() override;

private:
    juce::Array<juce::Button*> options() const;

    const bool firstRunVariant;
    juce::Component card;
    juce::Label heading, line1, line2, footer;
    std::unique_ptr<Option> option1, option2, option3;
    std::unique_ptr<Remember> remember;
    std::unique_ptr<Action> leftButton, rightButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchChoiceDialog)
};

/** An option card: title, description and icon; toggles in radio group 1. */
class PatchChoiceDialog::Option : public juce::TextButton
{
public:
    Option (const juce::String& title, const juce::String& description, juce::int32 icon);
    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;

    const juce::String description;
    const juce::int32 iconSelector;
};

/** The dialog's two buttons; the primary one is filled. */
class PatchChoiceDialog::Action : public juce::TextButton
{
public:
    Action (const juce::String& text, bool primary);
    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;

    const bool primary;
};

/** "Remember my choice". */
class PatchChoiceDialog::Remember : public juce::ToggleButton
{
public:
    Remember();
    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;
};
} // namespace nodewharf::ui
