/*
 * Puts the window's modal questions to the user, with patchChoiceDialog holding the one that is
 * open. The two ask methods look first for an open dialog, then for a stored answer, and show a
 * prompt when neither settles the matter. A dialog's result passes through onPatchChoiceFinished
 * to the completion given with the prompt, which may store the answer in the port. The patch label
 * question is polled instead, and its answer goes to the canvas, the module browser and the
 * settings broadcaster.
 */
#include "editor/NodewharfPluginWindow.h"
#include "editor/SettingsBroadcaster.h"

namespace nodewharf
{
void NodewharfPluginWindow::showPatchChoicePrompt (const ui::PatchChoicePrompt& prompt,
                                                   PatchChoiceCompletion completion)
{
    // Replaces, and so deletes, a dialog that is still open. The new one is built before the old
    // one goes, so their addresses differ and the old result fails the pointer test in
    // onPatchChoiceFinished.
    patchChoiceDialog = std::make_unique<ui::PatchChoiceDialog> (prompt);
    auto* dialog = patchChoiceDialog.get();
    addAndMakeVisible (dialog);
    dialog->setBounds (getLocalBounds());
    dialog->toFront (false);

    juce::Component::SafePointer<NodewharfPluginWindow> window (this);
    // The final false keeps JUCE from deleting the dialog when it is dismissed, because
    // patchChoiceDialog owns it. The callback may run after the window is gone, hence the
    // SafePointer.
    dialog->enterModalState (isShowing(),
                             juce::ModalCallbackFunction::create (
                                 [window, dialog, completion = std::move (completion)] (int result)
                                 {
                                     if (window != nullptr)
                                         window->onPatchChoiceFinished (dialog, result, completion);
                                 }),
                             false);
}

void NodewharfPluginWindow::onPatchChoiceFinished (ui::PatchChoiceDialog* finished, int result,
                                                   const PatchChoiceCompletion& completion)
{
    // A dialog that was replaced, or deleted with its window's state, answers nothing.
    if (finished == nullptr || finished != patchChoiceDialog.get())
        return;

    const auto remember = finished->isRememberChecked();
    // The tick box is read before this line deletes the dialog. The member is empty before the
    // completion runs, so the completion can open another prompt.
    patchChoiceDialog.reset();
    juce::Component::SafePointer<NodewharfPluginWindow> window (this);
    if (completion)
        completion (result, remember);
    // The completion may have deleted the window, so members are touched only after this test.
    if (window != nullptr && canvas.isShowing())
        canvas.grabKeyboardFocus();
}

void NodewharfPluginWindow::askFeedbackConnection (std::function<void (ui::FeedbackDecision)> decided)
{
    // The user asked for the cable: while another choice is open it is skipped, and the canvas says so.
    if (patchChoiceDialog != nullptr)
    {
        // A default decision is handed over, so the caller gets its answer at once.
        decided (ui::FeedbackDecision {});
        return;
    }

    if (const auto stored = port.getFeedbackConnections(); stored != ui::feedbackAsk)
    {
        decided (ui::feedbackDecisionFor (stored));
        return;
    }

    // Capturing this is enough here: the completion is reached only through onPatchChoiceFinished,
    // which is called after the window was found alive.
    showPatchChoicePrompt (ui::patchChoicePrompts[ui::feedbackConnectionPrompt],
                           [this, decided = std::move (decided)] (int result, bool remember)
                           {
                               const auto answer = ui::answerFeedbackPrompt (result, remember);
                               if (answer.store)
                                   port.setFeedbackConnections (*answer.store);
                               // A fresh answer takes the same mapping as a stored one, so both
                               // lead to the same decision.
                               decided (ui::feedbackDecisionFor (answer.value));
                           });
}

void NodewharfPluginWindow::askAutoPatchOnRemove (std::function<void (bool reconnect)> decided)
{
    // Unlike the feedback question, this one drops the request without calling decided. The same
    // happens below when the answer holds no reconnect value, so callers must not count on a
    // reply.
    if (patchChoiceDialog != nullptr)
        return;

    if (const auto stored = ui::autoPatchFromSetting (port.getAutoPatchOnRemove()))
    {
        decided (*stored);
        return;
    }

    showPatchChoicePrompt (ui::patchChoicePrompts[ui::autoPatchRemovalPrompt],
                           [this, decided = std::move (decided)] (int result, bool remember)
                           {
                               const auto answer = ui::answerAutoPatchPrompt (result, remember);
                               if (answer.store)
                                   port.setAutoPatchOnRemove (*answer.store);
                               if (answer.reconnect)
                                   decided (*answer.reconnect);
                           });
}

void NodewharfPluginWindow::setPatchLabelStyle (int style)
{
    port.setPatchLabelsMode (style);
    applyPatchLabelStyle (style);
    // Sent after the port holds the new style, because listeners read it from there. This window
    // has already applied it and does not apply it twice.
    getSettingsBroadcaster().sendChangeMessage();
}

void NodewharfPluginWindow::applyPatchLabelStyle (int style)
{
    // Not yet chosen (0) is remembered for the first-run prompt; the labels show what is in force meanwhile.
    patchLabelStyle = style;
    canvas.setPatchLabels (ui::patchLabelsInForce (style));
    moduleBrowser.setPatchLabelStyle (ui::patchLabelsInForce (style));
}

void NodewharfPluginWindow::maybeShowPatchLabelsPrompt()
{
    ui::PatchLabelsFirstRun::Conditions conditions;
    conditions.patchLabelStyle = patchLabelStyle;
    conditions.windowShowing = isShowing();
    conditions.settingsPanelOpen = settingsPanel != nullptr;
    conditions.choiceDialogOpen = patchChoiceDialog != nullptr;
    // The modal manager is shared by the whole process, so a modal component of another window
    // also counts.
    conditions.anyModal = juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;

    if (! patchLabelsFirstRun.tick (conditions))
        return;

    // Read afresh from the port, since patchLabelStyle is only this window's copy.
    const auto stored = port.getPatchLabelsMode();
    if (patchLabelsFirstRun.decide (stored) == ui::PatchLabelsFirstRun::Action::applyStored)
    {
        applyPatchLabelStyle (stored);
        return;
    }

    // "Later" stores nothing: the next window asks again.
    showPatchChoicePrompt (ui::patchChoicePrompts[ui::patchLabelsPrompt],
                           [this] (int result, bool)
                           {
                               if (const auto style = ui::answerPatchLabelsPrompt (result))
                                   setPatchLabelStyle (*style);
                           });
}
} // namespace nodewharf
