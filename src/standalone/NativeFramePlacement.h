#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace torvel
{
/** Puts right where JUCE believes a just-shown window with a native title bar sits. JUCE places such a
    window before the window manager has framed it; the manager then puts the frame, not the window, where
    JUCE asked, and JUCE goes on believing the window a frame's width and title bar's height off until the
    server next reports its geometry (a move, a raise): pop-up lists open off their boxes and pointer checks
    miss. Once the frame is known and JUCE still believes the first place, this moves the window, as JUCE
    sees it, to where it really is; JUCE's request for that place, the frame now counted, leaves it there.
    A resizable window whose frame is larger than the work area of its display is made smaller to fit it,
    and a frame that then hangs off the work area is pulled onto it, title bar first; a move that the window
    manager undoes while still busy with the new window is made again. Message thread. */
class NativeFramePlacement : private juce::Timer
{
public:
    /** What happens once the frame is known. */
    enum class Keep
    {
        /** The window stays where the window manager put it, and JUCE learns where that is. */
        frameWhereAsked,
        /** The window then moves so that its content, not its frame, sits where JUCE asked. */
        contentWhereAsked
    };

    /** `window` is on the desktop; it may show now or later. */
    explicit NativeFramePlacement (juce::Component& window, Keep keep = Keep::frameWhereAsked);

private:
    void timerCallback() override;
    /** `position` for the window, moved so that its `frame` lies on the work area of its display. */
    juce::Point<int> withFrameOnScreen (juce::Point<int> position, const juce::BorderSize<int>& frame) const;
    /** Makes a resizable window small enough for its `frame` to fit the work area of its display. */
    void fitFrameToScreen (const juce::BorderSize<int>& frame);

    juce::Component::SafePointer<juce::Component> window;
    const juce::Point<int> askedFor;
    const Keep kept;
    int ticksLeft;
    /** The move made once the frame was known: from the place the server reported, to the place wanted. */
    struct Correction
    {
        juce::Point<int> from, to;
    };
    std::optional<Correction> correction;
    int correctionsLeft;

    JUCE_DECLARE_NON_COPYABLE (NativeFramePlacement)
};
} // namespace torvel
