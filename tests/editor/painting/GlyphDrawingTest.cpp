#include "editor/painting/GlyphDrawing.h"
#include "framework/lookandfeel/TorvelTypefaces.h"

#include <gtest/gtest.h>

namespace
{
struct Case
{
    const char* name;
    juce::AffineTransform transform;
    juce::Colour colour;
    int styleFlags;
    float minimumHorizontalScale;
    /** Drawn into a clip of several rectangles rather than the whole image. */
    bool clipped;
};

/** The arrangement drawn into a fresh image, by JUCE or through our glyph cache. */
juce::Image paint (const Case& c, const juce::GlyphArrangement& arrangement, bool ours)
{
    juce::Image image (juce::Image::ARGB, 240, 120, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    if (c.clipped)
    {
        juce::RectangleList<int> areas;
        areas.add ({ 0, 0, 70, 120 });
        areas.add ({ 90, 10, 150, 31 });
        g.reduceClipRegion (areas);
    }
    g.addTransform (c.transform);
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
    // squeezed line, a clip of several rectangles.
    const auto white = juce::Colours::white, grey = juce::Colour (0xFF4A4D55),
               cyan = juce::Colour (0xC04FE0FF);
    const Case cases[] = {
        { "unscaled", {}, white, juce::Font::plain, 1.0f, false },
        { "half-pixel offset", juce::AffineTransform::translation (0.5f, 0.25f), grey, juce::Font::bold, 1.0f,
          false },
        { "fitted view", juce::AffineTransform::scale (0.1219f).translated (3.0f, 4.0f), white,
          juce::Font::plain, 1.0f, false },
        { "fitted view zoomed 5 %", juce::AffineTransform::scale (0.128f), cyan, juce::Font::bold, 0.75f,
          false },
        { "large", juce::AffineTransform::scale (2.5f).translated (-30.0f, -20.0f), grey, juce::Font::plain,
          0.75f, true },
        { "stretched across", juce::AffineTransform::scale (1.6f, 1.0f), white, juce::Font::bold, 1.0f,
          true },
        { "squeezed and clipped", juce::AffineTransform::scale (0.9f), cyan, juce::Font::plain, 0.75f, true },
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
