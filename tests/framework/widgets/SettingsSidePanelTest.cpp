/*
 * Tests a side panel that turns a juce::PopupMenu into rows, pages and clicks. PanelRig plays the
 * owner: it supplies the menu, picks a behaviour per item, logs result ids and close requests, and
 * by default deletes the panel when asked to close. Clicks, actions and closes travel through the
 * message queue, so a test triggers something, drains the queue and only then reads the outcome.
 * Rows are rebuilt from a newly made menu, so tests steer the panel by changing variables that
 * their menu lambda captured by reference.
 */
#include "framework/lookandfeel/TorvelPalette.h"
#include "framework/widgets/SettingsSidePanel.h"
#include "support/MouseEvents.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace juce
{
// Declared by hand and not taken from a header, so the name and parameter list must keep matching
// the linked library, or the tests will not link.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

using nodewharf::test::RecordingGraphicsContext;
using Panel = torvel::SettingsSidePanel;
using Behaviour = torvel::SettingsSidePanelBehaviour;

namespace
{
// Passing true makes the call return false once nothing is waiting, so the loop ends instead of
// blocking. Messages posted by a handler during the drain are handled too, which matters because a
// click can post a further action.
void pumpMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

// With the default empty action the row has nothing of its own to run, and a click takes the
// result id path instead.
juce::PopupMenu::Item item (const juce::String& text, std::function<void()> action = {}, bool ticked = false)
{
    juce::PopupMenu::Item entry (text);
    entry.setTicked (ticked).setAction (std::move (action));
    return entry;
}

// The page is taken by value, so a test can hand the same page to two entries, and the entry then
// owns its copy. The value text travels in shortcutKeyDescription, the field from which the panel
// takes a row's value.
juce::PopupMenu::Item subMenu (const juce::String& text, juce::PopupMenu page, const juce::String& value = {})
{
    juce::PopupMenu::Item entry (text);
    entry.subMenu = std::make_unique<juce::PopupMenu> (std::move (page));
    entry.shortcutKeyDescription = value;
    return entry;
}

/** A panel over a 1000 x 700 parent, fed by `menu`, which a test may change between rebuilds; every call
    of the owner's callbacks is logged. */
struct PanelRig
{
    // The callbacks capture this, so the rig has to stay where it was built; its Component member
    // already rules out copying and moving. The parent gets its size before the panel is shown in
    // it.
    explicit PanelRig (std::function<juce::PopupMenu()> makeMenu,
                       std::function<Behaviour (const juce::PopupMenu::Item&)> behaviourOf = {})
        : menu (std::move (makeMenu))
        , behaviour (std::move (behaviourOf))
    {
        parent.setBounds (0, 0, 1000, 700);
        panel = std::make_unique<Panel> (
            [this]
            {
                ++menusBuilt;
                return menu();
            },
            [this] (const juce::StringArray& titles, const juce::PopupMenu::Item& clicked)
            {
                // Overwritten on each call, so a test reads the page path that was passed last.
                titlesSeen = titles;
                return behaviour ? behaviour (clicked) : Behaviour::keepOpen;
            },
            [this] (int id) { log.add ("result " + juce::String (id)); },
            [this]
            {
                log.add ("close");
                // Deletes the panel from inside a callback the panel itself is making. Keep this
                // as the last statement: nothing here may use the panel afterwards.
                if (deleteOnClose)
                    panel.reset();
            });
        panel->showInParent (parent);
    }

    // Throws on an unknown name, so a missing row fails the test with its name instead of a null
    // access. Look the row up again after a click: a rebuild may have replaced it, and a close may
    // have deleted the panel.
    Panel::Row& row (const juce::String& name)
    {
        auto* found = panel->findRow (name);
        if (found == nullptr)
            throw std::runtime_error (("no row " + name).toStdString());
        return *found;
    }

    void click (const juce::String& name)
    {
        // triggerClick only posts the click, so nothing has happened until the queue is drained.
        row (name).triggerClick();
        pumpMessages();
    }

    juce::StringArray rowNames() const
    {
        juce::StringArray names;
        for (int i = 0; i < panel->getNumRows(); ++i)
            names.add (panel->getRow (i).getName());
        return names;
    }

    bool press (int keyCode, juce::ModifierKeys modifiers = {})
    {
        // The result is stored before draining, because a posted close can delete the panel. After
        // pumpMessages the panel must not be used here.
        const auto handled = panel->keyPressed (juce::KeyPress (keyCode, modifiers, 0));
        pumpMessages();
        return handled;
    }

    std::function<juce::PopupMenu()> menu;
    std::function<Behaviour (const juce::PopupMenu::Item&)> behaviour;
    // Declared before the panel, so the panel is destroyed first, while its parent still exists.
    juce::Component parent;
    std::unique_ptr<Panel> panel;
    juce::StringArray log, titlesSeen;
    int menusBuilt = 0;
    bool deleteOnClose = true;
};

/** `count` plain rows named "Row 0", "Row 1" ... */
juce::PopupMenu rowsMenu (int count)
{
    juce::PopupMenu menu;
    // The empty lambda still counts as an action, so clicking such a row adds no result line to
    // the log.
    for (int i = 0; i < count; ++i)
        menu.addItem (item ("Row " + juce::String (i), [] {}));
    return menu;
}
} // namespace

TEST (SettingsSidePanel, PanelHugsTheRightEdgeAndIsOnlyAsTallAsItsContent)
{
    struct Case
    {
        const char* name;
        int parentWidth, parentHeight, rowCount;
        // The panel keeps 10 pixels from the edges: 1000 - 10 - 325 gives x = 665. Below a parent
        // width of 345 it takes the width less 20, so 300 gives 280, while 15 would give -5 and is
        // held at 0. Three rows need 3 x 38 + 68 = 182 in height; twenty would need 828 and are
        // cut to 400 - 20 = 380, which is when the content scrolls.
        juce::Rectangle<int> panel;
        bool scrolls;
    };
    // Content height is 38 per row; the panel adds 68 for the header and insets.
    const Case cases[] = {
        { "wide parent", 1000, 700, 3, { 665, 10, 325, 3 * 38 + 68 }, false },
        { "narrower than 345", 300, 700, 3, { 10, 10, 280, 3 * 38 + 68 }, false },
        { "narrower than 20", 15, 700, 3, { 10, 10, 0, 3 * 38 + 68 }, false },
        { "content taller than the parent", 1000, 400, 20, { 665, 10, 325, 380 }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PanelRig rig ([count = c.rowCount] { return rowsMenu (count); });
        rig.parent.setSize (c.parentWidth, c.parentHeight); // the panel follows its parent
        auto& panel = *rig.panel;
        // The component covers the whole parent, and the visible panel is just a rectangle within
        // it. That is how clicks beside the panel reach it.
        EXPECT_EQ (panel.getBounds(), rig.parent.getLocalBounds());
        EXPECT_EQ (panel.getPanelBounds(), c.panel);
        auto& viewport = panel.getViewport();
        EXPECT_EQ (viewport.isVerticalScrollBarShown(), c.scrolls);
        // The scroll bar takes 8 pixels from the rows only while it shows. The lower limit of 0
        // covers the parent too narrow for a panel.
        EXPECT_EQ (viewport.getViewedComponent()->getWidth(),
                   juce::jmax (viewport.getWidth() - (c.scrolls ? 8 : 0), 0));
        // The button ends 14 pixels inside the panel's right edge: for the wide parent that edge
        // is 990, so x is 990 - 14 - 32 = 944. With a panel of width 0 the same sum goes negative
        // and still has to hold.
        EXPECT_EQ (panel.getCloseButton().getBounds(),
                   juce::Rectangle<int> (c.panel.getRight() - 32 - 14, 22, 32, 32));
    }
}

TEST (SettingsSidePanel, RowsFollowTheMenuItemsAndSeparators)
{
    PanelRig rig (
        []
        {
            juce::PopupMenu page;
            page.addItem (item ("Low"));
            page.addItem (item ("High", {}, true));
            juce::PopupMenu menu;
            menu.addSeparator(); // a leading separator gives no gap
            menu.addItem (item ("First"));
            menu.addItem (subMenu ("Quality", page));
            menu.addSeparator();
            menu.addSeparator(); // two in a row give one gap
            menu.addSectionHeader ("Header");
            menu.addItem (subMenu ("Size", page, "110%"));
            return menu;
        },
        [] (const juce::PopupMenu::Item& i)
        { return i.text == "First" ? Behaviour::switchToggle : Behaviour::keepOpen; });
    auto& panel = *rig.panel;
    // Fatal, because the loop below indexes expected[] by row number and extra rows would read
    // past its end.
    ASSERT_EQ (rig.rowNames(), juce::StringArray ({ "First", "Quality", "Header", "Size" }));

    struct Expected
    {
        // A gap belongs to the row below the separator. With four rows in two groups only the
        // third one, which opens the second group, carries the 8 pixels.
        int gap;
        bool first, last, enabled;
        const char* value;
    };
    const Expected expected[] = {
        { 0, true, false, true, "" },
        { 0, false, true, true, "High" }, // the first ticked item of its page
        { 8, true, false, false, "" },    // a section header is a disabled row
        { 0, false, true, true, "110%" }, // the item's own value text wins
    };
    for (int i = 0; i < panel.getNumRows(); ++i)
    {
        const auto& row = panel.getRow (i);
        SCOPED_TRACE (row.getName());
        EXPECT_EQ (row.gapAbove, expected[i].gap);
        EXPECT_EQ (row.firstInGroup, expected[i].first);
        EXPECT_EQ (row.lastInGroup, expected[i].last);
        EXPECT_EQ (row.isEnabled(), expected[i].enabled);
        EXPECT_EQ (row.valueText, expected[i].value);
        // The value is also set as the component's description, which JUCE passes to screen
        // readers.
        EXPECT_EQ (row.getDescription(), expected[i].value);
    }
    EXPECT_EQ (panel.getRow (0).behaviour, Behaviour::switchToggle);
    EXPECT_TRUE (panel.getRow (0).getClickingTogglesState());
    EXPECT_FALSE (panel.getRow (1).getClickingTogglesState());
    EXPECT_EQ (panel.getContentHeight(), 4 * 38 + 8);
    // The gap pushes down the rows after it as well: 3 x 38 + 8 = 122.
    EXPECT_EQ (panel.getRow (3).getY(), 3 * 38 + 8);
    EXPECT_FALSE (panel.getBackButton().isVisible());
}

TEST (SettingsSidePanel, ClicksRunTheItemOnceAndFollowTheBehaviour)
{
    auto ticked = false;
    int runs = 0;
    juce::StringArray ran;
    // The "Close" action needs the rig, which does not exist yet while its menu lambda is being
    // written. The pointer is filled in right after construction; until then the menu may be
    // built, but no action may run.
    const PanelRig* shown = nullptr;
    PanelRig rig (
        [&]
        {
            juce::PopupMenu menu;
            menu.addItem (item (
                "Switch",
                [&]
                {
                    // Flipping the value makes a second run visible twice over: runs would be 2,
                    // and the tick would be back to off.
                    ticked = ! ticked;
                    ++runs;
                },
                ticked));
            menu.addItem (
                item ("Close",
                      [&] { ran.add (shown->panel == nullptr ? "ran after close" : "ran before close"); }));
            juce::PopupMenu::Item withId ("Plain");
            withId.itemID = 7;
            menu.addItem (withId);
            // Has an action on purpose, so that a click getting through would leave a trace in
            // ran.
            juce::PopupMenu::Item disabled ("Disabled");
            disabled.setEnabled (false).setAction ([&] { ran.add ("Disabled ran"); });
            menu.addItem (disabled);
            return menu;
        },
        [] (const juce::PopupMenu::Item& i)
        { return i.text == "Close" ? Behaviour::closeAfterAction : Behaviour::switchToggle; });
    shown = &rig;

    // A double click before the posted action has run acts once.
    rig.row ("Switch").triggerClick();
    // Posted without draining in between; a rig.click here would let the first action finish and
    // test something else.
    rig.row ("Switch").triggerClick();
    pumpMessages();
    EXPECT_EQ (runs, 1);
    EXPECT_FALSE (rig.panel->isActionPending());
    // The page was rebuilt from a fresh menu: the row shows the new tick.
    EXPECT_TRUE (rig.row ("Switch").isTicked);

    // An item without an action of its own reports its id.
    rig.click ("Plain");
    EXPECT_EQ (rig.log, juce::StringArray ({ "result 7" }));

    // A disabled row runs nothing.
    rig.row ("Disabled").triggerClick();
    pumpMessages();
    EXPECT_TRUE (ran.isEmpty());

    // Closing comes before the action, which still runs after the owner deleted the panel.
    rig.click ("Close");
    EXPECT_EQ (rig.log, juce::StringArray ({ "result 7", "close" }));
    // The action found the panel pointer already null, so the owner's delete was complete before
    // it ran. The action therefore cannot rely on the row or the panel being alive.
    EXPECT_EQ (ran, juce::StringArray ({ "ran after close" }));
    EXPECT_EQ (rig.panel, nullptr);
}

TEST (SettingsSidePanel, SubPagesOpenAndGoBackToTheScrollPosition)
{
    juce::String pageName = "Page";
    PanelRig rig (
        [&]
        {
            auto menu = rowsMenu (20);
            juce::PopupMenu page;
            page.addItem (item ("Inner"));
            menu.addItem (subMenu (pageName, page));
            return menu;
        });
    // Twenty-one rows of 38 make 798 pixels of content against a panel 380 high, which leaves
    // enough to scroll by 300.
    rig.parent.setSize (1000, 400);
    auto& viewport = rig.panel->getViewport();
    viewport.setViewPosition (0, 300);
    // Read back instead of assuming 300, since a viewport limits the position to what its content
    // allows.
    const auto scrolled = viewport.getViewPositionY();
    ASSERT_GT (scrolled, 0);

    rig.click ("Page");
    EXPECT_EQ (rig.panel->getPageTitles(), juce::StringArray ({ "Page" }));
    EXPECT_EQ (rig.rowNames(), juce::StringArray ({ "Inner" }));
    EXPECT_TRUE (rig.panel->getBackButton().isVisible());
    EXPECT_EQ (viewport.getViewPositionY(), 0);
    rig.click ("Inner");
    EXPECT_EQ (rig.titlesSeen, juce::StringArray ({ "Page" })); // the filter sees the page path

    // Left goes back, to the scroll position the root page had.
    EXPECT_TRUE (rig.press (juce::KeyPress::leftKey));
    EXPECT_TRUE (rig.panel->getPageTitles().isEmpty());
    EXPECT_EQ (viewport.getViewPositionY(), scrolled);
    // Returning false leaves the key free for other handlers.
    EXPECT_FALSE (rig.press (juce::KeyPress::leftKey)); // not handled on the root page

    // A page the owner's menu no longer has falls back to the root page.
    rig.click ("Page");
    // The menu lambda holds pageName by reference, so the next rebuild meets a menu in which the
    // open page's title is gone.
    pageName = "Renamed";
    rig.panel->rebuildRows ({});
    EXPECT_TRUE (rig.panel->getPageTitles().isEmpty());
    EXPECT_NE (rig.panel->findRow ("Renamed"), nullptr);
}

TEST (SettingsSidePanel, EscapeCloseAndOutsideClicksAskTheOwnerToClose)
{
    struct Case
    {
        const char* name;
        // Performs the gesture and drains the queue itself; the key cases also check whether the
        // key was reported as handled, which is separate from whether a close follows.
        std::function<void (PanelRig&)> act;
        bool closes;
    };
    const Case cases[] = {
        { "Escape", [] (PanelRig& r) { EXPECT_TRUE (r.press (juce::KeyPress::escapeKey)); }, true },
        { "Ctrl+Escape",
          [] (PanelRig& r)
          { EXPECT_FALSE (r.press (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier)); },
          false },
        { "close button",
          [] (PanelRig& r)
          {
              r.panel->getCloseButton().triggerClick();
              pumpMessages();
          },
          true },
        { "click outside the panel",
          [] (PanelRig& r)
          {
              // The panel starts at x = 665, so x = 100 lies beside it. The event goes straight to
              // mouseDown, with coordinates relative to the full-size component.
              r.panel->mouseDown (nodewharf::test::mouseEventFor (*r.panel, { 100.0f, 100.0f }));
              pumpMessages();
          },
          true },
        { "click inside the panel",
          [] (PanelRig& r)
          {
              // Two rows give a height of 2 x 38 + 68 = 144, so the panel spans x 665 to 990 and y
              // 10 to 154, and this point falls inside.
              r.panel->mouseDown (nodewharf::test::mouseEventFor (*r.panel, { 900.0f, 30.0f }));
              pumpMessages();
          },
          false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PanelRig rig ([] { return rowsMenu (2); });
        // The panel stays alive after a close request, so the test sees the request alone and not
        // the effects of a deletion.
        rig.deleteOnClose = false;
        c.act (rig);
        EXPECT_EQ (rig.log.contains ("close"), c.closes);
    }

    // A close posted before the panel went is dropped.
    PanelRig rig ([] { return rowsMenu (2); });
    // The close is still queued when the panel is deleted. Its handler has to notice that and must
    // not reach the owner's callback, whose log stays empty.
    rig.panel->postClose();
    rig.panel.reset();
    pumpMessages();
    EXPECT_TRUE (rig.log.isEmpty());
}

TEST (SettingsSidePanel, RowsDrawTheirStateSymbolAndDimmedTextWhenDisabled)
{
    PanelRig rig (
        []
        {
            juce::PopupMenu menu;
            menu.addItem (item ("On", {}, true));
            menu.addItem (item ("Off"));
            menu.addItem (item ("Ticked", {}, true));
            menu.addSectionHeader ("Header");
            return menu;
        },
        [] (const juce::PopupMenu::Item& i)
        { return i.text == "On" || i.text == "Off" ? Behaviour::switchToggle : Behaviour::checkToggle; });
    // The off track is a fixed number here, while the accent colour comes from the palette header;
    // a change to the track colour needs an edit in this test.
    const juce::Colour offTrack { 0xff59595d };

    const auto on = RecordingGraphicsContext::record (rig.row ("On"));
    EXPECT_FALSE (on->fillsOfColour (torvel::accentColour).empty());
    const auto off = RecordingGraphicsContext::record (rig.row ("Off"));
    EXPECT_FALSE (off->fillsOfColour (offTrack).empty());
    EXPECT_TRUE (off->fillsOfColour (torvel::accentColour).empty());
    // The tick is a stroke in the accent colour at the row's right.
    const auto ticked = RecordingGraphicsContext::record (rig.row ("Ticked"));
    const auto ticks = ticked->fillsOfColour (torvel::accentColour);
    ASSERT_EQ (ticks.size(), 1u);
    // Places the tick within the last 40 pixels of the row, whatever the row's width.
    EXPECT_GT (ticks[0]->bounds.getX(), rig.row ("Ticked").getWidth() - 40.0f);

    const auto header = RecordingGraphicsContext::record (rig.row ("Header"));
    const auto* text = header->findText ("Header");
    ASSERT_NE (text, nullptr) << header->describe();
    // A section header is a disabled row, so its text keeps 40% of the normal alpha. The 0.01
    // tolerance absorbs rounding to 8-bit alpha.
    EXPECT_NEAR (text->colour.getFloatAlpha(), torvel::panelTextColour.getFloatAlpha() * 0.4f, 0.01f);

    // The title names the page.
    const auto root = RecordingGraphicsContext::record (*rig.panel);
    EXPECT_NE (root->findText ("Settings"), nullptr);
}
