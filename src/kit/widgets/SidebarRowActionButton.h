#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace nodewharf::ui
{
/** The small icon button of a side-bar row (rename and delete of snapshot and saved-group rows). It draws no
    text; a release with the right button, or after the mouse moved, does not click. Message thread. */
class SidebarRowActionButton : public juce::Button
{
public:
    /** `icon`: a `makeIconPath` number. A transparent `hoverColour` selects the faint default hover look. */
    SidebarRowActionButton (const juce::String& name, int icon, juce::Colour iconColour,
                            juce::Colour hoverColour);

    std::unique_ptr<juce::Drawable> iconDrawable;
    juce::Colour iconColour;
    juce::Colour hoverColour;
    /** Draws a faint background: a row may set it to mark its current entry. */
    bool isActive = false;

    void mouseUp (const juce::MouseEvent&) override;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;
};
} // namespace nodewharf::ui
