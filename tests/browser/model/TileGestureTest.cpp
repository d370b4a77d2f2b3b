/*
 * Drives TileGesture with tables of pointer offsets and checks the action it returns at each step
 * and the mode it is left in. No component or mouse event takes part: the offset, the tile size
 * and the button, movement and picker flags are plain arguments. A case makes a fresh gesture and
 * calls press before dragTo or releaseAt, because the press sets the mode back to undecided. The
 * scrollsOnDrag flag separates the two kinds of input: without it a press highlights at once, with
 * it the gesture waits to see whether the pull scrolls.
 */
#include "browser/model/TileGesture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <vector>

using namespace nodewharf;

namespace
{
using Mode = juce::Viewport::ScrollOnDragMode;

/** One pointer step of a gesture: a drag to `offset` from the press, or the release at `release`. */
struct Step
{
    juce::Point<float> offset;
    TileGesture::Action expected;
};
} // namespace

TEST (TileGesture, TheListScrollsOnDragForEverySourceOrForTouchUnderNonHover)
{
    struct Case
    {
        Mode mode;
        bool touch, scrolls;
    };
    // The rows are the full product of three modes and two pointer kinds. The touch flag changes
    // the answer in nonHover alone; never and all ignore it.
    const Case cases[] = {
        { Mode::never, false, false },  { Mode::never, true, false }, { Mode::nonHover, false, false },
        { Mode::nonHover, true, true }, { Mode::all, false, true },   { Mode::all, true, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (TileGesture::listScrollsOnDrag ((int) c.mode, c.touch), c.scrolls)
            << (int) c.mode << " touch " << c.touch;
}

TEST (TileGesture, APullDecidesOnceBetweenScrollingAndDragging)
{
    struct Case
    {
        const char* what;
        bool scrollsOnDrag, viewportScrolling;
        std::vector<Step> steps;
        TileGesture::Mode mode;
        bool viewportIgnores;
    };
    // Offsets are measured from the press, not from the previous step. { 3, 0 } is 3 px long and
    // does nothing, while { 4, 3 } is sqrt (16 + 9) = 5 px and starts the mouse drag. For touch, {
    // 0, 8 } is exactly 8 px and still decides nothing. The mouse case ends undecided although it
    // returned startDrag, so the mode records the touch decision.
    const Case cases[] = {
        { "a mouse drag starts after 5 px",
          false,
          false,
          { { { 3, 0 }, TileGesture::nothing }, { { 4, 3 }, TileGesture::startDrag } },
          TileGesture::undecided,
          false },
        { "a vertical touch pull beyond 8 px scrolls",
          true,
          false,
          { { { 0, 8 }, TileGesture::nothing },
            { { 2, 12 }, TileGesture::nothing },
            { { 30, 12 }, TileGesture::nothing } },
          TileGesture::scroll,
          false },
        { "a diagonal pull counts as vertical",
          true,
          false,
          { { { 9, 9 }, TileGesture::nothing } },
          TileGesture::scroll,
          false },
        { "a horizontal touch pull drags the module",
          true,
          false,
          { { { 6, 0 }, TileGesture::nothing },
            { { 12, 3 }, TileGesture::startDrag },
            { { 0, 30 }, TileGesture::startDrag } },
          TileGesture::drag,
          true },
        { "a viewport already scrolling keeps scrolling",
          true,
          true,
          { { { 20, 0 }, TileGesture::nothing } },
          TileGesture::scroll,
          false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TileGesture gesture;
        gesture.press (c.scrollsOnDrag);
        // One gesture takes the whole list, so the later steps test that a decision sticks: { 30,
        // 12 } is mostly sideways but stays a scroll, and { 0, 30 } is straight down but stays a
        // drag.
        for (const auto& step : c.steps)
            EXPECT_EQ (gesture.dragTo (c.scrollsOnDrag, step.offset, c.viewportScrolling), step.expected)
                << step.offset.toString();
        EXPECT_EQ (gesture.mode, c.mode);
        EXPECT_EQ (gesture.viewportIgnoresDrag(), c.viewportIgnores);
        // A decided gesture never highlights or adds on release; the next press starts over.
        if (c.mode != TileGesture::undecided)
        {
            // The point lies inside the 200 x 56 tile, with no right button and no movement
            // flagged, so the decided mode is what has to hold the release back.
            EXPECT_EQ (gesture.releaseAt (c.scrollsOnDrag, { 5, 5 }, { 200, 56 }, false, false, true),
                       TileGesture::nothing);
        }
        gesture.press (c.scrollsOnDrag);
        EXPECT_EQ (gesture.mode, TileGesture::undecided);
    }
}

TEST (TileGesture, PressesAndReleasesHighlightAndChooseByInputAndMode)
{
    struct Case
    {
        const char* what;
        bool scrollsOnDrag;
        juce::Point<float> at;
        bool right, moved, picker;
        TileGesture::Action onPress, onRelease;
    };
    // The tile covers x from 0 up to but not including 200, so { 200, 5 } is already beside it,
    // and { 5, -1 } is one pixel above it.
    const Case cases[] = {
        { "a mouse press highlights at once",
          false,
          { 5, 5 },
          false,
          false,
          false,
          TileGesture::highlight,
          TileGesture::nothing },
        { "a mouse click on a picker card chooses it",
          false,
          { 5, 5 },
          false,
          false,
          true,
          TileGesture::highlight,
          TileGesture::release },
        { "a tap highlights on release",
          true,
          { 5, 5 },
          false,
          false,
          false,
          TileGesture::nothing,
          TileGesture::release },
        { "a right-button release is ignored",
          true,
          { 5, 5 },
          true,
          false,
          true,
          TileGesture::nothing,
          TileGesture::nothing },
        { "a release after movement is ignored",
          true,
          { 5, 5 },
          false,
          true,
          true,
          TileGesture::nothing,
          TileGesture::nothing },
        { "a release beside the tile is ignored",
          true,
          { 200, 5 },
          false,
          false,
          true,
          TileGesture::nothing,
          TileGesture::nothing },
        { "a release above the tile is ignored",
          true,
          { 5, -1 },
          false,
          false,
          true,
          TileGesture::nothing,
          TileGesture::nothing },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TileGesture gesture;
        EXPECT_EQ (gesture.press (c.scrollsOnDrag), c.onPress);
        // No dragTo comes in between, so the gesture is still undecided here and movement reaches
        // it through the flag alone.
        EXPECT_EQ (gesture.releaseAt (c.scrollsOnDrag, c.at, { 200, 56 }, c.right, c.moved, c.picker),
                   c.onRelease);
    }
}
