/*
 * Checks the geometry of automatic layout: closing up loose items, finding a free origin for a
 * finished block, and framing a group's members. Packing rewrites item positions relative to the
 * returned box, and placement answers an origin to add to such positions, or nothing. Most numbers
 * rest on squares of 100 units with a clearance of 16, so packed neighbours land 128 apart once
 * 116 is rounded up to the grid.
 */
#include "document/LayoutPacking.h"
#include "support/GeometryPrinters.h"

#include <gtest/gtest.h>

using namespace nodewharf;

namespace
{
using Point = juce::Point<float>;
using Rect = juce::Rectangle<float>;

std::vector<LayoutItem> squares (const std::vector<Point>& at, float side = 100.0f)
{
    std::vector<LayoutItem> items;
    for (size_t i = 0; i < at.size(); ++i)
        items.push_back ({ (int32_t) i + 1, at[i].x, at[i].y, side, side, false });
    return items;
}

// Looks items up by id, which keeps the checks independent of the vector's order. ADD_FAILURE
// doesn't stop the test, so a missing id is reported and a zero point returned in its place.
Point positionOf (const std::vector<LayoutItem>& items, int32_t id)
{
    for (auto& item : items)
        if (item.id == id)
            return { item.x, item.y };
    ADD_FAILURE() << "no item " << id;
    return {};
}
} // namespace

TEST (LayoutPacking, PacksLeftAndUpOnTheGrid)
{
    struct PackCase
    {
        const char* what;
        std::vector<Point> at;
        std::vector<Point> packed;
        Rect answer;
    };
    // Packed positions start at 0, 0 while the answer keeps the top left corner the items had:
    // three in a row are 2 * 128 + 100 = 356 wide. In the wrapped case a fourth square would end
    // at 384 + 100 = 484, past 368, so a row holds three.
    const PackCase cases[] = {
        { "a row with gaps of 40 closes to gaps of 16, rounded up to the grid",
          { { 10, 20 }, { 150, 20 }, { 290, 20 } },
          { { 0, 0 }, { 128, 0 }, { 256, 0 } },
          { 10, 20, 356, 100 } },
        { "ten on one spot wrap into rows of three below the aimed width of 368",
          std::vector<Point> (10, Point { -50, 70 }),
          { { 0, 0 },
            { 128, 0 },
            { 256, 0 },
            { 0, 128 },
            { 128, 128 },
            { 256, 128 },
            { 0, 256 },
            { 128, 256 },
            { 256, 256 },
            { 0, 384 } },
          { -50, 70, 356, 484 } },
        { "a row already wider than the square root of its area is packed but not wrapped",
          { { 0, 0 }, { 300, 0 }, { 600, 0 }, { 900, 0 }, { 1200, 0 } },
          { { 0, 0 }, { 128, 0 }, { 256, 0 }, { 384, 0 }, { 512, 0 } },
          { 0, 0, 612, 100 } },
        { "a column closes upward",
          { { 0, 0 }, { 0, 500 }, { 0, 1000 } },
          { { 0, 0 }, { 0, 128 }, { 0, 256 } },
          { 0, 0, 100, 356 } },
        { "an item below closes up under the one above",
          { { 0, 0 }, { 40, 300 } },
          { { 0, 0 }, { 0, 128 } },
          { 0, 0, 100, 228 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto items = squares (c.at);
        EXPECT_EQ (packLayoutItems (items), c.answer);
        for (size_t i = 0; i < c.packed.size(); ++i)
            EXPECT_EQ (positionOf (items, (int32_t) i + 1), c.packed[i]) << "item " << i + 1;
    }
}

TEST (LayoutPacking, NothingToPackAnswersAnEmptyBox)
{
    std::vector<LayoutItem> none;
    EXPECT_EQ (packLayoutItems (none), Rect());
}

TEST (LayoutPacking, PlacesABlockAtTheNearestFreeOrigin)
{
    // One 100 by 100 item at the block's origin, and one obstacle.
    const auto block = squares ({ { 0, 0 } });
    const Point wide { -1000, -1000 }, far { 1000, 1000 };

    struct PlaceCase
    {
        const char* what;
        std::vector<Rect> obstacles;
        Point desired, minOrigin, maxOrigin;
        std::optional<Point> expected;
    };
    // For the obstacle spanning x 60 to 260, moving left gives 60 - 16 - 100 = -56 and moving
    // right 260 + 16 = 276, so -56 wins until the limits forbid it. The wide obstacle gives 50 -
    // 16 - 100 = -66 upward against 150 + 16 = 166 downward. A minimum beyond the maximum leaves
    // no origin, even without obstacles.
    const PlaceCase cases[] = {
        { "no obstacles: the desired origin, clamped", {}, { 5000, -3 }, wide, far, Point { 1000, -3 } },
        { "a clear spot stays where it is", { { 300, 0, 50, 50 } }, { 0, 0 }, wide, far, Point { 0, 0 } },
        { "16 units clear counts as free", { { 116, 0, 50, 50 } }, { 0, 0 }, wide, far, Point { 0, 0 } },
        { "an obstacle to the right pushes left, the nearer way",
          { { 60, 0, 200, 100 } },
          { 0, 0 },
          wide,
          far,
          Point { -56, 0 } },
        { "with left and both y directions out of range, it goes right past the obstacle",
          { { 60, 0, 200, 100 } },
          { 0, 0 },
          { 0, 0 },
          { 1000, 0 },
          Point { 276, 0 } },
        { "a wide obstacle is escaped along y",
          { { -500, 50, 1000, 100 } },
          { 0, 0 },
          wide,
          far,
          Point { 0, -66 } },
        { "both directions on both axes out of range: nowhere",
          { { -50, -50, 200, 200 } },
          { 0, 0 },
          { -10, -10 },
          { 10, 10 },
          std::nullopt },
        { "crossing limits: nowhere", {}, { 0, 0 }, { 10, 0 }, { 0, 0 }, std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (placeLayoutBlock (block, c.obstacles, c.desired, c.minOrigin, c.maxOrigin), c.expected);
    }
}

TEST (LayoutPacking, APlacedBlockClearsEveryObstacleOfEveryItem)
{
    auto items = squares ({ { 0, 0 }, { 0, 128 } });
    const std::vector<Rect> obstacles { { 40, 60, 100, 100 }, { 170, -30, 40, 300 } };
    const auto origin = placeLayoutBlock (items, obstacles, { 0, 0 }, { -1000, -1000 }, { 1000, 1000 });
    // Fatal, because the loop below dereferences the origin.
    ASSERT_TRUE (origin.has_value());

    // Growing each item by 16 turns the clearance rule into an overlap test, and the 0.001 taken
    // back keeps float rounding at a distance of exactly 16 from counting as a hit.
    for (auto& item : items)
        for (auto& o : obstacles)
            EXPECT_FALSE (Rect (origin->x + item.x, origin->y + item.y, item.width, item.height)
                              .expanded (16.0f)
                              .reduced (0.001f)
                              .intersects (o));
}

TEST (LayoutPacking, AGroupBlockKeepsTheMarginAndTitleBand)
{
    struct BlockCase
    {
        const char* what;
        juce::String title;
        Rect block;
        Point firstMember;
    };
    // The members pack to 228 by 100, and 24 on each side makes 276 by 148. A title adds another
    // 24 above, so the block's top moves from 300 - 24 = 276 to 252 and the first member sits at y
    // 48.
    const BlockCase cases[] = {
        { "untitled", "", { 176, 276, 276, 148 }, { 24, 24 } },
        { "titled", "Drums", { 176, 252, 276, 172 }, { 24, 48 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ModuleGroup group;
        group.title = c.title;
        auto members = squares ({ { 200, 300 }, { 380, 300 } });
        EXPECT_EQ (groupLayoutBlock (group, members), c.block);
        EXPECT_EQ (positionOf (members, 1), c.firstMember);
        EXPECT_EQ (positionOf (members, 2), c.firstMember + Point (128, 0));
    }
}
