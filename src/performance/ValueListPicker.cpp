/*
 * Runs the dialog that edits one target's value list, keeping the edited copy in `list`. The
 * constructor builds the controls, loads `list`, and only then attaches the dialog to the list box
 * as its model. Clicks, typed text and row callbacks end in a handler that checks its conditions,
 * changes `list`, brings the controls in line through `updateControlStates`, and calls `changed`
 * last to pass the whole list on. The mode switch is the one edit that works while the list is
 * off; the others return early. Layout depends on whether the empty-selection label is visible, so
 * a change of that flag must be followed by a new layout.
 */
#include "performance/ValueListPicker.h"

#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

namespace nodewharf::macropanel
{
namespace
{
constexpr int darkStyle = 1;
constexpr int rowHeight = 26;
constexpr int hintMs = 2800;
constexpr float dimmedAlpha = 0.45f;

const juce::String emptySelectionText { "No values selected. Using range." };
const juce::String hintText { "Turn on the value list to edit it." };

// Works from the spec alone, because the base class needs the size before the `candidates` member
// has been built.
valuelists::PickerSize sizeFor (const ParameterSpec& spec)
{
    return valuelists::pickerSizeFor (valuelists::candidatesFor (spec));
}

void postMediumAnnouncement (const juce::String& text)
{
    juce::AccessibilityHandler::postAnnouncement (text,
                                                  juce::AccessibilityHandler::AnnouncementPriority::medium);
}
} // namespace

ValueListPicker::ValueListPicker (const ParameterSpec& targetSpec, const MacroTarget& target,
                                  juce::LookAndFeel& rowLookAndFeel, ChangeCallback changeCallback)
    : ui::DraggableDialog ("macroValueListPicker", "Edit " + targetSpec.name + " Values",
                           sizeFor (targetSpec).width, sizeFor (targetSpec).height, false, darkStyle)
    , announce (postMediumAnnouncement)
    , spec (targetSpec)
    , candidates (valuelists::candidatesFor (targetSpec))
    , onChange (std::move (changeCallback))
    , rowFont (ui::makeLookAndFeelFont (rowLookAndFeel, 14.0f, juce::Font::plain))
{
    setLookAndFeel (&rowLookAndFeel);
    const auto custom = candidates.isCustom();

    modeButton = std::make_unique<ListModeButton>();
    modeButton->onClick = [this] { toggleMode(); };
    addAndMakeVisible (*modeButton);

    emptySelectionLabel.setText (emptySelectionText, juce::dontSendNotification);
    emptySelectionLabel.setFont (ui::makeLookAndFeelFont (rowLookAndFeel, 12.0f, juce::Font::plain));
    emptySelectionLabel.setColour (juce::Label::textColourId, ui::palette::dimText);
    emptySelectionLabel.setJustificationType (juce::Justification::centredLeft);
    emptySelectionLabel.setInterceptsMouseClicks (false, false);
    // Added hidden; `updateControlStates` shows it once the list is on with nothing selected.
    addChildComponent (emptySelectionLabel);

    listBox.setComponentID ("macroValueList");
    listBox.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    listBox.setRowHeight (rowHeight);
    listBox.getViewport()->setScrollBarThickness (6);
    listBox.getViewport()->setSingleStepSizes (20, rowHeight);
    listBox.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, ui::palette::disabledCross);
    addAndMakeVisible (listBox);

    selectAllButton.setComponentID ("selectAllMacroValues");
    selectAllButton.onClick = [this] { setAllSelected (true); };
    addAndMakeVisible (selectAllButton);
    selectNoneButton.setComponentID ("selectNoMacroValues");
    selectNoneButton.onClick = [this] { setAllSelected (false); };
    addAndMakeVisible (selectNoneButton);
    if (custom)
    {
        addButton = std::make_unique<ActionButton> ("+", false, darkStyle);
        addButton->setComponentID ("addMacroValue");
        addButton->setTitle ("Add value");
        addButton->setTooltip ("Add value");
        addButton->onClick = [this] { addTypedValue(); };
        addAndMakeVisible (*addButton);
    }

    if (sizeFor (spec).hasTextField)
    {
        textField = std::make_unique<torvel::PresetBrowserMetadataEditor>();
        auto& field = *textField;
        field.setComponentID ("macroValueEntry");
        field.setTitle (custom ? "Add a value" : "Go to value");
        field.setFont (rowFont);
        field.setIndents (8, 5);
        field.backgroundColour = ui::palette::controlBase;
        field.outlineColour = ui::palette::tabFill;
        field.focusedOutlineColour = ui::palette::accent.withAlpha ((juce::uint8) 0xb2);
        // The editor's standard background and outlines are made transparent, as the three colours
        // set above take their place.
        for (auto colourId : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                               juce::TextEditor::focusedOutlineColourId })
            field.setColour (colourId, juce::Colours::transparentBlack);
        field.setColour (juce::TextEditor::textColourId, ui::palette::brightText);
        field.setColour (juce::TextEditor::highlightColourId,
                         ui::palette::accent.withAlpha ((juce::uint8) 0x40));
        field.setColour (juce::TextEditor::highlightedTextColourId, ui::palette::brightText);
        field.setColour (juce::CaretComponent::caretColourId, ui::palette::brightText);
        if (custom)
            field.hidePlaceholderWhenFocused();
        else
            field.setPlaceholder ("Go to value", ui::palette::dimText);
        field.onReturnKey = [this]
        {
            if (candidates.isCustom())
                addTypedValue();
            else
                goToTypedValue();
        };
        // Each edit of the text decides anew whether the add button is enabled, since that depends
        // on the text being an acceptable value.
        field.onTextChange = [this] { updateControlStates(); };
        field.onEscapeKey = [this] { dismiss(); };
        addAndMakeVisible (field);
    }

    // The order of adding is the stacking order: the cover must come after the controls to catch
    // their clicks, and the hint after the cover to be drawn above it.
    overlay = std::make_unique<DisabledControls> (*this);
    addChildComponent (*overlay);
    hint = std::make_unique<EnableHint>();
    hint->setFont (ui::makeLookAndFeelFont (rowLookAndFeel, 16.0f, juce::Font::plain));
    addChildComponent (*hint);
    setWantsKeyboardFocus (true);
    // Last: it lays the dialog out, which places every part.
    initHeader ("closeMacroValues");

    // The list is filled before the model is set, because the list box asks for row counts and row
    // contents as soon as it has a model. The control states come last, since they read the list
    // and may lay the dialog out again.
    loadFromTarget (target);
    listBox.setModel (this);
    listBox.updateContent();
    updateControlStates();
}

ValueListPicker::~ValueListPicker()
{
    // Neither the timer nor the list box may call back into a dialog that is being taken apart, so
    // both are detached while the members still exist.
    stopTimer();
    listBox.setModel (nullptr);
    setLookAndFeel (nullptr);
}

// Does not call `onChange`: a seeded list stays inside the dialog until the user makes an edit.
void ValueListPicker::loadFromTarget (const MacroTarget& target)
{
    list = valuelists::listFromTarget (target, spec, candidates);
}

// Called at the end of every edit, when `list` and the controls already agree, so the callback
// sees a finished state.
void ValueListPicker::changed()
{
    if (onChange)
        onChange (list);
}

void ValueListPicker::toggleMode()
{
    // Any mode other than `listInUse` turns into `listInUse`. Entries and ranges are left alone,
    // so switching off and on again brings back the same selection.
    list.mode = list.mode == MacroValueList::listInUse ? MacroValueList::listOff : MacroValueList::listInUse;
    updateControlStates();
    changed();
}

void ValueListPicker::toggleWholeNumber (int value, bool on)
{
    if (list.mode != MacroValueList::listInUse)
        return;
    // Ranges are half-open, so one value is added as [value, value + 1). With [3, 5) selected,
    // ticking 5 gives [3, 6); unticking 4 then leaves [3, 4) and [5, 6). The number of rows stays
    // the same, so the list box needs no update.
    if (on)
        valuelists::addRange (list, value, value + 1);
    else
        valuelists::removeValue (list, value);
    updateControlStates();
    changed();
}

// Finds the entry by its value and not by a row number, because inserting or removing an entry
// shifts the rows after it. An index below 0 means the entry is gone, and nothing happens.
void ValueListPicker::toggleEntry (float value, bool on)
{
    const auto index = valuelists::findEntry (list, value);
    if (list.mode != MacroValueList::listInUse || index < 0)
        return;
    list.entries[(size_t) index].selected = on;
    updateControlStates();
    changed();
}

void ValueListPicker::removeEntry (float value)
{
    const auto index = valuelists::findEntry (list, value);
    if (list.mode != MacroValueList::listInUse || index < 0)
        return;
    list.entries.erase (list.entries.begin() + index);
    // The row count has dropped and later entries have moved up, so the rows must be bound to
    // their new entries.
    listBox.updateContent();
    updateControlStates();
    changed();
}

void ValueListPicker::setAllSelected (bool selected)
{
    if (list.mode != MacroValueList::listInUse)
        return;
    // Typed entries stay in the list and only their flags change. For whole numbers the selection
    // is the ranges themselves: candidates 0 to 5 become the single range [0, 5), and selecting
    // none empties the ranges.
    if (candidates.isCustom())
    {
        for (auto& entry : list.entries)
            entry.selected = selected;
    }
    else if (selected)
    {
        valuelists::addRange (list, candidates.low, candidates.high);
    }
    else
    {
        list.ranges.clear();
    }
    // Rows copy their tick from the list only in `refreshComponentForRow`, so they must be
    // refreshed even though the row count is unchanged.
    listBox.updateContent();
    updateControlStates();
    changed();
}

// Shared by the add button's enabled state and by `addTypedValue`, so both apply the same test.
// Without a text field there is never a value.
std::optional<float> ValueListPicker::parseTypedValue() const
{
    if (textField == nullptr)
        return std::nullopt;
    return valuelists::acceptTypedValue (list, spec, textField->getText());
}

void ValueListPicker::addTypedValue()
{
    // Return in the text field also leads here, whatever the add button's state, so the checks are
    // made again. Rejected text stays in the field for correction.
    const auto value = parseTypedValue();
    if (list.mode != MacroValueList::listInUse || ! value.has_value())
        return;
    const auto row = valuelists::insertEntry (list, *value);
    textField->clear();
    // The list box must learn of the new row before it is asked to scroll to it.
    listBox.updateContent();
    updateControlStates();
    listBox.scrollToEnsureRowIsOnscreen (row);
    changed();
}

// Only moves the scroll position, so `changed` is not called. It runs from the text field's Return
// key, hence the field exists.
void ValueListPicker::goToTypedValue()
{
    const auto value = spec.textToValue (textField->getText());
    // Written as a negated "inside" test so that a NaN is rejected too. `high` is exclusive: with
    // candidates -500 to 501, 500 is accepted and 501 is not. Typing 20 there scrolls to row 20 -
    // (-500) = 520.
    if (! value.has_value()
        || ! (*value >= (float) candidates.low && *value <= (float) (candidates.high - 1)))
        return;
    listBox.scrollToEnsureRowIsOnscreen (juce::roundToInt (*value) - candidates.low);
}

void ValueListPicker::updateControlStates()
{
    const auto on = list.mode == MacroValueList::listInUse;
    modeButton->setListEnabled (on);
    overlay->setVisible (! on);
    // A running timer means the hint is showing, since `showEnableHint` starts it and
    // `hideEnableHint` stops it. Turning the list on makes the hint pointless, so it goes at once.
    if (on && isTimerRunning())
        hideEnableHint();

    listBox.setEnabled (on);
    listBox.setAlpha (on ? 1.0f : dimmedAlpha);
    selectAllButton.setEnabled (on);
    selectNoneButton.setEnabled (on);

    // A full list disables the text field but does not dim it, so the placeholder giving the limit
    // stays readable. Removing an entry comes back through here and enables the field again.
    const auto full = (int) list.entries.size() >= valuelists::maxEntries;
    if (textField != nullptr)
    {
        textField->setEnabled (on && ! full);
        textField->setAlpha (on ? 1.0f : dimmedAlpha);
        if (candidates.isCustom())
            textField->setPlaceholder (full ? "128 values maximum" : "Add a value", ui::palette::dimText);
    }
    if (addButton != nullptr)
        addButton->setEnabled (on && parseTypedValue().has_value());

    // The label takes its space from the list box, so the layout is redone, but only when the
    // label appears or disappears. Visibility is set first because `layoutContent` reads it.
    const auto showEmpty = on && ! list.hasSelection();
    if (showEmpty != emptySelectionLabel.isVisible())
    {
        emptySelectionLabel.setVisible (showEmpty);
        relayoutAtCurrentPosition();
    }
    repaint();
}

// Calls `resized` directly, because setting the bounds to the same size would not trigger it.
void ValueListPicker::relayoutAtCurrentPosition()
{
    resized();
}

void ValueListPicker::showEnableHint()
{
    if (list.mode == MacroValueList::listInUse)
        return;
    // While the hint shows, another click only restarts the timer and is not announced again.
    // Clicks at 0 ms and 2000 ms keep it up until 4800 ms.
    if (! hint->isVisible())
    {
        hint->setVisible (true);
        modeButton->attention = true;
        modeButton->repaint();
        if (announce)
            announce (hintText);
    }
    startTimer (hintMs);
}

void ValueListPicker::hideEnableHint()
{
    stopTimer();
    hint->setVisible (false);
    modeButton->attention = false;
    modeButton->repaint();
}

// Hiding the hint also stops the timer, so it fires once per showing.
void ValueListPicker::timerCallback()
{
    hideEnableHint();
}

int ValueListPicker::getNumRows()
{
    return candidates.isCustom() ? (int) list.entries.size() : candidates.count();
}

// The list box hands over ownership of `existing`: it must be returned or deleted. Components are
// reused for other rows, so text, tick and callbacks are set again each time.
juce::Component* ValueListPicker::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    // Guards the index into `entries` below; a row past the end keeps the component it has.
    if (row < 0 || row >= getNumRows())
        return existing;

    if (! candidates.isCustom())
    {
        auto* button = dynamic_cast<ChoiceButton*> (existing);
        if (button == nullptr)
        {
            delete existing;
            button = new ChoiceButton (rowFont);
        }
        const auto value = candidates.low + row;
        button->setButtonText (spec.valueToText ((float) value));
        button->setToggleState (valuelists::rangesContain (list, value), juce::dontSendNotification);
        // `button` can be captured as a plain pointer because the callback belongs to that button
        // and cannot outlive it.
        button->onClick = [this, button, value] { toggleWholeNumber (value, button->getToggleState()); };
        return button;
    }

    auto* customRow = dynamic_cast<CustomValueRow*> (existing);
    if (customRow == nullptr)
    {
        delete existing;
        customRow = new CustomValueRow (rowFont);
    }
    const auto entry = list.entries[(size_t) row];
    customRow->update (
        spec.valueToText (entry.value), entry.selected,
        [this, value = entry.value] (bool on) { toggleEntry (value, on); },
        [this, value = entry.value] { removeEntry (value); });
    return customRow;
}

// The switch takes 56 px at the right, or half of a narrow bar, and the title gets the rest less a
// 4 px gap. A 200 px bar leaves 140 px for the title.
juce::Rectangle<int> ValueListPicker::layoutHeader (juce::Rectangle<int> area)
{
    const auto width = juce::jmin (area.getWidth() / 2, 56);
    modeButton->setBounds (area.getRight() - width, area.getCentreY() - 12, width, 24);
    return area.withTrimmedRight (juce::jmin (area.getWidth(), width + 4));
}

void ValueListPicker::layoutContent (juce::Rectangle<int> content)
{
    // Parts are cut off `area` one after another, each clamped to what is left, so a small dialog
    // gives empty parts and not negative sizes. The cover takes the whole area before any cut; the
    // mode switch in the header stays outside it and clickable.
    auto area = content.withTrimmedTop (10).withHeight (juce::jmax (content.getHeight() - 20, 0));
    overlay->setBounds (area);

    const auto custom = candidates.isCustom();
    // The field for adding values is always at the bottom. The "Go to value" field sits below the
    // buttons, and moves to the bottom when the area is under 78 px high.
    const auto fieldAtBottom = textField != nullptr && (custom || area.getHeight() < 78);
    if (fieldAtBottom)
    {
        auto entryRow = area.removeFromBottom (juce::jmin (28, area.getHeight()));
        if (custom)
        {
            addButton->setBounds (entryRow.removeFromRight (juce::jmin (entryRow.getWidth(), 34)));
            entryRow.removeFromRight (juce::jmin (entryRow.getWidth(), 6));
        }
        textField->setBounds (entryRow);
        area.removeFromBottom (juce::jmin (8, area.getHeight()));
    }

    auto buttons = area.removeFromTop (juce::jmin (area.getHeight(), 26));
    // From 202 px of width on, both buttons get the full 98 px; at 150 px they get 72 px each.
    const auto half = buttons.getWidth() < 6 ? 0 : juce::jmin ((buttons.getWidth() - 6) / 2, 98);
    selectAllButton.setBounds (buttons.removeFromLeft (juce::jmin (buttons.getWidth(), half)));
    buttons.removeFromLeft (juce::jmin (6, buttons.getWidth()));
    selectNoneButton.setBounds (buttons.removeFromLeft (juce::jmin (buttons.getWidth(), half)));
    area.removeFromTop (juce::jmin (8, area.getHeight()));

    if (textField != nullptr && ! fieldAtBottom)
    {
        textField->setBounds (area.removeFromTop (juce::jmin (28, area.getHeight())));
        area.removeFromTop (juce::jmin (6, area.getHeight()));
    }

    if (emptySelectionLabel.isVisible())
    {
        const auto label = area.removeFromBottom (juce::jmin (20, area.getHeight()));
        emptySelectionLabel.setBounds (label.withTrimmedTop (juce::jmin (2, label.getHeight())));
    }

    // For typed values and a content height of 300, the area is 280, the field leaves 244, the
    // buttons 210 and a visible label 190, so the list box is 186 high.
    listBox.setBounds (area.reduced (2));
    // Centred over the list, or over the whole covered area when no room is left for the list.
    const auto hintArea = listBox.getBounds().isEmpty() ? overlay->getBounds() : area.reduced (6, 1);
    hint->setBounds (hintArea.withSizeKeepingCentre (juce::jmin (hintArea.getWidth(), 246),
                                                     juce::jmin (hintArea.getHeight(), 42)));
}

void ValueListPicker::paint (juce::Graphics& g)
{
    ui::DraggableDialog::paint (g);
    // The list box is transparent, so the dialog draws the well behind it. Growing by 2 px undoes
    // the `reduced (2)` of the layout, and the 1 px outline at 1.5 px ends exactly on the well's
    // edge.
    const auto well = listBox.getBounds().toFloat();
    if (well.isEmpty())
        return;
    g.setColour (ui::palette::controlBase);
    g.fillRoundedRectangle (well.expanded (2.0f), 5.0f);
    g.setColour (ui::palette::tabFill);
    g.drawRoundedRectangle (well.expanded (1.5f), 5.0f, 1.0f);
}
} // namespace nodewharf::macropanel
