#include "catalogue/entries/KindIndexes.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/RectangleMemo.h"
#include "faces/model/SequencerAreas.h"
#include "faces/model/SocketLayout.h"
#include "support/GeometryPrinters.h"

#include <gtest/gtest.h>

#include <thread>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

TEST (RectangleMemo, KeepsTheFirstAnswerOfEachKeyAndComputesKeysOutsideEveryTime)
{
    RectangleMemo<4> memo {};
    int computed = 0;
    const auto ask = [&] (size_t key, float x)
    {
        return memo.get (key,
                         [&]
                         {
                             ++computed;
                             return Rect (x, 1.0f, 2.0f, 3.0f);
                         });
    };

    EXPECT_EQ (ask (2, 5.0f), Rect (5.0f, 1.0f, 2.0f, 3.0f));
    EXPECT_EQ (ask (2, 9.0f), Rect (5.0f, 1.0f, 2.0f, 3.0f));
    EXPECT_EQ (ask (3, 9.0f), Rect (9.0f, 1.0f, 2.0f, 3.0f));
    EXPECT_EQ (computed, 2);

    EXPECT_EQ (ask (4, 7.0f), Rect (7.0f, 1.0f, 2.0f, 3.0f));
    EXPECT_EQ (ask (4, 8.0f), Rect (8.0f, 1.0f, 2.0f, 3.0f));
    EXPECT_EQ (computed, 4);
}

// Under ThreadSanitizer: threads that ask the same fresh keys at once each get whole rectangles.
TEST (RectangleMemo, ThreadsAskingTheSameKeysGetWholeRectangles)
{
    constexpr size_t keys = 512;
    RectangleMemo<keys> memo {};
    const auto expected = [] (size_t key)
    { return Rect ((float) key, 2.0f * (float) key, 3.0f, (float) key + 1.0f); };

    std::atomic<int> wrong { 0 };
    std::atomic<bool> go { false };
    const auto askAll = [&]
    {
        while (! go.load())
            std::this_thread::yield();
        for (size_t key = 0; key < keys; ++key)
            if (memo.get (key, [&] { return expected (key); }) != expected (key))
                ++wrong;
    };
    // Both start together, so that they meet on the same fresh keys.
    std::thread other (askAll);
    go = true;
    askAll();
    other.join();
    EXPECT_EQ (wrong.load(), 0);
}

// The kept layouts of the counted kinds are kept per count: asked at one count, then another and back, each
// count keeps its own rectangles.
TEST (KeptLayouts, CountedKindsKeepEachCountApart)
{
    using namespace euclideanModule;
    for (auto steps : { 8, 24, 8, 32, 24 })
    {
        SCOPED_TRACE (steps);
        EXPECT_EQ (getControlBounds (kind::euclidean, noteParam (5), steps),
                   getEuclideanStepBounds (5, steps));
        EXPECT_EQ (getControlBounds (kind::euclidean, noteParam (12), steps).isEmpty(), steps <= 12);
    }

    // Gate Buttons' cells move with the button count.
    for (auto buttons : { 2, 8, 2 })
    {
        SCOPED_TRACE (buttons);
        EXPECT_EQ (getControlBounds (kind::gateButtons, 1, 32, buttons), getButtonRowCellBounds (1, buttons));
    }

    // Out of the kept range the layout is still computed: 40 steps lay out a Euclidean ring of 40.
    EXPECT_EQ (getControlLayoutKey (kind::euclidean, noteParam (5), 40, 4, 0), noControlLayoutKey);
    EXPECT_EQ (getControlBounds (kind::euclidean, noteParam (5), 40), getEuclideanStepBounds (5, 40));
}

TEST (KeptLayouts, MinimisedSocketsAreKeptApartFromFullOnes)
{
    SocketLayout full { kind::filter };
    auto minimised = full;
    minimised.minimised = true;
    const auto fullCentre = getSocketCentre (full, 0, false);
    const auto smallCentre = getSocketCentre (minimised, 0, false);
    EXPECT_NE (fullCentre.y, smallCentre.y);
    EXPECT_EQ (getSocketCentre (full, 0, false), fullCentre);
    EXPECT_EQ (getSocketCentre (minimised, 0, false), smallCentre);
}
} // namespace
} // namespace nodewharf
