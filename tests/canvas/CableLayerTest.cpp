#include "canvas/CableLayer.h"

#include "support/PixelProbes.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
constexpr int width = 240, height = 160;
const juce::Colour background (0xFF30343A);

/** Smoothed strokes in a few tiles, far apart, and a dot that shows only once `withDot` is set. */
struct Scene
{
    void operator() (juce::Graphics& g, const juce::RectangleList<float>*) const
    {
        juce::Path curve;
        curve.startNewSubPath (10.3f, 20.7f);
        curve.cubicTo (60.0f, 90.0f, 90.0f, 5.0f, 130.6f, 60.2f);
        g.setColour (juce::Colour (0xA0E05A3C));
        g.strokePath (curve, juce::PathStrokeType (2.3f));
        g.setColour (juce::Colour (0x5C3CA0E0));
        g.drawLine (200.4f, 10.2f, 225.7f, 150.9f, 0.7f);
        // Across the right and bottom edges of the layer.
        g.drawLine (edge.getRight() - 30.0f, edge.getCentreY(), edge.getRight() + 30.0f, edge.getCentreY(),
                    3.0f);
        g.drawLine (edge.getCentreX(), edge.getBottom() - 30.0f, edge.getCentreX(), edge.getBottom() + 30.0f,
                    3.0f);
        // Dots 16 pixels apart along a row, so that pieces start all along it.
        g.setColour (juce::Colour (0xC0F0E0A0));
        for (int i = 0; i < width / 16; ++i)
            g.fillRect (juce::Rectangle<float> (edge.getWidth() / 30.0f, edge.getHeight() / 40.0f)
                            .withPosition (edge.getX() + edge.getWidth() * (float) i / (float) (width / 16),
                                           edge.getY() + edge.getHeight() * 0.8f));
        if (withDot)
        {
            g.setColour (juce::Colours::white);
            g.fillEllipse (dot);
        }
    }

    juce::Rectangle<float> edge;
    bool withDot = false;
    juce::Rectangle<float> dot { 40.2f, 120.4f, 3.1f, 3.1f };
};

/** The layer's area for a context scaled by `context`: the whole target image. */
juce::Rectangle<float> areaFor (float context)
{
    return { 0.0f, 0.0f, (float) width / context, (float) height / context };
}

/** What drawing the scene into the layer's image and blending that image whole gives. */
juce::Image drawnWhole (const Scene& scene, float context, float scale)
{
    const auto area = areaFor (context);
    juce::Image layer (juce::Image::ARGB, (int) std::ceil (area.getWidth() * scale),
                       (int) std::ceil (area.getHeight() * scale), true);
    {
        juce::Graphics g (layer);
        g.addTransform (juce::AffineTransform::scale (scale));
        scene (g, nullptr);
    }
    return test::paintImage (
        width, height,
        [&] (juce::Graphics& g)
        {
            g.addTransform (juce::AffineTransform::scale (context));
            g.drawImageTransformed (layer, juce::AffineTransform::scale (1.0f / scale));
        },
        background);
}

TEST (CableLayer, BlitsOnlyDrawnPiecesYetGivesTheWholeImagesPixels)
{
    // The context's scale (the canvas's zoom) and the image's: the device's, half of it as the flat look
    // draws a zoomed-out canvas, and zooms whose image edges and pieces fall a rounding error off the device's
    // pixels.
    const struct
    {
        float context, scale;
    } cases[] = { { 1.0f, 1.0f }, { 1.0f, 0.5f }, { 0.3f, 0.3f }, { 0.0505f, 0.0505f } };
    for (const auto [context, scale] : cases)
    {
        Scene scene;
        scene.edge = areaFor (context);
        CableLayer layer;
        const auto paint = [&] (std::optional<juce::Rectangle<float>> hover)
        {
            return test::paintImage (
                width, height,
                [&] (juce::Graphics& g)
                {
                    g.addTransform (juce::AffineTransform::scale (context));
                    const auto dotChanges = [&] (size_t, const std::optional<juce::Rectangle<float>>&,
                                                 const std::optional<juce::Rectangle<float>>&,
                                                 juce::Rectangle<float>& bounds)
                    {
                        bounds = scene.dot.expanded (2.0f);
                        return true;
                    };
                    EXPECT_TRUE (layer.paint (g, { areaFor (context), scale, -1, {} }, hover, 1, false,
                                              std::cref (scene), dotChanges));
                },
                background);
        };

        EXPECT_EQ (test::differingPixels (paint ({}), drawnWhole (scene, context, scale)), 0)
            << context << " " << scale;

        // A hover redraws a band: what it adds to a piece drawn empty before shows too.
        scene.withDot = true;
        const auto banded = paint (juce::Rectangle<float> (4.0f, 4.0f));
        EXPECT_EQ (layer.bandRedraws(), 1) << context << " " << scale;
        EXPECT_EQ (test::differingPixels (banded, drawnWhole (scene, context, scale)), 0)
            << context << " " << scale;
        EXPECT_NE (banded.getPixelAt ((int) (41.5f * context), (int) (121.5f * context)), background)
            << context << " " << scale;
    }
}
} // namespace
} // namespace nodewharf
