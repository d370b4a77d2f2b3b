/*
 * Checks the window's questions about feedback cables, automatic patching and patch labels: when
 * each is asked, what the caller is told and what is stored. A test first sets the remembered
 * answers and opens the window, then triggers a question, answers the dialog through its keys,
 * toggle and modal result, and reads the processor. The labels question is not requested by a
 * caller but comes after a number of timer ticks, so the tests call the timer by hand. The last
 * test compares pictures of the canvas and the settings menu before, during and after that
 * question.
 */
#include "editor/WindowFixture.h"
#include "support/PixelProbes.h"
#include "support/RecordingGraphicsContext.h"

#include <optional>

using namespace nodewharf;
using nodewharf::test::pumpMessages;

namespace
{
/** A window whose remembered answers start as given; the settings are shared, so each test sets all three. */
class PromptTest : public nodewharf::test::WindowFixture
{
protected:
    // The answers are set before opening, so the window starts with them. A test that calls this
    // more than once resets the editor in between.
    void remembered (int feedback, int autoPatch, int labels)
    {
        processor->setFeedbackConnections (feedback);
        processor->setAutoPatchOnRemove (autoPatch);
        processor->setPatchLabelsMode (labels);
        open();
    }

    /** Selects option `choice` of the open dialog, ticks Remember when asked, and presses the right button
        (or the left for choice 0). */
    void answer (int choice, bool remember)
    {
        auto* dialog = window().getPatchChoiceDialog();
        ASSERT_NE (dialog, nullptr);
        // The selection starts on option 1, so choice 3 takes two presses of the Down key, while
        // choices 0 and 1 take none.
        for (int i = 1; i < choice; ++i)
            dialog->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        if (remember)
            for (auto* child : dialog->getCard().getChildren())
                if (auto* toggle = dynamic_cast<ui::PatchChoiceDialog::Remember*> (child))
                    toggle->triggerClick();
        // triggerClick() only posts the tick of Remember. It has to be delivered before the dialog
        // closes, or the answer would be taken without it.
        pumpMessages();
        // A result of 0 stands for closing without a choice. JUCE reports the end of a modal state
        // through the message loop, so the caller's callback runs in the pumping that follows.
        dialog->exitModalState (choice == 0 ? 0 : dialog->getSelectedChoice());
        pumpMessages();
    }
};
} // namespace

TEST_F (PromptTest, FeedbackPromptResultsAndWhatIsStored)
{
    struct Case
    {
        const char* what;
        int choice;
        bool remember;
        bool expectConnect;
        // Checked only when a connection is expected; a skip has no mode to compare.
        int expectMode;
        int expectStored;
    };
    // The stored numbers do not follow the order of the options: option 2 is stored as 3 and
    // option 3 as 2. Without Remember, or when closed, the stored value stays 0, which means ask
    // again.
    const Case cases[] = {
        { "add delay", 1, false, true, ui::FeedbackDecision::insertDelay, 0 },
        { "delayed cable, remembered", 2, true, true, ui::FeedbackDecision::delayedCable, 3 },
        { "skip, remembered", 3, true, false, 0, 2 },
        { "closed with remember ticked: skipped, nothing stored", 0, true, false, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        editor.reset();
        remembered (ui::feedbackAsk, ui::autoPatchAsk, ui::patchLabelsDescriptive);
        // Stays empty until the callback runs, which tells an answer of "do not connect" from no
        // answer at all.
        std::optional<ui::FeedbackDecision> decision;
        window().askFeedbackConnection ([&] (ui::FeedbackDecision d) { decision = d; });
        ASSERT_NE (window().getPatchChoiceDialog(), nullptr);
        EXPECT_EQ (window().getPatchChoiceDialog()->getComponentID(), "feedbackConnectionPrompt");
        answer (c.choice, c.remember);
        ASSERT_TRUE (decision.has_value());
        EXPECT_EQ (decision->connect, c.expectConnect);
        if (c.expectConnect)
        {
            EXPECT_EQ (decision->mode, c.expectMode);
        }
        EXPECT_EQ (processor->getFeedbackConnections(), c.expectStored);
        EXPECT_EQ (window().getPatchChoiceDialog(), nullptr);
    }
}

TEST_F (PromptTest, StoredAnswersAreUsedWithoutAsking)
{
    remembered (ui::feedbackDelayedCable, ui::autoPatchLeaveDisconnected, ui::patchLabelsDescriptive);
    std::optional<ui::FeedbackDecision> decision;
    window().askFeedbackConnection ([&] (ui::FeedbackDecision d) { decision = d; });
    // No messages are pumped before this check: with a stored answer the callback runs inside the
    // call itself.
    ASSERT_TRUE (decision.has_value());
    EXPECT_TRUE (decision->connect);
    EXPECT_EQ (decision->mode, ui::FeedbackDecision::delayedCable);

    // "Always Leave Disconnected" never reconnects.
    std::optional<bool> reconnect;
    window().askAutoPatchOnRemove ([&] (bool r) { reconnect = r; });
    EXPECT_EQ (reconnect, std::optional<bool> (false));
    EXPECT_EQ (window().getPatchChoiceDialog(), nullptr);
}

TEST_F (PromptTest, AutoPatchPromptAnswersOnlyWithAChoice)
{
    struct Case
    {
        const char* what;
        int choice;
        bool remember;
        // Empty means that the callback must not run. Closing this dialog gives no answer, unlike
        // the feedback question, where closing counts as a skip.
        std::optional<bool> expectReconnect;
        int expectStored;
    };
    const Case cases[] = {
        { "reconnect", 1, false, true, 0 },
        { "reconnect, remembered", 1, true, true, 1 },
        { "leave disconnected, remembered", 2, true, false, 2 },
        { "closed: no answer at all", 0, true, std::nullopt, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        editor.reset();
        remembered (ui::feedbackAsk, ui::autoPatchAsk, ui::patchLabelsDescriptive);
        std::optional<bool> reconnect;
        window().askAutoPatchOnRemove ([&] (bool r) { reconnect = r; });
        answer (c.choice, c.remember);
        EXPECT_EQ (reconnect, c.expectReconnect);
        EXPECT_EQ (processor->getAutoPatchOnRemove(), c.expectStored);
    }
}

TEST_F (PromptTest, RequestsWhileADialogIsOpenAreSkippedOrDropped)
{
    remembered (ui::feedbackAsk, ui::autoPatchAsk, ui::patchLabelsDescriptive);
    window().askAutoPatchOnRemove ([] (bool) {});
    auto* first = window().getPatchChoiceDialog();
    ASSERT_NE (first, nullptr);

    std::optional<ui::FeedbackDecision> feedback;
    auto reconnectCalled = false;
    window().askFeedbackConnection ([&] (ui::FeedbackDecision d) { feedback = d; });
    window().askAutoPatchOnRemove ([&] (bool) { reconnectCalled = true; });
    // The same pointer shows that neither request replaced the open dialog.
    EXPECT_EQ (window().getPatchChoiceDialog(), first);
    ASSERT_TRUE (feedback.has_value()); // answered at once, as a skip
    EXPECT_FALSE (feedback->connect);
    answer (0, false);
    // The second request was dropped, not put off: even after the first dialog closes, its
    // callback does not run.
    EXPECT_FALSE (reconnectCalled);
}

TEST_F (PromptTest, FirstRunPromptWaitsForTheShowingWindowAndStoresTheChoice)
{
    remembered (ui::feedbackAsk, ui::autoPatchAsk, ui::patchLabelsNotChosen);
    for (int tick = 0; tick < 20; ++tick) // a window that is not showing is never asked
        window().timerCallback (NodewharfPluginWindow::refreshTimerId);
    EXPECT_EQ (window().getPatchChoiceDialog(), nullptr);

    nodewharf::test::OnDesktop shown (*editor);
    // With the window showing, this number of ticks is enough to bring up the question. The ticks
    // are made by direct calls, so the test does not wait for the real timer.
    for (int tick = 0; tick < ui::PatchLabelsFirstRun::promptDelayThreshold; ++tick)
        window().timerCallback (NodewharfPluginWindow::refreshTimerId);
    auto* dialog = window().getPatchChoiceDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getComponentID(), "patchLabelsPrompt");
    // The dialog covers the whole window, not just its card.
    EXPECT_EQ (dialog->getBounds(), window().getLocalBounds());

    answer (2, false); // stored although Remember is not offered
    // The choice must arrive in three places: the processor's stored mode, the window's style and
    // the labels that the canvas draws.
    EXPECT_EQ (processor->getPatchLabelsMode(), ui::patchLabelsHardware);
    EXPECT_EQ (window().getPatchLabelStyle(), ui::patchLabelsHardware);
    EXPECT_EQ (window().getCanvas().getPatchLabels(), ui::patchLabelsHardware);
}

TEST_F (PromptTest, FirstRunPromptWaitsWhileTheSettingsPanelIsOpen)
{
    remembered (ui::feedbackAsk, ui::autoPatchAsk, ui::patchLabelsNotChosen);
    nodewharf::test::OnDesktop shown (*editor);
    window().toggleSettingsPanel();
    // Twice the usual number of ticks would surely have brought up the question if the open panel
    // did not hold it back.
    for (int tick = 0; tick < 2 * ui::PatchLabelsFirstRun::promptDelayThreshold; ++tick)
        window().timerCallback (NodewharfPluginWindow::refreshTimerId);
    EXPECT_EQ (window().getPatchChoiceDialog(), nullptr);

    window().toggleSettingsPanel();
    // With the panel closed, one full delay is enough again.
    for (int tick = 0; tick < ui::PatchLabelsFirstRun::promptDelayThreshold; ++tick)
        window().timerCallback (NodewharfPluginWindow::refreshTimerId);
    EXPECT_NE (window().getPatchChoiceDialog(), nullptr);
}

TEST_F (PromptTest, LaterStoresNothingAndTheWindowDoesNotAskAgain)
{
    remembered (ui::feedbackAsk, ui::autoPatchAsk, ui::patchLabelsNotChosen);
    nodewharf::test::OnDesktop shown (*editor);
    for (int tick = 0; tick < ui::PatchLabelsFirstRun::promptDelayThreshold; ++tick)
        window().timerCallback (NodewharfPluginWindow::refreshTimerId);
    answer (0, false);
    // The mode stays "not chosen", so the stored value alone would still allow the question; the
    // ticks below show that this window leaves it.
    EXPECT_EQ (processor->getPatchLabelsMode(), ui::patchLabelsNotChosen);
    for (int tick = 0; tick < 20; ++tick)
        window().timerCallback (NodewharfPluginWindow::refreshTimerId);
    EXPECT_EQ (window().getPatchChoiceDialog(), nullptr);
}

namespace
{
/** The canvas as it paints itself now. */
juce::Image canvasPicture (NodewharfPluginWindow& window)
{
    auto& canvas = window.getCanvas();
    // Paints the canvas and its children into an image, not what lies over it in the window, so an
    // open prompt does not appear in the picture.
    return canvas.createComponentSnapshot (canvas.getLocalBounds(), true, 1.0f);
}

/** Whether the settings' "Patch Labels" page ticks `item` and names it as the page's value. */
testing::AssertionResult settingsShow (NodewharfPluginWindow& window, const juce::String& item)
{
    // The menu is built anew so that its ticks reflect the present state, not that of an earlier
    // opening.
    window.buildSettingsMenu();
    // The iterator does not go into submenus by itself, so the labels page is entered by a loop of
    // its own.
    for (juce::PopupMenu::MenuItemIterator it (window.getSettingsMenu(), false); it.next();)
        if (it.getItem().text == "Patch Labels" && it.getItem().subMenu != nullptr)
            for (juce::PopupMenu::MenuItemIterator choice (*it.getItem().subMenu, false); choice.next();)
                if (choice.getItem().text == item)
                    return choice.getItem().isTicked
                               ? testing::AssertionSuccess()
                               : testing::AssertionFailure() << item << " is not ticked";
    // An item that is missing and one that is not ticked both give a failure; the text tells them
    // apart.
    return testing::AssertionFailure() << "no " << item;
}
} // namespace

// Until the user chooses, the labels in force are the descriptive ones that the first-run prompt proposes:
// the canvas behind the prompt shows them, and after "Later" the canvas keeps them and the settings tick them.
TEST_F (PromptTest, UntilChosenTheCanvasAndTheSettingsShowTheDescriptiveLabelsThePromptProposes)
{
    remembered (ui::feedbackAsk, ui::autoPatchAsk, ui::patchLabelsDescriptive);
    juce::Image descriptive;
    {
        // Ends with this block, before the editor it refers to is destroyed below.
        const nodewharf::test::OnDesktop chosen (*editor);
        descriptive = canvasPicture (window());
        window().setPatchLabelStyle (ui::patchLabelsHardware);
        const auto hardware = canvasPicture (window());
        // Proves that the comparison can see the difference between the styles. If they looked
        // alike, the zero counts further down would show nothing.
        ASSERT_GT (nodewharf::test::differingPixels (hardware, descriptive), 0)
            << "the two styles look alike";
    }

    editor.reset();
    remembered (ui::feedbackAsk, ui::autoPatchAsk, ui::patchLabelsNotChosen);
    nodewharf::test::OnDesktop shown (*editor);
    // Already before the question appears, an unset mode must draw exactly what the chosen
    // descriptive style draws.
    EXPECT_EQ (nodewharf::test::differingPixels (canvasPicture (window()), descriptive), 0);
    for (int tick = 0; tick < ui::PatchLabelsFirstRun::promptDelayThreshold; ++tick)
        window().timerCallback (NodewharfPluginWindow::refreshTimerId);
    auto* dialog = window().getPatchChoiceDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getSelectedChoice(), 1) << "the prompt proposes the descriptive labels";
    const auto behindPrompt = canvasPicture (window());
    nodewharf::test::saveScreenshot (behindPrompt, "canvas-behind-patch-labels-prompt");
    EXPECT_EQ (nodewharf::test::differingPixels (behindPrompt, descriptive), 0);
    EXPECT_TRUE (settingsShow (window(), "Descriptive labels"));

    answer (0, false);
    // The mode in force and the stored mode part here: the canvas and the menu show descriptive
    // labels while the stored value still says that none were chosen.
    EXPECT_EQ (processor->getPatchLabelsMode(), ui::patchLabelsNotChosen);
    EXPECT_EQ (nodewharf::test::differingPixels (canvasPicture (window()), descriptive), 0);
    EXPECT_TRUE (settingsShow (window(), "Descriptive labels"));
    EXPECT_FALSE (settingsShow (window(), "Hardware convention"));
}
