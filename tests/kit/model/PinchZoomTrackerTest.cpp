/*
 * Feeds scripted touches to a pinch tracker and checks when a pinch is active, which moves return
 * a new view, and what zoom and pan that view has. The tracker gets the current view with each
 * down and move, and answers a move with an optional view that is empty when nothing should
 * change. Most of the coverage is a table of sequences replayed by one helper. Separate tests
 * cover the fixed point under the fingers and the queries about other touches.
 */
#include "kit/model/PinchZoomTracker.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using nodewharf::ui::PinchZoomTracker;

namespace
{
enum class Touch
{
    down,
    move,
    up
};

// One scripted event. For an up, only the index is used: position, expected and zoom are not read.
struct Step
{
    Touch touch;
    int index;
    float x, y;
    /** Down: whether a pinch is active after it. Move: whether a view comes back. */
    bool expected;
    /** The zoom of the view a move returns. */
    float zoom = 0.0f;
};

struct Sequence
{
    const char* what;
    std::vector<Step> steps;
};

// Each sequence gets its own tracker, so no finger or pinch carries over. The same view goes in at
// every step, even after a move returned another one, so the expected zooms are worked out from
// 0.5 and do not build up from move to move.
void play (const Sequence& sequence)
{
    SCOPED_TRACE (sequence.what);
    PinchZoomTracker tracker;
    // From the starting zoom of 0.5 these limits leave room to grow four times and shrink five
    // times before the zoom is held.
    tracker.minimumZoom = 0.1f;
    tracker.maximumZoom = 2.0f;
    const PinchZoomTracker::View view { 10.0f, 20.0f, 0.5f };

    int stepNumber = 0;
    for (const auto& step : sequence.steps)
    {
        // Together with the name above, this reports the zero-based position of the failing step.
        SCOPED_TRACE (stepNumber++);
        switch (step.touch)
        {
            case Touch::down:
                EXPECT_EQ (tracker.touchDown (step.index, { step.x, step.y }, view), step.expected);
                break;
            case Touch::move:
            {
                const auto result = tracker.touchMoved (step.index, { step.x, step.y }, view);
                EXPECT_EQ (result.has_value(), step.expected);
                // An unexpected empty result has already failed above. The test on result keeps it
                // from being dereferenced here.
                if (result && step.expected)
                {
                    EXPECT_NEAR (result->zoom, step.zoom, 1.0e-5f);
                }
                break;
            }
            case Touch::up:
                tracker.touchUp (step.index);
                break;
        }
    }
}
} // namespace

// A down is expected to report true whenever a pinch is active after it, so a third finger reports
// true without joining. Once a pinch finger lifts, moves of the two that remain return nothing,
// until another finger goes down or all are lifted and two new ones land.
TEST (PinchZoomTracker, TouchSequences)
{
    // The zoom is 0.5 times the new distance over the starting one: 100 to 200 px gives 1.0. From
    // 10 to 800 px it would be 40 and is held at 2.0, and from 800 to 1 px it is held at 0.1. In
    // the close case, distances 4 and 6 are too short to measure from. The move to 20 px sets the
    // starting distance and returns nothing, and the move to 40 px then doubles the zoom.
    const Sequence sequences[] = {
        { "one finger never zooms",
          { { Touch::down, 0, 100, 100, false }, { Touch::move, 0, 150, 100, false } } },
        { "spreading two fingers to twice their distance doubles the zoom",
          { { Touch::down, 0, 100, 100, false },
            { Touch::down, 1, 200, 100, true },
            { Touch::move, 1, 300, 100, true, 1.0f } } },
        { "the zoom stops at the maximum",
          { { Touch::down, 0, 100, 100, false },
            { Touch::down, 1, 110, 100, true },
            { Touch::move, 1, 900, 100, true, 2.0f } } },
        { "the zoom stops at the minimum",
          { { Touch::down, 0, 100, 100, false },
            { Touch::down, 1, 900, 100, true },
            { Touch::move, 1, 101, 100, true, 0.1f } } },
        { "two touches closer than 8 px measure again before zooming",
          { { Touch::down, 0, 100, 100, false },
            { Touch::down, 1, 104, 100, true },
            { Touch::move, 1, 106, 100, false },
            { Touch::move, 1, 120, 100, false },
            { Touch::move, 1, 140, 100, true, 1.0f } } },
        { "a third finger is tracked but ignored",
          { { Touch::down, 0, 100, 100, false },
            { Touch::down, 1, 200, 100, true },
            { Touch::down, 2, 400, 400, true },
            { Touch::move, 2, 500, 500, false },
            { Touch::move, 1, 300, 100, true, 1.0f } } },
        { "lifting a pinch finger ends the pinch while two remain",
          { { Touch::down, 0, 100, 100, false },
            { Touch::down, 1, 200, 100, true },
            { Touch::down, 2, 400, 100, true },
            { Touch::up, 1, 0, 0, false },
            { Touch::move, 0, 50, 100, false },
            { Touch::move, 2, 500, 100, false },
            { Touch::down, 3, 600, 100, true } } },
        { "a new pinch starts once every finger was lifted",
          { { Touch::down, 0, 100, 100, false },
            { Touch::down, 1, 200, 100, true },
            { Touch::up, 0, 0, 0, false },
            { Touch::up, 1, 0, 0, false },
            { Touch::down, 5, 100, 100, false },
            { Touch::down, 6, 100, 300, true },
            { Touch::move, 6, 100, 500, true, 1.0f } } },
        { "a move of an unknown touch is ignored",
          { { Touch::down, 0, 100, 100, false },
            { Touch::down, 1, 200, 100, true },
            { Touch::move, 7, 900, 900, false } } },
        { "the pinch pair is the two lowest indexes",
          { { Touch::down, 4, 100, 100, false },
            { Touch::down, 2, 200, 100, true },
            { Touch::move, 2, 300, 100, true, 1.0f } } },
    };
    for (const auto& sequence : sequences)
        play (sequence);
}

TEST (PinchZoomTracker, ThePinchCentreStaysOverTheSameCanvasPoint)
{
    PinchZoomTracker tracker;
    const PinchZoomTracker::View view { 10.0f, 20.0f, 0.5f };
    tracker.touchDown (0, { 100.0f, 100.0f }, view);
    tracker.touchDown (1, { 200.0f, 100.0f }, view);
    // A screen position is the canvas position times zoom plus pan, so this inverts it for the
    // midpoint of the two fingers: (150 - 10) / 0.5 = 280 and (100 - 20) / 0.5 = 160.
    const auto anchor =
        juce::Point<float> ((150.0f - view.panX) / view.zoom, (100.0f - view.panY) / view.zoom);

    // The finger moves sideways and down, so the midpoint travels from (150, 100) to (200, 120)
    // while the distance grows from 100 to about 204. Pan has to make up for both. The checks use
    // the returned zoom, so they hold whatever its value.
    const auto moved = tracker.touchMoved (1, { 300.0f, 140.0f }, view);
    ASSERT_TRUE (moved.has_value());
    const juce::Point<float> midpoint (200.0f, 120.0f);
    EXPECT_NEAR (anchor.x * moved->zoom + moved->panX, midpoint.x, 1.0e-3f);
    EXPECT_NEAR (anchor.y * moved->zoom + moved->panY, midpoint.y, 1.0e-3f);
}

// The index asked about need not be down itself: with only finger 0 down, the answer is false for
// 0 and true for 1.
TEST (PinchZoomTracker, OtherTouches)
{
    PinchZoomTracker tracker;
    EXPECT_FALSE (tracker.hasOtherTouches (0));
    tracker.touchDown (0, {}, {});
    EXPECT_FALSE (tracker.hasOtherTouches (0));
    EXPECT_TRUE (tracker.hasOtherTouches (1));
    tracker.touchDown (1, { 50.0f, 0.0f }, {});
    EXPECT_TRUE (tracker.hasOtherTouches (0));
    // Without the reset, finger 0 would still count as another touch for finger 1 and the pinch
    // would still be active.
    tracker.reset();
    EXPECT_FALSE (tracker.hasOtherTouches (1));
    EXPECT_FALSE (tracker.isActive());
}
