/*
 * Drives a ValueListPicker without a window and checks the MacroValueList it hands back after
 * clicks and typed text. A test builds a Picker from a parameter spec and a macro target; the
 * target's range seeds the list, which starts off unless a stored list says otherwise, so edits
 * usually follow a click on modeButton. JUCE delivers clicks and text changes through posted
 * messages, so the helpers empty the queue before the next expectation reads the outcome. Reported
 * lists and spoken texts gather in the Picker struct, where a test looks at the latest entry or at
 * the count.
 */
#include "performance/ValueListPicker.h"

#include "support/MouseEvents.h"

#include <gtest/gtest.h>

namespace juce
{
// Declared by hand because JUCE's public headers leave it out; namespace and parameters must match
// JUCE's own definition or the link fails.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

using namespace nodewharf;
using nodewharf::macropanel::ValueListPicker;

namespace
{
// The text field tells of changes and Return through posted messages.
void pumpMessages()
{
    // Passing true makes the call return false once the queue is empty instead of waiting.
    // Messages posted by the handlers run here are drained as well, so a handler that reposts
    // itself forever would hang the test.
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/** A click as JUCE delivers it, through a posted message. */
void click (juce::Button& button)
{
    // triggerClick only posts the click; onClick runs inside the pump. The button is not touched
    // after that, since its handler may rebuild the rows.
    button.triggerClick();
    pumpMessages();
}

ParameterSpec continuousSpec()
{
    ParameterSpec spec;
    spec.name = "Level";
    spec.min = 0.0f;
    spec.max = 10.0f;
    return spec;
}

// Leaves min at its default; the tests expect max + 1 rows, so a max of 2 gives the candidates 0,
// 1 and 2.
ParameterSpec steppedSpec (float max)
{
    ParameterSpec spec;
    spec.name = "Steps";
    spec.max = max;
    spec.stepped = true;
    return spec;
}

// Start and end are positions within the parameter's range, not values: 0.25 on a 0..10 parameter
// stands for 2.5.
MacroTarget rangeTarget (float start, float end, MacroValueList values = {})
{
    MacroTarget target;
    target.start = start;
    target.end = end;
    target.values = std::move (values);
    return target;
}

/** A picker laid out over an 800 x 600 host, recording what it reports and announces. */
struct Picker
{
    explicit Picker (const ParameterSpec& spec, const MacroTarget& target)
        : picker (spec, target, lookAndFeel,
                  [this] (const MacroValueList& list) { reports.push_back (list); })
    {
        picker.announce = [this] (const juce::String& text) { announcements.add (text); };
        // The list box makes components for rows in view, so without a size row() would find none.
        picker.setBounds (0, 0, 800, 600);
    }

    // Precondition: the picker has a text field. One with few whole numbers has a null textField.
    juce::TextEditor& field() { return *picker.textField; }

    // The true asks the editor to tell its listeners; that arrives as a message, so the add
    // button's state is current only after the pump.
    void enter (const juce::String& text)
    {
        field().setText (text, true);
        pumpMessages();
    }

    void type (const juce::String& text)
    {
        enter (text);
        field().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        pumpMessages();
    }

    // Calls mouseDown directly, without hit testing, so the press reaches the overlay's handler
    // even while the overlay is hidden.
    void clickOverlay()
    {
        auto& overlay = *picker.overlay;
        overlay.mouseDown (test::mouseEventFor (overlay, { 20.0f, 20.0f }));
    }

    // A typed value's row is a CustomValueRow with the selecting button inside it, next to a
    // remove button; a whole number's row is itself the button. Gives null when the row has no
    // component, so fetch it afresh after a click rather than keep the pointer.
    juce::Button* row (int index)
    {
        auto* component = picker.listBox.getComponentForRowNumber (index);
        if (auto* custom = dynamic_cast<ValueListPicker::CustomValueRow*> (component))
            return &custom->choice;
        return dynamic_cast<juce::Button*> (component);
    }

    // Declared before picker, which is handed it in the constructor, so that it is built first and
    // destroyed last.
    juce::LookAndFeel_V4 lookAndFeel;
    ValueListPicker picker;
    // Built after picker and destroyed before it, like announcements: the callbacks that fill them
    // must not run while the picker is being constructed or destroyed.
    std::vector<MacroValueList> reports;
    juce::StringArray announcements;
};
} // namespace

TEST (ValueListPicker, ASeededListReachesTheOwnerOnlyWhenTurnedOn)
{
    Picker p (continuousSpec(), rangeTarget (0.25f, 0.75f));
    auto& picker = p.picker;
    EXPECT_EQ (picker.getComponentID(), "macroValueListPicker");
    EXPECT_EQ (picker.getTitle(), "Edit Level Values");
    EXPECT_EQ (picker.getNumRows(), 2);
    // The seeded values already show as rows, yet the owner has not been told of them.
    EXPECT_TRUE (p.reports.empty());
    EXPECT_EQ (picker.modeButton->getButtonText(), "Off");
    EXPECT_EQ (picker.modeButton->getTooltip(), "Enable value list");
    EXPECT_TRUE (picker.overlay->isVisible());
    EXPECT_FALSE (picker.listBox.isEnabled());
    EXPECT_FALSE (picker.selectAllButton.isEnabled());

    click (*picker.modeButton);
    ASSERT_EQ (p.reports.size(), 1u);
    const auto& on = p.reports.back();
    EXPECT_EQ (on.mode, MacroValueList::listInUse);
    // 0.25 and 0.75 of 0..10 are 2.5 and 7.5, and seeded entries start selected.
    const std::vector<MacroValueEntry> expected { { 2.5f, true }, { 7.5f, true } };
    EXPECT_EQ (on.entries, expected);
    EXPECT_EQ (picker.modeButton->getButtonText(), "On");
    EXPECT_EQ (picker.modeButton->getTooltip(), "Bypass value list");
    EXPECT_FALSE (picker.overlay->isVisible());
    EXPECT_TRUE (picker.listBox.isEnabled());

    click (*picker.modeButton);
    ASSERT_EQ (p.reports.size(), 2u);
    EXPECT_EQ (p.reports.back().mode, MacroValueList::listOff);
    EXPECT_EQ (p.reports.back().entries, expected) << "turning the list off keeps the selection";
    click (*picker.modeButton);
    EXPECT_EQ (p.reports.back().mode, MacroValueList::listInUse);
    EXPECT_EQ (p.reports.back().entries, expected);
}

TEST (ValueListPicker, DiscreteRowsSelectWholeNumbers)
{
    MacroValueList stored;
    stored.mode = MacroValueList::listInUse;
    // The end of a range is exclusive, so { 0, 1 } selects just 0.
    stored.ranges = { { 0, 1 } };
    Picker p (steppedSpec (2.0f), rangeTarget (0.0f, 1.0f, stored));
    auto& picker = p.picker;
    EXPECT_EQ (picker.getNumRows(), 3);
    EXPECT_EQ (picker.textField, nullptr);
    EXPECT_EQ (picker.addButton, nullptr);
    EXPECT_EQ (picker.listBox.getHeight(), 3 * 26) << "three rows fill the list";

    auto* second = p.row (1);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->getButtonText(), "1");
    EXPECT_FALSE (second->getToggleState());
    click (*second);
    ASSERT_EQ (p.reports.size(), 1u);
    // Selecting 1 next to { 0, 1 } must yield one joined range, not { 0, 1 } and { 1, 2 } side by
    // side.
    const std::vector<MacroValueRange> joined { { 0, 2 } };
    EXPECT_EQ (p.reports.back().ranges, joined);
    click (*p.row (0));
    const std::vector<MacroValueRange> secondOnly { { 1, 2 } };
    EXPECT_EQ (p.reports.back().ranges, secondOnly);
}

TEST (ValueListPicker, SelectNoneFallsBackToTheRangeAndSelectAllReturns)
{
    Picker p (steppedSpec (4.0f), rangeTarget (0.25f, 0.5f));
    auto& picker = p.picker;
    // Called directly because the buttons are disabled while the list is off; the method itself
    // must refuse too.
    picker.setAllSelected (false);
    EXPECT_TRUE (p.reports.empty()) << "nothing changes while the list is off";

    click (*picker.modeButton);
    EXPECT_FALSE (picker.emptySelectionLabel.isVisible());
    click (picker.selectNoneButton);
    // An empty selection leaves the mode at listInUse; the label, not the mode, says that the
    // range applies.
    EXPECT_TRUE (p.reports.back().ranges.empty());
    EXPECT_EQ (p.reports.back().mode, MacroValueList::listInUse);
    EXPECT_TRUE (picker.emptySelectionLabel.isVisible());
    EXPECT_EQ (picker.emptySelectionLabel.getText(), "No values selected. Using range.");
    // The label takes the bottom of the area that the overlay covers, and the list has to end
    // above it instead of running underneath.
    EXPECT_EQ (picker.emptySelectionLabel.getBottom(), picker.overlay->getBottom());
    EXPECT_LE (picker.listBox.getBottom(), picker.emptySelectionLabel.getY());

    click (picker.selectAllButton);
    // The end is exclusive: { 0, 5 } covers the five values 0 to 4.
    const std::vector<MacroValueRange> all { { 0, 5 } };
    EXPECT_EQ (p.reports.back().ranges, all);
    EXPECT_FALSE (picker.emptySelectionLabel.isVisible());
}

TEST (ValueListPicker, AClickOnTheOffListShowsTheHintOnce)
{
    Picker p (steppedSpec (4.0f), rangeTarget (0.0f, 1.0f));
    auto& picker = p.picker;
    p.clickOverlay();
    EXPECT_TRUE (picker.hint->isVisible());
    EXPECT_EQ (picker.hint->getText(), "Turn on the value list to edit it.");
    EXPECT_TRUE (picker.modeButton->attention);
    p.clickOverlay();
    EXPECT_EQ (p.announcements, juce::StringArray { "Turn on the value list to edit it." })
        << "announced when it appears, not again while it shows";

    click (*picker.modeButton);
    EXPECT_FALSE (picker.hint->isVisible()) << "turning the list on hides the hint at once";
    EXPECT_FALSE (picker.modeButton->attention);
    // The overlay is hidden by now, so this checks that the handler itself looks at the mode.
    p.clickOverlay();
    EXPECT_FALSE (picker.hint->isVisible()) << "no hint while the list is on";
}

TEST (ValueListPicker, TypedValuesAreAddedInOrderUpToTheLimit)
{
    // Both ends fall on 2, which seeds a single entry rather than two equal ones.
    Picker p (continuousSpec(), rangeTarget (0.2f, 0.2f));
    auto& picker = p.picker;
    ASSERT_NE (picker.textField, nullptr);
    ASSERT_NE (picker.addButton, nullptr);
    EXPECT_EQ (picker.textField->getTitle(), "Add a value");
    click (*picker.modeButton);

    p.enter ("2");
    EXPECT_FALSE (picker.addButton->isEnabled()) << "2 is there already";
    p.enter ("11");
    EXPECT_FALSE (picker.addButton->isEnabled()) << "outside the range";
    p.enter ("1");
    EXPECT_TRUE (picker.addButton->isEnabled());
    p.type ("1");
    // 1 was typed after 2 was seeded but sorts before it, and it starts selected.
    const std::vector<MacroValueEntry> two { { 1.0f, true }, { 2.0f, true } };
    EXPECT_EQ (p.reports.back().entries, two);
    EXPECT_TRUE (p.field().isEmpty());
    EXPECT_EQ (picker.getNumRows(), 2);

    // Clicking the choice deselects the value and keeps its entry; removeButton is what takes an
    // entry out.
    click (*p.row (0));
    EXPECT_FALSE (p.reports.back().entries[0].selected);
    auto* row = dynamic_cast<ValueListPicker::CustomValueRow*> (picker.listBox.getComponentForRowNumber (1));
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->removeButton.getTooltip(), "Remove 2");
    click (row->removeButton);
    const std::vector<MacroValueEntry> one { { 1.0f, false } };
    EXPECT_EQ (p.reports.back().entries, one);

    // The next value grows with the list, from 3.05 at one entry to 9.35 at 127, so none is a
    // duplicate or above 10. A rejected value would leave the size unchanged and the loop would
    // never end.
    while (picker.getList().entries.size() < 128)
        p.type (juce::String (3.0 + 0.05 * (double) picker.getList().entries.size()));
    EXPECT_FALSE (p.field().isEnabled());
    const auto before = p.reports.size();
    // The disabled field can no longer be used to add, so the method is called directly to show
    // that it holds the limit of 128 by itself.
    picker.addTypedValue();
    EXPECT_EQ (p.reports.size(), before);
    EXPECT_EQ (picker.getList().entries.size(), 128u);
}

TEST (ValueListPicker, ManyWholeNumbersGetAGoToField)
{
    Picker p (steppedSpec (1999.0f), rangeTarget (0.0f, 0.0f));
    auto& picker = p.picker;
    ASSERT_NE (picker.textField, nullptr);
    EXPECT_EQ (picker.textField->getTitle(), "Go to value");
    EXPECT_EQ (picker.addButton, nullptr);
    EXPECT_EQ (picker.getNumRows(), 2000);
    click (*picker.modeButton);
    EXPECT_GT (picker.textField->getY(), picker.selectAllButton.getBottom()) << "below the buttons";
    EXPECT_LT (picker.textField->getBottom(), picker.listBox.getY());

    const auto rowsBefore = p.reports.size();
    p.type ("1500");
    auto* viewport = picker.listBox.getViewport();
    // Rows are 26 pixels high, so row 1500 starts at 39000. The view may start no lower than that,
    // or the row would be cut off at the top, and must be past row 1400 to prove that it scrolled.
    EXPECT_GT (viewport->getViewPositionY(), 1400 * 26);
    EXPECT_LE (viewport->getViewPositionY(), 1500 * 26);
    EXPECT_EQ (p.field().getText(), "1500") << "the text stays";
    EXPECT_EQ (p.reports.size(), rowsBefore) << "nothing is selected";

    // The candidates end at 1999, so the view has to stay where 1500 left it.
    p.type ("2500");
    EXPECT_GT (viewport->getViewPositionY(), 1400 * 26) << "a value outside the candidates is ignored";
}
