#pragma once

#include <optional>

/** The three answers the user may have the settings remember, and what each prompt result means for them.
    Headless; the window reads and writes the settings and shows the prompts. */
namespace nodewharf::ui
{
/** "PatchLabels" as a style. Stored in settings as text; never change. */
enum PatchLabelStyle
{
    patchLabelsNotChosen = 0,
    patchLabelsDescriptive = 1,
    patchLabelsHardware = 2
};

/** "FeedbackConnections". Stored in settings; never change. */
enum FeedbackConnectionChoice
{
    feedbackAsk = 0,
    feedbackAddDelay = 1,
    feedbackSkip = 2,
    feedbackDelayedCable = 3
};

/** "AutoPatchOnRemove". Stored in settings; never change. */
enum AutoPatchChoice
{
    autoPatchAsk = 0,
    autoPatchReconnect = 1,
    autoPatchLeaveDisconnected = 2
};

/** What the canvas does with a cable that would close a feedback loop. */
struct FeedbackDecision
{
    enum Mode
    {
        insertDelay = 0,
        delayedCable = 1
    };

    /** Only read when `connect` is set. */
    int mode = insertDelay;
    bool connect = false;

    bool operator== (const FeedbackDecision& other) const
    {
        return connect == other.connect && (! connect || mode == other.mode);
    }
};

/** The decision a "FeedbackConnections" value other than ask stands for. */
FeedbackDecision feedbackDecisionFor (int value);

/** A finished feedback prompt: the value it chose (an unchosen prompt skips) and what to store, if anything. */
struct FeedbackAnswer
{
    int value;
    std::optional<int> store;
};
FeedbackAnswer answerFeedbackPrompt (int result, bool remember);

/** A stored "AutoPatchOnRemove" value: whether to reconnect, or nothing when the user must be asked. */
std::optional<bool> autoPatchFromSetting (int value);

/** A finished auto-patch prompt: no answer at all when it closed without a choice. */
struct AutoPatchAnswer
{
    std::optional<bool> reconnect;
    std::optional<int> store;
};
AutoPatchAnswer answerAutoPatchPrompt (int result, bool remember);

/** A finished patch-labels prompt: the style to store (always, remembered or not), or nothing for "Later". */
std::optional<int> answerPatchLabelsPrompt (int result);

/** The labels shown for a "PatchLabels" mode: until the user chooses, the descriptive ones, which the
    first-run prompt offers first. */
int patchLabelsInForce (int storedMode);

/** The first-run patch-labels check, run on every window timer tick; the ticks are its clock. */
class PatchLabelsFirstRun
{
public:
    /** Ticks after the window's construction before the prompt may open. */
    static constexpr int promptDelayThreshold = 12;

    /** What the window knows at a tick. */
    struct Conditions
    {
        int patchLabelStyle = patchLabelsNotChosen;
        bool windowShowing = false;
        bool settingsPanelOpen = false;
        bool choiceDialogOpen = false;
        bool anyModal = false;
    };

    enum class Action
    {
        applyStored,
        showPrompt
    };

    /** Message thread. Counts the tick; true when the check is due now. */
    bool tick (const Conditions& conditions);

    /** When due: apply a stored style (`storedMode` not 0) or show the prompt, after which nothing is due for
        the window's life. */
    Action decide (int storedMode);

    bool promptShown() const noexcept { return patchLabelsPromptShown; }

private:
    int promptDelayTicks = 0;
    bool patchLabelsPromptShown = false;
};
} // namespace nodewharf::ui
