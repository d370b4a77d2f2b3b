/*
 * Turns touch events into canvas views. The second touch fixes a starting distance, zoom and
 * canvas anchor in `begin`; each later move scales the starting zoom by the change in distance and
 * pans so that the anchor stays under the midpoint. `active` outlasts `pinching`, until the last
 * touch lifts.
 */
#include "kit/model/PinchZoomTracker.h"

namespace nodewharf::ui
{
bool PinchZoomTracker::touchDown (int touchIndex, juce::Point<float> position, const View& view)
{
    touches[touchIndex] = position;
    if (active || touches.size() < 2)
        return active;

    // Exactly two touches are held here, since a third can only arrive while `active` is already
    // set.
    active = pinching = true;
    auto lowest = touches.begin();
    firstTouch = lowest->first;
    secondTouch = (++lowest)->first;
    begin (view);
    return true;
}

std::optional<PinchZoomTracker::View> PinchZoomTracker::touchMoved (int touchIndex,
                                                                    juce::Point<float> position,
                                                                    const View& view)
{
    const auto touch = touches.find (touchIndex);
    if (touch == touches.end())
        return {};
    touch->second = position;
    if (! pinching || (touchIndex != firstTouch && touchIndex != secondTouch))
        return {};

    // Restarts from the caller's current view on each move until the fingers are 8 px apart, which
    // also keeps the division below away from zero.
    if (! distanceValid)
    {
        begin (view);
        return {};
    }

    const auto zoom = juce::jlimit (minimumZoom, maximumZoom, distance() * startZoom / startDistance);
    const auto centre = midpoint();
    // With zoom 1, no pan and fingers 100 px apart around (200, 100), spreading to 150 px gives
    // zoom 1.5 and pan (-100, -50).
    return View { centre.x - zoom * anchor.x, centre.y - zoom * anchor.y, zoom };
}

void PinchZoomTracker::touchUp (int touchIndex)
{
    touches.erase (touchIndex);
    if (touchIndex == firstTouch || touchIndex == secondTouch)
        pinching = false;
    if (touches.empty())
        pinching = distanceValid = active = false;
}

void PinchZoomTracker::reset()
{
    touches.clear();
    firstTouch = secondTouch = -1;
    active = pinching = distanceValid = false;
}

bool PinchZoomTracker::hasOtherTouches (int touchIndex) const
{
    if (touches.count (touchIndex) != 0)
        return touches.size() > 1;
    return ! touches.empty();
}

void PinchZoomTracker::begin (const View& view)
{
    startDistance = distance();
    distanceValid = startDistance >= shortestDistance;
    startZoom = view.zoom;
    // The canvas point under the midpoint, found by inverting the view; `view.zoom` must not be 0.
    anchor = (midpoint() - juce::Point<float> (view.panX, view.panY)) / view.zoom;
}

juce::Point<float> PinchZoomTracker::midpoint() const
{
    return (touches.at (firstTouch) + touches.at (secondTouch)) * 0.5f;
}

float PinchZoomTracker::distance() const
{
    return touches.at (firstTouch).getDistanceFrom (touches.at (secondTouch));
}
} // namespace nodewharf::ui
