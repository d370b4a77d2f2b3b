/*
 * Measures fillPathCovered against two references: the share of each pixel, taken from a fill at
 * eight times the size, and JUCE's own fill at normal size. Both fills get an outline from the
 * same stroking, and the exact levels come from that outline flattened to straight edges. The
 * function returns whether it did the fill, and the last test goes through kinds of fill that it
 * must refuse, leaving them to JUCE.
 */
#include "editor/painting/CoverageFill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace nodewharf::ui
{
namespace
{
constexpr int width = 300, height = 200;
/** Sub-pixels per pixel side of the exact coverage the fill is held to. */
constexpr int superSampling = 8;
/** Levels a pixel may differ from its exact coverage by. */
constexpr int exactLevelBound = 3;
/** Levels an edge pixel may differ from JUCE's by: its edge table samples each row at a few heights and x at
    each sample's middle, which misses slivers of steep edges and of round ends by up to about this much. */
constexpr int juceLevelBound = 50;
/** Share of the total coverage the fill may differ from JUCE's by. */
constexpr double totalCoverageBound = 0.015;

// A stroked cubic curve. Points and stroke width are in coordinates before the transform, the clip
// is in image pixels.
struct Case
{
    const char* name;
    juce::Point<float> start, control1, control2, end;
    float strokeWidth;
    juce::AffineTransform transform;
    /** Empty for the whole image. */
    juce::Rectangle<int> clip;
};

/** The stroke's outline as `Graphics::strokePath` makes it under the case's transform. */
juce::Path outlineOf (const Case& c)
{
    // The square root of the area scale is the mean length scale, 0.122 for the fitted zoom. It
    // tells the stroker how finely to split curves for the size they are drawn at.
    const auto accuracy = std::sqrt (std::abs (c.transform.getDeterminant()));
    juce::Path curve, outline;
    curve.startNewSubPath (c.start);
    curve.cubicTo (c.control1, c.control2, c.end);
    juce::PathStrokeType (c.strokeWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (outline, curve, {}, accuracy);
    return outline;
}

/** The outline in pixels, flattened as a fill flattens it: straight edges only, so that a fill at a larger
    scale covers the same polygon. */
juce::Path polygonOf (const Case& c)
{
    const auto outline = outlineOf (c);
    juce::Path polygon;
    for (juce::PathFlatteningIterator it (outline, c.transform); it.next();)
    {
        // Index 0 is the first line of a sub-path, the only one whose start point is not the end
        // of the line before.
        if (it.subPathIndex == 0)
            polygon.startNewSubPath (it.x1, it.y1);
        polygon.lineTo (it.x2, it.y2);
        if (it.closesSubPath)
            polygon.closeSubPath();
    }
    return polygon;
}

juce::Image clearImage (int w, int h)
{
    // The software type is named so that the pixels lie in plain memory, whatever the platform's
    // native image type is.
    return { juce::Image::ARGB, w, h, true, juce::SoftwareImageType() };
}

/** The case filled in opaque white on a clear image, so that each pixel's alpha is its level. */
juce::Image filled (const Case& c, bool ours)
{
    auto image = clearImage (width, height);
    juce::Graphics g (image);
    // Goes before addTransform, because the clip is given in pixels and would otherwise be scaled
    // with the shape.
    if (! c.clip.isEmpty())
        g.reduceClipRegion (c.clip);
    g.addTransform (c.transform);
    g.setColour (juce::Colours::white);
    const auto outline = outlineOf (c);
    if (ours)
        EXPECT_TRUE (fillPathCovered (g, outline)) << c.name;
    else
        g.fillPath (outline);
    return image;
}

/** Each pixel's share of the case's polygon, from a fill of it at many times the size. */
std::vector<int> exactLevelsOf (const Case& c)
{
    // 2400 by 1600, with each 8 by 8 block standing for one pixel of the real image.
    auto large = clearImage (width * superSampling, height * superSampling);
    {
        juce::Graphics g (large);
        if (! c.clip.isEmpty())
            g.reduceClipRegion (c.clip * superSampling);
        g.setColour (juce::Colours::white);
        // The polygon is already in pixels, so only the enlargement is applied here.
        g.fillPath (polygonOf (c), juce::AffineTransform::scale ((float) superSampling));
    }
    const juce::Image::BitmapData pixels (large, juce::Image::BitmapData::readOnly);
    std::vector<int> levels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            auto sum = 0;
            for (int j = 0; j < superSampling; ++j)
                for (int i = 0; i < superSampling; ++i)
                    sum += pixels.getPixelColour (x * superSampling + i, y * superSampling + j).getAlpha();
            constexpr auto samples = superSampling * superSampling;
            // The mean of 64 alphas, rounded to nearest: a pixel half covered gives (32 * 255 +
            // 32) / 64 = 128.
            levels.push_back ((sum + samples / 2) / samples);
        }
    return levels;
}

// Outside the image the level is 0, so a pixel on the image's border never counts as interior
// below.
int levelAt (const juce::Image::BitmapData& pixels, int x, int y)
{
    return x < 0 || y < 0 || x >= width || y >= height ? 0 : pixels.getPixelColour (x, y).getAlpha();
}

// Each case is drawn three ways and compared pixel by pixel. The exact levels give the tight
// bound; JUCE's fill serves for a looser one, for the total and for finding pixels that must be
// solid.
TEST (CoverageFill, CoversEachPixelByItsShareOfTheOutline)
{
    // Scales first, then moves: the start (40, 300) lands at (8.18, 38.3). The three strokes that
    // use it come out about 0.73, 0.41 and 0.12 pixels wide.
    const auto fitted = juce::AffineTransform::scale (0.122f).translated (3.3f, 1.7f);
    const Case cases[] = {
        { "wide sagging curve", { 10, 30 }, { 120, 190 }, { 200, 190 }, { 290, 40 }, 14.0f, {}, {} },
        { "thin sagging curve", { 10, 30 }, { 120, 190 }, { 200, 190 }, { 290, 40 }, 1.3f, {}, {} },
        { "horizontal", { 12.3f, 50.4f }, { 100, 50.4f }, { 200, 50.4f }, { 287.6f, 50.4f }, 4.8f, {}, {} },
        { "vertical", { 140.7f, 8 }, { 140.7f, 60 }, { 140.7f, 120 }, { 140.7f, 190 }, 3.4f, {}, {} },
        { "diagonal", { 20, 15 }, { 100, 75 }, { 180, 135 }, { 270, 185 }, 6.0f, {}, {} },
        { "steep and shallow", { 30, 190 }, { 40, 10 }, { 60, 10 }, { 280, 20 }, 2.5f, {}, {} },
        { "past the clip's sides",
          { -40, 20 },
          { 120, 190 },
          { 200, 190 },
          { 340, 60 },
          9.0f,
          {},
          { 37, 0, 211, height } },
        { "past a clip's top and bottom",
          { 20, -30 },
          { 60, 250 },
          { 200, -50 },
          { 280, 230 },
          5.0f,
          {},
          { 0, 45, width, 101 } },
        { "shadow at the fitted zoom",
          { 40, 300 },
          { 600, 1500 },
          { 1400, 1500 },
          { 2300, 420 },
          6.0f,
          fitted,
          {} },
        { "core at the fitted zoom",
          { 40, 300 },
          { 600, 1500 },
          { 1400, 1500 },
          { 2300, 420 },
          3.4f,
          fitted,
          {} },
        { "highlight at the fitted zoom",
          { 40, 300 },
          { 600, 1500 },
          { 1400, 1500 },
          { 2300, 420 },
          1.0f,
          fitted,
          {} },
    };
    for (const auto& c : cases)
    {
        const auto theirs = filled (c, false), ours = filled (c, true);
        const auto exact = exactLevelsOf (c);
        const juce::Image::BitmapData theirPixels (theirs, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData ourPixels (ours, juce::Image::BitmapData::readOnly);
        double theirTotal = 0.0, ourTotal = 0.0;
        auto worstAgainstExact = 0, worstAgainstJuce = 0, interiorMisses = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto their = levelAt (theirPixels, x, y), our = levelAt (ourPixels, x, y);
                theirTotal += their;
                ourTotal += our;
                worstAgainstExact =
                    std::max (worstAgainstExact, std::abs (exact[(size_t) (y * width + x)] - our));
                worstAgainstJuce = std::max (worstAgainstJuce, std::abs (their - our));
                // A pixel that JUCE fills whole, together with its four neighbours, lies away from
                // the edges. Ours must be exactly 255 there, where the bound against the exact
                // level alone would let 252 pass.
                const auto interior = their == 255 && levelAt (theirPixels, x - 1, y) == 255
                                      && levelAt (theirPixels, x + 1, y) == 255
                                      && levelAt (theirPixels, x, y - 1) == 255
                                      && levelAt (theirPixels, x, y + 1) == 255;
                interiorMisses += interior && our != 255;
            }
        // Without this, a case that draws nothing could pass the comparisons below and test
        // nothing.
        EXPECT_GT (theirTotal, 0.0) << c.name;
        EXPECT_LE (worstAgainstExact, exactLevelBound) << c.name;
        EXPECT_EQ (interiorMisses, 0) << c.name;
        EXPECT_LE (worstAgainstJuce, juceLevelBound) << c.name;
        // Small differences at single edge pixels may cancel out in the sum; a stroke that is
        // steadily too wide or too thin does not.
        EXPECT_NEAR (ourTotal, theirTotal, totalCoverageBound * theirTotal) << c.name;
    }
}

// The square lies on whole pixels, so coverage is full or none and only the blend is tested.
// createCopy is needed: a plain copy of a juce::Image shares its pixels, and both fills would go
// into one image.
TEST (CoverageFill, BlendsATranslucentColourAsJuceDoes)
{
    // A pixel filled whole over a backdrop gives JUCE's blend exactly.
    juce::Image theirs (juce::Image::ARGB, 40, 40, true, juce::SoftwareImageType()),
        ours = theirs.createCopy();
    juce::Path square;
    square.addRectangle (5.0f, 5.0f, 30.0f, 30.0f);
    for (auto* image : { &theirs, &ours })
    {
        juce::Graphics g (*image);
        // A backdrop that is itself translucent makes the blend work out the alpha as well as the
        // colours.
        g.fillAll (juce::Colour (0x80406080));
        g.setColour (juce::Colour (0x66E0A030));
        if (image == &ours)
            EXPECT_TRUE (fillPathCovered (g, square));
        else
            g.fillPath (square);
    }
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ (ours.getPixelAt (x, y).getARGB(), theirs.getPixelAt (x, y).getARGB())
                << x << ", " << y;
}

TEST (CoverageFill, LeavesOtherFillsToJuce)
{
    juce::Image image (juce::Image::ARGB, 40, 40, true, juce::SoftwareImageType());
    juce::Path shape;
    shape.addEllipse (4.0f, 4.0f, 30.0f, 20.0f);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.reduceClipRegion (shape);
        EXPECT_FALSE (fillPathCovered (g, shape)) << "a clip of a path";
    }
    {
        juce::Graphics g (image);
        g.setGradientFill (
            juce::ColourGradient (juce::Colours::red, 0, 0, juce::Colours::blue, 40, 0, false));
        EXPECT_FALSE (fillPathCovered (g, shape)) << "a gradient";
        // Back to a plain colour, so that the winding alone is left as the reason to refuse.
        g.setColour (juce::Colours::white);
        // A copy, as shape is used again for the RGB image and must keep its non-zero winding
        // there.
        auto evenOdd = shape;
        evenOdd.setUsingNonZeroWinding (false);
        EXPECT_FALSE (fillPathCovered (g, evenOdd)) << "even-odd winding";
    }
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        juce::Path unbounded;
        unbounded.addRectangle (0.0f, 0.0f, std::numeric_limits<float>::infinity(), 4.0f);
        EXPECT_FALSE (fillPathCovered (g, unbounded)) << "a shape reaching to infinity";
    }
    {
        // 2100 by 2100 is 4,410,000 pixels, all of them inside the shape's bounds.
        juce::Image large (juce::Image::ARGB, 2100, 2100, true, juce::SoftwareImageType());
        juce::Graphics g (large);
        g.setColour (juce::Colours::white);
        juce::Path whole;
        whole.addRectangle (large.getBounds().toFloat());
        EXPECT_FALSE (fillPathCovered (g, whole)) << "more cells than a fill keeps";
    }
    juce::Image rgb (juce::Image::RGB, 40, 40, true, juce::SoftwareImageType());
    juce::Graphics g (rgb);
    EXPECT_FALSE (fillPathCovered (g, shape)) << "RGB pixels";
    // The refused calls must have left image fully clear, so that a caller can let JUCE draw the
    // whole shape without blending any part twice.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getARGB(), 0u);
}
} // namespace
} // namespace nodewharf::ui
