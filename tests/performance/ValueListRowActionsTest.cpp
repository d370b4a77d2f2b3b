/*
 * Checks that a row's remove action looks at the list as it is when the action runs, not as it was
 * when the row was made. Each test copies the onClick of a remove button, changes the picker's
 * state, runs the copy late and expects the same values and no further report.
 */
#include "performance/ValueListPicker.h"

#include <gtest/gtest.h>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

using namespace nodewharf;
using nodewharf::macropanel::ValueListPicker;

namespace
{
void pumpMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/** A picker of a 0..10 parameter whose list is on and holds 1, 2 (seeded from the range) and 3. */
struct TypedList
{
    TypedList()
        : picker (spec(), onePoint(), lookAndFeel,
                  [this] (const MacroValueList& list) { reports.push_back (list); })
    {
        picker.setBounds (0, 0, 800, 600);
        picker.modeButton->triggerClick();
        pumpMessages();
        // The list is turned on first, and each text is pumped so that the picker has taken it in
        // before it is added.
        for (auto* text : { "1", "3" })
        {
            picker.textField->setText (text, true);
            pumpMessages();
            picker.addTypedValue();
        }
    }

    // Equal ends at 0.2 of 0..10 seed the single value 2.
    static MacroTarget onePoint()
    {
        MacroTarget target;
        target.start = target.end = 0.2f;
        return target;
    }

    static ParameterSpec spec()
    {
        ParameterSpec s;
        s.name = "Level";
        s.max = 10.0f;
        return s;
    }

    // Throws instead of returning null: GoogleTest turns the exception into a failure, whereas its
    // ASSERT macros cannot be used in a function that returns a value.
    ValueListPicker::CustomValueRow& row (int index)
    {
        auto* row =
            dynamic_cast<ValueListPicker::CustomValueRow*> (picker.listBox.getComponentForRowNumber (index));
        if (row == nullptr)
            throw std::runtime_error ("no typed-value row");
        return *row;
    }

    // Lists the values in the picker's order, whether selected or not.
    std::vector<float> values() const
    {
        std::vector<float> shown;
        for (const auto& entry : picker.getList().entries)
            shown.push_back (entry.value);
        return shown;
    }

    juce::LookAndFeel_V4 lookAndFeel;
    ValueListPicker picker;
    std::vector<MacroValueList> reports;
};
} // namespace

TEST (ValueListRowActions, AnActionForAValueNoLongerInTheListChangesAndReportsNothing)
{
    TypedList p;
    ASSERT_EQ (p.values(), (std::vector<float> { 1.0f, 2.0f, 3.0f }));
    // What the row of 2 does, kept from before its value goes: a menu or a second click may run it late.
    const auto removeTwo = p.row (1).removeButton.onClick;
    p.row (1).removeButton.triggerClick();
    pumpMessages();
    ASSERT_EQ (p.values(), (std::vector<float> { 1.0f, 3.0f }));

    const auto reported = p.reports.size();
    // Row 1 now shows 3, so an action that went by row index would remove the wrong value here.
    removeTwo();
    EXPECT_EQ (p.values(), (std::vector<float> { 1.0f, 3.0f }));
    EXPECT_EQ (p.reports.size(), reported);
}

TEST (ValueListRowActions, RowActionsWorkOnlyWhileTheListIsOn)
{
    TypedList p;
    const auto removeOne = p.row (0).removeButton.onClick;
    p.picker.modeButton->triggerClick();
    pumpMessages();
    // Counted after the switch, because turning the list off is itself reported.
    const auto reported = p.reports.size();
    removeOne();
    EXPECT_EQ (p.values(), (std::vector<float> { 1.0f, 2.0f, 3.0f }));
    EXPECT_EQ (p.reports.size(), reported);
}
