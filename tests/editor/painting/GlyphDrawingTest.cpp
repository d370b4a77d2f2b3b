#include "editor/painting/GlyphDrawing.h"
#include "framework/lookandfeel/TorvelTypefaces.h"

#include <gtest/gtest.h>

namespace
{
/** The clip the text is drawn into. */
enum class Clip
{
    wholeImage,
    /** Two rectangles: one holds whole glyphs, the other cuts through them. */
    rectangles,
    /** One rectangle across the middle of the line: glyphs cut at its sides and top. */
    cutThrough,
};

/** What the text is filled with. */
enum class Fill
{
    colour,
    gradient,
};

struct Case
{
    const char* name;
    juce::AffineTransform transform;
    juce::Colour colour;
    int styleFlags;
    float minimumHorizontalScale;
    Clip clip;
    Fill fill = Fill::colour;
    juce::Image::PixelFormat format = juce::Image::ARGB;
};

/** The arrangement drawn into a fresh image, by JUCE or through our glyph cache. */
juce::Image paint (const Case& c, const juce::GlyphArrangement& arrangement, bool ours)
{
    juce::Image image (c.format, 240, 120, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    if (c.clip == Clip::rectangles)
    {
        juce::RectangleList<int> areas;
        areas.add ({ 0, 0, 70, 120 });
        areas.add ({ 90, 10, 150, 31 });
        g.reduceClipRegion (areas);
    }
    else if (c.clip == Clip::cutThrough)
    {
        g.reduceClipRegion (37, 20, 81, 60);
    }
    g.addTransform (c.transform);
    if (c.fill == Fill::gradient)
        g.setGradientFill (
            juce::ColourGradient (c.colour, 0.0f, 0.0f, juce::Colours::orange, 200.0f, 40.0f, false));
    else
        g.setColour (c.colour);
    if (ours)
        nodewharf::ui::drawGlyphs (g, arrangement);
    else
        arrangement.draw (g);
    return image;
}

int differingPixels (const juce::Image& a, const juce::Image& b, int& drawn)
{
    int differing = 0;
    drawn = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto pa = a.getPixelAt (x, y).getARGB(), pb = b.getPixelAt (x, y).getARGB();
            drawn += pa != 0 ? 1 : 0;
            differing += pa != pb ? 1 : 0;
        }
    return differing;
}
} // namespace

TEST (GlyphDrawing, DrawsTheSamePixelsAsJuceAtEveryScale)
{
    // Scales of a canvas from the fitted view of a full patch to 4 x, one stretched more across than down (the
    // font's width scale changes), a half-pixel offset, bright colours (JUCE thickens them) and dark ones, a
    // squeezed line, clips that cut glyphs, a gradient and pixels without alpha (both left to JUCE).
    const auto white = juce::Colours::white, grey = juce::Colour (0xFF4A4D55),
               cyan = juce::Colour (0xC04FE0FF);
    const Case cases[] = {
        { "unscaled", {}, white, juce::Font::plain, 1.0f, Clip::wholeImage },
        { "half-pixel offset", juce::AffineTransform::translation (0.5f, 0.25f), grey, juce::Font::bold, 1.0f,
          Clip::wholeImage },
        { "fitted view", juce::AffineTransform::scale (0.1219f).translated (3.0f, 4.0f), white,
          juce::Font::plain, 1.0f, Clip::wholeImage },
        { "fitted view zoomed 5 %", juce::AffineTransform::scale (0.128f), cyan, juce::Font::bold, 0.75f,
          Clip::wholeImage },
        { "large", juce::AffineTransform::scale (2.5f).translated (-30.0f, -20.0f), grey, juce::Font::plain,
          0.75f, Clip::rectangles },
        { "stretched across", juce::AffineTransform::scale (1.6f, 1.0f), white, juce::Font::bold, 1.0f,
          Clip::rectangles },
        { "squeezed and clipped", juce::AffineTransform::scale (0.9f), cyan, juce::Font::plain, 0.75f,
          Clip::rectangles },
        { "cut by one rectangle", juce::AffineTransform::translation (0.3f, 0.0f), white, juce::Font::bold,
          1.0f, Clip::cutThrough },
        { "gradient", {}, cyan, juce::Font::bold, 1.0f, Clip::wholeImage, Fill::gradient },
        { "pixels without alpha", juce::AffineTransform::scale (1.3f), white, juce::Font::plain, 1.0f,
          Clip::wholeImage, Fill::colour, juce::Image::RGB },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::GlyphArrangement arrangement;
        const auto inverse = c.transform.inverted();
        const auto box = juce::Rectangle<float> (8.0f, 8.0f, 150.0f, 40.0f).transformedBy (inverse);
        arrangement.addFittedText (torvel::makeEmbeddedFont (box.getHeight() * 0.6f, c.styleFlags),
                                   "Cutoff 12.5 kHz resonance", box.getX(), box.getY(), box.getWidth(),
                                   box.getHeight(), juce::Justification::centredLeft, 1,
                                   c.minimumHorizontalScale);
        const auto juce = paint (c, arrangement, false);
        // Twice: the first draw makes the edge tables, the second finds them.
        for (int round = 0; round < 2; ++round)
        {
            int drawn = 0;
            EXPECT_EQ (differingPixels (juce, paint (c, arrangement, true), drawn), 0) << "round " << round;
            EXPECT_GT (drawn, 0);
        }
    }
}
