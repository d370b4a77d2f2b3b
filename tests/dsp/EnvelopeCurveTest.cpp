/*
 * Exercises a curve that maps a position in 0..1 to a level, bent late or early by a curvature.
 * Setting the shape builds a table, which the plain lookup reads; the bent lookup is given a
 * curvature with each call and leaves the table aside when the two differ. The tests compare both
 * paths and pin down the end points, the symmetry and when the table is rebuilt.
 */
#include "dsp/CurveControlPoints.h"
#include "dsp/EnvelopeCurve.h"

#include <gtest/gtest.h>

#include <limits>

using namespace fennick;

TEST (EnvelopeCurve, StraightCurvesReturnThePositionExactly)
{
    EnvelopeCurve curve;
    for (const float x : { 0.0f, 0.123f, 0.5f, 0.999f, 1.0f })
    {
        EXPECT_EQ (envelopeCurveLookup (curve, x), x);
        EXPECT_EQ (envelopeCurveBentLookup (curve, x, 0.0f), x);
    }
    EXPECT_EQ (envelopeCurveLookup (curve, -0.5f), 0.0f);
    EXPECT_EQ (envelopeCurveLookup (curve, 1.5f), 1.0f);
    EXPECT_EQ (envelopeCurveLookup (curve, std::numeric_limits<float>::quiet_NaN()), 0.0f);

    // The curve is bent first so that the NaN has to reset it; on a new curve, straight already,
    // ignoring the NaN would pass too.
    envelopeCurveSetShape (curve, 0.7f);
    envelopeCurveSetShape (curve, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (curve.curvature, 0.0f) << "a non-finite curvature is straight";
    EXPECT_EQ (envelopeCurveLookup (curve, 0.3f), 0.3f);
}

TEST (EnvelopeCurve, FullCurvatureRisesLateAndItsNegativeIsThePointMirror)
{
    EnvelopeCurve late, early;
    envelopeCurveSetShape (late, 1.0f);
    envelopeCurveSetShape (early, -1.0f);

    EXPECT_LT (envelopeCurveLookup (late, 0.5f), 0.2f);
    // The mirror is a half turn about (0.5, 0.5): late (0.5) below 0.2 puts early (0.5) above
    // about 0.8.
    for (const float x : { 0.1f, 0.25f, 0.5f, 0.8f })
        EXPECT_NEAR (envelopeCurveLookup (early, x), 1.0f - envelopeCurveLookup (late, 1.0f - x), 2e-3) << x;

    EXPECT_EQ (envelopeCurveLookup (late, 0.0f), 0.0f);
    EXPECT_EQ (envelopeCurveLookup (late, 1.0f), 1.0f);

    float previous = 0.0f;
    for (int i = 0; i <= 1000; ++i)
    {
        const float v = envelopeCurveLookup (late, (float) i / 1000.0f);
        ASSERT_GE (v, previous) << "monotone";
        previous = v;
    }
}

TEST (EnvelopeCurve, TableAgreesWithTheDirectSolution)
{
    // The bent lookup solves the Bezier directly whenever the bend differs from the table's curvature.
    // Near full curvature the last table step spans most of the rise, so the comparison stops at 0.8.
    for (const float c : { -0.8f, -0.3f, 0.2f, 0.65f, 0.8f })
    {
        SCOPED_TRACE (c);
        EnvelopeCurve curve;
        envelopeCurveSetShape (curve, c);
        const auto points = nodewharf::getCurveControlPoints (c);
        for (int i = 1; i < 400; ++i)
        {
            const float x = (float) i / 400.0f;
            EXPECT_EQ (envelopeCurveBentLookup (curve, x, c), envelopeCurveLookup (curve, x));
            ASSERT_NEAR (envelopeCurveLookup (curve, x), nodewharf::curveValueAt (points, x), 2e-3) << x;
        }
    }

    EnvelopeCurve straight;
    const auto bent = nodewharf::getCurveControlPoints (0.5f);
    EXPECT_EQ (envelopeCurveBentLookup (straight, 0.4f, 0.5f), nodewharf::curveValueAt (bent, 0.4f));
    EXPECT_EQ (envelopeCurveBentLookup (straight, 1.0f, 0.5f), 1.0f);
}

TEST (EnvelopeCurve, SettingTheSameCurvatureKeepsTheTable)
{
    EnvelopeCurve curve;
    envelopeCurveSetShape (curve, 0.4f);
    const auto table = curve.table;
    // 5 lies outside the curve's range of 0 to 1, so it marks the table and a rebuild would wipe
    // it out.
    curve.table[100] = 5.0f;
    envelopeCurveSetShape (curve, 0.4f);
    EXPECT_EQ (curve.table[100], 5.0f) << "unchanged curvature: no rebuild";

    // Another curvature in between forces the rebuild, which must remove the 5 and reproduce the
    // first table exactly.
    envelopeCurveSetShape (curve, 2.0f);
    envelopeCurveSetShape (curve, 0.4f);
    EXPECT_EQ (curve.table, table);
}
