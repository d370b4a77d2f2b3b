/*
 * Tests the building blocks of the meters: seven-segment characters, and needle faces whose
 * artwork is kept in a fixed-size cache. Characters and needles are drawn into a recording context
 * and recognised by colour. The cache is inspected through its entries, which outlive a single
 * draw and are shared between tests, so the cache test uses sizes of its own and fills all slots
 * before it relies on their order.
 */
#include "kit/painting/MeterPrimitives.h"

#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf::test
{
namespace
{
const juce::Colour segmentRed { 0xffef573b };
const juce::Colour unlitSegment { 0xff462720 };
const juce::Colour meterNeedle { 0xff8c4934 };

int countFills (const RecordingGraphicsContext& context, juce::Colour colour)
{
    return (int) context.fillsOfColour (colour).size();
}
} // namespace

TEST (SevenSegmentTest, EachCharacterLightsItsSegments)
{
    struct Case
    {
        juce::juce_wchar character;
        bool lit;
        int litSegments;
    };
    // Dark segments are drawn too, so lit and unlit add up to seven. A blank, an unsupported
    // letter and an unlit 8 all show seven dark ones.
    const Case cases[] = {
        { '8', true, 7 }, { '1', true, 2 }, { '7', true, 3 }, { '-', true, 1 },
        { '0', true, 6 }, { ' ', true, 0 }, { 'A', true, 0 }, { '8', false, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::charToString (c.character) + (c.lit ? " lit" : " unlit"));
        RecordingGraphicsContext context (100, 100);
        juce::Graphics g (context);
        ui::drawSevenSegmentChar (g, { 10, 10, 13, 26 }, c.character, c.lit, segmentRed, 2.0f);
        EXPECT_EQ (countFills (context, segmentRed), c.litSegments);
        EXPECT_EQ (countFills (context, unlitSegment), 7 - c.litSegments);
    }
}

TEST (SevenSegmentTest, AFullStopIsOneDotDimmedRatherThanDarkWhenUnlit)
{
    for (const bool lit : { true, false })
    {
        RecordingGraphicsContext context (100, 100);
        juce::Graphics g (context);
        ui::drawSevenSegmentChar (g, { 10, 10, 13, 26 }, '.', lit, segmentRed, 2.0f);
        const auto fills = context.fills();
        ASSERT_EQ (fills.size(), 1u) << context.describe();
        // The dot starts a quarter of the way across, at 10 + 3.25 = 13.25, and rests on the
        // cell's bottom edge, 10 + 26 = 36.
        EXPECT_NEAR (fills[0]->bounds.getX(), 10 + 13 * 0.25f, 0.1f);
        EXPECT_NEAR (fills[0]->bounds.getBottom(), 36, 0.1f);
        // Unlit, the red channel drops from 239 to 239 / 1.7, about 141, which is still well above
        // the 70 of a dark segment.
        EXPECT_NEAR (fills[0]->colour.getRed(), lit ? segmentRed.getRed() : segmentRed.getRed() / 1.7f, 1.0f);
        EXPECT_NE (fills[0]->colour, unlitSegment);
    }
}

TEST (MeterFaceCacheTest, FacesAreSharedByKeyAndReplacedInRotation)
{
    juce::Image target (juce::Image::ARGB, 300, 300, true);
    juce::Graphics g (target);
    // Sizes of their own, so that faces left by other tests never match.
    const auto draw = [&] (int i, float scaleMin)
    {
        ui::drawMeterFaceCached (g, { 0, 0, 123.25f + (float) i, 77.0f }, -10.0f, scaleMin, 0.0f, "L  /  RMS",
                                 false, meterNeedle);
    };
    const auto holds = [] (int i, float scaleMin)
    {
        // Exact comparison of floats works here because 123.25 plus a small whole number has an
        // exact binary form.
        for (const auto& entry : ui::meterFaceCacheEntries())
            if (entry.face.isValid() && entry.width == 123.25f + (float) i && entry.scaleMin == scaleMin)
                return true;
        return false;
    };
    // As many misses as there are slots replace whatever was cached before, wherever the rotation
    // stood. The next miss then falls on the slot that face 0 took.
    for (int i = 0; i < ui::meterFaceCacheSize; ++i)
        draw (i, -60.0f);
    for (int i = 0; i < ui::meterFaceCacheSize; ++i)
        EXPECT_TRUE (holds (i, -60.0f)) << i;

    // A hit fills nothing; another scale of the same size is a face of its own and evicts the first filled.
    draw (0, -60.0f);
    EXPECT_TRUE (holds (1, -60.0f));
    draw (1, -90.0f);
    // Face 0 was drawn most recently, yet it is the one replaced: a hit does not renew its place,
    // because slots are reused in the order they were filled.
    EXPECT_FALSE (holds (0, -60.0f));
    EXPECT_TRUE (holds (1, -60.0f));
    EXPECT_TRUE (holds (1, -90.0f));
}

TEST (MeterFaceCacheTest, TheNeedleShowsTheValuePinnedAtTheScaleEnds)
{
    struct Case
    {
        float value;
        float position;
    };
    const Case cases[] = {
        { -60.0f, 0.0f }, { -30.0f, 0.5f }, { 0.0f, 1.0f }, { -200.0f, 0.0f }, { 12.0f, 1.0f }
    };
    const juce::Rectangle<float> bounds (10, 10, 180, 108);
    const juce::Point<float> pivot (bounds.getCentreX(), bounds.getBottom() - 13.0f);
    // Here the height decides: 108 - 21 = 87 is less than 180 * 0.52 = 93.6, so the radius is 85
    // and the needle's middle lies 42.5 from the pivot.
    const auto radius = juce::jmin (bounds.getHeight() - 21.0f, bounds.getWidth() * 0.52f) - 2.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        RecordingGraphicsContext context (300, 300);
        juce::Graphics g (context);
        ui::drawMeterFaceCached (g, bounds, c.value, -60.0f, 0.0f, "M  /  RMS  /  dBFS", false, meterNeedle);
        const auto needles = context.fillsOfColour (meterNeedle);
        ASSERT_EQ (needles.size(), 1u);
        // The sweep is 0.68 pi, about 122 degrees, centred on straight up. Position 0.5 gives
        // angle 0, and the ends lie about 61 degrees to either side; values beyond the scale must
        // stay there.
        const auto angle = (c.position * 0.68f - 0.34f) * juce::MathConstants<float>::pi;
        const auto middle = pivot.getPointOnCircumference (radius / 2.0f, angle);
        EXPECT_LT (needles[0]->bounds.getCentre().getDistanceFrom (middle), 0.5f)
            << needles[0]->bounds.toString();
    }
}
} // namespace nodewharf::test
