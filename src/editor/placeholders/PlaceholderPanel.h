#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf::ui
{
/** What a panel of a later part of the editor shows until it is built: its frame and its name, so the
    window's layout can be seen and tested. Each stand-in keeps the name and the operations the window uses
    of the real panel, which replaces it without a change to the window. Message thread. */
class PlaceholderPanel : public juce::Component
{
public:
    /** `title`: what the frame says it stands for. */
    explicit PlaceholderPanel (const juce::String& title);

    void paint (juce::Graphics&) override;

    /** A second line under the title, for the state the stand-in keeps. */
    void setDetail (const juce::String& text);

private:
    juce::String title, detail;
};
} // namespace nodewharf::ui
