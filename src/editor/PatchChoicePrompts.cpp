/*
 * Holds the texts and icon selectors of the patch choice prompts as constant data, which code
 * reaches through the header's index enum.
 */
#include "editor/PatchChoicePrompts.h"

namespace nodewharf::ui
{
// Entries must stay in the order of PatchChoicePromptIndex, and values follow the field order of
// PatchChoicePrompt: the icons of options 1 and 2 come together after both texts, option 3's after
// its own. A prompt with two options has null option 3 texts and noIcon. The header's extern
// declaration gives this const array external linkage, so its include is needed.
const std::array<PatchChoicePrompt, 3> patchChoicePrompts { {
    { "Feedback Connections", "feedbackConnectionPrompt", "Feedback! Add sample delay?",
      "This cable would create a feedback loop.", "How would you like to patch this connection?", "Add Delay",
      "Close the loop with a one-sample Feedback Delay at 0% Level.", "Connect with delayed cable",
      "Close the loop at full level with a one-sample cable delay.", unitDelayIcon, joinedCableIcon,
      "Skip connection", "Keep the existing cables. Audio continues as before.", loosePlugIcon },
    { "Patch Labels", "patchLabelsPrompt", "Choose your patch labels",
      "Control signals can change settings like gain and cutoff.", nullptr, "Descriptive labels",
      "Use names like Gain, Cutoff and Control Mixer.", "Hardware convention",
      "Use modular terms like CV (control voltage) and Freq.", noIcon, noIcon, nullptr, nullptr, noIcon },
    { "Auto-Patch on Remove", "autoPatchRemovalPrompt", "Reconnect modules?",
      "A module is being removed from the patch.", "What should happen to its connections?", "Reconnect",
      "Connect the remaining modules automatically.", "Leave disconnected",
      "Remove the module without creating new connections.", joinedCableIcon, loosePlugIcon, nullptr, nullptr,
      noIcon },
} };
} // namespace nodewharf::ui
