/*
 * Tests the meter painters at two levels. The pure functions that turn a linear level into
 * decibels, text, a zone colour or a needle position are checked against tables, and the painted
 * meters are checked through a recording context, where needles, segments and bars are recognised
 * by colour or gradient. Expected places are worked out again here from the layout's margins, so a
 * change to those margins must be made in these sums too.
 */
#include "kit/painting/MeterPainters.h"

#include "document/PerformanceElements.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf::test
{
namespace
{
const juce::Colour vuNeedle { 0xffa83e32 };
const juce::Colour ppmNeedle { 0xff92d4d9 };
const juce::Colour red { 0xffee7565 };
const juce::Colour amber { 0xffe6c46b };
const juce::Colour green { 0xff7ed6ac };
const auto minusInfinity = juce::String::fromUTF8 ("\xe2\x88\x92\xe2\x88\x9e");

// Inverse of 20 * log10 (level), so cases can be written in decibels: -6 gives about 0.501, and
// -60 gives 0.001.
float gainOfDb (float db)
{
    return std::pow (10.0f, db / 20.0f);
}
} // namespace

TEST (MeterPaintersTest, LevelsReadAsDecibelsAboveTheFloor)
{
    struct Case
    {
        float level;
        float db;
        juce::String text;
    };
    // The floor is -60 dB, reached at 0.001, and finite levels at or below it read as the infinity
    // text. Just above, 20 * log10 (0.0011) = -59.17 appears as a number. Values that are not
    // finite also take the floor, but print it as "-60".
    const Case cases[] = {
        { 0.0f, -60.0f, minusInfinity },
        { -0.5f, -60.0f, minusInfinity },
        { 0.001f, -60.0f, minusInfinity },
        { 0.0011f, -59.17f, "-59.17" },
        { 0.5f, -6.02f, "-6.02" },
        { 1.0f, 0.0f, "0" },
        { std::numeric_limits<float>::quiet_NaN(), -60.0f, "-60" },
        { std::numeric_limits<float>::infinity(), -60.0f, "-60" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        EXPECT_NEAR (ui::meterLevelToDb (c.level), c.db, 0.01f);
        EXPECT_EQ (ui::formatMeterDb (c.level), c.text);
    }
}

TEST (MeterPaintersTest, ZonesAndNeedlePositions)
{
    // Both thresholds belong to the louder zone: -6 is already red and -18 already amber.
    EXPECT_EQ (ui::meterZoneColour (-6.0f, 0), red);
    EXPECT_EQ (ui::meterZoneColour (-6.02f, 0), amber);
    EXPECT_EQ (ui::meterZoneColour (-18.0f, 0), amber);
    EXPECT_EQ (ui::meterZoneColour (-18.1f, 0), green);
    // A second argument other than 0 is a colour that replaces the zones; at -30 the zone colour
    // would have been green.
    EXPECT_EQ (ui::meterZoneColour (-30.0f, 0xff112233), juce::Colour (0xff112233));

    struct Case
    {
        bool ppm;
        float value, position;
    };
    // The PPM scale is linear in decibels over 48 dB: (-24 + 48) / 48 = 0.5. The VU scale is
    // linear in gain and ends at +3, so 0 VU lies at 1 / 1.413 = 0.708, and -120 is so close to 0
    // that the tolerance takes it in. Values past the top stay at 1.
    const Case cases[] = {
        { true, -48.0f, 0.0f },   { true, -24.0f, 0.5f }, { true, 0.0f, 1.0f },
        { true, 6.0f, 1.0f },     { false, 3.0f, 1.0f },  { false, 0.0f, 1.0f / gainOfDb (3.0f) },
        { false, -120.0f, 0.0f }, { false, 9.0f, 1.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (ui::needleMeterPosition (c.ppm, c.value), c.position, 1.0e-5f)
            << c.ppm << " " << c.value;
}

TEST (MeterPaintersTest, TheNeedlePointsAtTheReadingOnTheScale)
{
    struct Case
    {
        const char* what;
        float level;
        bool ppm;
        float faceHeight;
        /** The needle's angle from straight up, degrees. */
        float degrees;
    };
    // The needle sweeps 120 degrees, so its angle is 120 * position - 60. A level of -18 dBFS
    // counts as 0 VU, which gives 120 * 0.708 - 60, about 25 degrees, and -15 dBFS reaches the +3
    // end.
    const Case cases[] = {
        { "VU full scale, +3 VU", gainOfDb (-15.0f), false, 112.0f, 60.0f },
        { "VU pinned above full scale", 4.0f, false, 112.0f, 60.0f },
        { "VU silence", 0.0f, false, 112.0f, -60.0f },
        { "VU at 0 VU", gainOfDb (-18.0f), false, 112.0f, 120.0f / gainOfDb (3.0f) - 60.0f },
        { "PPM at -24 dBFS", gainOfDb (-24.0f), true, 112.0f, 0.0f },
        { "PPM full scale", 1.0f, true, 112.0f, 60.0f },
        { "PPM not a number", std::numeric_limits<float>::quiet_NaN(), true, 112.0f, -60.0f },
        { "VU on a tall face", gainOfDb (-18.0f), false, 300.0f, 120.0f / gainOfDb (3.0f) - 60.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RecordingGraphicsContext context (400, 400);
        juce::Graphics g (context);
        // The face is the column less 3 all round: 200 units wide, scale 1.
        ui::paintNeedleMeter (g, { 0, 0, 206, c.faceHeight + 6 }, c.level, c.ppm, "M", {}, false);
        const auto needles = context.fillsOfColour (c.ppm ? ppmNeedle : vuNeedle);
        ASSERT_EQ (needles.size(), 1u) << context.describe();
        const auto height = c.faceHeight;
        const juce::Point<float> pivot (3 + 100, 3 + height - 2);
        // Only the vertical part of the needle stretches with the face: k is about 1.01 at height
        // 112 and 2.87 at 300, while the horizontal reach stays 83. On a tall face the drawn slope
        // is therefore steeper than the listed angle.
        const auto k = (height - 10) / 101;
        const auto a = juce::degreesToRadians (c.degrees);
        const juce::Point<float> tip (pivot.x + 83 * std::sin (a), pivot.y - k * 83 * std::cos (a));
        // The needle is a thin straight shape, so the centre of its bounds is the midpoint between
        // pivot and tip. That avoids depending on its exact outline.
        EXPECT_LT (needles[0]->bounds.getCentre().getDistanceFrom ((pivot + tip) / 2.0f), 0.8f)
            << needles[0]->bounds.toString();
    }
}

TEST (MeterPaintersTest, MonoMetersShowTheLargerLevelAndStereoMetersBoth)
{
    {
        RecordingGraphicsContext context (300, 100);
        juce::Graphics g (context);
        // The right level, 0.5, is the larger, so the value shown is 20 * log10 (0.5) = -6.02,
        // just short of red. Showing the left level or an average would give another text.
        ui::paintPerformanceMeter (g, elementKind::monoDigitalMeter, { 0, 0, 260, 60 }, 0.1f, 0.5f, {});
        const auto* value = context.findText ("-6.02");
        ASSERT_NE (value, nullptr) << context.describe();
        EXPECT_EQ (value->colour, amber);
        EXPECT_NE (context.findText ("M"), nullptr);
        EXPECT_EQ (context.findText ("L"), nullptr);
    }
    for (const auto kind : { elementKind::vuMeter, elementKind::stereoBarMeter, elementKind::stereoLcdMeter,
                             elementKind::stereoDotMeter, elementKind::stereoBenchDigitalMeter })
    {
        SCOPED_TRACE (kind);
        RecordingGraphicsContext context (400, 300);
        juce::Graphics g (context);
        ui::paintPerformanceMeter (g, kind, { 0, 0, 360, 220 }, 0.1f, 0.5f, {});
        EXPECT_NE (context.findText ("L"), nullptr) << context.describe();
        EXPECT_NE (context.findText ("R"), nullptr);
        EXPECT_EQ (context.findText ("M"), nullptr);
    }
}

TEST (MeterPaintersTest, TheLedStripKeepsBetweenTenAndThirtySegmentsAndLightsTheLevel)
{
    struct Case
    {
        float width;
        float level;
        int segments, lit;
    };
    // The strip is the meter less 10 for the screen, 18 for the content margins, 12 for the letter, 5 for the
    // gap and 43 for the value: 88 in all.
    const Case cases[] = {
        { 120.0f, 1.0f, 10, 10 },
        { 242.0f, gainOfDb (-31.0f), 30, 15 },
        { 600.0f, 0.0f, 30, 0 },
        { 160.0f, gainOfDb (-59.0f), 14, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        RecordingGraphicsContext context (700, 100);
        juce::Graphics g (context);
        ui::paintPerformanceMeter (g, elementKind::monoDigitalMeter, { 0, 0, c.width, 60 }, c.level, 0.0f,
                                   {});
        int segments = 0, lit = 0;
        // Unlit segments keep their zone's colour at a lower alpha. Comparing with alpha forced to
        // full finds both kinds, and the original alpha then tells lit from unlit.
        for (const auto* fill : context.fills())
            for (const auto colour : { red, amber, green })
                if (fill->colour.withAlpha (1.0f) == colour)
                {
                    ++segments;
                    lit += fill->colour.getAlpha() == 0xff ? 1 : 0;
                }
        EXPECT_EQ (segments, c.segments);
        EXPECT_EQ (lit, c.lit);
    }
}

TEST (MeterPaintersTest, TheLevelBarFillsToItsReading)
{
    struct Case
    {
        float level;
        float fraction;
    };
    // The filled share is (dB + 60) / 60, so -54 dB fills 6 / 60 = 0.1, or 13.5 of the 135 units.
    // A level of 2, about +6 dB, stops at the full bar.
    const Case cases[] = {
        { 1.0f, 1.0f }, { 2.0f, 1.0f }, { gainOfDb (-30.0f), 0.5f }, { gainOfDb (-54.0f), 0.1f }
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        RecordingGraphicsContext context (200, 300);
        juce::Graphics g (context);
        ui::paintPerformanceMeter (g, elementKind::monoBarMeter, { 0, 0, 100, 200 }, c.level, 0.0f, {});
        // Content top 11 + 14 title + 4 gap = 29; the bar is 200 - 5 - 6 - 29 - 25 = 135 high.
        const float top = 29, height = 135;
        bool found = false;
        // The bar grows upwards from a fixed bottom at 29 + 135 = 164, so a gradient fill ending
        // there is a candidate and its height gives the reading.
        for (const auto* fill : context.fills())
            if (fill->gradient && std::abs (fill->bounds.getBottom() - (top + height)) < 0.1f)
                found = found || std::abs (fill->bounds.getHeight() - c.fraction * height) < 0.1f;
        EXPECT_TRUE (found) << context.describe();
    }
}

TEST (MeterPaintersTest, AnEmptyRectangleDrawsNothing)
{
    // Runs over all element kinds, not only meters. The level of 0.5 would leave something to
    // draw, so an untouched context shows that the empty size stopped it.
    for (int kind = 0; kind < elementKind::count; ++kind)
    {
        RecordingGraphicsContext context (100, 100);
        juce::Graphics g (context);
        ui::paintPerformanceMeter (g, kind, { 10, 10, 0, 40 }, 0.5f, 0.5f, {});
        ui::paintPerformanceMeter (g, kind, { 10, 10, 40, 0 }, 0.5f, 0.5f, {});
        EXPECT_TRUE (context.markedArea().isEmpty()) << kind;
    }
}
} // namespace nodewharf::test
