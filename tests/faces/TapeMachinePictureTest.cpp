/*
 * Checks the drawn tape machine at three levels: the geometry of its reels and its fit, the pixels
 * it produces, and the fills it issues. The painter works with or without an image cache, and both
 * ways must give the same picture. With a cache, the still parts come from a stored image and the
 * turning flanges are drawn over it. The cache holds two pictures and its contents depend on the
 * order of lookups, so the steps of its test cannot be rearranged.
 */
#include "faces/TapeMachinePicture.h"

#include "support/PixelProbes.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

// The case tables give angles in whole turns; this converts them to radians.
constexpr float turn = juce::MathConstants<float>::twoPi;

TEST (TapeEchoFace, TheReelsTurnWithThePhaseTheSmallerOneFaster)
{
    struct Case
    {
        float phase, left, right;
    };
    // The left reel turns by -phase and the right by -4/3 of it from an offset of 0.14. At phase
    // 0.75 the right one has made a full turn: 0.14 - 0.75 x 4/3 = 0.14 - 1.
    for (const auto& c : { Case { 0.0f, 0.0f, 0.14f }, Case { 0.75f, -0.75f, 0.14f - 1.0f },
                           Case { 0.3f, -0.3f, 0.14f - 0.4f } })
    {
        SCOPED_TRACE (c.phase);
        EXPECT_NEAR (tapeReelAngle (0, c.phase), c.left * turn, 1.0e-4f);
        EXPECT_NEAR (tapeReelAngle (1, c.phase), c.right * turn, 1.0e-4f);
    }
}

TEST (TapeEchoFace, ThePictureIsFittedAndCentredInItsArea)
{
    struct Case
    {
        Rect area;
        float scale;
    };
    // The scale is the smaller of width / 312 and height / 186. An area of 624 x 186 gives min (2,
    // 1) = 1 with space left at the sides, and 156 x 400 gives 0.5 with space above and below.
    for (const auto& c :
         { Case { { 0.0f, 0.0f, 312.0f, 186.0f }, 1.0f }, Case { { 10.0f, 20.0f, 624.0f, 186.0f }, 1.0f },
           Case { { 0.0f, 0.0f, 156.0f, 400.0f }, 0.5f } })
    {
        const auto picture =
            Rect (tapeMachineWidth, tapeMachineHeight).transformedBy (tapeMachineTransform (c.area));
        EXPECT_NEAR (picture.getWidth(), tapeMachineWidth * c.scale, 1.0e-3f);
        EXPECT_NEAR (picture.getCentreX(), c.area.getCentreX(), 1.0e-3f);
        EXPECT_NEAR (picture.getCentreY(), c.area.getCentreY(), 1.0e-3f);
    }
    Recorder recorder (400, 400);
    juce::Graphics g (recorder);
    // An area without width must draw nothing. This comes first because the recorder is not
    // cleared before the real drawing below.
    paintTapeEchoFace (g, { 10.0f, 10.0f, 0.0f, 100.0f }, juce::Colours::red, 0.0f);
    EXPECT_TRUE (recorder.fills().empty());
    paintTapeEchoFace (g, { 10.0f, 10.0f, 312.0f, 186.0f }, juce::Colours::red, 0.0f);
    EXPECT_FALSE (recorder.fills().empty());
    // The head gaps carry the accent.
    EXPECT_EQ (recorder.fillsOfColour (juce::Colours::red.darker (0.65f)).size(), 3u);
}

/** The machine drawn into a transparent image at `scale` pixels per design unit, the design filling it. */
juce::Image machineAt (float scale, juce::Colour accent, float phase, TapeMachineImageCache* cache)
{
    // Rounded up so that a fractional scale does not cut off the last row or column.
    const auto side = [scale] (float units) { return (int) std::ceil (units * scale); };
    return test::paintImage (
        side (tapeMachineWidth), side (tapeMachineHeight),
        [&] (juce::Graphics& g)
        {
            // The painter keeps working in design units while the context scales, so the image
            // size and this factor have to agree.
            g.addTransform (juce::AffineTransform::scale (scale));
            paintTapeEchoFace (g, { 0.0f, 0.0f, tapeMachineWidth, tapeMachineHeight }, accent, phase, cache);
        });
}

TEST (TapeMachineImageCache, TheCachedMachineIsTheDirectDrawing)
{
    for (const float phase : { 0.0f, 0.4f })
    {
        SCOPED_TRACE (phase);
        TapeMachineImageCache cache;
        const auto direct = machineAt (1.0f, juce::Colours::orange, phase, nullptr);
        // The new cache is empty, so this call creates the picture and the next one reuses it.
        // Both must match the direct drawing to the pixel.
        EXPECT_EQ (test::differingPixels (machineAt (1.0f, juce::Colours::orange, phase, &cache), direct), 0);
        EXPECT_EQ (test::differingPixels (machineAt (1.0f, juce::Colours::orange, phase, &cache), direct), 0)
            << "from the cache";
    }
}

TEST (TapeMachineImageCache, TwoPicturesByAccentAndSizeTheLeastRecentlyUsedReplaced)
{
    TapeMachineImageCache cache;
    // The address of the pixel data identifies a stored image: the same address on a later lookup
    // means it was reused and not drawn again.
    const auto* orange = cache.lookup (juce::Colours::orange, 1.0f).image.getPixelData();
    // 312 x 0.999 = 311.7 and 186 x 0.999 = 185.8 give 312 x 186 pixels again, so the entry
    // matches.
    EXPECT_EQ (cache.lookup (juce::Colours::orange, 0.999f).image.getPixelData(), orange)
        << "one rounded pixel size";
    const auto* blue = cache.lookup (juce::Colours::blue, 1.0f).image.getPixelData();
    EXPECT_NE (blue, orange);
    // This lookup also marks orange as just used, which leaves blue as the one to be replaced
    // next.
    EXPECT_EQ (cache.lookup (juce::Colours::orange, 1.0f).image.getPixelData(), orange);
    // A third picture replaces the blue one, used least recently.
    const auto& larger = cache.lookup (juce::Colours::orange, 2.0f);
    EXPECT_EQ (larger.width, 624);
    EXPECT_EQ (larger.height, 372);
    // The same colour at another size is an entry of its own, so the smaller orange picture is
    // still there.
    EXPECT_EQ (cache.lookup (juce::Colours::orange, 1.0f).image.getPixelData(), orange);
    EXPECT_TRUE (std::none_of (cache.entries.begin(), cache.entries.end(),
                               [] (const TapeMachineImageCache::Entry& e)
                               { return e.colour == juce::Colours::blue.getARGB(); }));
}

TEST (TapeMachineImageCache, OnlyTheFlangesAreDrawnOverTheCachedMachine)
{
    TapeMachineImageCache cache;
    const Rect area { 10.0f, 10.0f, tapeMachineWidth, tapeMachineHeight };
    Recorder direct (400, 300), cached (400, 300);
    {
        juce::Graphics g (direct);
        paintTapeEchoFace (g, area, juce::Colours::red, 0.3f);
    }
    {
        juce::Graphics g (cached);
        // The cache starts empty, so the picture is created during this call, but its fills go
        // into the stored image and do not count in `cached`.
        paintTapeEchoFace (g, area, juce::Colours::red, 0.3f, &cache);
    }
    EXPECT_EQ (cached.ofKind (Recorder::Kind::image).size(), 1u);
    EXPECT_TRUE (cached.fillsOfColour (juce::Colours::red.darker (0.65f)).empty())
        << "the heads are in the picture";
    // Each flange: its plate, two rims, hub disc and ring, cap, spindle and centre.
    EXPECT_EQ (cached.fills().size(), 16u);
    // The direct drawing issues the fills of the whole machine, so a wide gap shows that the still
    // parts were not drawn again.
    EXPECT_GT (direct.fills().size(), cached.fills().size() + 30u);
}
} // namespace
} // namespace nodewharf
