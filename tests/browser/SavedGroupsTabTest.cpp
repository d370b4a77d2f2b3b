/*
 * Runs a ModuleBrowser against a temporary library folder on disk and checks what its Saved Groups
 * tab lists, selects, paints and writes. The fixture puts the browser in a host component, records
 * what its callbacks report, and offers helpers that save group files, open the tab and act on
 * rows by name. Files are real, so a result is read either from the folder or from the rows the
 * browser built out of it. Those rows come from a scan that finishes through the message loop:
 * after a step that starts one, settle() has to run before rows are read.
 */
#include "browser/ModuleBrowser.h"
#include "browser/model/SavedGroupFile.h"
#include "browser/model/SavedGroupLibrary.h"
#include "catalogue/ModuleCatalogue.h"
#include "performance/TextEntryDialog.h"
#include "support/MouseEvents.h"
#include "support/RecordingOpener.h"

#include "../document/PatchTestHelpers.h"
#include "support/RecordingGraphicsContext.h"
#include "support/TestPluginFormat.h"

#include <gtest/gtest.h>

#include <vector>

using namespace nodewharf;
using nodewharf::test::mouseEventFor;
using nodewharf::test::RecordingGraphicsContext;

namespace
{
// The expected rectangles below derive from these two numbers. The two tabs share the width as 107
// + 107 = 214, and a 44 pixel tab row starts at y = 600 - 44 = 556.
constexpr int browserWidth = 214, browserHeight = 600;

/** A group of one oscillator, as the canvas would hand it over. */
Patch oneOscillator()
{
    Patch patch;
    addModule (patch, kind::oscillator, 1);
    return patch;
}

// Members are built in the order they are declared, and folder takes its path from temporary, so
// temporary has to stay above it. Each test gets a new fixture and with it an empty library
// folder.
struct SavedGroupsTab : ::testing::Test
{
    SavedGroupsTab()
    {
        // TemporaryFile only picks a path and creates nothing there, so the library folder has to
        // be made before a group can be saved into it.
        folder.createDirectory();
        host.setSize (900, 700);
        host.addAndMakeVisible (browser);
        browser.setBounds (0, 0, browserWidth, browserHeight);
        // An entry is true for a change to Saved Groups and false for a change to Modules. Tests
        // compare the whole list, so an unexpected report fails them as well.
        browser.onTabChanged = [this] (bool savedGroups) { tabChanges.push_back (savedGroups); };
        // Only the file name is kept, which lets tests compare without knowing the temporary path.
        browser.onAddSavedGroup = [this] (const juce::File& file) { added.push_back (file.getFileName()); };
    }

    ~SavedGroupsTab() override
    {
        // Detaches the browser and anything else placed in the host while all members still exist.
        host.removeAllChildren();
        // TemporaryFile removes its path with a plain delete, which does not remove a folder that
        // still holds files, so the folder is emptied and removed here.
        folder.deleteRecursively();
    }

    /** A group file written as the library writes it. */
    juce::File save (const juce::String& name, juce::int64 modifiedMs = 0)
    {
        // A modifiedMs of 0 keeps the time of writing; any other value is set as milliseconds
        // since 1970. The returned file is built from the name as passed, so it is the written one
        // only if the library uses that name unchanged: pass a name that is not taken yet and
        // needs no cleaning.
        const auto element = makeSavedGroupXml (oneOscillator());
        // An empty string is the success result; other text fails the test and is printed.
        EXPECT_EQ (saveGroupToLibrary (folder, name, *element), "");
        const auto file = folder.getChildFile (name + savedGroupExtension);
        if (modifiedMs != 0)
            file.setLastModificationTime (juce::Time (modifiedMs));
        return file;
    }

    // Shows the files saved before the call. A file written later appears only after
    // startSavedGroupScan() and settle(). The tab is switched by code and not by its button, so
    // nothing is added to tabChanges.
    void openTab()
    {
        browser.initTabsAndGroupControls (folder, &host);
        browser.setActiveTab (true);
        settle();
    }

    /** Lets every scan the browser started come back. */
    void settle()
    {
        // A failed assertion leaves only this helper, not the test that called it, so later row
        // checks may fail as a consequence of this one.
        ASSERT_TRUE (test::pumpMessagesUntil ([this] { return ! browser.isSavedGroupScanRunning(); }));
        // Handles what was still queued when the scan flag dropped.
        test::pumpMessages();
    }

    // Follows the order in which the browser holds its rows and skips hidden ones, since a search
    // hides rows. row() does not look at visibility and can return a hidden row too.
    std::vector<juce::String> listedNames()
    {
        std::vector<juce::String> names;
        for (auto* row : browser.getSavedGroupRows())
            if (row->isVisible())
                names.push_back (row->getName());
        return names;
    }

    // Names are compared with case, so "bass" and "Bass" are different rows. Look a row up again
    // after a scan instead of holding the reference across it, because the scan may have rebuilt
    // the rows.
    ModuleBrowser::SavedGroupRow& row (const juce::String& name)
    {
        for (auto* r : browser.getSavedGroupRows())
            if (r->getName() == name)
                return *r;
        // There is no row to return a reference to, and the gtest ASSERT macros need a void
        // function. The exception ends the test and is reported as its failure.
        throw std::runtime_error (("no row " + name).toStdString());
    }

    // Presses and releases at (80, 30), a point that hits neither the preview nor a button: the
    // preview ends at x = 55, and in a row 203 wide the rename button starts at 203 - 48 = 155.
    void click (const juce::String& name, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        auto& r = row (name);
        r.mouseDown (mouseEventFor (r, { 80.0f, 30.0f }, mods, { 80.0f, 30.0f }));
        r.mouseUp (mouseEventFor (r, { 80.0f, 30.0f }, mods, { 80.0f, 30.0f }));
    }

    // The text is set without a change message, so the search would not run by itself; the
    // explicit refresh applies it before the helper returns.
    void type (const juce::String& text)
    {
        browser.getSearchEditor().setText (text, false);
        browser.refresh (true);
    }

    // Null when no prompt is open, which the tests use to see that it has closed.
    ui::TextEntryDialog* prompt() { return dynamic_cast<ui::TextEntryDialog*> (browser.getNamePrompt()); }

    juce::TemporaryFile temporary;
    juce::File folder = temporary.getFile();
    juce::Component host;
    ModuleBrowser browser { ModuleBrowser::windowMode };
    std::vector<bool> tabChanges;
    std::vector<juce::String> added;
};
} // namespace

// Covers both ways to end up without tabs: no library folder, or a browser in picker mode.
TEST_F (SavedGroupsTab, WithoutALibraryThereAreNoTabsAndEightPixelsStayFree)
{
    EXPECT_FALSE (browser.getModulesTab().isVisible());
    // The list starts at 46 and is 600 - 54 = 546 high, so it ends at 592 and leaves the 8 pixels
    // at the bottom.
    EXPECT_EQ (browser.getViewport().getBounds(),
               juce::Rectangle<int> (6, 46, browserWidth - 12, browserHeight - 54));
    // A default constructed File stands for having no library and must not bring up the tabs.
    browser.initTabsAndGroupControls ({}, &host);
    EXPECT_FALSE (browser.getModulesTab().isVisible());

    // The picker gets a valid folder here, so it is the mode alone that keeps the tabs out. A null
    // parent shows that the tab was never added, not merely hidden.
    ModuleBrowser picker { ModuleBrowser::pickerMode };
    picker.initTabsAndGroupControls (folder, &host);
    EXPECT_EQ (picker.getModulesTab().getParentComponent(), nullptr);
}

// Checks the layout in four states: Modules tab, Saved Groups tab, Saved Groups with a notice, and
// back to Modules.
TEST_F (SavedGroupsTab, TheTabRowAndTheGroupButtonsSitWhereTheLayoutPutsThem)
{
    browser.initTabsAndGroupControls (folder, &host);
    const auto tabTop = browserHeight - 44;
    EXPECT_EQ (browser.getModulesTab().getBounds(), juce::Rectangle<int> (0, tabTop, 107, 44));
    EXPECT_EQ (browser.getSavedGroupsTab().getBounds(), juce::Rectangle<int> (107, tabTop, 107, 44));
    // With tabs the list runs right down to them, from 46 to 556, and the 8 free pixels are gone.
    EXPECT_EQ (browser.getViewport().getBounds(),
               juce::Rectangle<int> (6, 46, browserWidth - 12, tabTop - 46));
    EXPECT_FALSE (browser.getImportButton().isVisible());

    // This sets up the tabs a second time on the same browser, so the setup has to bear being
    // repeated.
    openTab();
    // Three buttons of 24 pixels with gaps of 4 give x = 9, 37 and 65. The folder button is placed
    // from the right: 214 - 33 = 181, so it ends 9 pixels before the edge.
    EXPECT_EQ (browser.getImportButton().getBounds(), juce::Rectangle<int> (9, 46, 24, 24));
    EXPECT_EQ (browser.getExportButton().getBounds(), juce::Rectangle<int> (37, 46, 24, 24));
    EXPECT_EQ (browser.getSortButton().getBounds(), juce::Rectangle<int> (65, 46, 24, 24));
    EXPECT_EQ (browser.getOpenFolderButton().getBounds(),
               juce::Rectangle<int> (browserWidth - 33, 46, 24, 24));
    // The buttons end at y = 70 and the list starts 2 pixels below. It is 208 wide from x = 6 and
    // so reaches the right edge at 214, where the Modules list stops 6 pixels short.
    EXPECT_EQ (browser.getViewport().getBounds(),
               juce::Rectangle<int> (6, 72, browserWidth - 6, tabTop - 72));
    EXPECT_EQ (browser.getViewport().getScrollBarThickness(), 5);
    for (auto* button : { &browser.getImportButton(), &browser.getExportButton(), &browser.getSortButton(),
                          &browser.getOpenFolderButton() })
        EXPECT_TRUE (button->isVisible()) << button->getName();

    // The notice takes its 23 pixels from the list and not from the tabs: it covers 533 to 556,
    // and the list now ends at 533.
    browser.showStatus ("Inserted Voice.");
    EXPECT_TRUE (browser.getStatusLabel().isVisible());
    EXPECT_EQ (browser.getStatusLabel().getBounds(),
               juce::Rectangle<int> (6, tabTop - 23, browserWidth - 12, 23));
    EXPECT_EQ (browser.getViewport().getBottom(), tabTop - 23);

    browser.setActiveTab (false);
    EXPECT_FALSE (browser.getStatusLabel().isVisible()) << "the notice line belongs to the Saved Groups tab";
    EXPECT_FALSE (browser.getSortButton().isVisible());
    EXPECT_EQ (browser.getViewport().getScrollBarThickness(), 8);
}

TEST_F (SavedGroupsTab, EachTabKeepsItsOwnSearchTextAndTheClicksAreReported)
{
    browser.initTabsAndGroupControls (folder, &host);
    type ("filter");
    // triggerClick() only posts the click, so messages have to be pumped before its effect can be
    // checked.
    browser.getSavedGroupsTab().triggerClick();
    test::pumpMessages();
    EXPECT_TRUE (browser.isSavedGroupsTabActive());
    EXPECT_EQ (browser.getSearchEditor().getText(), "");
    EXPECT_EQ (browser.getSearchEditor().getTextToShowWhenEmpty(), "Search groups...");
    // Gives the second tab its own text, so that both directions of the switch can be told apart
    // from a shared search field.
    type ("pad");
    browser.getModulesTab().triggerClick();
    test::pumpMessages();
    EXPECT_EQ (browser.getSearchEditor().getText(), "filter");
    EXPECT_EQ (browser.getSearchEditor().getTextToShowWhenEmpty(), "Search modules...");
    EXPECT_FALSE (browser.getResults().isEmpty());
    // The third switch is made by code, so tabChanges keeps the two entries of the two clicks.
    browser.setActiveTab (true);
    EXPECT_EQ (browser.getSearchEditor().getText(), "pad");
    EXPECT_EQ (tabChanges, (std::vector<bool> { true, false })) << "only the buttons report a change";
    // Opening the tab starts a scan; it should be over before the fixture deletes the folder.
    settle();
}

TEST_F (SavedGroupsTab, TheEmptyTabSaysWhetherItIsLoadingSearchingOrEmpty)
{
    browser.initTabsAndGroupControls (folder, &host);
    browser.setActiveTab (true);
    // Returns whether the loading text and the hint for an empty library are drawn. One of the two
    // is expected at a time, so the pair is compared as a whole.
    const auto texts = [this]
    {
        const auto drawn = RecordingGraphicsContext::record (browser);
        return std::pair { drawn->findText ("Loading saved groups...") != nullptr,
                           drawn->findText ("Choose Save Selection in the rack.") != nullptr };
    };
    // The scan may already be done at this point, depending on timing, so the loading text is
    // checked only while it still runs.
    if (browser.isSavedGroupScanRunning())
    {
        EXPECT_EQ (texts(), std::pair (true, false));
    }
    settle();
    EXPECT_TRUE (browser.areSavedGroupsLoaded());
    EXPECT_EQ (texts(), std::pair (false, true));
    auto drawn = RecordingGraphicsContext::record (browser);
    ASSERT_NE (drawn->findText ("No saved groups yet"), nullptr);

    // With one group in the library, a search that finds nothing must not be mistaken for an empty
    // library, so it has its own text and no hint.
    save ("Bass");
    browser.startSavedGroupScan();
    settle();
    type ("lead");
    drawn = RecordingGraphicsContext::record (browser);
    EXPECT_NE (drawn->findText ("No matching groups"), nullptr);
    EXPECT_EQ (drawn->findText ("Choose Save Selection in the rack."), nullptr);
}

TEST_F (SavedGroupsTab, RowsFollowTheFolderInNaturalOrderAndTheSearchHidesAndDeselects)
{
    save ("Bass 10");
    save ("Bass 2");
    save ("bass 1");
    save ("Pad Bass");
    openTab();
    using Names = std::vector<juce::String>;
    // Numbers count by value and case is ignored. Plain character order would put "Bass 10" before
    // "Bass 2" and "bass 1" last.
    EXPECT_EQ (listedNames(), (Names { "bass 1", "Bass 2", "Bass 10", "Pad Bass" }));
    // The second row starts one row height down, at 66. Its width is the list's 214 - 6 = 208 less
    // the 5 pixel scroll bar, so 203.
    EXPECT_EQ (row ("Bass 2").getBounds(), juce::Rectangle<int> (0, 66, browserWidth - 6 - 5, 66));
    EXPECT_FALSE (browser.getExportButton().isEnabled());

    click ("Bass 2");
    click ("Pad Bass",
           juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ (browser.getSelectedSavedGroups().size(), 2);
    EXPECT_TRUE (browser.getExportButton().isEnabled());
    // Double space and capitals do not matter. "Bass 2" lacks "pad", so it is hidden and also
    // leaves the selection; otherwise Export would act on a group the user cannot see.
    type ("pad  BASS");
    EXPECT_EQ (listedNames(), (Names { "Pad Bass" }));
    EXPECT_EQ (browser.getSelectedSavedGroups(),
               juce::StringArray (row ("Pad Bass").getFile().getFullPathName()));
    type ("lead");
    EXPECT_TRUE (browser.getSelectedSavedGroups().isEmpty());
    EXPECT_FALSE (browser.getExportButton().isEnabled());

    type ("");
    // Both changes are made on disk behind the browser's back, so one scan has to drop a row and
    // add another in its sorted place.
    folder.getChildFile (juce::String ("Bass 10") + savedGroupExtension).deleteFile();
    save ("Lead");
    browser.startSavedGroupScan();
    settle();
    EXPECT_EQ (listedNames(), (Names { "bass 1", "Bass 2", "Lead", "Pad Bass" }));
}

TEST_F (SavedGroupsTab, ClicksSelectCtrlClicksAndSpaceToggleReturnAndDoubleClickInsert)
{
    save ("Bass");
    save ("Keys");
    openTab();
    const auto ctrl =
        juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    // The selection is a list of full paths, so expected values are built from the row's file and
    // not from its name.
    const auto path = [this] (const char* name) { return row (name).getFile().getFullPathName(); };

    click ("Keys");
    click ("Bass", ctrl);
    // Paths stand in the order of the clicks, not of the rows: Keys comes first although Bass is
    // listed above it. The comparison depends on that order.
    EXPECT_EQ (browser.getSelectedSavedGroups(), juce::StringArray (path ("Keys"), path ("Bass")));
    EXPECT_TRUE (row ("Bass").selected && row ("Bass").deleteButton.isActive);
    // A click without Ctrl replaces the whole selection, even when the clicked row was already
    // part of it.
    click ("Bass");
    EXPECT_EQ (browser.getSelectedSavedGroups(), juce::StringArray (path ("Bass")));
    EXPECT_FALSE (row ("Keys").selected);

    // Nothing below starts a scan, so this reference can be used to the end of the test.
    auto& keys = row ("Keys");
    keys.mouseDown (mouseEventFor (keys, { 80.0f, 30.0f }, juce::ModifierKeys::rightButtonModifier));
    keys.mouseUp (mouseEventFor (keys, { 80.0f, 30.0f }, juce::ModifierKeys::rightButtonModifier));
    keys.mouseDown (mouseEventFor (keys, { 80.0f, 30.0f }));
    // Pressed inside the row but released at y = 90, below its height of 66, so it does not count
    // as a click.
    keys.mouseUp (
        mouseEventFor (keys, { 80.0f, 90.0f }, juce::ModifierKeys::leftButtonModifier, { 80.0f, 30.0f }));
    EXPECT_EQ (browser.getSelectedSavedGroups(), juce::StringArray (path ("Bass")))
        << "right clicks and releases "
           "outside leave the selection";

    // Space works like a Ctrl click: the first press appends Keys to the selection, the second
    // takes it out and leaves Bass alone.
    EXPECT_TRUE (keys.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_EQ (browser.getSelectedSavedGroups(), juce::StringArray (path ("Bass"), path ("Keys")));
    EXPECT_TRUE (keys.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_EQ (browser.getSelectedSavedGroups(), juce::StringArray (path ("Bass")));

    // Three attempts to insert give two entries: Return and the plain double click count, the
    // double click with Ctrl does not. Return also works on a row that is not selected.
    EXPECT_TRUE (keys.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    keys.mouseDoubleClick (mouseEventFor (keys, { 80.0f, 30.0f }, ctrl));
    keys.mouseDoubleClick (mouseEventFor (keys, { 80.0f, 30.0f }));
    EXPECT_EQ (added, (std::vector<juce::String> { juce::String ("Keys") + savedGroupExtension,
                                                   juce::String ("Keys") + savedGroupExtension }));
    // False tells JUCE that the key was not used, so it can be offered to the parent components.
    EXPECT_FALSE (keys.keyPressed (juce::KeyPress ('a')));

    const auto handler = keys.createAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::listItem);
    EXPECT_TRUE (handler->getCurrentState().isSelectable());
    EXPECT_FALSE (handler->getCurrentState().isSelected());
    // Toggle changes the selection as Space does, while press inserts the group and so brings the
    // list of added files to three.
    handler->getActions().invoke (juce::AccessibilityActionType::toggle);
    EXPECT_TRUE (handler->getCurrentState().isSelected());
    handler->getActions().invoke (juce::AccessibilityActionType::press);
    EXPECT_EQ (added.size(), 3u);
}

TEST_F (SavedGroupsTab, TheSortMenuOrdersByNameOrDateEitherWay)
{
    // The times lie 100,000,000 seconds apart, about three years, so coarse file times cannot
    // change their order. They are saved out of order to keep the order of writing from passing as
    // a sort.
    save ("Old", 1'600'000'000'000);
    save ("New", 1'800'000'000'000);
    save ("Middle", 1'700'000'000'000);
    openTab();
    using Names = std::vector<juce::String>;
    // Runs the action of the item with this text without showing the menu. A text that matches no
    // item does nothing, and the expectation after it then fails.
    const auto choose = [this] (const juce::String& item)
    {
        auto menu = browser.buildSortMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == item)
                it.getItem().action();
    };
    // The menu is built anew for each call, because the ticks are fixed when it is built.
    const auto ticked = [this]
    {
        juce::StringArray items;
        auto menu = browser.buildSortMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().isTicked)
                items.add (it.getItem().text);
        return items;
    };
    EXPECT_EQ (ticked(), juce::StringArray ("Name"));
    EXPECT_EQ (listedNames(), (Names { "Middle", "New", "Old" }));
    // Sorting by date puts the newest first, so 1.8, 1.7 and 1.6 trillion give New, Middle, Old;
    // Reverse Order turns that round.
    choose ("Date Modified");
    EXPECT_EQ (listedNames(), (Names { "New", "Middle", "Old" }));
    choose ("Reverse Order");
    EXPECT_EQ (listedNames(), (Names { "Old", "Middle", "New" }));
    EXPECT_EQ (ticked(), juce::StringArray ("Date Modified", "Reverse Order"));
    // The direction is kept apart from the sort key, so going back to Name leaves it reversed:
    // Old, New, Middle.
    choose ("Name");
    EXPECT_EQ (listedNames(), (Names { "Old", "New", "Middle" }));
    EXPECT_TRUE (browser.getSavedGroupSort().reversed);

    save ("Newest", 1'900'000'000'000);
    // The order was still reversed, so this second Reverse Order switches it off and the newest
    // file leads again.
    choose ("Date Modified");
    choose ("Reverse Order");
    browser.startSavedGroupScan();
    settle();
    EXPECT_EQ (listedNames().front(), "Newest") << "a group saved while sorting by date comes first";
    // A second browser starts with the default order, so the choice is held by each browser and
    // not shared.
    EXPECT_EQ (ModuleBrowser (ModuleBrowser::windowMode).getSavedGroupSort(), SavedGroupSort {});
}

TEST_F (SavedGroupsTab, TheNamePromptCleansTheNameAndSavesOnlyOnSave)
{
    openTab();
    // Starts from the Modules tab, so that the switch made by saving can be seen.
    browser.setActiveTab (false);
    // An empty suggestion is replaced by "New Group"; a given one, such as "Voice" below, is used
    // as it is.
    browser.promptSaveSelection (oneOscillator(), "");
    ASSERT_NE (prompt(), nullptr);
    auto* first = prompt();
    EXPECT_EQ (first->textField.getText(), "New Group");
    browser.promptSaveSelection (oneOscillator(), "Other");
    EXPECT_EQ (prompt(), first) << "a second request while the prompt is open is dropped";

    // Cleaning leaves nothing of dots and spaces, so there is no name to save under and the button
    // is disabled. The text is set with a change message, which reaches the dialog when messages
    // are pumped.
    first->textField.setText (" . . ", true);
    test::pumpMessages();
    EXPECT_FALSE (first->saveButton.isEnabled());
    // The colon and the question mark are dropped, which gives the file name "My Group".
    first->textField.setText ("My: Group?", true);
    test::pumpMessages();
    EXPECT_TRUE (first->saveButton.isEnabled());
    first->saveButton.triggerClick();
    test::pumpMessages();
    EXPECT_EQ (prompt(), nullptr);
    EXPECT_TRUE (folder.getChildFile (juce::String ("My Group") + savedGroupExtension).existsAsFile());
    EXPECT_TRUE (browser.isSavedGroupsTabActive()) << "a saved group is shown in its tab";
    EXPECT_EQ (tabChanges, (std::vector<bool> { true })) << "and the window is told, so its layout keeps it";
    settle();
    EXPECT_EQ (listedNames(), (std::vector<juce::String> { "My Group" }));

    browser.promptSaveSelection (oneOscillator(), "Voice");
    ASSERT_NE (prompt(), nullptr);
    EXPECT_EQ (prompt()->textField.getText(), "Voice");
    prompt()->cancelButton.triggerClick();
    test::pumpMessages();
    EXPECT_EQ (prompt(), nullptr);
    EXPECT_FALSE (folder.getChildFile (juce::String ("Voice") + savedGroupExtension).exists());

    // Saves without a prompt under a name that is taken; a number is appended, so both files
    // remain.
    browser.saveSelectionAsGroup (oneOscillator(), "My Group");
    settle();
    EXPECT_EQ (listedNames(), (std::vector<juce::String> { "My Group", "My Group2" }))
        << "nothing is replaced";
}

TEST_F (SavedGroupsTab, RenameChangesOnlyTheNameAndKeepsTheSelection)
{
    const auto bass = save ("Bass");
    openTab();
    click ("Bass");
    // Renaming to the current name must leave the file in place.
    browser.renameSavedGroup (bass, "Bass", "Bass");
    EXPECT_TRUE (bass.existsAsFile());

    // A new name that differs only in case is still a rename and not taken for the same name.
    browser.renameSavedGroup (bass, "Bass", "bass");
    const auto renamed = folder.getChildFile (juce::String ("bass") + savedGroupExtension);
    EXPECT_TRUE (renamed.existsAsFile());
    EXPECT_FALSE (bass.existsAsFile());
    // Selected groups are known by path, so the rename has to put the new path in place of the old
    // one. This is checked before the new scan is waited for.
    EXPECT_EQ (browser.getSelectedSavedGroups(), juce::StringArray (renamed.getFullPathName()));
    settle();
    EXPECT_EQ (listedNames(), (std::vector<juce::String> { "bass" }));
    EXPECT_TRUE (row ("bass").selected) << "the new row is selected under its new name";

    browser.promptRenameSavedGroup (renamed);
    ASSERT_NE (prompt(), nullptr);
    EXPECT_EQ (prompt()->textField.getText(), "bass");
    // A name typed for a rename is cleaned like one typed for saving, so "Sub: Bass" becomes "Sub
    // Bass".
    prompt()->textField.setText ("Sub: Bass", true);
    prompt()->saveButton.triggerClick();
    test::pumpMessages();
    settle();
    EXPECT_EQ (listedNames(), (std::vector<juce::String> { "Sub Bass" }));
}

TEST_F (SavedGroupsTab, AConfirmedDeleteRemovesTheFileUnlessTheLibraryChanged)
{
    const auto bass = save ("Bass");
    const auto keys = save ("Keys");
    openTab();
    click ("Bass");
    // The first argument is the library the question was asked about. It differs from the current
    // folder here, so the file must stay.
    browser.deleteSavedGroupFile (folder.getParentDirectory().getFullPathName(), bass, "Bass");
    EXPECT_TRUE (bass.existsAsFile()) << "asked about another library";

    browser.deleteSavedGroupFile (folder.getFullPathName(), bass, "Bass");
    EXPECT_FALSE (bass.exists());
    EXPECT_TRUE (browser.getSelectedSavedGroups().isEmpty());
    // The file is already gone when the delete is confirmed; its row still has to disappear.
    keys.deleteFile();
    browser.deleteSavedGroupFile (folder.getFullPathName(), keys, "Keys");
    settle();
    EXPECT_TRUE (listedNames().empty()) << "a file another instance removed counts as deleted";
}

TEST_F (SavedGroupsTab, ARowPaintsItsPreviewItsNameAndAMarkWhenTheFileIsNoGroup)
{
    save ("Voice");
    // Has the right extension but the wrong root element. Such a file stays in the list, with a
    // problem text and without a preview.
    folder.getChildFile (juce::String ("Broken") + savedGroupExtension).replaceWithText ("<NOT_A_GROUP/>");
    openTab();
    auto& voice = row ("Voice");
    auto& broken = row ("Broken");
    EXPECT_TRUE (voice.thumbnail.isValid());
    EXPECT_TRUE (voice.problem.isEmpty()) << voice.problem;
    EXPECT_FALSE (broken.thumbnail.isValid());
    EXPECT_FALSE (broken.problem.isEmpty());

    // Returns whether the "!" is drawn and checks on the way that the name is drawn too, so a
    // broken file can still be told by its name.
    const auto paintsMark = [] (ModuleBrowser::SavedGroupRow& r)
    {
        const auto drawn = RecordingGraphicsContext::record (r);
        EXPECT_NE (drawn->findText (r.getName()), nullptr);
        return drawn->findText ("!") != nullptr;
    };
    EXPECT_FALSE (paintsMark (voice));
    EXPECT_TRUE (paintsMark (broken));
    const auto drawn = RecordingGraphicsContext::record (voice);
    const auto images = drawn->ofKind (RecordingGraphicsContext::Kind::image);
    ASSERT_EQ (images.size(), 1u);
    // The preview is centred in the row: 8 + 50 + 8 = 66.
    EXPECT_EQ (images.front()->bounds, juce::Rectangle<float> (5.0f, 8.0f, 50.0f, 50.0f));
    // In a row 203 wide, rename covers x = 155 to 177 and delete 178 to 200. Both are centred in
    // height: 18 + 30 + 18 = 66.
    EXPECT_EQ (voice.renameButton.getBounds(), juce::Rectangle<int> (voice.getWidth() - 48, 18, 22, 30));
    EXPECT_EQ (voice.deleteButton.getBounds(), juce::Rectangle<int> (voice.getWidth() - 25, 18, 22, 30));
}

TEST_F (SavedGroupsTab, ALongNameIsCutAndOfferedWholeAsTheTooltipAndInTheDragPicture)
{
    save ("Pad");
    save ("A very long saved group name that cannot fit");
    openTab();
    auto& shortRow = row ("Pad");
    auto& longRow = row ("A very long saved group name that cannot fit");
    // A name that fits gets no tooltip, since it would only repeat what the row shows.
    EXPECT_EQ (shortRow.getTooltip(), "");
    EXPECT_EQ (longRow.getTooltip(), longRow.getName());

    const auto picture = longRow.createDragImage();
    EXPECT_EQ (picture.getHeight(), 36);
    // For a row 203 wide the rename button is at 155, which gives 155 - 13 + 20 = 162. A short
    // name gives a narrower picture, as the next check shows.
    EXPECT_EQ (picture.getWidth(), longRow.renameButton.getX() - 13 + 20);
    EXPECT_LT (shortRow.createDragImage().getWidth(), picture.getWidth());
    // The prefix and the full path form the text a drop target receives, so both sides have to
    // agree on it.
    EXPECT_EQ (ModuleBrowser::SavedGroupRow::dragDescriptionFor (longRow.getFile()),
               "nodewharf-saved-group:" + longRow.getFile().getFullPathName());
    // The selected background at 80 % opacity: nothing in the picture is fully opaque.
    int opaque = 0;
    // 80 % of 255 is 204, so a pixel above that was drawn with more opacity than the rest.
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            opaque += picture.getPixelAt (x, y).getAlpha() > 204 ? 1 : 0;
    EXPECT_EQ (opaque, 0);
    // An empty picture would pass the count above as well. A pixel in the middle, at half of the
    // height of 36, shows that the background was painted.
    EXPECT_GT (picture.getPixelAt (picture.getWidth() / 2, 18).getAlpha(), 150);
}

TEST_F (SavedGroupsTab, OpenFolderCreatesAMissingLibraryAndHandsItToTheDesktop)
{
    // It is not passed to the browser, yet it receives the path, so it has to exist before the
    // folder is opened.
    nodewharf::test::RecordingOpener opener;
    // Removes the folder the fixture made, so that opening it has to create it first.
    folder.deleteRecursively();
    browser.initTabsAndGroupControls (folder, &host);
    browser.openSavedGroupsFolder();
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (opener.opened, juce::StringArray (folder.getFullPathName()));
}
