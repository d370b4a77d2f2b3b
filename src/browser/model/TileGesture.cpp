/*
 * Tells scrolling, dragging and a plain release on a tile apart, answering each pointer event with
 * an Action for the caller. press() resets the mode, dragTo() settles it at most once per press,
 * and releaseAt() answers only while it is undecided.
 */
#include "browser/model/TileGesture.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf
{
namespace
{
/** A pull this far decides between scrolling and dragging. */
constexpr int decisionDistance = 8;
/** A mouse drag this far starts the module drag. */
constexpr int dragStartDistance = 5;
} // namespace

bool TileGesture::listScrollsOnDrag (int scrollOnDragMode, bool touchSource)
{
    return scrollOnDragMode == (int) juce::Viewport::ScrollOnDragMode::all
           || (scrollOnDragMode == (int) juce::Viewport::ScrollOnDragMode::nonHover && touchSource);
}

TileGesture::Action TileGesture::press (bool scrollsOnDrag)
{
    mode = undecided;
    return scrollsOnDrag ? nothing : highlight;
}

TileGesture::Action TileGesture::dragTo (bool scrollsOnDrag, juce::Point<float> offset,
                                         bool viewportScrolling)
{
    if (scrollsOnDrag && mode == undecided)
    {
        const auto dx = juce::roundToInt (offset.x), dy = juce::roundToInt (offset.y);
        if (juce::Point<int> (dx, dy).getDistanceFromOrigin() <= (float) decisionDistance)
            return nothing;
        // A tie goes to scrolling: (9, 9) scrolls, (9, 3) drags. The choice holds until the next
        // press, so a scroll that later turns sideways never becomes a drag.
        mode = (viewportScrolling || std::abs (dx) <= std::abs (dy)) ? scroll : drag;
    }
    if (mode == scroll)
        return nothing;
    // When the list does not scroll on drag, the mode stays undecided and this shorter distance
    // alone starts the drag.
    if (juce::roundToInt (offset.getDistanceFromOrigin()) < dragStartDistance)
        return nothing;
    return startDrag;
}

TileGesture::Action TileGesture::releaseAt (bool scrollsOnDrag, juce::Point<float> position,
                                            juce::Rectangle<int> size, bool rightButton, bool movedSinceDown,
                                            bool pickerMode) const
{
    if (rightButton || movedSinceDown || mode != undecided)
        return nothing;
    // The right and bottom edges are outside: at a width of 50, x = 49.9 counts and x = 50 does
    // not.
    if (position.x < 0.0f || position.y < 0.0f || position.x >= (float) size.getWidth()
        || position.y >= (float) size.getHeight())
        return nothing;
    if (! scrollsOnDrag && ! pickerMode)
        return nothing;
    return release;
}
} // namespace nodewharf
