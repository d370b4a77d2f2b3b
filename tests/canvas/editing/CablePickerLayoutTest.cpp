/*
 * Checks the geometry of the cable picker without a canvas: placePickerItems arranges items in
 * rings or in a strip, shrinks them to the area and moves the whole shape inside it.
 * cutRoundedShape then takes such a shape out of a region. Expected values are worked out from the
 * item spacing, 34 in these tests.
 */
#include "canvas/editing/CablePickerLayout.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
constexpr float tolerance = 0.001f;

TEST (PickerRings, RingKHoldsEightKItems)
{
    // Ring k adds 8k places, so full totals are 8, 24 and 48. The cases sit on both sides of those
    // totals, where one more item opens a new ring.
    const std::pair<size_t, int> cases[] = { { 1, 1 },  { 8, 1 },  { 9, 2 },  { 10, 2 },
                                             { 24, 2 }, { 25, 3 }, { 48, 3 }, { 49, 4 } };
    for (const auto& [count, rings] : cases)
        EXPECT_EQ (pickerRingCount (count), rings) << count;
}

TEST (PickerRings, TenItemsFillTheFirstRingThenStartTheSecondAboveTheCentreClockwise)
{
    const juce::Rectangle<float> area (0.0f, 0.0f, 1000.0f, 1000.0f);
    const juce::Point<float> socket (500.0f, 500.0f);
    const auto placed = placePickerItems (false, 10, 34.0f, area, socket);
    ASSERT_EQ (placed.positions.size(), 10u);

    // Two rings reach 2 spacings from the centre and the outline adds 0.48 of a spacing, so the
    // diameter is 2 * 2.48 * 34 = 168.64.
    const auto d = 2.0f * (2.0f + 0.48f) * 34.0f;
    EXPECT_NEAR (placed.bounds.getWidth(), d, tolerance);
    EXPECT_NEAR (placed.bounds.getHeight(), d, tolerance);
    EXPECT_EQ (placed.bounds.getCentre(), socket);
    EXPECT_NEAR (placed.itemRadius, 0.34f * 34.0f, tolerance);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_NEAR (placed.positions[i].getDistanceFrom (socket), i < 8 ? 34.0f : 68.0f, tolerance) << i;

    // The first of each ring straight above, the next to its right: clockwise on screen.
    for (const size_t first : { size_t { 0 }, size_t { 8 } })
    {
        EXPECT_NEAR (placed.positions[first].x, socket.x, tolerance);
        EXPECT_LT (placed.positions[first].y, socket.y);
    }
    EXPECT_GT (placed.positions[1].x, socket.x);
    EXPECT_LT (placed.positions[1].y, socket.y);
    // A ring that is not full spreads its items over the whole circle: two items are 180 degrees
    // apart, so item 9 is straight below the centre.
    EXPECT_NEAR (placed.positions[9].y, socket.y + 68.0f, tolerance)
        << "the second ring's two items face apart";

    // A small area shrinks the spacing: 5 spacings must fit its shorter side.
    const auto small = placePickerItems (false, 10, 34.0f, { 0.0f, 0.0f, 400.0f, 100.0f }, { 200.0f, 50.0f });
    // The shorter side is 100, so the spacing drops from 34 to 100 / 5 = 20. The distance is taken
    // from the shape's own centre, which may have been moved off the socket.
    EXPECT_NEAR (small.positions[0].getDistanceFrom (small.bounds.getCentre()), 20.0f, tolerance);
}

TEST (PickerStrip, ANarrowAreaShrinksTheCellByFifteenPercentStepsUntilEveryItemFits)
{
    // 6 items of 34: 2 × 3 is too tall for 40, and the cell shrinks until 5 columns of two rows fit.
    const juce::Rectangle<float> area (0.0f, 0.0f, 100.0f, 40.0f);
    const auto placed = placePickerItems (true, 6, 34.0f, area, { 50.0f, 20.0f });
    // Each step recounts the columns: at 34 two fit and three rows are 102 high; at 28.9, 24.57
    // and 20.88 two rows are still 57.8, 49.1 and 41.8 high. At 17.75 five columns take 88.7 and
    // two rows 35.5, which fits 100 by 40.
    const auto cell = 34.0f * 0.85f * 0.85f * 0.85f * 0.85f;
    EXPECT_NEAR (placed.bounds.getWidth(), 5.0f * cell, tolerance);
    EXPECT_NEAR (placed.bounds.getHeight(), 2.0f * cell, tolerance);
    EXPECT_NEAR (placed.cornerRadius, 0.38f * cell, tolerance);
    EXPECT_NEAR (placed.itemRadius, 0.34f * cell, tolerance);
    const auto origin = placed.bounds.getPosition();
    EXPECT_NEAR (placed.positions[4].x - origin.x, 4.5f * cell, tolerance);
    EXPECT_NEAR (placed.positions[5].x - origin.x, 0.5f * cell, tolerance);
    EXPECT_NEAR (placed.positions[5].y - origin.y, 1.5f * cell, tolerance);

    const auto roomy = placePickerItems (true, 3, 34.0f, { 0.0f, 0.0f, 800.0f, 600.0f }, { 400.0f, 300.0f });
    EXPECT_EQ (roomy.bounds, juce::Rectangle<float> (349.0f, 283.0f, 102.0f, 34.0f))
        << "one row at full size";
}

TEST (PickerPlacement, KeptInsideTheAreaOnEitherSide)
{
    const juce::Rectangle<float> area (4.0f, 40.0f, 600.0f, 400.0f);
    struct Case
    {
        const char* what;
        juce::Point<float> socket;
        juce::Point<float> topLeft;
    };
    // Three items need one ring, so the diameter is 2 * 1.48 * 34 = 100.64. Around x = 600 it
    // would reach 650.32, past the area's right edge at 604, and is pushed back to start at
    // 503.36.
    const auto d = 2.0f * 1.48f * 34.0f;
    const Case cases[] = {
        { "room on every side: centred", { 300.0f, 240.0f }, { 300.0f - d / 2.0f, 240.0f - d / 2.0f } },
        { "past the right and bottom edges: pushed back", { 600.0f, 438.0f }, { 604.0f - d, 440.0f - d } },
        { "past the left and top edges: starts at them", { 0.0f, 0.0f }, { 4.0f, 40.0f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto placed = placePickerItems (false, 3, 34.0f, area, c.socket);
        EXPECT_NEAR (placed.bounds.getX(), c.topLeft.x, tolerance);
        EXPECT_NEAR (placed.bounds.getY(), c.topLeft.y, tolerance);
        EXPECT_NEAR (placed.positions[0].x, placed.bounds.getCentreX(), tolerance) << "items move with it";
    }
}

TEST (PickerRegion, TheShapeIsCutOutWithItsRoundedCornersLeft)
{
    const juce::Rectangle<int> whole (0, 0, 200, 200);
    juce::RectangleList<int> region (whole);
    // A radius of half the side makes the shape a circle around (100, 100). Point (30, 30) is
    // about 99 from the centre, beyond the radius of 80, and stays in the region.
    cutRoundedShape (region, { 20.0f, 20.0f, 160.0f, 160.0f }, 80.0f);
    EXPECT_FALSE (region.containsPoint ({ 100, 100 }));
    EXPECT_FALSE (region.containsPoint ({ 22, 100 })) << "the widest strip reaches the sides";
    EXPECT_TRUE (region.containsPoint ({ 30, 30 })) << "outside the circle, inside its box";
    EXPECT_TRUE (region.containsPoint ({ 10, 100 }));
    EXPECT_TRUE (region.containsPoint ({ 100, 190 }));

    juce::RectangleList<int> square (whole);
    cutRoundedShape (square, { 20.0f, 20.0f, 160.0f, 160.0f }, 0.0f);
    EXPECT_FALSE (square.containsPoint ({ 21, 21 }));
    EXPECT_TRUE (square.containsPoint ({ 19, 19 }));

    juce::RectangleList<int> apart (juce::Rectangle<int> (0, 0, 10, 10));
    // The shape does not touch this region, so cutting it out must change nothing.
    cutRoundedShape (apart, { 20.0f, 20.0f, 50.0f, 50.0f }, 10.0f);
    EXPECT_EQ (apart.getBounds(), juce::Rectangle<int> (0, 0, 10, 10));
}
} // namespace
} // namespace nodewharf
