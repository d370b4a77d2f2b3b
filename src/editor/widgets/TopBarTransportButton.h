#pragma once

#include "editor/widgets/TopBarMenuButton.h"

namespace nodewharf::ui
{
/** The top bar's transport: plays or stops every clocked module of the patch. A right-pointing triangle and
    "PLAY" while none runs, an accent square and "STOP" while some do; disabled when the patch has none. A
    click does not take the keyboard focus. Message thread. */
class TopBarTransportButton : public juce::TextButton
{
public:
    /** What `Patch::getTempoSyncUsage` reports. */
    enum TransportState
    {
        noClockedModule = 0,
        noneRunning = 1,
        someRunning = 2
    };

    TopBarTransportButton();

    /** Enabled, toggle state, text, title and tooltip follow `state`. */
    void setTransportState (int state);

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;
};
} // namespace nodewharf::ui
