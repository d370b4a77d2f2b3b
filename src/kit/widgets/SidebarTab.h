#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf::ui
{
/** One of a pair of tabs over a side panel ("Macros" and "Snapshots", "Modules" and "Saved Groups"). Its owner
    sets its toggle state while its page is selected; it does not toggle itself. The left tab of a pair keeps
    its fill clear of the outer edge. Message thread. */
class SidebarTab : public juce::Button
{
public:
    SidebarTab (const juce::String& text, bool isLeftTab);

    const bool isLeftTab;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;
};
} // namespace nodewharf::ui
