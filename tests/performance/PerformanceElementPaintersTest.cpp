/*
 * Checks the element painters without a window, by calling paintPerformanceElement and looking at
 * what it drew. Tests about structure, such as texts, plates and screws, paint into a recording
 * context that lists its fills and glyphs. Tests about light and texture paint into an image and
 * probe its pixels. Each test makes its own target, so nothing drawn carries over, but the brushed
 * texture is one shared image.
 */
#include "performance/PerformanceElementPainters.h"

#include "document/PerformanceElements.h"
#include "support/PixelProbes.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf::test
{
namespace
{
// These must equal the painters' own colours exactly: screws and plates are found by the colour of
// their fill, so a changed shade reads as a missing part.
const juce::Colour screwSlot { 0xff171b1e };
const juce::Colour labelPlate { 0xff1d232b };
const juce::Colour labelText { 0xffece8df };

// Gives both sides the same level. The image starts out transparent, so alpha 0 afterwards means
// that nothing was drawn on that pixel.
juce::Image paintToImage (PerformanceElementKind kind, juce::Rectangle<float> bounds, float level, int width,
                          int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    ui::paintPerformanceElement (g, kind, bounds, level, level, {}, "Aa");
    return image;
}

// Brightness is the largest of the three colour channels, from 0 to 1, so a coloured lamp counts
// as bright as a white one of the same strength.
float brightnessAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getBrightness();
}

/** Everything written, in order: a rotated text reaches the context one glyph at a time. */
juce::String allText (const RecordingGraphicsContext& context)
{
    juce::String written;
    for (const auto* text : context.texts())
        written << text->text;
    return written;
}
} // namespace

TEST (PerformanceElementPaintersTest, EveryKindPaintsInsideItsRectangle)
{
    // Default size, the minimum size and a sliver, each away from the origin so that a painter that draws
    // from (0, 0) instead of the bounds shows.
    for (PerformanceElementKind kind = 0; kind < elementKind::count; ++kind)
    {
        const auto defaultSize = getPerformanceElementDefaultSize (kind);
        const auto minimumSize = getPerformanceElementMinimumSize (kind);
        for (const auto size : { defaultSize, minimumSize, PerformanceElementSize { 9.0f, 7.0f } })
        {
            SCOPED_TRACE (performanceElementKindName (kind) + " " + juce::String (size.width) + " x "
                          + juce::String (size.height));
            // Far larger than the elements need, so that drawing outside the bounds is recorded
            // rather than lost at the edge of the canvas.
            RecordingGraphicsContext context (1200, 1200);
            juce::Graphics g (context);
            // The fractional corner tests rounding as well. The 9 x 7 sliver spans x 40.3 to 49.3
            // and y 31.6 to 38.6, so its marks may cover the whole pixels 40 to 50 and 31 to 39,
            // and no more.
            const juce::Rectangle<float> bounds (40.3f, 31.6f, size.width, size.height);
            PerformanceAppearance appearance;
            ui::paintPerformanceElement (g, kind, bounds, 0.3f, 0.2f, appearance, "Level");

            // A sliver may leave a label no room for its text; everything else marks its rectangle.
            const auto marked = context.markedArea();
            if (! isLabelElementKind (kind))
            {
                EXPECT_FALSE (marked.isEmpty());
            }
            // An empty area has no meaningful position, so a label that drew nothing skips the
            // containment check.
            if (! marked.isEmpty())
            {
                EXPECT_TRUE (
                    bounds.getSmallestIntegerContainer().toFloat().expanded (0.01f).contains (marked))
                    << marked.toString() << "\n"
                    << context.describe();
            }
        }
    }
}

TEST (PerformanceElementPaintersTest, EmptyRectanglesAndUnknownKindsDrawNothing)
{
    struct Case
    {
        const char* what;
        PerformanceElementKind kind;
        juce::Rectangle<float> bounds;
    };
    // Covers each way a size can be empty, and the first value on either side of the valid kinds,
    // which run from 0 to count - 1.
    const Case cases[] = {
        { "a plate of width 0", elementKind::backgroundLabel, { 10, 10, 0, 40 } },
        { "a meter of height 0", elementKind::vuMeter, { 10, 10, 128, 0 } },
        { "a panel of negative width", elementKind::panel, { 10, 10, -5, 40 } },
        { "a kind past the last", elementKind::count, { 10, 10, 100, 100 } },
        { "a negative kind", -1, { 10, 10, 100, 100 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RecordingGraphicsContext context (200, 200);
        juce::Graphics g (context);
        // Full levels and a text are passed, so a painter that ran in spite of the empty bounds
        // would have something to show.
        ui::paintPerformanceElement (g, c.kind, c.bounds, 1.0f, 1.0f, {}, "Text");
        EXPECT_TRUE (context.markedArea().isEmpty()) << context.describe();
    }
}

TEST (PerformanceElementPaintersTest, LabelsDrawTheirTextAndPlates)
{
    struct Case
    {
        const char* what;
        PerformanceElementKind kind;
        bool showLabel;
        bool plate, text;
        juce::Rectangle<float> bounds;
    };
    const juce::Rectangle<float> across (20, 20, 160, 40), upright (20, 20, 40, 160);
    // The plate and the text are expected separately, because hiding the label takes away the text
    // and leaves the plate. A plain label must show no plate in either state.
    const Case cases[] = {
        { "label", elementKind::label, true, false, true, across },
        { "label hidden", elementKind::label, false, false, false, across },
        { "label with background", elementKind::backgroundLabel, true, true, true, across },
        { "label with background hidden keeps its plate", elementKind::backgroundLabel, false, true, false,
          across },
        { "vertical label with background", elementKind::verticalBackgroundLabel, true, true, true, upright },
        { "vertical label hidden", elementKind::verticalLabel, false, false, false, upright },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RecordingGraphicsContext context (300, 300);
        juce::Graphics g (context);
        PerformanceAppearance appearance;
        appearance.showLabel = c.showLabel;
        ui::paintPerformanceElement (g, c.kind, c.bounds, 0.0f, 0.0f, appearance, "Drums");

        EXPECT_EQ (! context.fillsOfColour (labelPlate).empty(), c.plate) << context.describe();
        EXPECT_EQ (allText (context), c.text ? "Drums" : "") << context.describe();
        for (const auto* text : context.texts())
            EXPECT_EQ (text->colour, labelText);
    }
}

TEST (PerformanceElementPaintersTest, AVerticalLabelReadsUpwardsInAFontOfItsWidth)
{
    RecordingGraphicsContext context (300, 300);
    juce::Graphics g (context);
    // The element is 30 wide and 200 long, so the font height tells which side decided it: 0.65 x
    // 30 = 19.5 passes the clamp, while 0.65 x 200 = 130 would be cut to 48.
    ui::paintPerformanceElement (g, elementKind::verticalLabel, { 50, 20, 30, 200 }, 0.0f, 0.0f, {}, "Up");
    const auto glyphs = context.texts();
    // Stops the test when no glyph was drawn, because front() and back() below need at least one.
    ASSERT_EQ (allText (context), "Up") << context.describe();

    // The text's x axis points up the screen, and the second glyph sits above the first.
    const auto& transform = glyphs.front()->transform;
    // Subtracting the transformed origin removes the translation and leaves the direction of the
    // text. Screen y grows downwards, so a negative y points up.
    const auto along = juce::Point<float> (1.0f, 0.0f).transformedBy (transform)
                       - juce::Point<float> (0.0f, 0.0f).transformedBy (transform);
    EXPECT_NEAR (along.x, 0.0f, 1.0e-4f);
    EXPECT_LT (along.y, 0.0f);
    const auto origin = [] (const RecordingGraphicsContext::Entry* glyph)
    { return juce::Point<float>().transformedBy (glyph->transform); };
    EXPECT_LT (origin (glyphs.back()).y, origin (glyphs.front()).y);
    EXPECT_NEAR (origin (glyphs.back()).x, origin (glyphs.front()).x, 1.0e-3f);
    EXPECT_TRUE (juce::Rectangle<float> (50, 20, 30, 200).contains (origin (glyphs.front())));
    // Height clamp (0.65 x 30, 11, 48): the element's width decides it.
    EXPECT_NEAR (glyphs.front()->font.getHeight(), 0.65f * 30.0f, 0.01f);
}

TEST (PerformanceElementPaintersTest, ALightIsUnlitAtSilenceAndFullyLitFromMinusSixDb)
{
    // A round LED of 40 x 20 is a circle of diameter 14 centred in it; probe its lens.
    const auto silent = paintToImage (elementKind::roundLed, { 0, 0, 40, 20 }, 0.0f, 40, 20);
    // The decibels become gains: -30 dB is about 0.032 and -6 dB about 0.501. With 0 and 1.0 these
    // give four steps from silence to full scale.
    const auto quiet =
        paintToImage (elementKind::roundLed, { 0, 0, 40, 20 }, std::pow (10.0f, -30.0f / 20.0f), 40, 20);
    const auto loud =
        paintToImage (elementKind::roundLed, { 0, 0, 40, 20 }, std::pow (10.0f, -6.0f / 20.0f), 40, 20);
    const auto louder = paintToImage (elementKind::roundLed, { 0, 0, 40, 20 }, 1.0f, 40, 20);

    EXPECT_LT (brightnessAt (silent, 20, 10), 0.3f);
    EXPECT_GT (brightnessAt (quiet, 20, 10), brightnessAt (silent, 20, 10) + 0.1f);
    EXPECT_GT (brightnessAt (loud, 20, 10), brightnessAt (quiet, 20, 10) + 0.1f);
    // Equal pixels at 0.501 and 1.0 show that the lamp has reached its end by -6 dB; a lamp still
    // growing brighter would differ here.
    EXPECT_EQ (loud.getPixelAt (20, 10), louder.getPixelAt (20, 10));
    // Green lamp: the lit lens is green.
    const auto lit = loud.getPixelAt (20, 10);
    EXPECT_GT (lit.getGreen(), lit.getRed());

    // No glow when unlit: outside the bezel circle (radius 7 about (20, 10)) nothing is drawn.
    EXPECT_EQ (silent.getPixelAt (11, 10).getAlpha(), 0);
    // Pixel 11 lies about 9 from the centre at 20, outside the bezel's radius of 7, so any colour
    // there comes from the glow.
    EXPECT_GT (loud.getPixelAt (11, 10).getAlpha(), 0);
    EXPECT_EQ (silent.getPixelAt (5, 10).getAlpha(), 0);
    // An unlit lens is dark but still opaque, so the panel behind it does not show through.
    EXPECT_EQ (silent.getPixelAt (20, 10).getAlpha(), 255);
}

TEST (PerformanceElementPaintersTest, ScrewsNeedRoomOnTheScrewedPanelsOnly)
{
    struct Case
    {
        const char* what;
        PerformanceElementKind kind;
        float width, height;
        size_t screws;
    };
    // The sizes sit on both sides of each limit: graphite has screws at 36 and none at 35,
    // bakelite at 44 and none at 43. One side below the limit is enough to drop them all, as 35 x
    // 36 and 43 x 44 show.
    const Case cases[] = {
        { "graphite at 36", elementKind::panel, 36, 36, 4 },
        { "graphite too narrow", elementKind::panel, 35, 36, 0 },
        { "vintage at 36", elementKind::vintagePanel, 36, 36, 4 },
        { "brushed", elementKind::brushedPanel, 120, 80, 4 },
        { "bakelite at 43", elementKind::bakelitePanel, 43, 44, 0 },
        { "bakelite at 44", elementKind::bakelitePanel, 44, 44, 4 },
        { "modern", elementKind::modernPanel, 200, 200, 0 },
        { "plain graphite", elementKind::plainGraphitePanel, 200, 200, 0 },
        { "aluminium side", elementKind::aluminiumSide, 24, 200, 2 },
        { "aluminium side too short", elementKind::aluminiumSide, 24, 59, 0 },
        { "oak side", elementKind::oakSide, 24, 200, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RecordingGraphicsContext context (300, 300);
        juce::Graphics g (context);
        ui::paintPerformanceElement (g, c.kind, { 10, 10, c.width, c.height }, 0.0f, 0.0f, {}, {});
        // Each screw is expected to fill its slot once in this colour, so the number of fills is
        // the number of screws.
        EXPECT_EQ (context.fillsOfColour (screwSlot).size(), c.screws);
    }
}

// The small meter is half of 128 x 80 and stands at (10, 20), so each legend coordinate must be
// the offset plus half the full one: a legend at x = 40 in the full meter belongs at 10 + 20 = 30
// in the small one.
TEST (PerformanceElementPaintersTest, AMeterBelowItsMinimumSizeIsItsMinimumLayoutScaledDown)
{
    RecordingGraphicsContext small (200, 200), full (200, 200);
    {
        juce::Graphics g (small);
        ui::paintPerformanceElement (g, elementKind::vuMeter, { 10, 20, 64, 40 }, 0.5f, 0.5f, {}, {});
    }
    {
        juce::Graphics g (full);
        ui::paintPerformanceElement (g, elementKind::vuMeter, { 0, 0, 128, 80 }, 0.5f, 0.5f, {}, {});
    }
    const auto* smallLegend = small.findText ("VU");
    const auto* fullLegend = full.findText ("VU");
    ASSERT_NE (smallLegend, nullptr) << small.describe();
    ASSERT_NE (fullLegend, nullptr);
    EXPECT_NEAR (smallLegend->bounds.getWidth(), fullLegend->bounds.getWidth() * 0.5f, 0.05f);
    EXPECT_NEAR (smallLegend->bounds.getX(), 10.0f + fullLegend->bounds.getX() * 0.5f, 0.05f);
    EXPECT_NEAR (smallLegend->bounds.getY(), 20.0f + fullLegend->bounds.getY() * 0.5f, 0.05f);
}

TEST (PerformanceElementPaintersTest, AMeterElementReadsItsLevels)
{
    RecordingGraphicsContext context (400, 200);
    juce::Graphics g (context);
    // Different levels show that each side reads its own: 20 log10 (0.5) is -6.02 and 20 log10
    // (0.1) is -20.
    ui::paintPerformanceElement (g, elementKind::stereoDigitalMeter, { 10, 10, 260, 80 }, 0.5f, 0.1f, {}, {});
    EXPECT_NE (context.findText ("-6.02"), nullptr) << context.describe();
    EXPECT_NE (context.findText ("-20"), nullptr);
}

TEST (PerformanceElementPaintersTest, TheBrushedTextureIsStreakedAcross)
{
    const auto& texture = ui::brushedMetalTexture();
    // The loops below use 512 and 511 as literal column numbers, so a texture of another size must
    // stop the test here.
    ASSERT_EQ (texture.getWidth(), 512);
    ASSERT_EQ (texture.getHeight(), 128);
    // The same pixel data on a second call shows that the texture is kept and shared, not built
    // again for each paint.
    EXPECT_TRUE (texture.getPixelData() == ui::brushedMetalTexture().getPixelData());

    // Neighbours along a row share 23 of their 24 samples; rows are independent.
    double alongRows = 0.0, acrossRows = 0.0;
    // Stops one row early because each pixel is also compared with the one below it. Columns need
    // no such limit: x + 1 wraps from 511 to 0. Both sums therefore hold 127 x 512 differences and
    // can be compared directly.
    for (int y = 0; y + 1 < texture.getHeight(); ++y)
        for (int x = 0; x < texture.getWidth(); ++x)
        {
            const auto here = texture.getPixelAt (x, y);
            alongRows +=
                std::abs ((int) here.getAlpha() - (int) texture.getPixelAt ((x + 1) % 512, y).getAlpha());
            acrossRows += std::abs ((int) here.getAlpha() - (int) texture.getPixelAt (x, y + 1).getAlpha());
        }
    // Streaks mean small steps along a row and large ones between rows; plain noise would make the
    // two sums about equal and fail the factor of 3.
    EXPECT_LT (alongRows * 3.0, acrossRows);

    // The row wraps: the last column continues into the first as smoothly as any other pair.
    double seam = 0.0;
    for (int y = 0; y < texture.getHeight(); ++y)
        seam += std::abs ((int) texture.getPixelAt (511, y).getAlpha()
                          - (int) texture.getPixelAt (0, y).getAlpha());
    // alongRows / 511 is about what one pair of neighbouring columns adds up to over the height,
    // so the seam may be at most three times as rough as an average pair.
    EXPECT_LT (seam, 3.0 * alongRows / 511.0);
}

TEST (PerformanceElementPaintersTest, TheBrushedTextureIsAnchoredToThePanel)
{
    // The same panel anywhere shows the same streaks: the texture starts at the panel's corner. Edges and
    // gradients may round a few pixels apart; streaks anchored elsewhere would change most of them.
    for (const auto kind : { elementKind::brushedPanel, elementKind::plainMetalPanel })
    {
        SCOPED_TRACE (kind);
        const auto atOrigin = paintToImage (kind, { 0, 0, 120, 80 }, 0.0f, 200, 160);
        // The offsets are odd and unequal, so a texture anchored to the image instead of the panel
        // would be shifted in both directions. The panel still fits: 37 + 120 = 157 and 21 + 80 =
        // 101.
        const auto moved = paintToImage (kind, { 37, 21, 120, 80 }, 0.0f, 200, 160);
        // Both clips are 120 x 80 with the panel's corner at (0, 0), so they compare pixel by
        // pixel. Fewer than 96 of the 9600 pixels may differ.
        EXPECT_LT (differingPixels (atOrigin.getClippedImage ({ 0, 0, 120, 80 }),
                                    moved.getClippedImage ({ 37, 21, 120, 80 })),
                   120 * 80 / 100);
    }
}

TEST (PerformanceElementPaintersTest, DisplayNamesComeFromThePaletteRows)
{
    struct Case
    {
        PerformanceElementKind kind;
        const char* name;
    };
    const Case cases[] = {
        { elementKind::panel, "Graphite panel" },
        { elementKind::vuMeter, "Stereo VU" },
        { elementKind::rubberSide, "Rubber side" },
        { elementKind::verticalBackgroundLabel, "Vertical label with background" },
        { elementKind::stereoBenchDigitalMeter, "Stereo bench digital" },
        { elementKind::count, "" },
        { -1, "" },
    };
    // Kinds outside the valid range must give an empty name rather than read past the rows.
    for (const auto& c : cases)
        EXPECT_EQ (ui::performanceElementDisplayName (c.kind), juce::String (c.name)) << c.kind;
    // Catches a kind that is added without a palette row, which the table above would not notice.
    for (PerformanceElementKind kind = 0; kind < elementKind::count; ++kind)
        EXPECT_TRUE (ui::performanceElementDisplayName (kind).isNotEmpty()) << kind;
}
} // namespace nodewharf::test
