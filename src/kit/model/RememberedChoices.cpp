/*
 * Translates between stored setting values, prompt results and the action to take. A dismissed
 * prompt never yields a value to store, even with "remember" ticked. `PatchLabelsFirstRun` adds
 * the timing: `tick` says when the first-run question may appear, and `decide` then settles
 * whether to ask.
 */
#include "kit/model/RememberedChoices.h"

namespace nodewharf::ui
{
namespace
{
// Option numbers of the prompts, in table order.
constexpr int noChoice = 0;
constexpr int firstOption = 1;
constexpr int secondOption = 2;
} // namespace

FeedbackDecision feedbackDecisionFor (int value)
{
    if (value == feedbackAddDelay)
        return { FeedbackDecision::insertDelay, true };
    if (value == feedbackDelayedCable)
        return { FeedbackDecision::delayedCable, true };
    // Any other value, unknown ones included, gives the false flag that sets it apart from the two
    // remembered choices.
    return { FeedbackDecision::insertDelay, false };
}

FeedbackAnswer answerFeedbackPrompt (int result, bool remember)
{
    const auto value = result == firstOption    ? feedbackAddDelay
                       : result == secondOption ? feedbackDelayedCable
                                                : feedbackSkip;
    return { value, remember && result != noChoice ? std::optional<int> (value) : std::nullopt };
}

std::optional<bool> autoPatchFromSetting (int value)
{
    if (value == autoPatchAsk)
        return std::nullopt;
    // Any value other than ask or reconnect counts as leave disconnected.
    return value == autoPatchReconnect;
}

AutoPatchAnswer answerAutoPatchPrompt (int result, bool remember)
{
    if (result == noChoice)
        return {};
    const auto reconnect = result == firstOption;
    const auto stored = reconnect ? autoPatchReconnect : autoPatchLeaveDisconnected;
    return { reconnect, remember ? std::optional<int> (stored) : std::nullopt };
}

std::optional<int> answerPatchLabelsPrompt (int result)
{
    if (result == noChoice)
        return std::nullopt;
    return result == firstOption ? patchLabelsDescriptive : patchLabelsHardware;
}

int patchLabelsInForce (int storedMode)
{
    return storedMode == patchLabelsHardware ? patchLabelsHardware : patchLabelsDescriptive;
}

bool PatchLabelsFirstRun::tick (const Conditions& conditions)
{
    // Counts on every call, even while a dialog blocks the prompt, and stops at the threshold so
    // it cannot overflow.
    if (promptDelayTicks < promptDelayThreshold)
        ++promptDelayTicks;

    return conditions.patchLabelStyle == patchLabelsNotChosen && ! patchLabelsPromptShown
           && conditions.windowShowing && ! conditions.settingsPanelOpen && ! conditions.choiceDialogOpen
           && ! conditions.anyModal && promptDelayTicks >= promptDelayThreshold;
}

PatchLabelsFirstRun::Action PatchLabelsFirstRun::decide (int storedMode)
{
    // A mode chosen since the tick wins, and the prompt is not marked as shown.
    if (storedMode != patchLabelsNotChosen)
        return Action::applyStored;
    // Set before the prompt is answered, so later ticks return false even if the user dismisses
    // it.
    patchLabelsPromptShown = true;
    return Action::showPrompt;
}
} // namespace nodewharf::ui
