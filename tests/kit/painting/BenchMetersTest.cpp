/*
 * Paints three kinds of level meter into a recording graphics context and checks the shapes that
 * were filled. Parts are found by their exact colour, then counted or measured, so no pixels are
 * compared. The tests cover how dials fit their area, how a level is spelled in segments, and how
 * many cells a dot strip has at a given width.
 */
#include "kit/painting/BenchMeters.h"

#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf::test
{
namespace
{
// These have to equal the colours the painters use for the parts looked up. After a change of
// palette the look-ups would find nothing and the counts would fail.
const juce::Colour dialRing { 0xff101619 };
const juce::Colour benchSegment { 0xffef573b };
const juce::Colour unlitSegment { 0xff462720 };
const juce::Colour dotInk { 0xfff2c374 };
const juce::Colour dotRed { 0xffed7865 };
} // namespace

TEST (BenchMetersTest, RoundDialsAreFittedIntoTheirHalves)
{
    struct Case
    {
        float width, height;
        std::vector<juce::Rectangle<float>> rings;
    };
    // At 320 by 160 each half is a 160 square with its ring 10 in from the edge, the second one
    // 160 further right. At height 100 the ring shrinks to 140 x 0.625 = 87.5 and starts at 30 +
    // 6.25 = 36.25.
    const Case cases[] = {
        { 320, 160, { { 10, 10, 140, 140 }, { 170, 10, 140, 140 } } },
        // Scale 100 / 160, each 100-unit square centred in its 160-wide half.
        { 320, 100, { { 36.25f, 6.25f, 87.5f, 87.5f }, { 196.25f, 6.25f, 87.5f, 87.5f } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.height);
        RecordingGraphicsContext context (400, 200);
        juce::Graphics g (context);
        ui::paintRoundVuMeter (g, { 0, 0, c.width, c.height }, 0.5f, 0.5f, true, {});
        const auto rings = context.fillsOfColour (dialRing);
        // Stops the test on a mismatch, because the loop indexes both lists by the same counter.
        ASSERT_EQ (rings.size(), c.rings.size()) << context.describe();
        for (size_t i = 0; i < rings.size(); ++i)
            EXPECT_LT (rings[i]->bounds.getTopLeft().getDistanceFrom (c.rings[i].getTopLeft())
                           + std::abs (rings[i]->bounds.getWidth() - c.rings[i].getWidth()),
                       0.2f)
                << rings[i]->bounds.toString();
    }
}

TEST (BenchMetersTest, TheDigitalBenchReadoutSpellsTheReadingInSegments)
{
    struct Case
    {
        float level;
        const char* reading;
        /** Lit segments of the characters, and the dots. */
        int litSegments, dots;
    };
    // The reading is 20 log10 of the level, so 0.5 gives -6.02 and 1 gives 0. A level of 0.001,
    // which is -60 dB, already reads as silence, with one lit segment for each hyphen.
    const Case cases[] = {
        { 0.0f, "--", 2, 0 },
        { 0.001f, "--", 2, 0 },
        // "-6.02": 1 + 6 + 6 + 5 lit, one full stop.
        { 0.5f, "-6.02", 18, 1 },
        { 1.0f, "0", 6, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.reading);
        RecordingGraphicsContext context (300, 100);
        juce::Graphics g (context);
        ui::paintBenchMeter (g, { 0, 0, 220, 64 }, c.level, 0.0f, false, true, {});
        int lit = 0, dots = 0;
        for (const auto* fill : context.fillsOfColour (benchSegment))
        {
            // A full stop has the same colour as a lit segment and is told apart by being small in
            // both directions.
            if (fill->bounds.getWidth() < 2.5f && fill->bounds.getHeight() < 2.5f)
            {
                ++dots;
                // The full stop sits after "-6", at 40 + 2 x 20, and the digits after it advance only 8.
                EXPECT_NEAR (fill->bounds.getX(), 81.25f, 0.1f);
                continue;
            }
            ++lit;
        }
        EXPECT_EQ (lit, c.litSegments);
        EXPECT_EQ (dots, c.dots);
        // Every character but the full stop has seven segments, lit or not. "-6.02" has four such
        // characters, so 18 lit and 10 unlit make 28.
        const int characters = (int) juce::String (c.reading).removeCharacters (".").length();
        EXPECT_EQ (lit + (int) context.fillsOfColour (unlitSegment).size(), 7 * characters);
    }
}

TEST (BenchMetersTest, DotMatrixStripsKeepTheirCellCountAndARedLastTenth)
{
    struct Case
    {
        float width;
        // The counts below fit one cell for each 5 units of strip, held between 8 and 32. Width
        // 171 leaves 80 and gives 16, width 100 leaves 9 and gives 8, and width 600 leaves 509 and
        // gives 32.
        int cells;
    };
    // The strip is the width less 10 for the screen, 16 for the margins, 13 for the letter, 7 and 45 for the
    // gap and value.
    const Case cases[] = { { 100, 8 }, { 251, 32 }, { 600, 32 }, { 171, 16 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        RecordingGraphicsContext context (700, 100);
        juce::Graphics g (context);
        // Both levels are full, so every dot is lit and the two colours account for them all.
        ui::paintScreenMeter (g, { 0, 0, c.width, 60 }, 1.0f, 1.0f, false, true, {});
        const auto ink = context.fillsOfColour (dotInk).size(),
                   redDots = context.fillsOfColour (dotRed).size();
        EXPECT_EQ ((int) (ink + redDots), 4 * c.cells);
        // The first red cell is found by rounding up: of 32 cells 29 are plain and 3 red, of 16
        // one is red, and of 8 none, since 7.2 rounds up to 8.
        EXPECT_EQ ((int) redDots, 4 * (c.cells - (int) std::ceil (0.9f * (float) c.cells)));
    }
}
} // namespace nodewharf::test
