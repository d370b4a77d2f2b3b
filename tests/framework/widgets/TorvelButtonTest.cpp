/*
 * Tests an image button with a lock menu, MIDI learn entries, a small badge and a link to a plugin
 * parameter. Menu choices are passed directly to handleMenuResult, so no menu opens, and the menu
 * itself is checked by listing the items buildContextMenu returns. The button reports choices as
 * action messages that arrive later, so the tests drain the message queue before comparing them.
 * Several tables run on one button, where a case starts from the state the previous one left.
 */
#include "framework/widgets/TorvelButton.h"

#include "support/GeometryPrinters.h"
#include "support/MouseEvents.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
// The final true clears the image, so it is fully transparent; these tests use just its size.
juce::Image imageOf (int w, int h)
{
    return juce::Image (juce::Image::ARGB, w, h, true);
}
} // namespace

TEST (TorvelButton, ScaleDivisorSizesTheButtonFromItsImage)
{
    struct Case
    {
        const char* what;
        int divisor;
        // Only 1, 2 and 3 are kept in this table; 4 and 0 fall back to 1, which also avoids
        // dividing by zero. The division is whole-number: 62 x 50 with divisor 3 gives 20 x 16.
        // The position 704, 9 is not scaled.
        int expectedDivisor;
    };
    const Case cases[] = {
        { "whole size", 1, 1 },    { "half size", 2, 2 },     { "third", 3, 3 },
        { "4 counts as 1", 4, 1 }, { "0 counts as 1", 0, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        torvel::TorvelButton button;
        button.setImages (imageOf (62, 50), imageOf (62, 50), 704, 9);
        button.setScaleFactor (c.divisor);
        EXPECT_EQ (button.getScaleFactor(), c.expectedDivisor);
        EXPECT_EQ (button.getBounds(),
                   juce::Rectangle<int> (704, 9, 62 / c.expectedDivisor, 50 / c.expectedDivisor));
    }
}

TEST (TorvelButton, TheBadgeSitsOverTheButtonsCornerInItsParent)
{
    juce::Component parent;
    torvel::TorvelButton button;
    parent.addAndMakeVisible (button);
    button.setImages (imageOf (40, 40), imageOf (40, 40), 100, 12);
    button.setScaleFactor (2);
    button.setBadgeEnabled (true);

    const auto& badge = button.getBadge();
    EXPECT_EQ (badge.getParentComponent(), &parent);
    // Two pixels in from the button's corner at 100, 12. The badge keeps its 13 x 13 size although
    // the button has been halved to 20 x 20.
    EXPECT_EQ (badge.getBounds(), juce::Rectangle<int> (102, 14, 13, 13));
    bool clicks = true, childClicks = true;
    badge.getInterceptsMouseClicks (clicks, childClicks);
    // Clicks have to pass through to the button beneath, because the badge covers part of it.
    EXPECT_FALSE (clicks);
    EXPECT_TRUE (badge.isAlwaysOnTop());
    EXPECT_TRUE (badge.getImage().isValid());

    button.setBadgeVisible (true);
    EXPECT_TRUE (badge.isVisible());
    // The badge is a sibling of the button and not its child, so hiding the button does not hide
    // it by itself; the button has to pass the change on.
    button.setVisible (false);
    EXPECT_FALSE (badge.isVisible()); // only while the button shows
    button.setVisible (true);
    button.setBadgeVisible (false);
    EXPECT_FALSE (badge.isVisible());
}

TEST (TorvelButton, ABadgeOfAButtonWithoutParentGoesIntoTheButton)
{
    torvel::TorvelButton button;
    button.setBadgeEnabled (true);
    EXPECT_EQ (button.getBadge().getParentComponent(), &button);
    // As a child of the button, the badge is placed relative to it, so the same two-pixel inset
    // gives 2, 2.
    EXPECT_EQ (button.getBadge().getBounds(), juce::Rectangle<int> (2, 2, 13, 13));
}

TEST (TorvelButton, ADisabledBadgeStaysHidden)
{
    juce::Component parent;
    torvel::TorvelButton button;
    parent.addAndMakeVisible (button);
    button.setBadgeEnabled (true);
    button.setBadgeVisible (true);
    button.setBadgeEnabled (false);
    EXPECT_FALSE (button.getBadge().isVisible());
    button.setBadgeVisible (false); // only remembered as shown
    EXPECT_FALSE (button.getBadge().isVisible());
    button.setBadgeEnabled (true);
    // Hiding and showing the button makes it apply the remembered badge state, which the false
    // passed while disabled did not clear.
    button.setVisible (false);
    button.setVisible (true);
    EXPECT_TRUE (button.getBadge().isVisible()); // remembered as shown while disabled
}

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
struct ActionRecorder : juce::ActionListener
{
    // Keeps messages in order of arrival, so a test can compare a whole sequence at once.
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};
} // namespace

TEST (TorvelButton, LockMenuChoicesLockAndReportThemselves)
{
    juce::Component parent;
    torvel::TorvelButton button;
    parent.addAndMakeVisible (button);
    button.setBadgeEnabled (true);
    ActionRecorder recorder;
    button.addActionListener (&recorder);

    // The order matters: 1 locks, 2 unlocks, and the remaining cases start unlocked. Choices 1 and
    // 2 send the same message, so a listener has to ask isLocked() which way it went. The "all"
    // choices are just reported and leave this button's own lock alone. 0, which JUCE returns for
    // a dismissed menu, and the unknown 9 send nothing.
    const struct
    {
        int result;
        bool locked;
        const char* message;
        const char* firstItem;
    } cases[] = {
        { 1, true, "LockParameterUpdate", "Unlock" },
        { 2, false, "LockParameterUpdate", "Lock" },
        { 3, false, "LockParameterAll", "Lock" },
        { 4, false, "unLockParameterAll", "Lock" },
        { 0, false, nullptr, "Lock" },
        { 9, false, nullptr, "Lock" },
    };
    for (const auto& c : cases)
    {
        recorder.messages.clear();
        button.handleMenuResult (c.result);
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
        EXPECT_EQ (button.isLocked(), c.locked) << c.result;
        EXPECT_EQ (recorder.messages,
                   c.message != nullptr ? juce::StringArray (c.message) : juce::StringArray())
            << c.result;
        juce::StringArray items;
        const auto menu = button.buildContextMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.add (it.getItem().isSeparator
                           ? "-"
                           : juce::String (it.getItem().itemID) + " " + it.getItem().text);
        // The first entry offers the opposite of the current state, and its id changes with it:
        // after choice 1 the list is "2 Unlock, -, 3 Lock All, 4 Unlock All".
        EXPECT_EQ (items.joinIntoString (", "),
                   juce::String (c.locked ? "2 " : "1 ") + c.firstItem + ", -, 3 Lock All, 4 Unlock All")
            << c.result;
    }
    // The recorder is destroyed before the button, so it has to be removed while it still exists.
    button.removeActionListener (&recorder);
}

TEST (TorvelButton, TheWheelTogglesAndALinkedParameterGivesTheStartingState)
{
    torvel::TorvelButton button;
    // The rows build on each other. Starting from off, the states run on, on, off, on, off: the
    // 0.005 step changes nothing, and the other four flip the button. Reordering rows changes the
    // expected values.
    const struct
    {
        float dx, dy;
        bool on;
    } wheel[] = { { 0.0f, 0.5f, true },
                  { 0.0f, 0.005f, true },
                  { 0.5f, 0.0f, false },
                  { -0.5f, 0.0f, true },
                  { 0.0f, -0.02f, false } };
    for (const auto& w : wheel)
    {
        // The empty braces clear the remaining wheel flags, so the two deltas are the only input
        // that varies.
        juce::MouseWheelDetails details {};
        details.deltaX = w.dx;
        details.deltaY = w.dy;
        button.mouseWheelMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {},
                                                 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &button, &button, juce::Time(),
                                                 {}, juce::Time(), 1, false),
                               details);
        EXPECT_EQ (button.getToggleState(), w.on) << w.dx << ", " << w.dy;
    }

    // Starts as true so that the linked button must come up switched on. Declared before the
    // button, it also outlives it.
    juce::AudioParameterBool parameter ({ "bypass", 1 }, "A parameter with a long name that goes on and on",
                                        true);
    torvel::TorvelButton linked;
    linked.attachParameter (&parameter, imageOf (40, 40), imageOf (40, 40), 1279);
    EXPECT_EQ (linked.getParameter(), &parameter);
    EXPECT_TRUE (linked.getToggleState());
    EXPECT_TRUE (linked.getClickingTogglesState());
    EXPECT_TRUE (linked.isBadgeEnabled());
    // The name has 48 characters, so the limit of 50 leaves it whole; a shorter limit in the
    // button would cut it and fail here.
    EXPECT_EQ (linked.getTitle(), parameter.getName (50));
    EXPECT_EQ (linked.getBounds(), juce::Rectangle<int> (1279, 12, 40, 40));
    linked.setScaleFactor (2);
    EXPECT_EQ (linked.getBounds(), juce::Rectangle<int> (1279, 12, 20, 20));
    // An ordinary key must be left unhandled, so that it can travel on to other components.
    EXPECT_FALSE (linked.keyPressed (juce::KeyPress ('a')));
}

TEST (TorvelButton, LearnEntriesFollowTheLearnStateAndReportTheChoice)
{
    torvel::TorvelButton button;
    button.setMidiLearnEnabled (true);
    button.setBadgeEnabled (true);
    ActionRecorder recorder;
    button.addActionListener (&recorder);
    // Walks into submenus, so a submenu's title appears with id 0 directly before its entries, and
    // disabled entries are marked "(off)".
    const auto describe = [&button]
    {
        juce::StringArray items;
        for (juce::PopupMenu::MenuItemIterator it (button.buildContextMenu(), true); it.next();)
        {
            const auto& item = it.getItem();
            items.add (item.isSeparator
                           ? juce::String ("-")
                           : juce::String (item.itemID) + " " + item.text + (item.isEnabled ? "" : " (off)"));
        }
        return items.joinIntoString (", ");
    };

    // With learning enabled the lock entries move into a submenu of their own; without it, as in
    // the lock test above, they stand at the top level.
    EXPECT_EQ (describe(),
               "0 Parameter Lock, 1 Lock, -, 3 Lock All, 4 Unlock All, -, 0 MIDI Learn, 5 Learn..., -");
    button.handleMenuResult (torvel::TorvelButton::learnItem);
    EXPECT_EQ (button.getLearnState(), torvel::TorvelButton::learning);
    // While learning, entry 5 stays in the list but cannot be chosen, and entry 6 appears to stop
    // it.
    EXPECT_TRUE (describe().contains ("5 Learning... (off), 6 Stop Learning"));
    button.handleMenuResult (torvel::TorvelButton::stopLearningItem);
    EXPECT_EQ (button.getLearnState(), torvel::TorvelButton::learnIdle);
    button.setLearnState (torvel::TorvelButton::learned, 74);
    EXPECT_TRUE (describe().contains ("7 Remove CC(74)"));
    button.handleMenuResult (torvel::TorvelButton::removeLearnedItem);
    EXPECT_TRUE (button.wasLearnRemoved());
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
    // Three menu choices, three messages: the direct setLearnState call in between reports
    // nothing.
    EXPECT_EQ (recorder.messages,
               juce::StringArray ({ "midiLearning", "midiLearnCancel", "removeMidiLearned" }));

    // Without the lock, the learn entries stand alone.
    torvel::TorvelButton learnOnly;
    learnOnly.setMidiLearnEnabled (true);
    juce::StringArray top;
    for (juce::PopupMenu::MenuItemIterator it (learnOnly.buildContextMenu()); it.next();)
        top.add (it.getItem().isSeparator ? juce::String ("-") : it.getItem().text);
    EXPECT_EQ (top, juce::StringArray ({ "MIDI Learn", "-" }));
    button.removeActionListener (&recorder);
}

TEST (TorvelButton, AMomentaryButtonHoldsItsParameterWhilePressed)
{
    juce::AudioParameterFloat parameter ("p", "P", 0.0f, 1.0f, 0.0f);
    torvel::TorvelButton button;
    button.attachParameter (&parameter, imageOf (40, 40), imageOf (40, 40), 0);
    // Has to follow attachParameter, which switches on both the badge and click toggling, as the
    // linked button above shows. Made earlier, this call and the next would be undone.
    button.setBadgeEnabled (false); // no menu: a secondary press does nothing
    button.setClickingTogglesState (false);
    button.setMomentaryParameter (true);
    struct Case
    {
        const char* what;
        bool swapped;
        juce::ModifierKeys press;
        float held;
    };
    const Case cases[] = {
        { "left press", false, juce::ModifierKeys::leftButtonModifier, 1.0f },
        { "right press is the menu's", false, juce::ModifierKeys::rightButtonModifier, 0.0f },
        { "swapped: the right button presses", true, juce::ModifierKeys::rightButtonModifier, 1.0f },
        { "swapped: the left button is the menu's", true, juce::ModifierKeys::leftButtonModifier, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        button.setSwapMouseButtons (c.swapped);
        button.mouseDown (nodewharf::test::mouseEventFor (button, { 5.0f, 5.0f }, c.press));
        // Read before the queue is drained, so the press has to write the parameter at once and
        // not through a posted message.
        EXPECT_EQ (parameter.get(), c.held);
        button.mouseUp (nodewharf::test::mouseEventFor (button, { 5.0f, 5.0f }, c.press));
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
        // Holds for the presses that never raised the value as well, so each case starts from 0
        // again.
        EXPECT_EQ (parameter.get(), 0.0f);
        EXPECT_FALSE (button.getToggleState());
    }
}
