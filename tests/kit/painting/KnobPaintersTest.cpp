/*
 * Checks the knob painters from the geometry helpers up to the finished drawing. Angle and segment
 * calculations are tested as plain numbers, then drawings are recorded and their parts picked out
 * by colour or by drawing order. A small fixture draws a standard knob once and keeps its
 * recording for the tests of arc, pointer and scale. The last tests paint real pixels, to check
 * that every style keeps to its box and that the metal cap is round and made only once.
 */
#include "kit/painting/KnobPainters.h"

#include "support/PixelProbes.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf::ui
{
namespace
{
using Recorder = test::RecordingGraphicsContext;
using Point = juce::Point<float>;

const juce::Colour accent { 0xFF6FC3DF };
// Radians in one degree, so that the tables can be written in degrees while the painters work in
// radians.
constexpr float degree = juce::MathConstants<float>::pi / 180.0f;

TEST (KnobPainters, ValuesMapToAngles)
{
    struct Case
    {
        const char* what;
        float value, degrees;
    };
    // The range spans 270 degrees, so the angle is -135 + 270 x value: a quarter gives -67.5.
    // Values outside 0 to 1 are held at the ends.
    const Case cases[] = {
        { "0 at -135 degrees", 0.0f, -135.0f }, { "1 at +135 degrees", 1.0f, 135.0f },
        { "centre straight up", 0.5f, 0.0f },   { "below 0 drawn as 0", -2.0f, -135.0f },
        { "above 1 drawn as 1", 3.0f, 135.0f }, { "a quarter", 0.25f, -67.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_NEAR (knobAngle (c.value), c.degrees * degree, 1.0e-5f);
    }
    // Angles run clockwise from straight up, so 90 degrees lies to the right of the centre at an
    // unchanged height.
    const auto right = knobPoint ({ 10.0f, 10.0f }, 5.0f, 90.0f * degree);
    EXPECT_NEAR (right.x, 15.0f, 1.0e-5f);
    EXPECT_NEAR (right.y, 10.0f, 1.0e-5f);
}

TEST (KnobPainters, LedRingLightsFromItsStartOrCentre)
{
    struct Case
    {
        const char* what;
        float value;
        bool bipolar;
        // Both ends are inclusive. Of 31 segments number 15 is the middle one, and it is lit on
        // either side of a bipolar ring but not at its exact centre.
        int first, last;
    };
    // An empty run is first 0, last -1.
    const Case cases[] = {
        { "0 lights nothing", 0.0f, false, 0, -1 },
        { "0.01 lights segment 0", 0.01f, false, 0, 0 },
        { "1 lights all 31", 1.0f, false, 0, 30 },
        { "half lights 0 to 15", 0.5f, false, 0, 15 },
        { "bipolar centre lights nothing", 0.5f, true, 0, -1 },
        { "bipolar 0 lights 0 to 15", 0.0f, true, 0, 15 },
        { "bipolar 1 lights 15 to 30", 1.0f, true, 15, 30 },
        { "bipolar just right of centre", 0.54f, true, 15, 16 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto ring = ledRingSegments (c.value, c.bipolar);
        int first = 0, last = -1;
        // Counting down leaves first at the lowest lit segment, while max holds last at the
        // highest. If nothing is lit, both keep their starting values of 0 and -1.
        for (int i = LedRingSegments::count - 1; i >= 0; --i)
            if (ring.isLit (i))
            {
                first = i;
                last = std::max (last, i);
            }
        EXPECT_EQ (first, c.first);
        EXPECT_EQ (last, c.last);
    }

    // Drawn: every lit segment is stroked in the full accent, the others in a dimmed one.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Recorder r (72, 72);
        {
            juce::Graphics g (r);
            drawKnob (g, knobStyles::ledRing, c.value, accent, false, c.bipolar);
        }
        // The count also catches a gap in the run, which the first and last index alone would not
        // show. An empty run gives -1 - 0 + 1 = 0.
        EXPECT_EQ ((int) r.fillsOfColour (accent).size(), c.last - c.first + 1);
    }
}

/** The standard knob's value arc and pointer, found by their colours. */
struct StandardKnob
{
    // Draws into a box centred on (100, 100), the centre that the tests below measure from. The
    // recorder is ready by then, although it is declared last, because members are initialised
    // before the constructor body runs.
    explicit StandardKnob (float value, bool bipolar = false, float scale = 1.0f)
    {
        juce::Graphics g (recorder);
        drawKnobFace (g, { 50.0f, 50.0f, 100.0f, 100.0f }, value, accent, false, bipolar, false, 0.0f, scale);
    }

    std::vector<const Recorder::Entry*> valueArcs() const
    {
        // The value arc is told from other accent parts by its opacity of 0.8, so this has to
        // match the painter exactly.
        return recorder.fillsOfColour (accent.withAlpha (0.8f));
    }

    // Relies on the pointer being the last thing the painter fills. Anything drawn after it would
    // be returned in its place.
    const Recorder::Entry& pointer() const { return *recorder.fills().back(); }

    Recorder recorder { 200, 200 };
};

TEST (KnobPainters, StandardKnobArcStartsAtItsOrigin)
{
    // The temporary knob lives until the end of the statement, long enough to ask whether its list
    // is empty.
    EXPECT_TRUE (StandardKnob (0.0f).valueArcs().empty());
    EXPECT_TRUE (StandardKnob (0.00005f).valueArcs().empty()) << "within the tolerance of 0.0001";
    EXPECT_TRUE (StandardKnob (0.5f, true).valueArcs().empty());

    const Point centre { 100.0f, 100.0f };
    // Non-bipolar arcs start at the bottom left; a bipolar arc from the top centre, on the side of its value.
    // The arcs point into each knob's recording, so the knobs stay alive while they are read.
    const StandardKnob fullKnob (1.0f);
    const auto full = fullKnob.valueArcs();
    ASSERT_EQ (full.size(), 1u);
    // A full arc is symmetrical about the centre. At radius 30 its ends, at 135 degrees either
    // way, lie about 21 below the centre, hence the bound of 20 on the next line.
    EXPECT_NEAR (full[0]->bounds.getCentreX(), centre.x, 1.0f);
    EXPECT_GT (full[0]->bounds.getBottom(), centre.y + 20.0f);

    const StandardKnob upKnob (0.75f, true);
    const auto up = upKnob.valueArcs();
    ASSERT_EQ (up.size(), 1u);
    // The margin of 1.5 leaves room for the width of the stroke, which reaches a little past the
    // centre line.
    EXPECT_GE (up[0]->bounds.getX(), centre.x - 1.5f);
    EXPECT_LT (up[0]->bounds.getBottom(), centre.y + 1.0f);

    const StandardKnob downKnob (0.25f, true);
    const auto down = downKnob.valueArcs();
    ASSERT_EQ (down.size(), 1u);
    EXPECT_LE (down[0]->bounds.getRight(), centre.x + 1.5f);
}

TEST (KnobPainters, StandardKnobPointerFollowsTheValue)
{
    const Point centre { 100.0f, 100.0f };
    for (const float value : { 0.0f, 0.2f, 0.5f, 0.8f, 1.0f })
    {
        SCOPED_TRACE (value);
        // The pointer runs from radius 6 to 18: its middle lies at radius 12 on the value's angle.
        const auto expected = knobPoint (centre, 12.0f, knobAngle (value));
        EXPECT_LT (StandardKnob (value).pointer().bounds.getCentre().getDistanceFrom (expected), 0.5f);
    }
}

TEST (KnobPainters, StandardKnobScalesAboutItsCentre)
{
    // The area is copied out, so the temporary knob may go at the end of the line.
    const auto whole = StandardKnob (0.3f).recorder.markedArea();
    const auto half = StandardKnob (0.3f, false, 0.5f).recorder.markedArea();
    EXPECT_NEAR (half.getWidth(), whole.getWidth() / 2.0f, 0.5f);
    EXPECT_NEAR (half.getCentreX(), whole.getCentreX(), 0.5f);
    // Twice the radius of 30 is 60, and the remaining 1.6 is the stroke, half of it on each side.
    EXPECT_NEAR (whole.getWidth(), 61.6f, 0.5f) << "the track of radius 30 and its stroke";
}

TEST (KnobPainters, EveryStyleStaysInItsBox)
{
    // Runs up to the count, so a style added to the list is covered without a change here.
    for (int style = 0; style < knobStyles::count; ++style)
    {
        SCOPED_TRACE (knobStyleName (style));
        const auto image =
            test::paintImage (100, 100,
                              [style] (juce::Graphics& g)
                              {
                                  // Centres a 72-wide knob in the 100-wide image: 14 on each side.
                                  // Paint that strays outside the box then lands on visible pixels
                                  // and is not cut off at the image's edge.
                                  g.addTransform (juce::AffineTransform::translation (14.0f, 14.0f));
                                  drawKnob (g, style, 0.7f, accent, true, true);
                              });
        const auto painted = test::paintedBounds (image);
        EXPECT_FALSE (painted.isEmpty());
        // The knob's box runs from 14 to 86, and one more pixel on each side is allowed for soft
        // edges.
        EXPECT_TRUE (juce::Rectangle<int> (13, 13, 74, 74).contains (painted)) << painted.toString();
    }
    EXPECT_EQ (knobStyleName (knobStyles::vintageDial), "Vintage dial");
}

TEST (KnobPainters, SpunMetalIsARoundCap)
{
    const auto& metal = spunMetalImage();
    ASSERT_EQ (metal.getWidth(), 192);
    // A transparent corner and an opaque middle tell a round cap from a filled square.
    EXPECT_EQ (metal.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (metal.getPixelAt (96, 96).getAlpha(), 255);
    // Compares addresses, not pixels: both calls must return a reference to the same stored image.
    EXPECT_EQ (&metal, &spunMetalImage()) << "made once";
}
} // namespace
} // namespace nodewharf::ui
