/*
 * Records dirty areas in two forms, one growing rectangle per horizontal band and a short list of
 * whole rectangles, and gives out whichever is estimated cheaper to paint. The grid has to come
 * from initDirtyTileGrid before anything is marked, because marks are clipped to its area and band
 * numbers are found by dividing by its band height. The two forms are alternatives, not a sum: the
 * output is taken from one of them alone.
 */
#include "canvas/DirtyBandGrid.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace nodewharf
{
namespace
{
constexpr int smallestBand = 48;

int64_t costOf (const juce::Rectangle<int>* rectangles, size_t count)
{
    // Area plus a fixed charge per rectangle, so many small ones can cost more than one large one.
    // Overlaps count twice, and the cast makes the product 64-bit.
    int64_t cost = 0;
    for (size_t i = 0; i < count; ++i)
        if (! rectangles[i].isEmpty())
            cost += (int64_t) rectangles[i].getWidth() * rectangles[i].getHeight()
                    + DirtyBandGrid::costPerRectangle;
    return cost;
}
} // namespace

DirtyBandGrid initDirtyTileGrid (juce::Rectangle<int> area)
{
    DirtyBandGrid grid;
    grid.area = area;
    // Dividing with rounding up lets the permitted number of bands cover the full height; the
    // lower limit also keeps the later divisor above zero.
    grid.bandHeight = std::max (smallestBand, (area.getHeight() + DirtyBandGrid::maximumBands - 1)
                                                  / DirtyBandGrid::maximumBands);
    return grid;
}

void DirtyBandGrid::markSegmentTiles (juce::Point<float> a, juce::Point<float> b, float margin)
{
    // With `a` as the upper end, the divisor in xAt is positive for any segment that is not
    // horizontal.
    if (b.y < a.y)
        std::swap (a, b);
    const auto left = (int) std::floor (std::min (a.x, b.x) - margin);
    const auto right = (int) std::ceil (std::max (a.x, b.x) + margin);
    const auto top = (int) std::floor (a.y - margin), bottom = (int) std::ceil (b.y + margin);
    const auto box =
        juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom).getIntersection (area);
    if (box.isEmpty())
        return;

    const auto xAt = [&] (float y)
    {
        // A horizontal segment has no single x for a y, so both ends are returned and its full
        // width is marked.
        if (b.y == a.y)
            return std::pair { a.x, b.x };
        const auto t = juce::jlimit (0.0f, 1.0f, (y - a.y) / (b.y - a.y));
        const auto x = a.x + t * (b.x - a.x);
        return std::pair { x, x };
    };
    const auto firstBand = (box.getY() - area.getY()) / bandHeight;
    // The bottom edge is exclusive: a box ending 96 below the top with bands of 48 ends in band 95
    // / 48 = 1, not 2.
    const auto lastBand = std::min ((box.getBottom() - 1 - area.getY()) / bandHeight, maximumBands - 1);
    for (auto band = firstBand; band <= lastBand; ++band)
    {
        const auto y0 = std::max (box.getY(), area.getY() + band * bandHeight);
        const auto y1 = std::min (box.getBottom(), area.getY() + (band + 1) * bandHeight);
        // Sampling a margin beyond the band catches the line's thickness at its edges. From (0, 0)
        // to (100, 100) with margin 2, band 48 to 96 samples y 46 and 98 and marks x 44 to 100.
        const auto [upperA, upperB] = xAt ((float) y0 - margin);
        const auto [lowerA, lowerB] = xAt ((float) y1 + margin);
        const auto low = std::min ({ upperA, upperB, lowerA, lowerB });
        const auto high = std::max ({ upperA, upperB, lowerA, lowerB });
        const auto x0 = std::max (box.getX(), (int) std::floor (low - margin));
        const auto x1 = std::min (box.getRight(), (int) std::ceil (high + margin));
        if (x1 <= x0 || y1 <= y0)
            continue;
        const auto span = juce::Rectangle<int>::leftTopRightBottom (x0, y0, x1, y1);
        auto& r = bands[(size_t) band];
        r = r.isEmpty() ? span : r.getUnion (span);
    }
}

void DirtyBandGrid::addClippedRegion (juce::Rectangle<int> r)
{
    const auto clipped = r.getIntersection (area);
    // The count may go one past the maximum. That value marks an overflow, and mergeDirtyRegions
    // then ignores the list, which lacks the regions that did not fit.
    if (clipped.isEmpty() || regionCount > maximumRegions)
        return;
    if (regionCount < maximumRegions)
        regions[(size_t) regionCount] = clipped;
    ++regionCount;
}

void DirtyBandGrid::mergeDirtyRegions (juce::RectangleList<int>& out) const
{
    out.clear();
    juce::Rectangle<int> current;
    std::vector<juce::Rectangle<int>> merged;
    // Neighbours join only when they share both sides and touch vertically, or share top and
    // bottom and touch sideways, so a union adds no clean pixels. Spans 0..100 in two adjoining
    // bands become one rectangle; 0..100 and 0..90 stay two.
    for (const auto& band : bands)
    {
        if (band.isEmpty())
            continue;
        if (current.isEmpty())
            current = band;
        else if (band.getX() == current.getX() && band.getRight() == current.getRight()
                 && band.getY() <= current.getBottom() && band.getBottom() >= current.getY())
            current = current.getUnion (band);
        else if (band.getY() == current.getY() && band.getBottom() == current.getBottom()
                 && band.getX() <= current.getRight() && band.getRight() >= current.getX())
            current = current.getUnion (band);
        else
        {
            merged.push_back (current);
            current = band;
        }
    }
    if (! current.isEmpty())
        merged.push_back (current);

    // A tie goes to the bands. With no band marked their cost is 0, which the list cannot
    // undercut.
    if (regionCount >= 1 && regionCount <= maximumRegions
        && costOf (regions.data(), (size_t) regionCount) < costOf (merged.data(), merged.size()))
    {
        for (int i = 0; i < regionCount; ++i)
            if (! regions[(size_t) i].isEmpty())
                out.addWithoutMerging (regions[(size_t) i]);
        return;
    }
    for (const auto& r : merged)
        out.addWithoutMerging (r);
}
} // namespace nodewharf
