/*
 * Checks `blitImage` against JUCE's own `drawImageTransformed`, pixel by pixel. A test panel is
 * painted over the same background by either, under one view transform, clip, opacity and
 * resampling quality, and the results must be identical. The panel carries pixels that a shortcut
 * would easily get wrong, and the cases cover placements that land on whole pixels as well as ones
 * that need resampling.
 */
#include "canvas/drawing/ImageBlit.h"

#include <gtest/gtest.h>

namespace
{
// To the right of the shadow, which ends at x = 56, so the stray pixels lie on the otherwise empty
// margin.
constexpr int strayX = 60;

/** A panel like a module image's: an empty margin, a soft shadow, an antialiased rounded body with a stroke,
    and, from `strayX` on, pixels of colour without alpha (a blend adds them) that an empty-pixel skip must
    not drop, the lower ones bright enough that the sum overflows and JUCE clamps it. */
juce::Image makePanel()
{
    juce::Image image (juce::Image::ARGB, 64, 48, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::black.withAlpha (0.3f));
        g.fillRoundedRectangle ({ 4.0f, 5.0f, 52.0f, 38.0f }, 6.0f);
        g.setColour (juce::Colour (0xFF3A4150));
        g.fillRoundedRectangle ({ 3.3f, 3.3f, 51.0f, 36.4f }, 5.0f);
        g.setColour (juce::Colours::white.withAlpha (0.6f));
        g.drawRoundedRectangle ({ 3.8f, 3.8f, 50.0f, 35.4f }, 5.0f, 1.0f);
    }
    // Written straight into memory after the drawing is done: painting through `Graphics` gives
    // premultiplied colours, which can't have channels above their alpha.
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < 4; ++y)
        reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (strayX, y))
            ->setARGB (0, 0x20, 0x30, 0x40);
    // The column alternates between 60 and 61 from row to row. Blue is already 0xFF, and an alpha
    // of 0x10 lets most of the background through, so the sum goes over 255 and has to stop there
    // instead of wrapping.
    for (int y = 4; y < 8; ++y)
        reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (strayX + (y % 2), y))
            ->setARGB (0x10, 0xF0, 0xE8, 0xFF);
    return image;
}

juce::Image makeBackground()
{
    juce::Image image (juce::Image::ARGB, 120, 90, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    // A gradient gives neighbouring places different colours, so a blit shifted by a pixel shows
    // up, and its falling alpha tests blending onto a target that is not opaque.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF101418), 0.0f, 0.0f, juce::Colour (0x80A0B0C0),
                                             120.0f, 90.0f, false));
    g.fillAll();
    return image;
}

struct Case
{
    const char* name;
    /** The canvas transform, then the image's own. */
    juce::AffineTransform view, image;
    /** 0: the whole target; 1: touching and separate rectangles; 2: a path (an edge table). */
    int clip;
    float opacity;
    juce::Graphics::ResamplingQuality quality;
};

juce::Image paint (const Case& c, const juce::Image& panel, bool ours)
{
    auto target = makeBackground();
    juce::Graphics g (target);
    if (c.clip == 1)
    {
        // The first two rectangles touch at x = 40, where a blit split by rectangle could skip or
        // double a column. The third starts at 80, after a gap of 10.
        juce::RectangleList<int> areas;
        areas.add ({ 0, 0, 40, 90 });
        areas.add ({ 40, 10, 30, 20 });
        areas.add ({ 80, 30, 30, 50 });
        g.reduceClipRegion (areas);
    }
    if (c.clip == 2)
    {
        juce::Path round;
        round.addEllipse (10.0f, 5.0f, 90.0f, 70.0f);
        g.reduceClipRegion (round);
    }
    // Added after the clip, which therefore stays in target pixels whatever the view is.
    g.addTransform (c.view);
    g.setOpacity (c.opacity);
    g.setImageResamplingQuality (c.quality);
    if (ours)
        nodewharf::blitImage (g, panel, c.image);
    else
        g.drawImageTransformed (panel, c.image);
    return target;
}
} // namespace

TEST (ImageBlit, DrawsWhatJuceDrawsForEveryPlacementAndClip)
{
    // As the module pass places its images: device pixels through a view scale and the inverse image scale.
    const float r = 0.1219f;
    const auto moduleView = juce::AffineTransform::scale (r).translated (-2.0f, 3.0f);
    // The two scales cancel: x goes to r * (x / r + 20 / r) - 2 = x + 18, and y to y + 15 + 3 = y
    // + 18. The panel lands on whole pixels, apart from what float rounding leaves over, which
    // must not push it into resampling.
    const auto moduleImage = juce::AffineTransform (1.0f / r, 0.0f, 20.0f / r, 0.0f, 1.0f / r, 15.0f / r);
    const auto medium = juce::Graphics::mediumResamplingQuality, low = juce::Graphics::lowResamplingQuality;
    // The target is 120 by 90 and the panel 64 by 48. At (-20, 60) it is cut on the left and at
    // the bottom, so reading has to start inside the source; at x = 200 nothing of it is left.
    const Case cases[] = {
        { "whole pixels", {}, juce::AffineTransform::translation (20.0f, 15.0f), 0, 1.0f, medium },
        { "module placement", moduleView, moduleImage, 0, 1.0f, medium },
        { "a fraction JUCE rounds away",
          {},
          juce::AffineTransform::translation (20.1f, 15.05f),
          0,
          1.0f,
          medium },
        { "a fraction JUCE resamples",
          {},
          juce::AffineTransform::translation (20.5f, 15.0f),
          0,
          1.0f,
          medium },
        { "a fraction at low quality", {}, juce::AffineTransform::translation (20.5f, 15.7f), 0, 1.0f, low },
        { "partly off the target", {}, juce::AffineTransform::translation (-20.0f, 60.0f), 0, 1.0f, medium },
        { "wholly off the target", {}, juce::AffineTransform::translation (200.0f, 0.0f), 0, 1.0f, medium },
        { "rectangles", {}, juce::AffineTransform::translation (25.0f, 12.0f), 1, 1.0f, medium },
        { "a path", {}, juce::AffineTransform::translation (25.0f, 12.0f), 2, 1.0f, medium },
        { "translucent", {}, juce::AffineTransform::translation (20.0f, 15.0f), 1, 0.6f, medium },
        { "invisible", {}, juce::AffineTransform::translation (20.0f, 15.0f), 0, 0.0f, medium },
        { "scaled", {}, juce::AffineTransform::scale (1.5f).translated (5.0f, 5.0f), 0, 1.0f, medium },
    };
    const auto panel = makePanel();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The local `juce` does not get in the way of `juce::String` below, because a name before
        // `::` is looked up among namespaces and types, not variables.
        const auto juce = paint (c, panel, false), ours = paint (c, panel, true);
        int differing = 0, changed = 0;
        const auto background = makeBackground();
        for (int y = 0; y < juce.getHeight(); ++y)
            for (int x = 0; x < juce.getWidth(); ++x)
            {
                differing += juce.getPixelAt (x, y) != ours.getPixelAt (x, y) ? 1 : 0;
                // Counts what JUCE's version changed in the background, because two untouched
                // images would agree as well.
                changed += juce.getPixelAt (x, y) != background.getPixelAt (x, y) ? 1 : 0;
            }
        EXPECT_EQ (differing, 0);
        // The case is recognised by its name, so renaming it in the table means changing the text
        // here too.
        const bool drawsNothing = c.opacity == 0.0f || juce::String (c.name) == "wholly off the target";
        EXPECT_EQ (changed == 0, drawsNothing) << changed;
    }
}
