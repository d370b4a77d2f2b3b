#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf::ui
{
/** Icon numbers of the navigation panel's buttons. */
enum WorkspaceIcon
{
    zoomOutIcon = 0,
    zoomInIcon = 1,
    fitIcon = 2,
    browserPanelIcon = 3,
    keyboardPanelIcon = 4,
    macroPanelIcon = 5,
    radarIcon = 6,
    signalFlowIcon = 7,
    cableLockIcon = 8,
    handToolIcon = 10,
    selectionToolIcon = 11,
    zoomToolIcon = 12
};

/** A vector-drawn icon button of the navigation panel. Icons 6 to 12 show their toggle state in their colour
    and background; icons 3 to 5 show it as the thickness of their panel bar. It takes no keyboard focus.
    Message thread. */
class WorkspaceIconButton : public juce::Button
{
public:
    /** `text` becomes the name, title and tooltip; `insetBackground` insets the hover background by 2. */
    WorkspaceIconButton (const juce::String& text, int icon, bool insetBackground);

    /** Sets the title and the tooltip together, as the window's toggles do. */
    void setTitleAndTooltip (const juce::String& text);

    const int icon;
    const bool insetBackground;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;
};

/** Draws navigation icon `icon` on its 28-unit grid, centred in `area` and scaled by its height / 28, in
    `colour`. `toggledOn` switches the panel icons' bar and the cable lock's shackle; `highlighted` and
    `enabled` set the resting colour of the panel icons. */
void paintWorkspaceIcon (juce::Graphics& g, int icon, juce::Rectangle<float> area, juce::Colour colour,
                         bool toggledOn, bool highlighted, bool enabled);
} // namespace nodewharf::ui
