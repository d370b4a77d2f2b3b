/*
 * Checks how a curvature becomes the two inner control points of a segment, and what value that
 * segment then gives at an x between 0 and 1. Input outside -1..1 is covered too, since the points
 * are built from a limited curvature.
 */
#include "dsp/CurveControlPoints.h"

#include <gtest/gtest.h>

#include <limits>

using namespace nodewharf;

TEST (CurveControlPoints, CurvatureBendsTheSegment)
{
    struct Case
    {
        const char* what;
        float curvature;
        CurveControlPoints expected;
    };
    // Points at one and two thirds of the diagonal leave the value equal to x.
    const CurveControlPoints line { 1.0f / 3.0f, 1.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f };
    const Case cases[] = {
        { "straight", 0.0f, line },
        { "full rises late", 1.0f, { 0.995f, 0.0f, 0.995f, 0.0f } },
        { "full negative mirrors", -1.0f, { 0.005f, 1.0f, 0.005f, 1.0f } },
        { "limited to 1", 3.0f, { 0.995f, 0.0f, 0.995f, 0.0f } },
        { "NaN is straight", std::numeric_limits<float>::quiet_NaN(), line },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto p = getCurveControlPoints (c.curvature);
        EXPECT_NEAR (p.x1, c.expected.x1, 1e-6);
        EXPECT_NEAR (p.y1, c.expected.y1, 1e-6);
        EXPECT_NEAR (p.x2, c.expected.x2, 1e-6);
        EXPECT_NEAR (p.y2, c.expected.y2, 1e-6);
    }

    EXPECT_EQ (clampCurvature (-0.4f), -0.4f);
    EXPECT_EQ (clampCurvature (-7.0f), -1.0f);
    // A finite curvature is pulled to the nearest limit, as -7 to -1, but infinity becomes 0, so
    // it draws a straight segment like NaN.
    EXPECT_EQ (clampCurvature (std::numeric_limits<float>::infinity()), 0.0f);
}

TEST (CurveControlPoints, SegmentValues)
{
    const auto straight = getCurveControlPoints (0.0f);
    for (const float x : { 0.1f, 0.5f, 0.9f })
        EXPECT_NEAR (curveValueAt (straight, x), x, 1e-5);

    const auto late = getCurveControlPoints (0.6f);
    const auto early = getCurveControlPoints (-0.6f);
    EXPECT_LT (curveValueAt (late, 0.5f), 0.3f);
    // Opposite curvatures mirror each other through (0.5, 0.5), so early at 0.3 pairs with late at
    // 0.7.
    EXPECT_NEAR (curveValueAt (early, 0.3f), 1.0f - curveValueAt (late, 0.7f), 1e-5) << "point mirror";
    EXPECT_NEAR (curveValueAt (late, 0.0f), 0.0f, 1e-5);
    EXPECT_NEAR (curveValueAt (late, 1.0f), 1.0f, 1e-5);
}
