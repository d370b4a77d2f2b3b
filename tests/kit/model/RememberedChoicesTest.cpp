/*
 * Checks how dialog results and stored settings turn into decisions, and when the first-run
 * question about patch labels appears. The prompt functions take a button number, with 0 for a
 * closed dialog, and return the choice to act on now apart from the value to store, which is empty
 * when nothing is to be remembered. The first-run tests drive a small state machine by ticks: tick
 * says when it is time to act, and decide then chooses between asking and applying a stored
 * choice.
 */
#include "kit/model/RememberedChoices.h"

#include <gtest/gtest.h>

using namespace nodewharf::ui;

TEST (RememberedChoices, FeedbackPromptResults)
{
    struct Case
    {
        const char* what;
        int result;
        bool remember;
        int expectValue;
        std::optional<int> expectStored;
    };
    // Buttons count from 1. Closing gives the same value as skip but is never stored, even with
    // remember set, so a dismissed dialog does not become a lasting choice.
    const Case cases[] = {
        { "Add Delay", 1, false, feedbackAddDelay, std::nullopt },
        { "Add Delay, remembered", 1, true, feedbackAddDelay, feedbackAddDelay },
        { "delayed cable", 2, false, feedbackDelayedCable, std::nullopt },
        { "delayed cable, remembered", 2, true, feedbackDelayedCable, feedbackDelayedCable },
        { "skip", 3, false, feedbackSkip, std::nullopt },
        { "skip, remembered", 3, true, feedbackSkip, feedbackSkip },
        { "closed: skips", 0, false, feedbackSkip, std::nullopt },
        { "closed, remembered: skips and stores nothing", 0, true, feedbackSkip, std::nullopt },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto answer = answerFeedbackPrompt (c.result, c.remember);
        EXPECT_EQ (answer.value, c.expectValue);
        EXPECT_EQ (answer.store, c.expectStored);
    }
}

TEST (RememberedChoices, FeedbackValuesBecomeCanvasDecisions)
{
    struct Case
    {
        const char* what;
        int value;
        // The second member says whether to connect at all. For skip it is false, and the mode
        // given in the table is only a filler.
        FeedbackDecision expect;
    };
    const Case cases[] = {
        { "add delay", feedbackAddDelay, { FeedbackDecision::insertDelay, true } },
        { "delayed cable", feedbackDelayedCable, { FeedbackDecision::delayedCable, true } },
        { "skip", feedbackSkip, { FeedbackDecision::insertDelay, false } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto decision = feedbackDecisionFor (c.value);
        EXPECT_EQ (decision.connect, c.expect.connect);
        // The mode means something only when a connection is made, so it is left unchecked for
        // skip.
        if (c.expect.connect)
        {
            EXPECT_EQ (decision.mode, c.expect.mode);
        }
    }
}

TEST (RememberedChoices, AutoPatchOnlyReconnectsForTheReconnectChoice)
{
    // An empty optional means the user has to be asked, which is distinct from false, a settled
    // choice to leave things disconnected.
    EXPECT_EQ (autoPatchFromSetting (autoPatchAsk), std::nullopt);
    EXPECT_EQ (autoPatchFromSetting (autoPatchReconnect), std::optional<bool> (true));
    EXPECT_EQ (autoPatchFromSetting (autoPatchLeaveDisconnected), std::optional<bool> (false));

    struct Case
    {
        const char* what;
        int result;
        bool remember;
        // Closing this prompt yields no answer, unlike the feedback prompt, where closing counts
        // as skip. A caller has to tell empty from false.
        std::optional<bool> expectReconnect;
        std::optional<int> expectStored;
    };
    const Case cases[] = {
        { "reconnect", 1, false, true, std::nullopt },
        { "reconnect, remembered", 1, true, true, autoPatchReconnect },
        { "leave disconnected", 2, false, false, std::nullopt },
        { "leave disconnected, remembered", 2, true, false, autoPatchLeaveDisconnected },
        { "closed: no answer at all", 0, false, std::nullopt, std::nullopt },
        { "closed, remembered: no answer at all", 0, true, std::nullopt, std::nullopt },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto answer = answerAutoPatchPrompt (c.result, c.remember);
        EXPECT_EQ (answer.reconnect, c.expectReconnect);
        EXPECT_EQ (answer.store, c.expectStored);
    }
}

// There is no remember flag here: either button yields a value to store, and only result 0 leaves
// the choice open.
TEST (RememberedChoices, PatchLabelsPromptAlwaysStoresAChoice)
{
    EXPECT_EQ (answerPatchLabelsPrompt (0), std::nullopt); // "Later"
    EXPECT_EQ (answerPatchLabelsPrompt (1), std::optional<int> (patchLabelsDescriptive));
    EXPECT_EQ (answerPatchLabelsPrompt (2), std::optional<int> (patchLabelsHardware));
}

namespace
{
using Action = PatchLabelsFirstRun::Action;

// A showing window is the one condition that has to be set. The others let the prompt through as
// they are by default.
PatchLabelsFirstRun::Conditions quietWindow()
{
    PatchLabelsFirstRun::Conditions conditions;
    conditions.windowShowing = true;
    return conditions;
}

/** The tick on which `firstRun` first acts, within `limit` ticks, or 0. */
int firstActingTick (PatchLabelsFirstRun& firstRun, const PatchLabelsFirstRun::Conditions& conditions,
                     int storedMode, Action& action, int limit = 40)
{
    // The count is of ticks in this call, but firstRun keeps its own state, so a second call
    // carries on where the first stopped.
    for (int tick = 1; tick <= limit; ++tick)
        if (firstRun.tick (conditions))
        {
            // The decision is asked for only after tick returned true. If that never happens,
            // action keeps the caller's value.
            action = firstRun.decide (storedMode);
            return tick;
        }
    return 0;
}
} // namespace

TEST (PatchLabelsFirstRun, WaitsForTwelveTicksThenAsksOnce)
{
    PatchLabelsFirstRun firstRun;
    auto action = Action::showPrompt;
    EXPECT_EQ (firstActingTick (firstRun, quietWindow(), patchLabelsNotChosen, action), 12);
    EXPECT_EQ (action, Action::showPrompt);
    EXPECT_TRUE (firstRun.promptShown());
    // Another 40 quiet ticks bring nothing, although the stored mode passed in still says that
    // nothing was chosen.
    EXPECT_EQ (firstActingTick (firstRun, quietWindow(), patchLabelsNotChosen, action), 0);
}

TEST (PatchLabelsFirstRun, StoredChoiceIsAppliedWithoutAsking)
{
    for (const auto stored : { patchLabelsDescriptive, patchLabelsHardware })
    {
        PatchLabelsFirstRun firstRun;
        // Starts at the opposite of the expected action, so applyStored can only have come from
        // decide.
        auto action = Action::showPrompt;
        EXPECT_EQ (firstActingTick (firstRun, quietWindow(), stored, action), 12);
        EXPECT_EQ (action, Action::applyStored);
        EXPECT_FALSE (firstRun.promptShown());
    }
}

TEST (PatchLabelsFirstRun, EveryConditionHoldsThePromptBack)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*block) (PatchLabelsFirstRun::Conditions&);
    };
    // Each case spoils one condition of an otherwise quiet window. A style already in the
    // conditions holds back the tick itself, whereas the stored mode matters only later, in
    // decide.
    const Case cases[] = {
        { "style already chosen", [] (auto& c) { c.patchLabelStyle = patchLabelsHardware; } },
        { "window not showing", [] (auto& c) { c.windowShowing = false; } },
        { "settings panel open", [] (auto& c) { c.settingsPanelOpen = true; } },
        { "a choice dialog open", [] (auto& c) { c.choiceDialogOpen = true; } },
        { "something modal", [] (auto& c) { c.anyModal = true; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PatchLabelsFirstRun firstRun;
        auto blocked = quietWindow();
        c.block (blocked);
        auto action = Action::showPrompt;
        // All 40 ticks pass without action, far beyond the twelve that a quiet window needs.
        EXPECT_EQ (firstActingTick (firstRun, blocked, patchLabelsNotChosen, action), 0);
        // The ticks kept counting meanwhile: the prompt opens on the first free tick.
        EXPECT_EQ (firstActingTick (firstRun, quietWindow(), patchLabelsNotChosen, action), 1);
        EXPECT_EQ (action, Action::showPrompt);
    }
}
