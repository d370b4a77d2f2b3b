/*
 * Compares the tight fill functions with JUCE's own drawing. Each test hands expectSamePixels two
 * callbacks, one drawing through JUCE and one through the functions under test, and both are
 * rendered by paint once for each entry of views. A case is therefore tried under eight
 * combinations of scale, offset and clip, while its callbacks work in their own coordinates and
 * know nothing of the view. A case fails if the two images differ, or if it leaves nothing but the
 * background.
 */
#include "editor/painting/TightFills.h"

#include "support/PixelProbes.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using Rect = juce::Rectangle<float>;
using Draw = std::function<void (juce::Graphics&)>;

/** The clip drawn into: edges of the clipping ones cut through the shapes. A clip of one rectangle takes
    colour fills through the scan fill, one of several through a JUCE edge table. */
enum class Clip
{
    wholeImage,
    oneRectangle,
    severalRectangles
};

struct View
{
    const char* name;
    juce::AffineTransform transform;
    Clip clip;
};

// From the fitted view of a full patch to 4 x, at whole and odd offsets.
const View views[] = {
    { "unscaled", {}, Clip::wholeImage },
    { "fitted view", juce::AffineTransform::scale (0.1219f).translated (3.37f, 4.81f), Clip::wholeImage },
    { "fitted view zoomed 5 %", juce::AffineTransform::scale (0.128f).translated (0.5f, 0.25f),
      Clip::severalRectangles },
    { "half size", juce::AffineTransform::scale (0.5f).translated (-0.3f, 1.7f), Clip::severalRectangles },
    { "half size in one rectangle", juce::AffineTransform::scale (0.5f).translated (-0.3f, 1.7f),
      Clip::oneRectangle },
    { "large", juce::AffineTransform::scale (3.7f).translated (-40.0f, -25.0f), Clip::severalRectangles },
    { "large in one rectangle", juce::AffineTransform::scale (3.7f).translated (-40.0f, -25.0f),
      Clip::oneRectangle },
    { "unscaled in one rectangle", {}, Clip::oneRectangle },
};

// The order of the steps matters. The background is filled before the clip is set, so pixels
// outside the clip have one known colour, and the clip is set before the transform, so its
// rectangles stay in image pixels whatever the view's scale.
juce::Image paint (const View& view, const Draw& draw)
{
    // Naming the software type keeps the drawing in JUCE's own renderer on each platform, instead
    // of the platform's native one.
    juce::Image image (juce::Image::ARGB, 160, 120, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xFF3A4450));
    if (view.clip == Clip::oneRectangle)
        g.reduceClipRegion (17, 9, 100, 80);
    if (view.clip == Clip::severalRectangles)
    {
        // Columns 61 to 69 belong to neither rectangle, so a shape that spans them is cut twice
        // within a row. Rows above 7 and from 87 down are open only on the left.
        juce::RectangleList<int> areas;
        areas.add ({ 0, 0, 61, 120 });
        areas.add ({ 70, 7, 90, 80 });
        g.reduceClipRegion (areas);
    }
    g.addTransform (view.transform);
    draw (g);
    return image;
}

void expectSamePixels (const Draw& juceDraws, const Draw& tightDraws)
{
    // Both images of a pair come from the same view, so only the way of drawing can make them
    // differ. The comparison with an empty callback is needed because two drawings that both miss
    // the clip would also agree.
    for (const auto& view : views)
    {
        SCOPED_TRACE (view.name);
        const auto expected = paint (view, juceDraws);
        EXPECT_EQ (nodewharf::test::differingPixels (expected, paint (view, tightDraws)), 0);
        // Something was drawn at all.
        EXPECT_GT (nodewharf::test::differingPixels (expected, paint (view, [] (juce::Graphics&) {})), 0);
    }
}

/** Shapes across a module's drawing: small ones many rows from the clip's edges, ones that cross its edge
    or lie partly outside the image, in a colour and in a gradient. */
void setFill (juce::Graphics& g, int i)
{
    // Indices 0 and 3 get translucent black, 1 and 4 an opaque colour, 2 and 5 a vertical gradient
    // that fades to half transparent. The translucent fills reveal a pixel that was painted twice,
    // which an opaque one hides.
    if (i % 3 == 2)
        g.setGradientFill (
            { juce::Colour (0xFFD0C8B0), 0.0f, 10.0f, juce::Colour (0x80203040), 0.0f, 90.0f, false });
    else
        g.setColour (i % 3 == 0 ? juce::Colour (0x61000000) : juce::Colour (0xFFE9A16B));
}

// The order counts, since setFill goes by index and the second shape is painted inside the first.
// At scale 3.7 the first one starts at y 40 * 3.7 - 25 = 123, below the image's 120 rows. Only the
// fifth rectangle, from (-114, -62) to (108, 49), reaches the image there, so the check that
// something was drawn rests on it in those views.
const Rect shapes[] = { { 30.0f, 40.0f, 22.0f, 22.0f },   { 33.3f, 43.3f, 15.4f, 15.4f },
                        { 58.0f, 20.0f, 48.0f, 48.0f },   { 10.0f, 70.0f, 120.0f, 37.0f },
                        { -20.0f, -10.0f, 60.0f, 30.0f }, { 140.0f, 100.0f, 200.0f, 90.0f } };
} // namespace

TEST (TightFills, DrawTheSamePixelsAsJuce)
{
    using namespace nodewharf::ui;
    struct Case
    {
        const char* name;
        std::function<void (juce::Graphics&, Rect)> juceDraws, tightDraws;
    };
    const Case cases[] = {
        { "ellipse", [] (juce::Graphics& g, Rect r) { g.fillEllipse (r); },
          [] (juce::Graphics& g, Rect r) { fillEllipseTight (g, r); } },
        { "rounded rectangle", [] (juce::Graphics& g, Rect r) { g.fillRoundedRectangle (r, 8.0f); },
          [] (juce::Graphics& g, Rect r) { fillRoundedRectangleTight (g, r, 8.0f); } },
        { "ring, even-odd",
          [] (juce::Graphics& g, Rect r)
          {
              juce::Path ring;
              ring.addEllipse (r);
              ring.addEllipse (r.reduced (1.1f));
              // Both ellipses run the same way round, so non-zero winding would fill the whole
              // disc. Even-odd leaves a ring 1.1 units wide, about 0.13 pixels at scale 0.1219.
              ring.setUsingNonZeroWinding (false);
              g.fillPath (ring);
          },
          [] (juce::Graphics& g, Rect r)
          {
              juce::Path ring;
              ring.addEllipse (r);
              ring.addEllipse (r.reduced (1.1f));
              ring.setUsingNonZeroWinding (false);
              fillPathTight (g, ring);
          } },
        { "path under its own transform",
          [] (juce::Graphics& g, Rect r)
          {
              // The triangle is 5 units wide, so width / 5 fits it to the shape: 22 / 5 = 4.4 for
              // the first one, which gives 22 by 17.6 at (30, 40). This transform applies before
              // the view's, and the two have to be combined.
              juce::Path triangle;
              triangle.addTriangle (0.0f, 0.0f, 5.0f, 0.0f, 2.5f, 4.0f);
              g.fillPath (triangle,
                          juce::AffineTransform::scale (r.getWidth() / 5.0f).translated (r.getPosition()));
          },
          [] (juce::Graphics& g, Rect r)
          {
              juce::Path triangle;
              triangle.addTriangle (0.0f, 0.0f, 5.0f, 0.0f, 2.5f, 4.0f);
              fillPathTight (g, triangle,
                             juce::AffineTransform::scale (r.getWidth() / 5.0f).translated (r.getPosition()));
          } },
        { "rounded stroke",
          [] (juce::Graphics& g, Rect r)
          {
              juce::Path line;
              line.startNewSubPath (r.getTopLeft());
              line.lineTo (r.getBottomRight());
              // A single segment has no joints, so what the style adds here is the round caps,
              // which reach 1 unit past each end.
              g.strokePath (line, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved,
                                                        juce::PathStrokeType::rounded));
          },
          [] (juce::Graphics& g, Rect r)
          {
              juce::Path line;
              line.startNewSubPath (r.getTopLeft());
              line.lineTo (r.getBottomRight());
              strokePathTight (
                  g, line,
                  juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
          } },
        { "rounded rectangle outline",
          [] (juce::Graphics& g, Rect r) { g.drawRoundedRectangle (r, 6.0f, 1.3f); },
          [] (juce::Graphics& g, Rect r) { drawRoundedRectangleTight (g, r, 6.0f, 1.3f); } },
        { "line",
          [] (juce::Graphics& g, Rect r) {
              g.drawLine ({ r.getTopLeft(), r.getBottomRight() }, 1.5f);
          },
          [] (juce::Graphics& g, Rect r) {
              drawLineTight (g, { r.getTopLeft(), r.getBottomRight() }, 1.5f);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto drawAll = [&c] (bool tight)
        {
            // tight is copied because the returned callback outlives this call. c can stay a
            // reference, as expectSamePixels runs the callbacks before the loop moves on.
            return [&c, tight] (juce::Graphics& g)
            {
                for (int i = 0; i < (int) std::size (shapes); ++i)
                {
                    setFill (g, i);
                    (tight ? c.tightDraws : c.juceDraws) (g, shapes[i]);
                }
            };
        };
        expectSamePixels (drawAll (false), drawAll (true));
    }
}

TEST (TightFills, AShadowUnderAnOpaqueCoverLooksAsIfFilledWhole)
{
    // A module's shadow and body: the cover's own corners and sizes down to a few pixels, and a cover too
    // small to leave anything out; shadows whose top and corners reach into the rows the cover hides, and one
    // that sticks out left of it.
    const struct
    {
        // In the third case the corners would need 8 + 8 = 16 units, more than the cover's 14 by
        // 12. In the fifth the shadow runs from y 41.3 to 121.3, so its top edge lies within the
        // cover's rows 10 to 90. In the last it starts at x 26.7, left of the cover's 40.
        Rect cover;
        float corner;
        juce::Point<float> shadowOffset;
    } cases[] = { { { 0.0f, 0.0f, 420.0f, 300.0f }, 8.0f, { 2.0f, 4.0f } },
                  { { 12.5f, 7.25f, 61.0f, 93.0f }, 8.0f, { 2.0f, 4.0f } },
                  { { 30.0f, 30.0f, 14.0f, 12.0f }, 8.0f, { 2.0f, 4.0f } },
                  { { 20.0f, 10.0f, 100.0f, 80.0f }, 0.0f, { 2.0f, 4.0f } },
                  { { 20.0f, 10.0f, 100.0f, 80.0f }, 8.0f, { 30.0f, 31.3f } },
                  { { 20.0f, 10.0f, 100.0f, 80.0f }, 24.0f, { 3.0f, 9.25f } },
                  { { 40.0f, 10.0f, 90.0f, 80.0f }, 8.0f, { -13.3f, 4.0f } } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.cover.toString() + " shadow at " + c.shadowOffset.toString());
        const auto shadow = c.cover + c.shadowOffset;
        const auto cover = [&c] (juce::Graphics& g)
        {
            // Both colours are opaque, so the shadow can't show through pixels the cover fills
            // completely. It does show through the antialiased edges and corners, so it has to be
            // present under those.
            g.setGradientFill ({ juce::Colour (0xFF2C3038), 0.0f, 37.0f, juce::Colour (0xFF23262D), 0.0f,
                                 c.cover.getBottom(), false });
            g.fillRoundedRectangle (c.cover, c.corner);
        };
        expectSamePixels (
            [&] (juce::Graphics& g)
            {
                g.setColour (juce::Colour (0x40000000));
                g.fillRoundedRectangle (shadow, c.corner);
                cover (g);
            },
            [&] (juce::Graphics& g)
            {
                g.setColour (juce::Colour (0x40000000));
                // The shadow alone may differ from JUCE's, as parts under the cover can be left
                // out. The images are comparable only once the cover is on top.
                nodewharf::ui::fillRoundedRectangleUnder (g, shadow, c.corner, c.cover, c.corner);
                cover (g);
            });
    }
}

TEST (TightFills, AnOpaqueRoundedRectangleLooksAsJuceFillsIt)
{
    // A module body's gradient straight down (its rows set whole), one on a slant and one translucent (both
    // drawn by JUCE whole), a solid colour, and a panel too small to have straight rows.
    const struct
    {
        const char* name;
        // The second gradient runs from y 10 to 70 in an area from 7.25 to 100.25, so the rows
        // beyond its ends must hold the end colours.
        juce::ColourGradient gradient;
        Rect area;
    } cases[] = {
        { "straight down",
          { juce::Colour (0xFF2C3038), 0.0f, 37.0f, juce::Colour (0xFF23262D), 0.0f, 300.0f, false },
          { 0.0f, 0.0f, 420.0f, 300.0f } },
        { "straight down, odd place",
          { juce::Colour (0xFFE0D0B0), 3.0f, 10.0f, juce::Colour (0xFF102030), 3.0f, 70.0f, false },
          { 12.5f, 7.25f, 61.0f, 93.0f } },
        { "on a slant",
          { juce::Colour (0xFF2C3038), 0.0f, 0.0f, juce::Colour (0xFFA0B0C0), 90.0f, 80.0f, false },
          { 5.0f, 5.0f, 100.0f, 80.0f } },
        { "translucent",
          { juce::Colour (0xFF2C3038), 0.0f, 0.0f, juce::Colour (0x80A0B0C0), 0.0f, 80.0f, false },
          { 5.0f, 5.0f, 100.0f, 80.0f } },
        { "too small",
          { juce::Colour (0xFF2C3038), 0.0f, 0.0f, juce::Colour (0xFFA0B0C0), 0.0f, 20.0f, false },
          { 30.0f, 30.0f, 14.0f, 12.0f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        expectSamePixels (
            [&c] (juce::Graphics& g)
            {
                g.setGradientFill (c.gradient);
                g.fillRoundedRectangle (c.area, 8.0f);
            },
            [&c] (juce::Graphics& g)
            {
                g.setGradientFill (c.gradient);
                nodewharf::ui::fillOpaqueRoundedRectangle (g, c.area, 8.0f);
            });
    }
    // The same comparison with a plain colour, kept out of the table because its entries hold a
    // gradient.
    expectSamePixels (
        [] (juce::Graphics& g)
        {
            g.setColour (juce::Colour (0xFF2C3038));
            g.fillRoundedRectangle ({ 10.0f, 20.0f, 130.0f, 70.0f }, 8.0f);
        },
        [] (juce::Graphics& g)
        {
            g.setColour (juce::Colour (0xFF2C3038));
            nodewharf::ui::fillOpaqueRoundedRectangle (g, { 10.0f, 20.0f, 130.0f, 70.0f }, 8.0f);
        });
}
