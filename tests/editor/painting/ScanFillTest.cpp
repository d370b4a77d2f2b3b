/*
 * Checks fillPathScanned against juce::Graphics::fillPath by filling the same shape both ways on
 * two fresh copies of one backdrop and comparing the stored pixels. Shapes are stroked curves,
 * rings, stacked discs and random polygons, under both winding rules and with plain or gradient
 * paint. Further tests cover an area that is to be left out, and clips and fills for which the
 * function returns false and must draw nothing. The helpers depend on order: the clip is set
 * before the transform, and the transform before the outline is made.
 */
#include "editor/painting/ScanFill.h"

#include <gtest/gtest.h>

#include <vector>

namespace nodewharf::ui
{
namespace
{
constexpr int width = 300, height = 200;

/** A backdrop with varied and transparent pixels, so that every blend shows. */
juce::Image backdrop()
{
    // The software image type is asked for by name, so that JUCE's software renderer draws on any
    // platform. The image starts cleared, and the lower half stays transparent outside the
    // ellipse.
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xC0203040), 0.0f, 0.0f, juce::Colour (0x60E0A070),
                                             300.0f, 0.0f, false));
    g.fillRect (0, 0, width, height / 2);
    g.setColour (juce::Colour (0xFF101418));
    g.fillEllipse (40.0f, 80.0f, 120.0f, 90.0f);
    return image;
}

/** What a shape is filled with: the colour alone, or a gradient from it. */
enum class Paint
{
    colour,
    linearGradient,
    radialGradient
};

// One stroked cubic curve and how to fill it. Points, width and `dy` are in units before
// `transform`, while `clip` is in image pixels. The last two members have defaults, so a case that
// needs neither can end at its clip.
struct Case
{
    const char* name;
    juce::Point<float> start, control1, control2, end;
    float strokeWidth, dy;
    juce::AffineTransform transform;
    juce::uint32 colour;
    /** Empty for the whole image. */
    juce::Rectangle<int> clip;
    Paint paint = Paint::colour;
    bool evenOdd = false;
};

/** Sets `c`'s paint: gradients run from its colour to a translucent one across the middle of the image. */
void setPaint (juce::Graphics& g, Paint paint, juce::uint32 colour)
{
    // The gradient's points go through the transform of `g` as the shape does. Under scale (0.122,
    // 0.2) and translation (3.3, 1.7), the start (60, 30) lands at about (10.6, 7.7) and the end
    // (240, 170) at about (32.6, 35.7), so a radial gradient is squeezed into an ellipse there.
    const juce::Colour from (colour), to (0x60E0C040);
    if (paint == Paint::colour)
        g.setColour (from);
    else
        g.setGradientFill (
            juce::ColourGradient (from, 60.0f, 30.0f, to, 240.0f, 170.0f, paint == Paint::radialGradient));
}

/** The stroke's outline as `Graphics::strokePath` makes it. */
juce::Path outlineOf (const Case& c, juce::Graphics& g)
{
    // `g` must already have its transform when this is called: its pixel scale sets how finely the
    // stroker follows the curve. The shift by `dy` is part of the stroking, so it is scaled later
    // with the rest of the outline.
    juce::Path curve, outline;
    curve.startNewSubPath (c.start);
    curve.cubicTo (c.control1, c.control2, c.end);
    juce::PathStrokeType (c.strokeWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (outline, curve, juce::AffineTransform::translation (0.0f, c.dy),
                            g.getInternalContext().getPhysicalPixelScaleFactor());
    // Set after the stroking, which puts its target path back to non-zero winding.
    outline.setUsingNonZeroWinding (! c.evenOdd);
    return outline;
}

/** The pixels as stored, premultiplied. */
std::vector<juce::uint32> pixelsOf (const juce::Image& image)
{
    // Reads the raw words, since un-premultiplying could round two different stored pixels to the
    // same colour. It goes line by line because a line in memory may be longer than its pixels.
    // The image must be ARGB and of the constant size, and the pixel at (x, y) ends up at index y
    // * width + x.
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    std::vector<juce::uint32> pixels;
    for (int y = 0; y < height; ++y)
    {
        const auto* line = reinterpret_cast<const juce::uint32*> (data.getLinePointer (y));
        pixels.insert (pixels.end(), line, line + width);
    }
    return pixels;
}

// Draws the case on a new backdrop, through fillPathScanned or through JUCE. `leftOut` is in image
// pixels whatever the transform, and the empty default leaves nothing out.
juce::Image filled (const Case& c, bool ours, juce::Rectangle<int> leftOut = {})
{
    auto image = backdrop();
    juce::Graphics g (image);
    // An empty rectangle must not reach reduceClipRegion, which would then clip everything away.
    // Clipping before addTransform keeps the rectangle in image pixels.
    if (! c.clip.isEmpty())
        g.reduceClipRegion (c.clip);
    g.addTransform (c.transform);
    setPaint (g, c.paint, c.colour);
    const auto outline = outlineOf (c, g);
    if (ours)
        EXPECT_TRUE (fillPathScanned (g, outline, {}, leftOut)) << c.name;
    else
        g.fillPath (outline);
    return image;
}

/** A stroke wide enough for whole runs of full pixels between its edges. */
const Case wideOpaqueCable { "wide opaque cable at full size",
                             { 10, 30 },
                             { 120, 190 },
                             { 200, 190 },
                             { 290, 40 },
                             14.0f,
                             0.0f,
                             {},
                             0xFFEFB082,
                             {} };

TEST (ScanFill, GivesJuceFillsPixelsByteForByte)
{
    // Takes the long cable's ends from (40, 300) to about (8.2, 38.3) and from (2100, 420) to
    // about (259.5, 52.9), within the image. A width of 5.4 becomes about 0.66 of a pixel, so the
    // thin cables consist mostly of partly covered pixels.
    const auto fitted = juce::AffineTransform::scale (0.122f).translated (3.3f, 1.7f);
    const Case cases[] = {
        { "thin sagging cable at the fitted zoom",
          { 40, 300 },
          { 600, 900 },
          { 1400, 900 },
          { 2100, 420 },
          6.0f * 0.9f,
          1.5f,
          fitted,
          0x3D000000,
          {} },
        { "hair-thin highlight",
          { 40, 300 },
          { 600, 900 },
          { 1400, 900 },
          { 2100, 420 },
          1.0f,
          -0.65f,
          fitted,
          0x4CF0C0A0,
          {} },
        { "steep cable",
          { 500, 20 },
          { 560, 600 },
          { 640, 1000 },
          { 700, 1500 },
          4.8f,
          0.0f,
          fitted,
          0xA8704030,
          {} },
        { "upright and level stubs",
          { 100.0f, 10.0f },
          { 100.0f, 60.0f },
          { 100.0f, 120.0f },
          { 100.0f, 180.0f },
          3.0f,
          0.0f,
          juce::AffineTransform::translation (0.5f, 0.25f),
          0xFF80E0B0,
          {} },
        wideOpaqueCable,
        { "a loop over itself",
          { 20, 150 },
          { 400, -100 },
          { -100, -100 },
          { 280, 160 },
          9.0f,
          0.0f,
          {},
          0xB0BCA5EB,
          {} },
        { "beyond every edge of the image",
          { -60, 100 },
          { 100, 400 },
          { 200, -200 },
          { 380, 90 },
          5.0f,
          0.0f,
          {},
          0x908DD5BD,
          {} },
        { "inside a clip rectangle",
          { 10, 30 },
          { 120, 190 },
          { 200, 190 },
          { 290, 40 },
          7.0f,
          0.0f,
          juce::AffineTransform::scale (0.8f),
          0xC0E05A3C,
          { 60, 40, 130, 90 } },
        // Where the outline crosses itself, even-odd leaves a hole that non-zero fills.
        { "a loop over itself, even-odd",
          { 20, 150 },
          { 400, -100 },
          { -100, -100 },
          { 280, 160 },
          9.0f,
          0.0f,
          {},
          0xB0BCA5EB,
          {},
          Paint::colour,
          true },
        { "a loop in a gradient",
          { 20, 150 },
          { 400, -100 },
          { -100, -100 },
          { 280, 160 },
          9.0f,
          0.0f,
          {},
          0xFFBCA5EB,
          {},
          Paint::linearGradient },
        { "a radial gradient in a clip rectangle, even-odd",
          { 10, 30 },
          { 120, 190 },
          { 200, 190 },
          { 290, 40 },
          12.0f,
          0.0f,
          juce::AffineTransform::scale (0.8f),
          0xF0E05A3C,
          { 60, 40, 130, 90 },
          Paint::radialGradient,
          true },
        { "a radial gradient under a scale",
          { 40, 300 },
          { 600, 900 },
          { 1400, 900 },
          { 2100, 420 },
          60.0f,
          0.0f,
          juce::AffineTransform::scale (0.122f, 0.2f).translated (3.3f, 1.7f),
          0xFF80E0B0,
          {},
          Paint::radialGradient },
    };
    for (const auto& c : cases)
    {
        const auto theirs = pixelsOf (filled (c, false)), ours = pixelsOf (filled (c, true));
        const auto before = pixelsOf (backdrop());
        int differing = 0, drawn = 0;
        for (size_t i = 0; i < before.size(); ++i)
        {
            differing += ours[i] != theirs[i] ? 1 : 0;
            drawn += theirs[i] != before[i] ? 1 : 0;
        }
        // If the shape missed the image, both results would equal the backdrop and agree without
        // showing anything.
        EXPECT_GT (drawn, 20) << c.name;
        EXPECT_EQ (differing, 0) << c.name;
    }
}

TEST (ScanFill, RingsAndStackedDiscsUnderEitherWinding)
{
    // Rings as jacks and knobs draw them, from a few pixels across to large, and discs stacked up to four
    // deep, where the even-odd level folds back over each second turn.
    const auto ring = [] (juce::Point<float> centre, float diameter, float thickness)
    {
        // Both circles run the same way round, so non-zero winding fills the whole disc and only
        // even-odd leaves the band. With diameter 20.7 and thickness 0.75 the circles are 21.45
        // and 19.95 across, and at scale 0.1219 the outer one covers about 2.6 pixels.
        juce::Path p;
        const auto circle = juce::Rectangle<float> (diameter, diameter).withCentre (centre);
        p.addEllipse (circle.expanded (thickness / 2.0f));
        p.addEllipse (circle.reduced (thickness / 2.0f));
        return p;
    };
    const auto stacked = []
    {
        juce::Path p;
        // Each disc lies 25 right of and 9 below the last, and a point such as (142, 103) is
        // inside all four. Even-odd fills where one or three discs overlap and leaves two or four
        // empty, while non-zero fills them all.
        for (int i = 0; i < 4; ++i)
            p.addEllipse (30.0f + 25.0f * (float) i, 20.0f + 9.0f * (float) i, 150.0f, 140.0f);
        return p;
    };
    const struct
    {
        const char* name;
        juce::Path shape;
        juce::AffineTransform transform;
        Paint paint;
        juce::uint32 colour;
    } cases[] = {
        { "thin ring at the fitted zoom", ring ({ 400.0f, 300.0f }, 20.7f, 0.75f),
          juce::AffineTransform::scale (0.1219f).translated (3.37f, 4.81f), Paint::colour, 0xCCE0E8F0 },
        { "ring at full size", ring ({ 100.0f, 90.0f }, 15.4f, 1.1f), {}, Paint::colour, 0xFFD9DCD5 },
        { "ring between pixels, large", ring ({ 30.3f, 29.6f }, 25.0f, 1.3f),
          juce::AffineTransform::scale (3.7f).translated (-40.0f, -25.0f), Paint::linearGradient,
          0xFF77AADD },
        { "stacked discs", stacked(), {}, Paint::colour, 0xE0305070 },
        { "stacked discs in a gradient", stacked(), juce::AffineTransform::translation (0.4f, 0.7f),
          Paint::radialGradient, 0xFF305070 },
    };
    for (const auto& c : cases)
        for (const auto evenOdd : { false, true })
        {
            SCOPED_TRACE (juce::String (c.name) + (evenOdd ? ", even-odd" : ", non-zero"));
            // The cases are const and each is drawn under both rules, so the winding is set on a
            // copy.
            auto shape = c.shape;
            shape.setUsingNonZeroWinding (! evenOdd);
            const auto draw = [&] (bool ours)
            {
                auto image = backdrop();
                juce::Graphics g (image);
                g.addTransform (c.transform);
                setPaint (g, c.paint, c.colour);
                if (ours)
                    EXPECT_TRUE (fillPathScanned (g, shape));
                else
                    g.fillPath (shape);
                return pixelsOf (image);
            };
            const auto theirs = draw (false), before = pixelsOf (backdrop());
            EXPECT_EQ (draw (true), theirs);
            EXPECT_NE (theirs, before);
        }
}

TEST (ScanFill, RandomPolygonsUnderEitherWinding)
{
    // Straight edges of every slope, from a few to dozens crossing one line, some reaching past the image's
    // sides: each line's points come from many edges leaning either way and get clamped to the sides.
    juce::Random random (20261228);
    // Gives values from -0.2 to 1.2 times `reach`: x from -60 to 360 and y from -40 to 240, which
    // puts some corners outside the image on each side. The fixed seed repeats the same sequence
    // of numbers in each run.
    const auto coordinate = [&] (float reach) { return (random.nextFloat() * 1.4f - 0.2f) * reach; };
    for (int polygon = 0; polygon < 60; ++polygon)
    {
        juce::Path shape;
        // From 3 to 42 corners. The polygon is built once, before either drawing, so both fills
        // get the same shape.
        const auto corners = 3 + random.nextInt (40);
        shape.startNewSubPath (coordinate ((float) width), coordinate ((float) height));
        for (int corner = 1; corner < corners; ++corner)
            shape.lineTo (coordinate ((float) width), coordinate ((float) height));
        shape.closeSubPath();
        shape.setUsingNonZeroWinding (polygon % 2 == 0);
        SCOPED_TRACE (polygon);
        const auto draw = [&] (bool ours)
        {
            auto image = backdrop();
            juce::Graphics g (image);
            g.setColour (juce::Colour (0xD0E08030));
            if (ours)
                EXPECT_TRUE (fillPathScanned (g, shape));
            else
                g.fillPath (shape);
            return pixelsOf (image);
        };
        EXPECT_EQ (draw (true), draw (false));
    }
}

TEST (ScanFill, LeavesAnAreaUntouchedAndDrawsTheRestAsWithoutIt)
{
    // Areas across a wide stroke's middle, its ends and its partly covered edges, one across the whole image's
    // width, one outside it.
    const juce::Rectangle<int> areas[] = {
        { 100, 60, 60, 50 }, { 0, 20, 40, 40 }, { 0, 120, 300, 9 }, { 131, 0, 1, 200 }, { 400, 10, 20, 20 }
    };
    // The transform moves the shapes but not the areas. The half-size cable runs from (85.3, 55.6)
    // to (225.3, 60.6) in image pixels, and the areas are compared with it there.
    const Case shapes[] = {
        wideOpaqueCable,
        { "thin translucent cable at half size",
          { 10, 30 },
          { 120, 190 },
          { 200, 190 },
          { 290, 40 },
          3.0f,
          0.0f,
          juce::AffineTransform::scale (0.5f).translated (80.3f, 40.6f),
          0x5C8DD5BD,
          {} },
    };
    const auto before = pixelsOf (backdrop());
    for (const auto& c : shapes)
        for (const auto& area : areas)
        {
            SCOPED_TRACE (juce::String (c.name) + " leaving out " + area.toString());
            const auto theirs = pixelsOf (filled (c, false)), ours = pixelsOf (filled (c, true, area));
            int differing = 0, drawnAround = 0;
            for (size_t i = 0; i < before.size(); ++i)
            {
                // Turns the index back into a column and a row: 18110 is column 110 of row 60,
                // inside the first area.
                const auto inside = area.contains ((int) i % width, (int) i / width);
                // Inside the area the backdrop must remain, and outside it JUCE's full fill is
                // expected, even right beside the area's edge.
                differing += ours[i] != (inside ? before[i] : theirs[i]) ? 1 : 0;
                drawnAround += ! inside && theirs[i] != before[i] ? 1 : 0;
            }
            EXPECT_GT (drawnAround, 20);
            EXPECT_EQ (differing, 0);
        }
}

TEST (ScanFill, LeavesOtherClipsAndRenderersToJuce)
{
    auto image = backdrop();
    const auto untouched = backdrop();
    const Case c { "", { 10, 30 }, { 120, 190 }, { 200, 190 }, { 290, 40 }, 7.0f, 0.0f, {}, 0xC0E05A3C, {} };
    {
        juce::Graphics g (image);
        // The two rectangles do not touch, so the list cannot merge them into one.
        juce::RectangleList<int> two ({ 0, 0, 100, 100 });
        two.add ({ 150, 100, 100, 100 });
        g.reduceClipRegion (two);
        EXPECT_FALSE (fillPathScanned (g, outlineOf (c, g)));
    }
    {
        // A new Graphics for each block, since a clip or fill set in one would carry over and
        // could cause the next refusal by itself.
        juce::Graphics g (image);
        juce::Path round;
        round.addEllipse (20.0f, 20.0f, 200.0f, 150.0f);
        g.reduceClipRegion (round);
        EXPECT_FALSE (fillPathScanned (g, outlineOf (c, g)));
    }
    {
        juce::Graphics g (image);
        g.setTiledImageFill (backdrop(), 0, 0, 1.0f);
        EXPECT_FALSE (fillPathScanned (g, outlineOf (c, g)));
    }
    // A refusal must leave no pixel changed. A caller that then fills through JUCE would otherwise
    // blend a translucent colour twice.
    EXPECT_EQ (pixelsOf (image), pixelsOf (untouched));
}
} // namespace
} // namespace nodewharf::ui
