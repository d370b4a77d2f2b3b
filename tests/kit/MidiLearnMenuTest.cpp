/*
 * Builds MIDI learn menus without showing them and checks their texts, states and actions.
 * `makeMenu` wires the items to callbacks that write into a `Calls` record; the tests walk the
 * menu with JUCE's iterator, run item actions directly and then read the record.
 */
#include "kit/MidiLearnMenu.h"

#include <gtest/gtest.h>

namespace
{
using nodewharf::ui::addMidiLearnMenuItems;

/** The top level of a menu as "text" lines, with "(off)" for a disabled item and ">" for a sub-menu. */
juce::String describeTopLevel (const juce::PopupMenu& menu)
{
    juce::StringArray lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        lines.add (item.text + (item.isEnabled ? "" : " (off)") + (item.subMenu != nullptr ? " >" : ""));
    }
    return lines.joinIntoString ("|");
}

// Searches sub-menus too, so "CC 0" is found two levels down. The pointer refers to an item inside
// `menu` and is valid only as long as that menu lives; null means no item has this text.
const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().text == text)
            return &it.getItem();
    return nullptr;
}

// What the menu's actions reported: how often learning was toggled, and the controllers assigned,
// in order, with -1 for a removal.
struct Calls
{
    int learns = 0;
    std::vector<int> assigned;
};

// The actions hold a reference to `calls`, so it must outlive the menu and every item copied from
// it.
juce::PopupMenu makeMenu (bool learning, int cc, Calls& calls)
{
    juce::PopupMenu menu;
    addMidiLearnMenuItems (
        menu, learning, cc, [&calls] { ++calls.learns; }, [&calls] (int c) { calls.assigned.push_back (c); });
    return menu;
}

TEST (MidiLearnMenuTest, TopLevelFollowsLearningAndAssignment)
{
    struct Case
    {
        bool learning;
        int cc;
        const char* expected;
    };
    // A controller of -1 means none is assigned and drops the "Remove" entry. While learning,
    // "Learn..." gives way to a disabled entry plus "Stop Learning". A number above 127, such as
    // 200, can still be removed.
    const Case cases[] = {
        { false, -1, "Learn...|Assign MIDI CC >" },
        { false, 7, "Remove CC(7)|Assign MIDI CC >" },
        { true, 7, "Learning... (off)|Stop Learning|Remove CC(7)|Assign MIDI CC >" },
        { true, -1, "Learning... (off)|Stop Learning|Assign MIDI CC >" },
        { false, 200, "Remove CC(200)|Assign MIDI CC >" },
    };
    for (const auto& c : cases)
    {
        Calls calls;
        EXPECT_EQ (describeTopLevel (makeMenu (c.learning, c.cc, calls)), c.expected)
            << c.learning << " " << c.cc;
    }
}

TEST (MidiLearnMenuTest, WaitingEntryIsDisabledWithResultOne)
{
    Calls calls;
    const auto menu = makeMenu (true, -1, calls);
    const auto* waiting = findItem (menu, "Learning...");
    ASSERT_NE (waiting, nullptr);
    EXPECT_FALSE (waiting->isEnabled);
    EXPECT_EQ (waiting->itemID, 1);
}

TEST (MidiLearnMenuTest, AssignMenuHoldsEightBlocksOfSixteenWithTheAssignedOneTicked)
{
    Calls calls;
    const auto menu = makeMenu (false, 7, calls);
    const auto* assign = findItem (menu, "Assign MIDI CC");
    ASSERT_NE (assign, nullptr);
    ASSERT_NE (assign->subMenu, nullptr);

    juce::StringArray blocks;
    juce::StringArray ticked;
    // Runs on across the blocks without a reset, so the second block has to start at CC 16 and the
    // total has to be 128.
    int controller = 0;
    for (juce::PopupMenu::MenuItemIterator block (*assign->subMenu); block.next();)
    {
        blocks.add (block.getItem().text);
        ASSERT_NE (block.getItem().subMenu, nullptr);
        for (juce::PopupMenu::MenuItemIterator it (*block.getItem().subMenu); it.next();)
        {
            const auto& item = it.getItem();
            EXPECT_EQ (item.text, "CC " + juce::String (controller));
            EXPECT_TRUE (item.isEnabled);
            // Noted with its block's name, so a tick in the wrong block shows up as well.
            if (item.isTicked)
                ticked.add (blocks[blocks.size() - 1] + ":" + item.text);
            ++controller;
        }
    }
    // The labels use this dash; the expected text below is typed with hyphens and converted.
    const auto dash = juce::String::fromUTF8 ("\xe2\x80\x93");
    EXPECT_EQ (blocks.joinIntoString ("|"),
               juce::String ("0-15|16-31|32-47|48-63|64-79|80-95|96-111|112-127").replace ("-", dash));
    EXPECT_EQ (controller, 128);
    EXPECT_EQ (ticked.joinIntoString ("|"), "0" + dash + "15:CC 7");
}

TEST (MidiLearnMenuTest, AControllerAboveTheRangeTicksNothing)
{
    Calls calls;
    // 128 is one past the last entry, CC 127. The walk includes the sub-menus, where a tick would
    // appear.
    const auto menu = makeMenu (false, 128, calls);
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        EXPECT_FALSE (it.getItem().isTicked) << it.getItem().text;
}

TEST (MidiLearnMenuTest, ItemsRunTheirActions)
{
    Calls calls;
    {
        const auto menu = makeMenu (true, 7, calls);
        findItem (menu, "Stop Learning")->action();
        // Removing goes through the assign callback with -1, which is why -1 leads the expected
        // list.
        findItem (menu, "Remove CC(7)")->action();
        findItem (menu, "CC 0")->action();
        findItem (menu, "CC 127")->action();
    }
    // Each item keeps its own copy of the actions after the menu is gone.
    juce::PopupMenu::Item kept;
    {
        const auto menu = makeMenu (false, -1, calls);
        kept = *findItem (menu, "Learn...");
    }
    kept.action();
    // "Stop Learning" and "Learn..." share one callback, so running each once makes 2.
    EXPECT_EQ (calls.learns, 2);
    EXPECT_EQ (calls.assigned, (std::vector<int> { -1, 0, 127 }));
}
} // namespace
