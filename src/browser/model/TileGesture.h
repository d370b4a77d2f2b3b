#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
/** The decisions a browser tile takes over one press: whether the list scrolls with the pointer, whether a
    pull scrolls the list or drags the module out, and what a release does. Kept apart from the component so
    that touch gestures, which the test display cannot make, are checked from tables. Pure. */
struct TileGesture
{
    /** What the current gesture turned into. */
    enum Mode
    {
        undecided = 0,
        scroll = 1,
        drag = 2
    };

    /** What the tile does for an event. */
    enum Action
    {
        nothing,
        /** Highlight the tile without scrolling it into view. */
        highlight,
        /** Highlight the tile (on the release of a tap) and, in picker mode, choose it. */
        release,
        /** Start dragging the module. */
        startDrag
    };

    /** The list scrolls on drag: the viewport scrolls for every source (`all`) or for touch under
        `nonHover`. Values of `juce::Viewport::ScrollOnDragMode`. */
    static bool listScrollsOnDrag (int scrollOnDragMode, bool touchSource);

    /** A press: resets the decision; highlights at once when the list does not scroll with the pointer. */
    Action press (bool scrollsOnDrag);
    /** A drag `offset` from the press point in the viewport's coordinates; `viewportScrolling` when the
        viewport already scrolls on drag. A pull beyond 8 px decides once: mainly horizontal drags the
        module, anything else scrolls. Past 5 px of a decided or undecided non-scroll gesture the module
        drag starts. */
    Action dragTo (bool scrollsOnDrag, juce::Point<float> offset, bool viewportScrolling);
    /** A release at `position` in a tile of `size`. */
    Action releaseAt (bool scrollsOnDrag, juce::Point<float> position, juce::Rectangle<int> size,
                      bool rightButton, bool movedSinceDown, bool pickerMode) const;
    /** The viewport ignores the drag (`setViewportIgnoreDragFlag`) while the module is dragged. */
    bool viewportIgnoresDrag() const noexcept { return mode == drag; }

    Mode mode = undecided;
};
} // namespace nodewharf
