/*
 * Packs rectangles into a compact arrangement and finds a free place for such a block among
 * obstacles. Packing makes the items relative to their bounding box, pushes them left, wraps them
 * into rows if they run too wide, and then pushes up and left in turn until a pass moves nothing.
 * Placement keeps one coordinate fixed and slides the block along the other past the blocked
 * intervals. Both parts share isNear and the same gap, so they agree on what counts as too close.
 */
#include "document/LayoutPacking.h"

#include "catalogue/KindTraits.h"
#include "document/GroupGeometry.h"
#include "document/ModuleGeometry.h"
#include "document/ModulePlacement.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr float layoutGap = 16.0f;
constexpr float layoutGrid = 16.0f;
constexpr float maxRowWidth = 100000.0f;

// Rounds up to a multiple of 16: 17 becomes 32, and 32 stays 32.
float upToGrid (float v)
{
    return std::ceil (v / layoutGrid) * layoutGrid;
}

// [a, a + la] and [b, b + lb] overlap or are less than a gap apart.
bool isNear (float a, float la, float b, float lb)
{
    // The comparisons are strict, so items exactly 16 units apart are not near each other.
    return a < b + lb + layoutGap && b < a + la + layoutGap;
}

juce::Rectangle<float> rectOf (const LayoutItem& item)
{
    return { item.x, item.y, item.width, item.height };
}

juce::Rectangle<float> unionOf (const std::vector<LayoutItem>& items)
{
    // getUnion ignores an empty rectangle, so this starting box does not pull the origin into the
    // result, and no items give an empty box.
    juce::Rectangle<float> box;
    for (auto& item : items)
        box = box.getUnion (rectOf (item));
    return box;
}

// The members of LayoutItem that one axis works on: its position and size, and those across it.
struct Axis
{
    float LayoutItem::*position;
    float LayoutItem::*size;
    float LayoutItem::*crossPosition;
    float LayoutItem::*crossSize;
};

constexpr Axis alongX { &LayoutItem::x, &LayoutItem::width, &LayoutItem::y, &LayoutItem::height };
constexpr Axis alongY { &LayoutItem::y, &LayoutItem::height, &LayoutItem::x, &LayoutItem::width };

// Sorts by the axis and moves each item as far towards 0 as the earlier ones near it across the axis allow.
bool pushTowardsOrigin (std::vector<LayoutItem>& items, const Axis& axis)
{
    // Earlier items must have their final position before later ones are measured against them,
    // hence the sort. It is stable, so items at equal positions keep their order.
    std::stable_sort (items.begin(), items.end(),
                      [&] (const LayoutItem& a, const LayoutItem& b)
                      { return a.*axis.position < b.*axis.position; });

    bool changed = false;
    for (size_t i = 0; i < items.size(); ++i)
    {
        auto& item = items[i];
        // An item with nothing near it across the axis goes to 0. Behind an item at 0 that is 100
        // long, it goes to 116 rounded up, which is 128.
        float next = 0.0f;
        for (size_t j = 0; j < i; ++j)
        {
            const auto& earlier = items[j];
            if (isNear (earlier.*axis.crossPosition, earlier.*axis.crossSize, item.*axis.crossPosition,
                        item.*axis.crossSize))
                next = std::max (next, upToGrid (earlier.*axis.position + earlier.*axis.size + layoutGap));
        }
        changed = changed || next != item.*axis.position;
        item.*axis.position = next;
    }
    return changed;
}

void wrapIntoRows (std::vector<LayoutItem>& items, float targetWidth)
{
    std::stable_sort (items.begin(), items.end(),
                      [] (const LayoutItem& a, const LayoutItem& b) { return a.y < b.y; });

    float column = 0.0f, rowTop = 0.0f, lowestBottom = 0.0f;
    for (auto& item : items)
    {
        // The first item of a row is accepted whatever its width, so an item wider than the target
        // gets a row and cannot cause endless wrapping.
        if (column > 0.0f && column + item.width > targetWidth)
        {
            column = 0.0f;
            rowTop = upToGrid (lowestBottom + layoutGap);
        }
        item.x = column;
        item.y = rowTop;
        column = upToGrid (column + item.width + layoutGap);
        // Tracks the tallest item so far, so the next row clears it: with a bottom at 50, the next
        // row starts at 66 rounded up, which is 80.
        lowestBottom = std::max (lowestBottom, rowTop + item.height);
    }
}

struct Blocked
{
    float lower, upper;
};

// The origins along one axis at which some item would come within the gap of some obstacle, for the items
// standing at `at` across the axis.
std::vector<Blocked> blockedIntervals (const std::vector<LayoutItem>& items,
                                       const std::vector<juce::Rectangle<float>>& obstacles, bool horizontal,
                                       juce::Point<float> at)
{
    // The ends of an interval are themselves free. An item at x 0 that is 100 wide and an obstacle
    // from 200 to 300 block the origins between 84 and 316; at 84 the item ends at 184, 16 clear.
    std::vector<Blocked> blocked;
    for (auto& item : items)
    {
        for (auto& o : obstacles)
        {
            if (horizontal)
            {
                if (isNear (o.getY(), o.getHeight(), at.y + item.y, item.height))
                    blocked.push_back (
                        { o.getX() - layoutGap - (item.x + item.width), o.getRight() + layoutGap - item.x });
            }
            else if (isNear (o.getX(), o.getWidth(), at.x + item.x, item.width))
            {
                blocked.push_back (
                    { o.getY() - layoutGap - (item.y + item.height), o.getBottom() + layoutGap - item.y });
            }
        }
    }
    std::sort (blocked.begin(), blocked.end(),
               [] (const Blocked& a, const Blocked& b)
               { return a.lower < b.lower || (a.lower == b.lower && a.upper < b.upper); });
    return blocked;
}
} // namespace

juce::Rectangle<float> layoutItemRect (const ModuleRecord& module, bool useLarger)
{
    const auto scale = moduleScaleForKind (module.kind);
    const auto size = getModuleSize (module);
    auto width = size.width * scale, height = size.height * scale;
    if (useLarger)
    {
        const auto stored = getModuleStoredSize (module);
        width = std::max (width, stored.width * scale);
        height = std::max (height, stored.height * scale);
    }
    return { module.x, module.y, width, height };
}

juce::Rectangle<float> packLayoutItems (std::vector<LayoutItem>& items)
{
    const auto box = unionOf (items);
    double area = 0.0;
    for (auto& item : items)
    {
        // The gap is counted with each item, so the square root is the side of a square that would
        // hold them all with their spacing. Four items of 100 by 100 give 53824, whose root is
        // 232, rounded up to 240.
        area += ((double) item.width + layoutGap) * ((double) item.height + layoutGap);
        item.x -= box.getX();
        item.y -= box.getY();
    }

    pushTowardsOrigin (items, alongX);

    const auto targetWidth =
        upToGrid (std::min (std::max ((float) std::sqrt (area), box.getWidth()), maxRowWidth));
    if (std::any_of (items.begin(), items.end(),
                     [targetWidth] (const LayoutItem& item) { return item.x + item.width > targetWidth; }))
        wrapIntoRows (items, targetWidth);

    // A move along one axis can free room along the other, so the passes alternate. The && ends
    // the loop as soon as either pass leaves everything in place.
    while (pushTowardsOrigin (items, alongY) && pushTowardsOrigin (items, alongX))
    {
    }

    const auto packed = unionOf (items);
    return { box.getX(), box.getY(), packed.getWidth(), packed.getHeight() };
}

std::optional<juce::Point<float>> placeLayoutBlock (const std::vector<LayoutItem>& items,
                                                    const std::vector<juce::Rectangle<float>>& obstacles,
                                                    juce::Point<float> desired, juce::Point<float> minOrigin,
                                                    juce::Point<float> maxOrigin)
{
    // std::clamp needs ordered limits, so crossed ones are answered first.
    if (minOrigin.x > maxOrigin.x || minOrigin.y > maxOrigin.y)
        return std::nullopt;

    const juce::Point<float> d { std::clamp (desired.x, minOrigin.x, maxOrigin.x),
                                 std::clamp (desired.y, minOrigin.y, maxOrigin.y) };
    if (obstacles.empty())
        return d;

    std::optional<juce::Point<float>> best;
    float bestDistance = 0.0f;

    for (const bool horizontal : { true, false })
    {
        const auto blocked = blockedIntervals (items, obstacles, horizontal, d);
        const auto start = horizontal ? d.x : d.y;
        const auto lowest = horizontal ? minOrigin.x : minOrigin.y;
        const auto highest = horizontal ? maxOrigin.x : maxOrigin.y;

        // The intervals are sorted by lower end, so one sweep is enough, even where jumping out of
        // one lands in the next. From 200 inside 84 to 316 this gives 316.
        auto forward = start;
        for (auto& b : blocked)
            if (forward > b.lower)
                forward = std::max (forward, b.upper);

        // Sweeps the other way, from the highest lower end down, and leaves a blocked interval at
        // its lower end: 200 becomes 84.
        auto backward = start;
        for (auto b = blocked.rbegin(); b != blocked.rend(); ++b)
            if (backward > b->lower && backward < b->upper)
                backward = b->lower;

        for (const auto candidate : { forward, backward })
        {
            if (candidate < lowest || candidate > highest)
                continue;
            // An unmoved candidate means that no interval contains the start, so the desired point
            // itself is free and nothing can be nearer.
            if (candidate == start)
                return d;

            const juce::Point<float> point =
                horizontal ? juce::Point<float> { candidate, d.y } : juce::Point<float> { d.x, candidate };
            const auto distance = point.getDistanceSquaredFrom (d);
            // Only a strictly nearer point replaces the best, so on a tie the horizontal move wins
            // over the vertical one, and forward over backward.
            if (! best.has_value() || distance < bestDistance)
            {
                best = point;
                bestDistance = distance;
            }
        }
    }
    return best;
}

juce::Rectangle<float> groupLayoutBlock (const ModuleGroup& group, std::vector<LayoutItem>& members)
{
    const auto packed = packLayoutItems (members);
    const auto titled = group.title.isNotEmpty();
    for (auto& member : members)
    {
        // Packing works from 0, so the margin is added afterwards. A member packed at 0, 0 ends at
        // 24, 48 in a titled group and at 24, 24 in an untitled one.
        member.x += groupMargin;
        member.y += groupMargin + (titled ? groupTitleBand : 0.0f);
    }
    return groupMemberFrame (packed, titled);
}
} // namespace nodewharf
