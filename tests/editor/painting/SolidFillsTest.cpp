/*
 * Checks fillAllOpaque and fillPixelsOfRow against JUCE's fillAll and one-pixel fillRect calls, by
 * painting both ways through the same clip and counting differing pixels. The first test uses an
 * opaque colour at several origins, the second a translucent colour and a renderer that records
 * its fills.
 */
#include "editor/painting/SolidFills.h"

#include "support/PixelProbes.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf::ui
{
namespace
{
constexpr int side = 64;
const juce::Colour under (0x80406080), fill (0xFF2C3440);

/** Paints over a translucent ground through a clip of several rectangles, moved by whole pixels, with `g`'s
    colour set to the fill. */
juce::Image paintThrough (juce::Point<int> offset, const std::function<void (juce::Graphics&)>& paint)
{
    return test::paintImage (
        side, side,
        [&] (juce::Graphics& g)
        {
            // Cut out before the origin moves, so columns 10 to 14 and rows 30 to 33 stay bare at
            // each offset.
            g.excludeClipRegion ({ 10, 0, 5, side });
            g.excludeClipRegion ({ 0, 30, side, 4 });
            g.setOrigin (offset);
            g.setColour (fill);
            paint (g);
        },
        under);
}
} // namespace

TEST (SolidFills, SetThePixelsJuceFillsSet)
{
    const juce::Point<int> offsets[] = { { 0, 0 }, { 7, -3 }, { -20, 12 } };
    // Some fall outside the image or into the cut columns, depending on the offset: 11 and 12 are
    // cut at offset 0, while 3 lands on column 10 at offset 7.
    const std::vector<int> dots { -30, -1, 0, 3, 11, 12, 29, 40, 63, 70 };
    for (const auto offset : offsets)
    {
        SCOPED_TRACE (offset.toString());
        EXPECT_EQ (
            test::differingPixels (paintThrough (offset, [] (juce::Graphics& g) { fillAllOpaque (g, fill); }),
                                   paintThrough (offset, [] (juce::Graphics& g) { g.fillAll (fill); })),
            0);
        for (const auto row : { -25, 0, 5, 31, 40, 63 })
        {
            SCOPED_TRACE (row);
            const auto dotted =
                paintThrough (offset, [&] (juce::Graphics& g) { fillPixelsOfRow (g, dots, row); });
            const auto one = paintThrough (offset,
                                           [&] (juce::Graphics& g)
                                           {
                                               for (const auto x : dots)
                                                   g.fillRect (x, row, 1, 1);
                                           });
            EXPECT_EQ (test::differingPixels (dotted, one), 0);
        }
    }
}

TEST (SolidFills, LeaveOtherFillsToJuce)
{
    // A translucent colour blends: JUCE draws it.
    const auto translucent = under.withAlpha ((juce::uint8) 0x60);
    const auto paint = [&] (bool ours)
    {
        return paintThrough ({ 2, 2 },
                             [&] (juce::Graphics& g)
                             {
                                 g.setColour (translucent);
                                 if (ours)
                                     fillPixelsOfRow (g, { 1, 5, 20 }, 4);
                                 else
                                     for (const auto x : { 1, 5, 20 })
                                         g.fillRect (x, 4, 1, 1);
                                 // Comes after the row, so its pixels are blended twice and both
                                 // functions show in one comparison.
                                 ours ? fillAllOpaque (g, translucent) : g.fillAll (translucent);
                             });
    };
    EXPECT_EQ (test::differingPixels (paint (true), paint (false)), 0);

    test::RecordingGraphicsContext recording (side, side);
    juce::Graphics g (recording);
    // No colour is set on `g` here, so a recorded fill of this colour comes from the argument.
    fillAllOpaque (g, fill);
    EXPECT_FALSE (recording.fillsOfColour (fill).empty()) << "another renderer";
}
} // namespace nodewharf::ui
