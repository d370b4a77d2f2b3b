#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf::ui
{
/** The top bar's voices button: its owner's text in upper case with a small down-pointing triangle at its
    right, on a faint background while hovered or pressed. It opens a menu through its click action, takes
    no keyboard focus and shows the pointing hand. Message thread. */
class TopBarMenuButton : public juce::TextButton
{
public:
    explicit TopBarMenuButton (const juce::String& buttonText);

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;
};

/** The alpha of content drawn on a disabled button, or on one whose parent is disabled. */
constexpr float disabledContentAlpha = 0.35f;

/** Whether `button` and its parent are enabled, as the top bar's buttons draw it. */
bool isShownEnabled (const juce::Component& button);
} // namespace nodewharf::ui
