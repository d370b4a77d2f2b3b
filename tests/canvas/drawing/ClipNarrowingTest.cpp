/*
 * Checks that narrowing a clip to the area about to be drawn saves work without changing a pixel.
 * The same shapes are painted twice under one clip, with and without `narrowClipTo`, and the
 * images are compared. A second pass asks the graphics context itself whether a distant clip
 * rectangle was dropped and whether it returns with the saved state.
 */
#include "canvas/drawing/ClipNarrowing.h"

#include "support/PixelProbes.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using RectList = juce::RectangleList<int>;

constexpr int width = 240, height = 160;

/** Paths, strokes, text and a resampled image, all inside `area`, several of them crossing the clip's
    rectangles there on the right. */
void drawShapes (juce::Graphics& g, Rect area)
{
    // Translucent colours, slanted and curved edges and text give partly covered pixels, where a
    // difference in how the clip is applied would show first.
    g.setColour (juce::Colour (0xFF3A6EA5));
    g.fillRoundedRectangle (area.reduced (2.0f), 5.0f);
    g.setColour (juce::Colour (0xC0F0C040));
    g.fillEllipse (area.withTrimmedLeft (area.getWidth() * 0.3f).reduced (4.0f));
    g.setColour (juce::Colours::white.withAlpha (0.7f));
    g.drawLine (
        { area.getTopLeft().translated (3.0f, 5.0f), area.getBottomRight().translated (-3.0f, -5.0f) }, 2.5f);
    g.setFont (11.0f);
    g.drawText ("level", area.reduced (6.0f), juce::Justification::centredRight, false);
    juce::Image picture (juce::Image::ARGB, 8, 8, true, juce::SoftwareImageType());
    picture.clear ({ 2, 2, 5, 5 }, juce::Colours::orangered);
    g.drawImageTransformed (
        picture, juce::AffineTransform::scale (area.getHeight() / 10.0f).translated (area.getCentre()));
}

juce::Image paintUnder (const RectList& clip, const juce::AffineTransform& transform, Rect area, bool narrow)
{
    return test::paintImage (
        width, height,
        [&] (juce::Graphics& g)
        {
            // The clip is set before the transform is added, so its rectangles are in device
            // pixels, while `area` is in the transformed coordinates. Swapping the two lines would
            // move and scale the clip as well.
            g.reduceClipRegion (clip);
            g.addTransform (transform);
            juce::Graphics::ScopedSaveState saved (g);
            if (narrow)
                narrowClipTo (g, area);
            drawShapes (g, area);
        },
        juce::Colour (0xFF202224));
}
} // namespace

TEST (ClipNarrowing, WhatIsDrawnInsideTheAreaComesOutAsUnderTheWholeClip)
{
    struct Case
    {
        const char* name;
        std::vector<juce::Rectangle<int>> clip;
        juce::AffineTransform transform;
        Rect area;
        /** A rectangle of the clip away from the area, left out once it is narrowed (tested without a
            transform, where JUCE looks at the clip's rectangles themselves). */
        juce::Rectangle<int> away;
    };
    // In the last case the area spans 40 to 200 across, which the transform takes to 40 * 0.37 +
    // 12.3 = 27.1 and 86.3: edges between pixels. Narrowing must not shave off the pixels they cut
    // through.
    const std::vector<Case> cases {
        { "the clip goes on right of the area in other rows",
          { { 30, 30, 25, 20 }, { 60, 52, 12, 14 }, { 200, 120, 30, 30 }, { 5, 5, 10, 10 } },
          {},
          { 20.0f, 25.0f, 80.0f, 50.0f },
          { 5, 5, 10, 10 } },
        { "the clip goes on right of the area in its rows",
          { { 30, 30, 25, 20 }, { 180, 40, 50, 10 }, { 5, 130, 10, 10 } },
          {},
          { 20.0f, 25.0f, 80.0f, 50.0f },
          { 5, 130, 10, 10 } },
        { "the clip ends inside the area",
          { { 130, 30, 25, 20 }, { 150, 70, 10, 6 }, { 5, 130, 10, 10 } },
          {},
          { 120.0f, 25.0f, 100.0f, 60.0f },
          { 5, 130, 10, 10 } },
        { "under a scale and a pan off whole pixels",
          { { 31, 22, 9, 7 }, { 52, 40, 6, 11 }, { 150, 100, 40, 40 }, { 3, 120, 12, 12 } },
          juce::AffineTransform::scale (0.37f).translated (12.3f, 7.6f),
          { 40.0f, 30.0f, 160.0f, 110.0f },
          {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RectList clip;
        for (const auto& r : c.clip)
            clip.add (r);
        const auto whole = paintUnder (clip, c.transform, c.area, false);
        const auto narrowed = paintUnder (clip, c.transform, c.area, true);
        // No tolerance: even a slight difference in an edge pixel would be visible when part of a
        // face is repainted beside older pixels.
        EXPECT_EQ (test::differingPixels (whole, narrowed), 0);

        // The transformed case has no such rectangle, so it ends with the pixel comparison.
        if (c.away.isEmpty())
            continue;
        // The image is not used here; painting just provides a graphics context to question.
        test::paintImage (width, height,
                          [&] (juce::Graphics& g)
                          {
                              g.reduceClipRegion (clip);
                              // Must hold first, or finding the rectangle gone after narrowing
                              // would prove nothing.
                              ASSERT_TRUE (g.clipRegionIntersects (c.away));
                              {
                                  juce::Graphics::ScopedSaveState saved (g);
                                  narrowClipTo (g, c.area);
                                  EXPECT_FALSE (g.clipRegionIntersects (c.away));
                              }
                              EXPECT_TRUE (g.clipRegionIntersects (c.away)) << "the whole clip is back";
                          });
    }
}
} // namespace nodewharf
