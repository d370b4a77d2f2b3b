/*
 * Tests the snapshot panel against a processor's live document. The tests either change the
 * document and check that rows, buttons and tooltips follow, or press the panel's buttons and
 * check what reaches the document. Saving anew and renaming pass through a text prompt, deleting
 * and overwriting through a confirmation box, and an answer given after the patch was replaced
 * must change nothing. Clicks, answers and panel updates travel as posted messages, so pumping
 * comes between an action and its check.
 */
#include "../document/PatchTestHelpers.h"
#include "catalogue/entries/ControllerIndexes.h"
#include "editor/WindowFixture.h"
#include "performance/SnapshotPanel.h"

#include <vector>

using namespace nodewharf;
using nodewharf::test::pumpMessages;
using nodewharf::test::pumpUntil;

namespace
{
constexpr int32_t switchId = 1, filterId = 2;
// Long enough for the morph test to catch a recall part of the way through.
constexpr float morphMs = 2500.0f;

/** A processor whose patch holds a Snapshot Switch (which times recalls) and a filter, and its snapshot panel
    on a host window that prompts and confirmations open over. */
class SnapshotPanelTest : public nodewharf::test::WindowFixture
{
protected:
    // The patch goes into the document before the panel is built, so the panel starts on a patch
    // that has no snapshots.
    SnapshotPanelTest()
    {
        Patch patch;
        addModule (patch, kind::snapshotSwitch, switchId).values[snapshotSwitchModule::morphTime] = morphMs;
        // Added second, which makes it modules[1]; filterValue depends on that order.
        addModule (patch, kind::filter, filterId).x = 500.0f;
        DocumentState state;
        state.patch = std::move (patch);
        document().replaceState (state, true);

        host.setLookAndFeel (&processor->getLookAndFeel());
        host.setSize (420, 600);
        panel = std::make_unique<SnapshotPanel> (*processor);
        // Prompts and confirmations open over this component rather than inside the 260-pixel
        // panel.
        panel->dialogHost = &host;
        host.addAndMakeVisible (*panel);
        panel->setBounds (0, 0, 260, 600);
        shown = std::make_unique<test::OnDesktop> (host);
    }

    // The panel was built on the processor and the host uses the processor's look-and-feel, so
    // both let go of it before the base fixture tears down.
    void TearDown() override
    {
        // Closes boxes that a stopped test left open, answering each with 0, which is Cancel. The
        // pump lets each answer's callback run while the panel still exists.
        while (auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent (0))
        {
            modal->exitModalState (0);
            pumpMessages();
        }
        shown.reset();
        panel.reset();
        host.setLookAndFeel (nullptr);
        WindowFixture::TearDown();
    }

    PatchDocument& document() { return processor->getDocument(); }

    /** Fills these slots with their default names; the last becomes the current snapshot. */
    void store (std::initializer_list<int> slots)
    {
        for (int slot : slots)
            document().storeSnapshot (slot, {});
        // The panel catches up with the document on a later message.
        pumpMessages();
    }

    // Reads a fresh copy of the document's state. After a recall that is already the target value,
    // even while the morph is running.
    float filterValue() { return document().copyState().patch.modules[1].values[0]; }
    void setFilterValue (float value)
    {
        document().setParameterValue (filterId, 0, value);
        pumpMessages();
    }

    /** Types `text` into the open prompt and chooses Save (or Cancel). */
    void answerPrompt (const juce::String& text, bool save = true)
    {
        auto* dialog = panel->getOpenDialog();
        // Ends this helper but not the test that called it; the failure is still recorded.
        ASSERT_NE (dialog, nullptr);
        dialog->textField.setText (text, true);
        (save ? dialog->saveButton : dialog->cancelButton).triggerClick();
        // The click is posted.
        pumpMessages();
    }

    /** The open confirmation: its title, after choosing OK (1) or Cancel (0). */
    juce::String answerBox (int result)
    {
        pumpMessages();
        auto* box = dynamic_cast<juce::AlertWindow*> (
            juce::ModalComponentManager::getInstance()->getModalComponent (0));
        // An empty title means that no confirmation was open, which the test with editing switched
        // off relies on.
        if (box == nullptr)
            return {};
        // Copied now, because the box is gone by the time the title is returned.
        const auto title = box->getName();
        juce::Component::SafePointer<juce::Component> answered (box);
        box->exitModalState (result);
        // The answer's callback runs, and the box goes, at a later message.
        EXPECT_TRUE (pumpUntil ([&answered] { return answered == nullptr; })) << "the box stayed";
        return title;
    }

    // Takes the recall button's visibility as that of its row. Slots come out in ascending order,
    // whatever order they were filled in.
    std::vector<int> visibleRows()
    {
        std::vector<int> slots;
        for (int slot = 0; slot < snapshotSlotCount; ++slot)
            if (panel->getRow (slot).recall.isVisible())
                slots.push_back (slot);
        return slots;
    }

    // Declared before the panel and the desktop holder so that it outlives both.
    juce::Component host;
    std::unique_ptr<SnapshotPanel> panel;
    std::unique_ptr<test::OnDesktop> shown;
};
} // namespace

TEST_F (SnapshotPanelTest, ANewPatchShowsOnlyItsEmptyState)
{
    EXPECT_EQ (panel->getComponentID(), "snapshotPanel");
    EXPECT_TRUE (panel->getEmptyLabel().isVisible());
    EXPECT_EQ (panel->getEmptyLabel().getText(), "No snapshots yet");
    EXPECT_TRUE (visibleRows().empty());
    // Save overwrites the current snapshot, and there is none yet. Save New needs just a free
    // slot, so it starts enabled.
    EXPECT_FALSE (panel->getSaveButton().isEnabled());
    EXPECT_EQ (panel->getSaveButton().getTooltip(), "Select a snapshot to overwrite");
    EXPECT_TRUE (panel->getSaveNewButton().isEnabled());
    EXPECT_EQ (panel->getSaveNewButton().getTooltip(), "Save current module parameters as a new snapshot");
}

TEST_F (SnapshotPanelTest, SaveNewProposesTheFirstEmptySlotAndStoresThere)
{
    struct Case
    {
        const char* what;
        std::vector<int> filled;
        int expectedSlot;
    };
    const Case cases[] = {
        { "empty patch", {}, 0 },
        { "first two filled", { 0, 1 }, 2 },
        { "second slot the first empty", { 0, 2 }, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Empties every slot first, as the cases share one document. The generation is read again
        // for each call so that it matches the document at that moment.
        for (int slot = 0; slot < snapshotSlotCount; ++slot)
            document().deleteSnapshot (slot, document().getGeneration());
        for (int slot : c.filled)
            document().storeSnapshot (slot, {});
        pumpMessages();

        panel->getSaveNewButton().triggerClick();
        pumpMessages();
        auto* dialog = panel->getOpenDialog();
        ASSERT_NE (dialog, nullptr);
        // Slots count from 0 and names from 1: with slots 0 and 2 filled, the first gap is slot 1
        // and the prompt proposes "Snapshot 2".
        const auto proposed = "Snapshot " + juce::String (c.expectedSlot + 1);
        EXPECT_EQ (dialog->textField.getText(), proposed);
        EXPECT_EQ (dialog->getTitle(), "Save Snapshot");
        // The blanks around the name are cut before it is stored.
        answerPrompt ("  Verse  ");

        EXPECT_EQ (panel->getOpenDialog(), nullptr);
        const auto summaries = document().getSnapshotSummaries();
        EXPECT_EQ (summaries.names[(size_t) c.expectedSlot], juce::String ("Verse"));
        // Storing also makes the new snapshot current, which is what lights its row and enables
        // Save.
        EXPECT_EQ (summaries.currentSnapshot, c.expectedSlot);
        auto& row = panel->getRow (c.expectedSlot);
        EXPECT_TRUE (row.recall.isVisible());
        EXPECT_EQ (row.recall.getButtonText(), "Verse");
        EXPECT_EQ (row.recall.getTitle(), "Recall Verse");
        EXPECT_TRUE (row.recall.getToggleState());
        EXPECT_TRUE (panel->getSaveButton().isEnabled());
        EXPECT_EQ (panel->getSaveButton().getTooltip(), "Save current module parameters over Verse");
    }
}

TEST_F (SnapshotPanelTest, ThePromptRefusesBlankNamesAndCancelStoresNothing)
{
    panel->saveNewSnapshot();
    auto* dialog = panel->getOpenDialog();
    ASSERT_NE (dialog, nullptr);
    dialog->textField.setText ("   ", true);
    pumpMessages();
    // A name of nothing but blanks counts as empty, while " a " is accepted because a letter
    // remains after trimming.
    EXPECT_FALSE (dialog->saveButton.isEnabled());
    dialog->textField.setText (" a ", true);
    pumpMessages();
    EXPECT_TRUE (dialog->saveButton.isEnabled());

    // One prompt at a time.
    panel->saveNewSnapshot();
    // The second request must leave the first prompt in place, the same object, and not replace
    // it.
    EXPECT_EQ (panel->getOpenDialog(), dialog);

    // A valid name is typed before cancelling, so the empty list afterwards is down to Cancel and
    // not to a refused name.
    answerPrompt ("Kept", false);
    EXPECT_EQ (panel->getOpenDialog(), nullptr);
    EXPECT_TRUE (visibleRows().empty());
}

TEST_F (SnapshotPanelTest, AllSlotsFilledDisablesSaveNew)
{
    for (int slot = 0; slot < snapshotSlotCount; ++slot)
        document().storeSnapshot (slot, {});
    pumpMessages();
    EXPECT_FALSE (panel->getSaveNewButton().isEnabled());
    EXPECT_EQ (panel->getSaveNewButton().getTooltip(), "Delete a snapshot to free a slot");
    // Called directly to get past the disabled button: the method itself must find that no slot is
    // free and open nothing.
    panel->saveNewSnapshot();
    EXPECT_EQ (panel->getOpenDialog(), nullptr);
}

TEST_F (SnapshotPanelTest, RenameOffersTheNameAndCutsLongNames)
{
    store ({ 4 });
    panel->getRow (4).rename.triggerClick();
    pumpMessages();
    ASSERT_NE (panel->getOpenDialog(), nullptr);
    EXPECT_EQ (panel->getOpenDialog()->getTitle(), "Rename Snapshot");
    // Slot 4 was stored under its default name, which counts from 1.
    EXPECT_EQ (panel->getOpenDialog()->textField.getText(), "Snapshot 5");
    answerPrompt ("Chorus");
    EXPECT_EQ (panel->getRow (4).recall.getButtonText(), "Chorus");
    EXPECT_EQ (panel->getRow (4).rename.getTitle(), "Rename Chorus");
    EXPECT_EQ (panel->getRow (4).remove.getTitle(), "Delete Chorus");

    panel->renameSnapshot (4);
    // Names are cut to 64 characters without an error, so 80 become 64.
    answerPrompt (juce::String::repeatedString ("x", 80));
    EXPECT_EQ (panel->getRow (4).recall.getButtonText(), juce::String::repeatedString ("x", 64));
}

TEST_F (SnapshotPanelTest, APromptAnsweredAfterThePatchWasReplacedStoresNothing)
{
    struct Case
    {
        const char* what;
        std::function<void()> openPrompt;
    };
    const Case cases[] = {
        { "save new", [this] { panel->saveNewSnapshot(); } },
        { "rename", [this] { panel->renameSnapshot (0); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        store ({ 0 });
        // For "save new" a late answer would add a name in slot 1, for "rename" it would change
        // slot 0. Comparing all the names catches either.
        const auto before = document().getSnapshotSummaries().names;
        c.openPrompt();
        ASSERT_NE (panel->getOpenDialog(), nullptr);

        // A preset load: the whole state is replaced, here by one with the same snapshot.
        document().replaceState (document().copyState(), false);
        pumpMessages();
        answerPrompt ("Late");
        EXPECT_EQ (document().getSnapshotSummaries().names, before);
    }
}

TEST_F (SnapshotPanelTest, DeletingAsksAndClearsTheSelectionOfTheCurrentSnapshot)
{
    struct Case
    {
        const char* what;
        int answer;
        bool replaceFirst, deleted;
    };
    const Case cases[] = {
        { "OK", 1, false, true },
        { "Cancel", 0, false, false },
        { "OK after a preset load", 1, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Refills both slots for each case and leaves slot 1, the last one stored, as the current
        // snapshot.
        store ({ 0, 1 });
        ASSERT_EQ (panel->getCurrentSlot(), 1);
        panel->getRow (1).remove.triggerClick();
        pumpMessages();
        // Replaces the state while the confirmation is waiting or about to open. The box still
        // appears and takes its OK, but the deletion must not happen.
        if (c.replaceFirst)
            document().replaceState (document().copyState(), false);
        EXPECT_EQ (answerBox (c.answer), "Delete Snapshot");

        const auto summaries = document().getSnapshotSummaries();
        EXPECT_EQ (! summaries.names[1].has_value(), c.deleted);
        EXPECT_TRUE (summaries.names[0].has_value());
        // -1 stands for no current snapshot. Deleting the current one doesn't move the selection
        // to a neighbour, so Save is disabled too.
        EXPECT_EQ (panel->getCurrentSlot(), c.deleted ? -1 : 1);
        EXPECT_EQ (panel->getSaveButton().isEnabled(), ! c.deleted);
        EXPECT_EQ (visibleRows(), (c.deleted ? std::vector<int> { 0 } : std::vector<int> { 0, 1 }));
        if (c.deleted)
        {
            // Undo must bring the stored snapshot back, not just an empty row.
            document().undo();
            pumpMessages();
            EXPECT_TRUE (document().getSnapshotSummaries().names[1].has_value())
                << "the deletion is undoable";
        }
    }
}

TEST_F (SnapshotPanelTest, OverwriteAsksThenStoresTheCurrentParametersUnderTheStoredName)
{
    // With v as the filter's starting value, both slots first store v. The overwrite then puts v /
    // 2 into slot 0, while slot 1 keeps v.
    const auto first = filterValue();
    document().storeSnapshot (0, "Intro");
    store ({ 1 });
    // Storing slot 1 made it current, so slot 0 has to be recalled before Save will overwrite it.
    document().recallSnapshot (0);
    pumpMessages();
    ASSERT_EQ (panel->getCurrentSlot(), 0);

    const auto changed = first * 0.5f;
    setFilterValue (changed);
    panel->getSaveButton().triggerClick();
    pumpMessages();
    EXPECT_EQ (answerBox (1), "Overwrite Snapshot");
    // The overwrite replaces the parameters and keeps the name given earlier.
    EXPECT_EQ (*document().getSnapshotSummaries().names[0], "Intro");

    // Recalling the other snapshot and this one again brings the overwritten value back.
    setFilterValue (first);
    ASSERT_TRUE (document().recallSnapshot (1));
    // Slot 1 sets the filter to v first, so reading v / 2 afterwards can come from nothing but
    // slot 0's new contents.
    ASSERT_TRUE (document().recallSnapshot (0));
    EXPECT_NEAR (filterValue(), changed, 0.01f);
}

TEST_F (SnapshotPanelTest, RowsStackInSlotOrderAndScrollOnceTheyOverflow)
{
    // Filled out of order on purpose: rows are placed by slot number and leave no gaps for empty
    // slots.
    store ({ 20, 3, 10 });
    EXPECT_EQ (visibleRows(), (std::vector<int> { 3, 10, 20 }));
    EXPECT_FALSE (panel->getEmptyLabel().isVisible());
    // Twelve pixels of margin on each side of the 260-pixel panel, which gives 236.
    const int contentWidth = 260 - 24;
    EXPECT_EQ (panel->getRow (3).recall.getBounds(), juce::Rectangle<int> (0, 0, contentWidth, 36));
    EXPECT_EQ (panel->getRow (10).recall.getBounds(), juce::Rectangle<int> (0, 36, contentWidth, 36));
    EXPECT_EQ (panel->getRow (20).recall.getBounds(), juce::Rectangle<int> (0, 72, contentWidth, 36));
    // The delete button ends at 207 + 24 = 231, five pixels before the row's right edge, and sits
    // three pixels below the row's top at 72. Rename ends at 205, two pixels before delete begins.
    EXPECT_EQ (panel->getRow (20).remove.getBounds(), juce::Rectangle<int> (207, 75, 24, 30));
    EXPECT_EQ (panel->getRow (20).rename.getBounds(), juce::Rectangle<int> (181, 75, 24, 30));
    // The list takes everything under the top 49 pixels: 600 - 49 = 551.
    EXPECT_EQ (panel->getViewport().getBounds(), juce::Rectangle<int> (12, 49, contentWidth, 551));

    for (int slot = 0; slot < 30; ++slot)
        document().storeSnapshot (slot, {});
    pumpMessages();
    // Thirty rows need 30 x 36 = 1080 pixels and the view has 551, so the scroll bar appears and
    // takes eight pixels from the row width, leaving 228. The last row starts at 29 x 36 = 1044.
    EXPECT_EQ (panel->getRow (29).recall.getBounds(),
               juce::Rectangle<int> (0, 29 * 36, contentWidth - 8, 36));
    EXPECT_TRUE (panel->getViewport().getVerticalScrollBar().isVisible());
}

TEST_F (SnapshotPanelTest, WithEditingOffOnlyRecallActs)
{
    store ({ 0, 1 });
    panel->editingEnabled = false;
    // Brings the buttons in line with the flag that was just set.
    panel->refresh (true);
    EXPECT_FALSE (panel->getSaveNewButton().isEnabled());
    EXPECT_FALSE (panel->getSaveButton().isEnabled());
    EXPECT_FALSE (panel->getRow (0).rename.isEnabled());
    EXPECT_FALSE (panel->getRow (0).remove.isEnabled());
    // These calls bypass the disabled buttons, so each method has to check the flag on its own.
    // The empty title below shows that no confirmation opened either.
    panel->saveNewSnapshot();
    panel->renameSnapshot (0);
    panel->confirmDeleteOrOverwrite (0, SnapshotPanel::SlotAction::remove);
    EXPECT_EQ (panel->getOpenDialog(), nullptr);
    EXPECT_EQ (answerBox (1), "");

    // Recall changes no stored snapshot, so it keeps working with editing off.
    panel->getRow (0).recall.triggerClick();
    pumpMessages();
    EXPECT_EQ (document().getSnapshotSummaries().currentSnapshot, 0);
}

TEST_F (SnapshotPanelTest, ARecallShowsItsMorphOnTheRows)
{
    const auto first = filterValue();
    document().storeSnapshot (0, "Soft");
    setFilterValue (first * 0.5f);
    document().storeSnapshot (1, "Bright");
    pumpMessages();
    // At rest the current snapshot's level is exactly 1 and the other's exactly 0. Slot 1 is
    // current because it was stored last.
    ASSERT_EQ (panel->getRow (1).recall.morphLevel, 1.0f);
    ASSERT_EQ (panel->getRow (0).recall.morphLevel, 0.0f);

    panel->getRow (0).recall.triggerClick();
    pumpMessages();
    // The selection moves to the target straight away, while the levels still have the whole morph
    // to go.
    EXPECT_EQ (panel->getCurrentSlot(), 0);
    EXPECT_TRUE (panel->getRow (0).recall.getToggleState());

    const auto& to = panel->getRow (0).recall;
    const auto& from = panel->getRow (1).recall;
    ASSERT_TRUE (pumpUntil ([&] { return to.morphLevel > 0.5f; }));
    // Past halfway both rows must show a share at once: the target is not yet full and the source
    // not yet empty.
    EXPECT_LT (to.morphLevel, 1.0f);
    EXPECT_GT (from.morphLevel, 0.0f);
    EXPECT_TRUE (test::saveScreenshot (panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f),
                                       "snapshot-panel-morph"));

    // The morph has to end on exactly 1 and 0, not merely close to them, or a finished recall
    // would still look as if it were moving.
    ASSERT_TRUE (pumpUntil ([&] { return to.morphLevel == 1.0f; }));
    EXPECT_EQ (from.morphLevel, 0.0f);
}

TEST_F (SnapshotPanelTest, TheWindowsSnapshotTabPromptsOverTheWholeWindow)
{
    test::OnDesktop onScreen (open());
    window().selectSideTab (true, true);
    pumpMessages();
    // The fixture's own panel shows the same document but sits in another window. The search
    // starts at the editor window, so it finds that window's panel.
    auto* windowPanel = dynamic_cast<SnapshotPanel*> (findById (window(), "snapshotPanel"));
    ASSERT_NE (windowPanel, nullptr);
    // isShowing also needs every parent to be visible, so it proves that the tab was really
    // opened.
    ASSERT_TRUE (windowPanel->isShowing());

    button ("saveNewSnapshot").triggerClick();
    pumpMessages();
    auto* dialog = windowPanel->getOpenDialog();
    ASSERT_NE (dialog, nullptr);
    // The prompt belongs to the window and covers all of it, not just the side tab that holds the
    // panel.
    EXPECT_EQ (dialog->getParentComponent(), &window());
    EXPECT_EQ (dialog->getBounds(), window().getLocalBounds());
    // Accepts the proposed name as it stands, which fills slot 0 with "Snapshot 1".
    dialog->saveButton.triggerClick();
    pumpMessages();
    EXPECT_EQ (document().getSnapshotSummaries().names[0], juce::String ("Snapshot 1"));
    // Button IDs count from 1 as the names do, so this is the row of slot 0.
    EXPECT_TRUE (button ("recallSnapshot1").isVisible());
}
