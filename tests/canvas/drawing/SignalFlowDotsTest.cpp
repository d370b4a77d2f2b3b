/*
 * Checks the dots that travel along a cable, from the time that sets their phase to the pixels
 * they leave. The tests trace a straight cable along x with visibleTrace, then hand the trace to
 * paintFlowDots together with a FlowDotCache. Spacing is read back from recorded image draws
 * through dotCentres, while opacity and covering by a module are read from painted pixels.
 */
#include "canvas/drawing/SignalFlowDots.h"

#include "support/PixelProbes.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
juce::Path straightCable (float length)
{
    juce::Path cable;
    cable.startNewSubPath (0.0f, 0.0f);
    cable.lineTo (length, 0.0f);
    return cable;
}

/** A trace cut for a view of the whole cable at `zoom`, with the margin the canvas gives at thickness 1. */
CableTrace visibleTrace (const juce::Path& cable, float zoom, std::vector<TraceOccluder> occluders = {})
{
    // The trace has to be built before its visible pieces can be chosen. The view passed next
    // spans x from -1000 to 3000, so the cables used here, at most 400 long, are not cut by it.
    auto trace = rebuildCableGeometry (cable, std::move (occluders), std::nullopt);
    auto grid = initDirtyTileGrid ({ 0, 0, 4000, 400 });
    trace.updateVisiblePieces ({ -1000.0f, -1000.0f, 4000.0f, 2000.0f }, zoom, {}, grid, 6.1f);
    return trace;
}

/** The centres of the dots drawn, along x. */
std::vector<float> dotCentres (const CableTrace& trace, float phase, float zoom)
{
    test::RecordingGraphicsContext recorder (4000, 400);
    FlowDotCache cache;
    cache.setScale (1.0f / zoom);
    {
        juce::Graphics g (recorder);
        g.addTransform (juce::AffineTransform::scale (zoom));
        paintFlowDots (trace, g, { -1000.0f, -1000.0f, 4000.0f, 2000.0f }, cache, 0xFFFFFFFF,
                       1.0f / zoom + 4.8f, 1.0f, phase);
    }
    std::vector<float> centres;
    // Recorded bounds are in device pixels because the context is scaled, so dividing by zoom
    // returns canvas units: at zoom 2 a dot at 13.5 is recorded around 27.
    for (const auto* image : recorder.ofKind (test::RecordingGraphicsContext::Kind::image))
        centres.push_back (image->bounds.getCentreX() / zoom);
    return centres;
}

TEST (SignalFlowDots, DotsTravelOneSpacingPerPeriodFromTheOutputEnd)
{
    EXPECT_FLOAT_EQ (signalFlowPhase (1000.0, 1000.0), 0.0f);
    // The second argument is the time the phase counts from. A period lasts about 466.67 ms, so
    // 116.67 ms later gives 0.25, and whole periods drop out of 2.5.
    EXPECT_NEAR (signalFlowPhase (1000.0 + 466.6666666666667 / 4.0, 1000.0), 0.25f, 1.0e-5f);
    EXPECT_NEAR (signalFlowPhase (1000.0 + 466.6666666666667 * 2.5, 1000.0), 0.5f, 1.0e-5f) << "wraps";

    struct Case
    {
        const char* what;
        float length, zoom, phase;
        /** Where the first dot sits, the spacing and how many dots there are. */
        float first, spacing;
        size_t count;
    };
    // The first centre is the end margin plus phase times spacing: 3 + 0.25 * 21 = 8.25. Nine dots
    // then reach 176.25, and a tenth at 197.25 would fall in the last 3 units of 200, so it is
    // left out. The 30 unit cable keeps 10 clear at both ends, which leaves one dot at 15.
    const Case cases[] = {
        { "at rest: 3 pixels in from the plug, 21 apart", 200.0f, 1.0f, 0.0f, 3.0f, 21.0f, 10 },
        { "a quarter period on", 200.0f, 1.0f, 0.25f, 8.25f, 21.0f, 9 },
        { "zoomed in: still 21 canvas units", 200.0f, 2.0f, 0.5f, 13.5f, 21.0f, 9 },
        { "zoomed out: 21 screen pixels", 400.0f, 0.5f, 0.0f, 6.0f, 42.0f, 10 },
        { "shorter than 42 units: only its middle third", 30.0f, 1.0f, 0.5f, 15.0f, 10.0f, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto trace = visibleTrace (straightCable (c.length), c.zoom);
        EXPECT_FLOAT_EQ (trace.spacing, c.spacing);
        const auto centres = dotCentres (trace, c.phase, c.zoom);
        ASSERT_EQ (centres.size(), c.count);
        for (size_t i = 0; i < centres.size(); ++i)
            EXPECT_NEAR (centres[i], c.first + (float) i * c.spacing, 0.01f) << i;
        // The plugs never carry a dot.
        EXPECT_GE (centres.front(), trace.endMargin - 0.01f);
        EXPECT_LT (centres.back(), c.length - trace.endMargin);
    }
}

TEST (SignalFlowDots, DotsTakeTheirCablesOpacity)
{
    struct Case
    {
        const char* what;
        float cableOpacity, styleOpacity, alpha;
    };
    // The two opacities multiply while the cable is faint, 0.24 * 0.5 = 0.12, but a cable at 0.66
    // already counts as full and leaves the style's 0.5 unchanged.
    const Case cases[] = {
        { "dimmed by the selection", 0.24f, 0.5f, 0.12f },
        { "at the full-opacity threshold", 0.66f, 0.5f, 0.5f },
        { "opaque", 1.0f, 0.8f, 0.8f },
        { "never above 1", 1.0f, 1.4f, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_NEAR (
            signalFlowDotAppearance (juce::Colours::red, 1.0f, c.cableOpacity, c.styleOpacity, 1.0f).alpha,
            c.alpha, 1.0e-6f);
    }

    const auto dots = signalFlowDotAppearance (juce::Colour (0xFF000000), 2.0f, 1.0f, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ (dots.diameter, 2.0f + 9.6f);
    EXPECT_NEAR (dots.colour.getRed(), 0.92f * 255.0f, 1.0f) << "nearly white";

    // Drawn at the alpha given.
    const auto trace = visibleTrace (straightCable (100.0f), 1.0f);
    // The cable lies on y = 0, so the shift by 10 brings it to the middle of the image. Pixel (24,
    // 10) is in the centre of the second dot, at 3 + 21, away from its smoothed edge.
    const auto image = test::paintImage (
        120, 20,
        [&] (juce::Graphics& g)
        {
            FlowDotCache cache;
            g.addTransform (juce::AffineTransform::translation (0.0f, 10.0f));
            paintFlowDots (trace, g, { 0.0f, -10.0f, 120.0f, 20.0f }, cache, 0xFFFFFFFF, 5.8f, 0.24f, 0.0f);
        });
    EXPECT_NEAR (image.getPixelAt (24, 10).getAlpha(), 0.24f * 255.0f, 2.0f);
}

TEST (SignalFlowDots, PicturesAreKeptPerColourAndQuarterPixel)
{
    FlowDotCache cache;
    cache.setScale (0.5f); // two device pixels per canvas unit
    const auto& dot = cache.getDotImage (0xFFFFFFFF, 3.0f);
    EXPECT_EQ (dot.getWidth(), 6) << "3 units are 6 pixels";
    EXPECT_TRUE (dot.getPixelAt (3, 3).isOpaque());
    EXPECT_LT (dot.getPixelAt (0, 0).getAlpha(), 40) << "round";
    // Sizes are matched in device pixels: 3.05 units are 6.1 pixels and reuse the picture made for
    // 6, while 3.2 units are 6.4 and get their own.
    cache.getDotImage (0xFFFFFFFF, 3.05f);
    EXPECT_EQ (cache.size(), 1u) << "the same quarter pixel";
    cache.getDotImage (0xFFFFFFFF, 3.2f);
    cache.getDotImage (0xFF000000, 3.0f);
    EXPECT_EQ (cache.size(), 3u);
}

TEST (SignalFlowDots, ADotUnderAModuleAboveTheCableIsCutAlongItsOutline)
{
    // A module drawn above the cable from x = `left` on; the canvas gives it as a shape that clips it out.
    const auto occluderAt = [] (float left)
    {
        TraceOccluder occluder;
        occluder.bounds = { left, -50.0f, 200.0f, 100.0f };
        occluder.cornerSize = 8.0f;
        occluder.outline.addRectangle (juce::Rectangle<float> (-100.0f, -100.0f, 500.0f, 200.0f));
        occluder.outline.addRoundedRectangle (occluder.bounds, occluder.cornerSize);
        // Even-odd filling turns the module into a hole in the large rectangle, so clipping to
        // this path keeps what is around the module and drops what is under it.
        occluder.outline.setUsingNonZeroWinding (false);
        return occluder;
    };
    struct Case
    {
        const char* what;
        float moduleLeft;
        /** Lit pixels of the dot at 108 (5.8 units wide). */
        int litBefore, litUnder;
    };
    // At phase 0 the sixth dot sits at 3 + 5 * 21 = 108 and spans 105.1 to 110.9. A module from
    // 106 on leaves only pixel 105 lit; one from 104 on covers the whole dot.
    const Case cases[] = {
        { "partly under: cut at the edge", 106.0f, 1, 0 },
        { "wholly under: gone", 104.0f, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto trace = visibleTrace (straightCable (200.0f), 1.0f, { occluderAt (c.moduleLeft) });
        ASSERT_FALSE (trace.pieces.empty());
        // The last piece runs a little way under the module, to 114.1 for an edge at 106, so the
        // dot at 108 is still on it and has to be cut by the outline.
        EXPECT_TRUE (trace.pieces.back().occluded);
        // Hidden from the margin (6.1 + 2 at zoom 1) inside the module's edge on.
        EXPECT_NEAR (trace.pieces.back().t1, c.moduleLeft + 8.1f, 0.01f);

        const auto image =
            test::paintImage (220, 20,
                              [&] (juce::Graphics& g)
                              {
                                  FlowDotCache cache;
                                  g.addTransform (juce::AffineTransform::translation (0.0f, 10.0f));
                                  paintFlowDots (trace, g, { 0.0f, -10.0f, 220.0f, 20.0f }, cache, 0xFFFFFFFF,
                                                 5.8f, 1.0f, 0.0f);
                              });
        const auto lit = [&image] (int x0, int x1)
        {
            return test::countPixels (image, { x0, 10, x1 - x0, 1 },
                                      [] (juce::Colour p) { return p.getAlpha() > 0; });
        };
        EXPECT_GT (lit (85, 90), 3) << "the dot before the module is whole";
        EXPECT_EQ (lit (100, (int) c.moduleLeft), c.litBefore);
        EXPECT_EQ (lit ((int) c.moduleLeft, 115), c.litUnder);
    }
}
} // namespace
} // namespace nodewharf
