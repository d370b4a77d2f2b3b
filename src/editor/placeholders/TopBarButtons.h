#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf::ui
{
/** Stand-ins for the top bar's voices and transport buttons until the top bar is built: a dim frame and
    the upper-cased text. They take no keyboard focus. Message thread. */
class TopBarMenuButton : public juce::TextButton
{
public:
    explicit TopBarMenuButton (const juce::String& buttonText);

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;
};

class TopBarTransportButton : public TopBarMenuButton
{
public:
    TopBarTransportButton();
};
} // namespace nodewharf::ui
