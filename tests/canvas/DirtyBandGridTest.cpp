#include "canvas/DirtyBandGrid.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
std::vector<juce::Rectangle<int>> merged (const DirtyBandGrid& grid)
{
    juce::RectangleList<int> out;
    grid.mergeDirtyRegions (out);
    return { out.begin(), out.end() };
}

TEST (DirtyBandGrid, BandsAreAtLeast48RowsAndAtMostSixteen)
{
    struct Case
    {
        const char* what;
        int height, bandHeight;
    };
    const Case cases[] = {
        { "lower than a band: a single band", 40, 48 },
        { "the canvas's base size", 702, 48 },
        { "tall: sixteen bands", 1600, 100 },
        { "rounded up", 1601, 101 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto grid = initDirtyTileGrid ({ 0, 0, 500, c.height });
        EXPECT_EQ (grid.bandHeight, c.bandHeight);
        EXPECT_LE ((c.height + grid.bandHeight - 1) / grid.bandHeight, DirtyBandGrid::maximumBands);
    }
}

TEST (DirtyBandGrid, ASegmentWidensEachBandItCrossesByItsExtentThere)
{
    auto grid = initDirtyTileGrid ({ 0, 0, 1000, 480 });
    ASSERT_EQ (grid.bandHeight, 48);
    // A diagonal through the first three bands, drawn bottom to top: the order of the ends does not matter.
    grid.markSegmentTiles ({ 144.0f, 144.0f }, { 0.0f, 0.0f }, 2.0f);
    EXPECT_EQ (grid.bands[0], juce::Rectangle<int>::leftTopRightBottom (0, 0, 52, 48));
    EXPECT_EQ (grid.bands[1], juce::Rectangle<int>::leftTopRightBottom (44, 48, 100, 96));
    EXPECT_EQ (grid.bands[2], juce::Rectangle<int>::leftTopRightBottom (92, 96, 146, 144));
    EXPECT_EQ (grid.bands[3], juce::Rectangle<int>::leftTopRightBottom (140, 144, 146, 146));
    EXPECT_TRUE (grid.bands[4].isEmpty());

    // A horizontal segment spans its ends; outside the area nothing is marked.
    auto flat = initDirtyTileGrid ({ 0, 0, 1000, 480 });
    flat.markSegmentTiles ({ 10.0f, 300.0f }, { 400.0f, 300.0f }, 3.0f);
    EXPECT_EQ (flat.bands[6], juce::Rectangle<int>::leftTopRightBottom (7, 297, 403, 303));
    flat.markSegmentTiles ({ 1200.0f, 10.0f }, { 1300.0f, 20.0f }, 3.0f);
    EXPECT_TRUE (flat.bands[0].isEmpty());
}

TEST (DirtyBandGrid, MergedBandsOrTheWholeRegionsWhicheverCostsLess)
{
    // A vertical line: every band it crosses has the same columns, so they merge into one rectangle.
    auto vertical = initDirtyTileGrid ({ 0, 0, 1000, 480 });
    vertical.markSegmentTiles ({ 500.0f, 10.0f }, { 500.0f, 400.0f }, 4.0f);
    EXPECT_EQ (merged (vertical), std::vector<juce::Rectangle<int>> {
                                      juce::Rectangle<int>::leftTopRightBottom (496, 6, 504, 404) });

    // Two small regions far apart cost less than the band that joins them across the canvas.
    auto two = initDirtyTileGrid ({ 0, 0, 1000, 480 });
    two.markSegmentTiles ({ 10.0f, 20.0f }, { 20.0f, 20.0f }, 2.0f);
    two.markSegmentTiles ({ 900.0f, 20.0f }, { 910.0f, 20.0f }, 2.0f);
    two.addClippedRegion ({ 8, 18, 14, 4 });
    two.addClippedRegion ({ 898, 18, 14, 4 });
    EXPECT_EQ (merged (two), (std::vector<juce::Rectangle<int>> { { 8, 18, 14, 4 }, { 898, 18, 14, 4 } }));

    // Regions are clipped to the area; an empty one is not counted.
    auto clipped = initDirtyTileGrid ({ 0, 0, 100, 100 });
    clipped.addClippedRegion ({ 90, 90, 40, 40 });
    clipped.addClippedRegion ({ 200, 200, 10, 10 });
    EXPECT_EQ (clipped.regionCount, 1);
    EXPECT_EQ (clipped.regions[0], juce::Rectangle<int> (90, 90, 10, 10));

    // More than 16 regions: the count stops at 17 and the bands stand, however cheap the regions.
    auto many = initDirtyTileGrid ({ 0, 0, 1000, 480 });
    many.markSegmentTiles ({ 0.0f, 20.0f }, { 999.0f, 20.0f }, 2.0f);
    for (int i = 0; i < 20; ++i)
        many.addClippedRegion ({ i * 40, 20, 2, 2 });
    EXPECT_EQ (many.regionCount, 17);
    EXPECT_EQ (merged (many), std::vector<juce::Rectangle<int>> {
                                  juce::Rectangle<int>::leftTopRightBottom (0, 18, 1000, 22) });
}
} // namespace
} // namespace nodewharf
