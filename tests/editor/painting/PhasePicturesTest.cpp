#include "editor/painting/PhasePictures.h"

#include "editor/painting/SharedPainters.h"
#include "editor/painting/TightFills.h"

#include "support/PixelProbes.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf::ui
{
namespace
{
constexpr int side = 120;

/** A jack-like stack of translucent and opaque circles, one of them a gradient. */
void paintRings (juce::Graphics& g, juce::Point<float> c)
{
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 97));
    g.fillEllipse (juce::Rectangle<float> (24.0f, 24.0f).withCentre (c.translated (0.0f, 1.2f)));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFF2C9A8), c.x, c.y - 11.0f,
                                             juce::Colour (0xFFBF8D68), c.x, c.y + 11.0f, false));
    g.fillEllipse (juce::Rectangle<float> (22.0f, 22.0f).withCentre (c));
    g.setColour (juce::Colour (0xCCE0E4E8));
    g.drawEllipse (juce::Rectangle<float> (15.0f, 15.0f).withCentre (c), 1.1f);
    g.setColour (juce::Colour (0xFF090C10));
    g.fillEllipse (juce::Rectangle<float> (13.0f, 13.0f).withCentre (c));
}

const auto rings = [] (juce::Graphics& g, juce::Point<float> c) { paintRings (g, c); };

/** A panel-coloured image with the rings drawn at `centre` under `transform`, through a picture or not. */
juce::Image drawn (const juce::AffineTransform& transform, juce::Point<float> centre, bool throughPicture,
                   juce::uint64 look = 1)
{
    return test::paintImage (
        side, side,
        [&] (juce::Graphics& g)
        {
            g.addTransform (transform);
            if (throughPicture)
                EXPECT_TRUE (drawPhasePicture (g, centre, 14.0f, look, rings));
            else
                paintRings (g, centre);
        },
        juce::Colour (0xFF2A2F36));
}

/** The largest difference of a channel between two images, and how many pixels differ by more than 3. */
std::pair<int, int> differences (const juce::Image& a, const juce::Image& b)
{
    int largest = 0, beyondThree = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const auto d =
                std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                            std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()) });
            largest = std::max (largest, d);
            beyondThree += d > 3 ? 1 : 0;
        }
    return { largest, beyondThree };
}
} // namespace

TEST (PhasePictures, LookAsDrawnDirectlyAtTheNearestQuarterPixel)
{
    struct Case
    {
        const char* name;
        float scale;
        juce::Point<float> offset, centre;
    };
    // Centres off the quarter pixels, on both sides of a whole pixel, and at negative device places.
    const Case cases[] = { { "fitted view", 0.122f, { 40.3f, 51.9f }, { 60.0f, 40.0f } },
                           { "small", 0.31f, { 20.0f, 20.0f }, { 100.7f, 91.13f } },
                           { "just under one", 0.97f, { 3.45f, 7.8f }, { 50.0f, 52.0f } },
                           { "past the left edge", 0.5f, { -4.0f, 10.0f }, { 12.0f, 60.0f } } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto transform = juce::AffineTransform::scale (c.scale).translated (c.offset);
        // Where the picture puts the centre: the device place rounded to a quarter pixel.
        auto device = c.centre.transformedBy (transform);
        device = { std::round (device.x * 4.0f) / 4.0f, std::round (device.y * 4.0f) / 4.0f };
        const auto snapped = device.transformedBy (transform.inverted());

        const auto picture = drawn (transform, c.centre, true);
        const auto direct = drawn (transform, snapped, false);
        // The picture's edge pixels hold the layers premultiplied over nothing, and translucent ones lose a
        // few levels there before the picture meets the panel; a shifted or missing layer would differ by far more.
        const auto [largest, beyondThree] = differences (picture, direct);
        const auto drawnPixels = test::countPixels (
            direct, direct.getBounds(), [] (juce::Colour p) { return p != juce::Colour (0xFF2A2F36); });
        ASSERT_GT (drawnPixels, 0);
        EXPECT_LE (largest, 12);
        EXPECT_LE (beyondThree * 5, drawnPixels) << beyondThree << " of " << drawnPixels;
    }
}

TEST (PhasePictures, LeaveWhatTheyCannotDrawAlikeToTheCaller)
{
    const auto refuses = [] (const juce::AffineTransform& transform)
    {
        const auto image = drawn (transform, { 60.0f, 60.0f }, false);
        auto copy = image.createCopy();
        juce::Graphics g (copy);
        g.addTransform (transform);
        const auto drew = drawPhasePicture (g, { 60.0f, 60.0f }, 14.0f, 1, rings);
        return ! drew && test::differingPixels (image, drawn (transform, { 60.0f, 60.0f }, false)) == 0;
    };
    EXPECT_TRUE (refuses (juce::AffineTransform::scale (1.0f))) << "one device pixel per unit";
    EXPECT_TRUE (refuses (juce::AffineTransform::scale (2.0f)));
    EXPECT_TRUE (refuses (juce::AffineTransform::scale (0.5f, 0.6f))) << "stretched";
    EXPECT_TRUE (refuses (juce::AffineTransform::rotation (0.3f, 60.0f, 60.0f).scaled (0.5f))) << "rotated";

    test::RecordingGraphicsContext recording (side, side);
    juce::Graphics g (recording);
    g.addTransform (juce::AffineTransform::scale (0.5f));
    EXPECT_FALSE (drawPhasePicture (g, { 60.0f, 60.0f }, 14.0f, 1, rings)) << "not the software renderer";
}

TEST (PhasePictures, OnePicturePerLookScaleAndPhase)
{
    const auto transform = juce::AffineTransform::scale (0.25f).translated (10.0f, 10.0f);
    // Another test's scales may be kept: this one's is drawn at first, so that none goes below.
    drawn (transform, { 100.0f, 100.0f }, true, 76);
    const auto before = phasePicturesKept();
    const auto first = drawn (transform, { 100.0f, 100.0f }, true, 77);
    EXPECT_EQ (phasePicturesKept(), before + 1);
    // A whole device pixel further on: the same phase, the same picture, the same pixels moved.
    const auto moved = drawn (transform, { 104.0f, 100.0f }, true, 77);
    EXPECT_EQ (phasePicturesKept(), before + 1);
    EXPECT_EQ (first.getPixelAt (35, 35), moved.getPixelAt (36, 35));
    drawn (transform, { 101.0f, 100.0f }, true, 77);
    EXPECT_EQ (phasePicturesKept(), before + 2) << "a quarter pixel on";
    drawn (transform, { 100.0f, 100.0f }, true, 78);
    EXPECT_EQ (phasePicturesKept(), before + 3) << "another look";

    // A zoom to new levels: pictures at scales drawn at long ago go, so no zoom finds its pictures ready made
    // from the one before last.
    for (auto scale : { 0.3f, 0.35f, 0.4f, 0.45f })
        drawn (juce::AffineTransform::scale (scale), { 100.0f, 100.0f }, true, 77);
    EXPECT_EQ (phasePicturesKept(), 4u);
    drawn (transform, { 100.0f, 100.0f }, true, 77);
    EXPECT_EQ (phasePicturesKept(), 4u) << "drawn afresh in place of the oldest";
}

TEST (PhasePictures, MasksGiveTheFillsPixelsInAnyColour)
{
    // An arc band (knob tracks) and an even-odd ring, centred on quarter pixels so that the mask is the fill.
    const auto arc = [] (juce::Path& path, juce::Point<float> c)
    { addArcStroke (path, c, 30.0f, -2.3f, 2.3f, 1.6f, true); };
    const auto ring = [] (juce::Path& path, juce::Point<float> c)
    {
        path.addEllipse (juce::Rectangle<float> (40.0f, 40.0f).withCentre (c));
        path.addEllipse (juce::Rectangle<float> (37.0f, 37.0f).withCentre (c));
        path.setUsingNonZeroWinding (false);
    };
    struct Case
    {
        const char* name;
        float scale;
        juce::Point<float> offset, centre;
    };
    const Case cases[] = { { "fitted view", 0.125f, { 3.25f, 7.5f }, { 60.0f, 40.0f } },
                           { "small", 0.25f, { 20.0f, 20.75f }, { 101.0f, 90.0f } },
                           { "just under one", 0.875f, { 1.5f, 2.0f }, { 50.0f, 52.0f } },
                           { "past the left edge", 0.5f, { -4.0f, 10.0f }, { 12.0f, 60.0f } } };
    const juce::Colour colours[] = { juce::Colour (0xFFE0B050), juce::Colour (0x26E0B050),
                                     juce::Colour (0xCC4080FF) };
    for (const auto& c : cases)
        for (const auto colour : colours)
            for (const auto usingRing : { false, true })
            {
                SCOPED_TRACE (juce::String (c.name) + (usingRing ? " ring " : " arc ") + colour.toString());
                const auto transform = juce::AffineTransform::scale (c.scale).translated (c.offset);
                const auto paint = [&] (bool throughMask)
                {
                    return test::paintImage (
                        side, side,
                        [&] (juce::Graphics& g)
                        {
                            // A clip of several rectangles.
                            g.excludeClipRegion ({ 0, 20, side, 3 });
                            g.addTransform (transform);
                            g.setColour (colour);
                            juce::Path path;
                            usingRing ? ring (path, c.centre) : arc (path, c.centre);
                            if (! throughMask)
                                fillPathTight (g, path);
                            else if (usingRing)
                                EXPECT_TRUE (fillPhaseMask (g, c.centre, 21.0f, 2, ring));
                            else
                                EXPECT_TRUE (fillPhaseMask (g, c.centre, 31.0f, 1, arc));
                        },
                        juce::Colour (0xFF2A2F36));
                };
                EXPECT_EQ (test::differingPixels (paint (true), paint (false)), 0);
            }

    const auto refused = [&] (juce::Graphics& g) {
        return ! fillPhaseMask (g, { 60.0f, 60.0f }, 31.0f, 1, arc);
    };
    test::RecordingGraphicsContext recording (side, side);
    juce::Graphics recorded (recording);
    recorded.addTransform (juce::AffineTransform::scale (0.5f));
    EXPECT_TRUE (refused (recorded)) << "not the software renderer";
    juce::Image image (juce::Image::ARGB, side, side, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (0.5f));
    g.setGradientFill (juce::ColourGradient (juce::Colours::red, 0, 0, juce::Colours::blue, 0, 100, false));
    EXPECT_TRUE (refused (g)) << "a gradient";
}
} // namespace nodewharf::ui
