/*
 * Checks the 128-point tables that fillShapeTable writes: single points against formulas or
 * literals, then range, step width and unknown shape numbers over whole tables. The tests go
 * through table(), which fills a new array on each call, so no test depends on another.
 */
#include "document/ShapeTable.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>

using namespace nodewharf;

namespace
{
std::array<float, shapeTablePoints> table (uint32_t shape)
{
    std::array<float, shapeTablePoints> points;
    // 99 lies outside -1 to 1, so a point that is left unwritten fails the range test.
    points.fill (99.0f);
    fillShapeTable (points, shape);
    return points;
}

// The 16-bit draws that the seeded generator gives for the four free steps of the random shape.
float drawn (int bits)
{
    // Maps 0 to -1 and 65535 to 1; 10434 / 32767.5 - 1 is about -0.6816.
    return (float) bits / 32767.5f - 1.0f;
}
} // namespace

TEST (ShapeTable, PointsOfEveryShape)
{
    struct PointCase
    {
        const char* what;
        uint32_t shape;
        int point;
        float expected;
    };
    const double twoPi = juce::MathConstants<double>::twoPi;
    // Point i lies at phase i / 127, so no point hits 0.5: 63 gives 0.496 and 64 gives 0.504, and
    // the square switches between them. Steps are 16 points wide, which puts point 47 in the
    // third. The end of the sine is computed because it is about -2.4e-16, and EXPECT_FLOAT_EQ
    // allows only 4 units in the last place, which a literal 0 would miss.
    const PointCase cases[] = {
        { "sine starts at 0", shape::sine, 0, 0.0f },
        { "sine a quarter in", shape::sine, 32, (float) std::sin (twoPi * 32 / 127) },
        { "sine closes its period at the last point", shape::sine, 127, (float) std::sin (twoPi) },
        { "triangle starts low", shape::triangle, 0, -1.0f },
        { "triangle nearly peaks in the middle", shape::triangle, 63, 1.0f - 4.0f * (0.5f - 63.0f / 127.0f) },
        { "triangle ends low", shape::triangle, 127, -1.0f },
        { "ramp up starts low", shape::rampUp, 0, -1.0f },
        { "ramp up ends high", shape::rampUp, 127, 1.0f },
        { "ramp down starts high", shape::rampDown, 0, 1.0f },
        { "ramp down ends low", shape::rampDown, 127, -1.0f },
        { "square is high before the middle", shape::square, 63, 1.0f },
        { "square is low from the middle", shape::square, 64, -1.0f },
        { "eight steps: first", shape::eightSteps, 0, 1.0f },
        { "eight steps: second", shape::eightSteps, 16, -1.0f },
        { "eight steps: third", shape::eightSteps, 47, 0.45f },
        { "eight steps: sixth", shape::eightSteps, 95, 0.2f },
        { "eight steps: last", shape::eightSteps, 127, -1.0f },
        { "random: step 1 drawn", shape::randomSteps, 0, drawn (10434) },
        { "random: step 2 held high", shape::randomSteps, 16, 1.0f },
        { "random: step 3 drawn", shape::randomSteps, 32, drawn (48004) },
        { "random: step 4 held low", shape::randomSteps, 63, -1.0f },
        { "random: step 5 drawn", shape::randomSteps, 64, drawn (10587) },
        { "random: step 6 held high", shape::randomSteps, 95, 1.0f },
        { "random: step 7 drawn", shape::randomSteps, 96, drawn (12974) },
        { "random: step 8 held low", shape::randomSteps, 112, -1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_FLOAT_EQ (table (c.shape)[(size_t) c.point], c.expected);
    }
}

TEST (ShapeTable, EveryShapeFillsAllPointsWithinRange)
{
    // Before :: the name shape means the namespace, although the loop variable hides it elsewhere
    // in the loop.
    for (uint32_t shape = 0; shape <= shape::randomSteps; ++shape)
    {
        SCOPED_TRACE (shape);
        for (auto point : table (shape))
        {
            EXPECT_GE (point, -1.0f);
            EXPECT_LE (point, 1.0f);
        }
    }
}

TEST (ShapeTable, StepShapesHoldEachValueForSixteenPoints)
{
    for (auto shape : { shape::eightSteps, shape::randomSteps })
    {
        SCOPED_TRACE (shape);
        const auto points = table (shape);
        // Integer division finds the first point of the step: 47 / 16 * 16 = 32.
        for (int i = 0; i < shapeTablePoints; ++i)
            EXPECT_EQ (points[(size_t) i], points[(size_t) (i / 16 * 16)]) << "point " << i;
    }
}

TEST (ShapeTable, UnknownShapesGiveTheSine)
{
    for (auto shape : { 7u, 1000u, 0xffffffffu })
    {
        SCOPED_TRACE (shape);
        // Compares two separately filled tables exactly, with no tolerance.
        EXPECT_EQ (table (shape), table (shape::sine));
    }
}
