#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <optional>

namespace nodewharf::ui
{
/** The two-finger zoom arithmetic of the patch canvas and the performance canvas: it records touches by
    index and, while two are held, turns their distance into a zoom about their midpoint. A pinch runs from
    the second simultaneous touch to the release of either of its two touches; further touches are recorded
    but change nothing, and no new pinch starts until every touch has been lifted. Plain value; message
    thread. */
class PinchZoomTracker
{
public:
    /** A canvas view: screen = canvas x zoom + pan. */
    struct View
    {
        float panX = 0.0f, panY = 0.0f, zoom = 1.0f;
        bool operator== (const View& other) const noexcept
        {
            return panX == other.panX && panY == other.panY && zoom == other.zoom;
        }
    };

    /** Two touches closer than this (px) cannot measure a zoom yet. */
    static constexpr float shortestDistance = 8.0f;

    float minimumZoom = 0.1f;
    float maximumZoom = 2.0f;

    /** Records the touch; the second touch held starts a pinch from `view`. True while a pinch is active. */
    bool touchDown (int touchIndex, juce::Point<float> position, const View& view);
    /** The new view while the touch is one of the pinch's two and their distance is measurable; nothing
        otherwise (a pinch that started too close measures again from `view`). */
    std::optional<View> touchMoved (int touchIndex, juce::Point<float> position, const View& view);
    void touchUp (int touchIndex);
    void reset();
    /** Whether a touch other than `touchIndex` is held. */
    bool hasOtherTouches (int touchIndex) const;

    bool isActive() const noexcept { return active; }
    bool isPinching() const noexcept { return pinching; }

private:
    void begin (const View& view);
    juce::Point<float> midpoint() const;
    float distance() const;

    std::map<int, juce::Point<float>> touches;
    int firstTouch = -1, secondTouch = -1;
    juce::Point<float> anchor;
    float startDistance = 0.0f;
    float startZoom = 1.0f;
    bool active = false, pinching = false, distanceValid = false;
};
} // namespace nodewharf::ui
