#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace nodewharf::ui
{
/** One prompt of the patch choice dialog. Texts are UTF-8; a missing text is null. */
struct PatchChoicePrompt
{
    const char* title;
    const char* id;
    const char* heading;
    const char* line1;
    /** Null for the first-run variant. */
    const char* line2;
    const char* option1Title;
    const char* option1Text;
    const char* option2Title;
    const char* option2Text;
    juce::int32 option1Value;
    juce::int32 option2Value;
    const char* option3Title;
    const char* option3Text;
    juce::int32 option3Value;
};

/** Icon selectors of the options. */
enum PatchChoiceIcon
{
    noIcon = 0,
    unitDelayIcon = 1,
    joinedCableIcon = 2,
    loosePlugIcon = 3
};

/** The prompts, by index into `patchChoicePrompts`. */
enum PatchChoicePromptIndex
{
    feedbackConnectionPrompt = 0,
    patchLabelsPrompt = 1,
    autoPatchRemovalPrompt = 2
};

extern const std::array<PatchChoicePrompt, 3> patchChoicePrompts;
} // namespace nodewharf::ui
