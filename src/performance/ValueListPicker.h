#pragma once

#include "framework/widgets/PresetBrowserMetadataEditor.h"
#include "kit/widgets/DraggableDialog.h"
#include "kit/widgets/DraggableDialogActionButton.h"
#include "kit/widgets/RemoveButton.h"
#include "performance/MacroPanelButton.h"
#include "performance/ValueListEditing.h"

#include <functional>
#include <memory>

namespace nodewharf::macropanel
{
/** The dialog that edits one macro target's value list: a row per whole number of a stepped or choice
    parameter, or up to 128 typed values of any other parameter. It edits its own copy of the list and hands
    the whole list to `onChange` after every edit; it never touches the document. The list's controls work
    only while the list is on; a click on them while it is off shows a hint. The macro panel names it
    `MacroPanel::ValueListPicker`. Message thread. */
class ValueListPicker : public ui::DraggableDialog, public juce::ListBoxModel, private juce::Timer
{
public:
    class ListModeButton;
    class ChoiceButton;
    class CustomValueRow;
    class EnableHint;
    class DisabledControls;

    using ChangeCallback = std::function<void (const MacroValueList&)>;

    /** `target` is the target row's resolved copy: its start, end, inverted flag and value list. */
    ValueListPicker (const ParameterSpec& targetSpec, const MacroTarget& target,
                     juce::LookAndFeel& lookAndFeel, ChangeCallback onChange);
    ~ValueListPicker() override;

    /** Replaces the edited list by the target's, seeding a list never set from the target's range. The caller
        then updates the list box and calls `updateControlStates`. */
    void loadFromTarget (const MacroTarget& target);
    /** Brings every control in line with the list. */
    void updateControlStates();

    /** Selects or deselects every value; only while the list is on. */
    void setAllSelected (bool selected);
    /** Adds the typed value as a selected entry; only while the list is on and the value is accepted. */
    void addTypedValue();
    /** The typed value when it may join the list (see `valuelists::acceptTypedValue`). */
    std::optional<float> parseTypedValue() const;
    /** Shows the hint that the list is off for 2800 ms (again from now when it shows already). */
    void showEnableHint();
    void hideEnableHint();

    const MacroValueList& getList() const noexcept { return list; }
    const valuelists::Candidates& getCandidates() const noexcept { return candidates; }

    int getNumRows() override;
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;

    void paint (juce::Graphics&) override;

    /** Posts a spoken announcement; replaced by tests, since no accessibility back end runs there. */
    std::function<void (const juce::String&)> announce;

    const ParameterSpec spec;
    const valuelists::Candidates candidates;

    juce::ListBox listBox;
    /** Typed values, or the discrete "Go to value" field; null when the parameter needs neither. */
    std::unique_ptr<torvel::PresetBrowserMetadataEditor> textField;
    std::unique_ptr<ListModeButton> modeButton;
    ActionButton selectAllButton { "Select All", false, 1 };
    ActionButton selectNoneButton { "Select None", false, 1 };
    /** Custom mode only. */
    std::unique_ptr<ActionButton> addButton;
    juce::Label emptySelectionLabel;
    std::unique_ptr<DisabledControls> overlay;
    std::unique_ptr<EnableHint> hint;

protected:
    juce::Rectangle<int> layoutHeader (juce::Rectangle<int> titleArea) override;
    void layoutContent (juce::Rectangle<int> contentArea) override;

private:
    void timerCallback() override;
    void toggleMode();
    void toggleWholeNumber (int value, bool on);
    void toggleEntry (float value, bool on);
    void removeEntry (float value);
    void goToTypedValue();
    void relayoutAtCurrentPosition();
    void changed();

    MacroValueList list;
    ChangeCallback onChange;
    juce::Font rowFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueListPicker)
};

/** The title bar's On/Off switch of the list, with the power icon; outlined in amber while the hint shows. */
class ValueListPicker::ListModeButton : public MacroPanelButton<juce::TextButton>
{
public:
    ListModeButton();

    /** Toggle state, text "On"/"Off", title and tooltip. */
    void setListEnabled (bool on);

    bool attention = false;

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    std::unique_ptr<juce::Drawable> icon;
};

/** A check box with a value text: a discrete row, or the left part of a typed-value row. */
class ValueListPicker::ChoiceButton : public MacroPanelButton<juce::ToggleButton>
{
public:
    explicit ChoiceButton (const juce::Font& font);

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    const juce::Font& font;
};

/** A typed value's row: its check box and a remove cross. */
class ValueListPicker::CustomValueRow : public juce::Component
{
public:
    explicit CustomValueRow (const juce::Font& font);

    void update (const juce::String& valueText, bool selected, std::function<void (bool)> onToggle,
                 std::function<void()> onRemove);

    void resized() override;

    ChoiceButton choice;
    ui::RemoveButton removeButton { "Remove value", 3.0f };
};

/** "Turn on the value list to edit it.", over the list while the list is off and clicked. */
class ValueListPicker::EnableHint : public juce::Label
{
public:
    EnableHint();

    void paint (juce::Graphics&) override;
};

/** The transparent cover over the controls while the list is off; a click shows the hint. */
class ValueListPicker::DisabledControls : public juce::Component
{
public:
    explicit DisabledControls (ValueListPicker& owner);

    void mouseDown (const juce::MouseEvent&) override;

private:
    ValueListPicker& picker;
};
} // namespace nodewharf::macropanel
