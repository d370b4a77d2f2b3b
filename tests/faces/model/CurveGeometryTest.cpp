/*
 * Pins down the maths behind the curved graphs: control points for a curvature, points on a curved
 * segment, subdivided straight lines, skewed parameter positions and a tween in two phases. Paths
 * are checked by splitting them with test::piecesOf and counting cubics and lines. Out-of-range
 * inputs appear beside valid ones, because these functions clamp them instead of failing. The
 * tests share no state, but the tween checks depend on their order, as they advance one object.
 */
#include "../support/PathPieces.h"

#include "catalogue/entries/ModulationIndexes.h"
#include "faces/model/CurveGeometry.h"
#include "faces/model/FaceValues.h"
#include "faces/model/SubdividedLine.h"
#include "support/GeometryPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace nodewharf
{
namespace
{
using Point = juce::Point<float>;

TEST (CurveGeometry, ControlPointsOfTheCurvature)
{
    // Zero curvature gives the thirds of a straight line. Full curvature pushes both control
    // points to x = 0.995 with y still 0, so the rise comes at the very end.
    const auto straight = getCurveControlPoints (0.0f);
    EXPECT_FLOAT_EQ (straight.x1, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ (straight.y2, 2.0f / 3.0f);
    const auto late = getCurveControlPoints (1.0f);
    EXPECT_NEAR (late.x1, 0.995f, 1.0e-6f);
    EXPECT_NEAR (late.x2, 0.995f, 1.0e-6f);
    EXPECT_EQ (late.y1, 0.0f);
    EXPECT_EQ (late.y2, 0.0f);

    for (auto beyond :
         { 3.0f, -7.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        // Finiteness is tested before the sign, so infinity counts as curvature 0, like NaN, and
        // not as 1; finite values clamp, 3 to 1 and -7 to -1.
        const auto expected =
            getCurveControlPoints (std::isfinite (beyond) ? (beyond > 0 ? 1.0f : -1.0f) : 0.0f);
        const auto actual = getCurveControlPoints (beyond);
        EXPECT_EQ (actual.x1, expected.x1);
        EXPECT_EQ (actual.y2, expected.y2);
    }
}

TEST (CurveGeometry, OppositeCurvaturesArePointReflections)
{
    const Point start { 10, 80 }, end { 110, 20 };
    for (auto c : { 0.3f, 0.8f, 1.0f })
        for (auto t : { 0.1f, 0.37f, 0.5f, 0.9f })
        {
            SCOPED_TRACE (c);
            const auto p = pointOnCurveSegment (start, end, t, c);
            // A reflection through the segment's middle swaps its ends, so the partner of t is 1 -
            // t with the curvature negated, and the two points add up to (120, 100).
            const auto mirrored = pointOnCurveSegment (start, end, 1.0f - t, -c);
            EXPECT_NEAR (p.x + mirrored.x, start.x + end.x, 1.0e-3f);
            EXPECT_NEAR (p.y + mirrored.y, start.y + end.y, 1.0e-3f);
        }

    // A positive curvature rises late: at the middle of a rising segment it is still below the straight line.
    EXPECT_GT (pointOnCurveSegment (start, end, 0.5f, 0.6f).y, 50.0f);
    EXPECT_EQ (pointOnCurveSegment (start, end, 0.25f, 0.0f), Point (35, 65));
    EXPECT_LT (pointOnCurveSegment (start, end, -1.0f, 0.5f).getDistanceFrom (start), 1.0e-3f);
    EXPECT_LT (pointOnCurveSegment (start, end, 2.0f, 0.5f).getDistanceFrom (end), 1.0e-3f);
}

TEST (CurveGeometry, CurvedSegmentsAndSubdividedJoins)
{
    juce::Path curved;
    curved.startNewSubPath (0, 100);
    addCurvedSegment (curved, { 90, 10 }, 0.5f);
    auto pieces = test::piecesOf (curved);
    EXPECT_EQ (pieces.cubics, 1);
    EXPECT_EQ (pieces.lines.size(), 0u);

    // A rise of 90 in steps of at most 4 needs 22.5 pieces, rounded up to 23 of about 3.9.
    juce::Path straight;
    straight.startNewSubPath (0, 100);
    addCurvedSegment (straight, { 90, 10 }, 0.0f);
    pieces = test::piecesOf (straight);
    EXPECT_EQ (pieces.cubics, 0);
    EXPECT_EQ (pieces.lines.size(), 23u);
    EXPECT_LE (pieces.steepestRise(), 4.0f);

    struct Case
    {
        const char* what;
        std::function<void (juce::Path&)> before;
        Point end;
        size_t pieces;
        Point firstFrom;
    };
    const Case cases[] = {
        { "an empty path starts at the origin", [] (juce::Path&) {}, { 10, 9 }, 3, { 0, 0 } },
        { "a level line is one piece",
          [] (juce::Path& p) { p.startNewSubPath (5, 5); },
          { 200, 5 },
          1,
          { 5, 5 } },
        { "exactly 4 up is one piece",
          [] (juce::Path& p) { p.startNewSubPath (0, 10); },
          { 3, 6 },
          1,
          { 0, 10 } },
        { "just over 4 is two",
          [] (juce::Path& p) { p.startNewSubPath (0, 10); },
          { 3, 5.9f },
          2,
          { 0, 10 } },
        { "after a closed sub-path from its start",
          [] (juce::Path& p)
          {
              // Closing moves the current point back to (20, 30), so the added line covers 20 in y
              // from there, in 5 pieces, and does not start at the corner (50, 60).
              p.startNewSubPath (20, 30);
              p.lineTo (50, 30);
              p.lineTo (50, 60);
              p.closeSubPath();
          },
          { 20, 50 },
          5,
          { 20, 30 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::Path path;
        c.before (path);
        const auto linesBefore = test::piecesOf (path).lines.size();
        addSubdividedLineTo (path, c.end);
        const auto after = test::piecesOf (path);
        // A wrong count stops the test here, because the lines below index from linesBefore and
        // call back(), which need at least one added line.
        ASSERT_EQ (after.lines.size() - linesBefore, c.pieces);
        EXPECT_EQ (after.lines[linesBefore].from, c.firstFrom);
        EXPECT_EQ (after.lines.back().to, c.end);
        for (auto i = linesBefore; i < after.lines.size(); ++i)
            EXPECT_LE (std::abs (after.lines[i].to.y - after.lines[i].from.y), 4.0f + 1.0e-4f);
    }
}

TEST (CurveGeometry, SkewedPositionsOfParameterValues)
{
    using namespace adsrModule;
    const auto& spec = getParameterSpec (kind::adsr, release);
    EXPECT_FLOAT_EQ (normalisedParamPosition (kind::adsr, release, spec.min, 0.25f), 0.0f);
    EXPECT_FLOAT_EQ (normalisedParamPosition (kind::adsr, release, spec.max, 0.25f), 1.0f);
    EXPECT_FLOAT_EQ (normalisedParamPosition (kind::adsr, release, spec.max * 4, 0.25f), 1.0f);
    EXPECT_FLOAT_EQ (normalisedParamPosition (kind::adsr, release, -3.0f, 0.25f), 0.0f);
    // Short values take most of the graph.
    EXPECT_GT (normalisedParamPosition (kind::adsr, release, 1.0f, 0.25f), 0.3f);
    // The inverse must undo the skew; the tolerance scales with v because the values run from 0.02
    // to 19.
    for (auto v : { 0.02f, 0.5f, 3.0f, 19.0f })
        EXPECT_NEAR (paramValueFromNormalised (
                         kind::adsr, release, normalisedParamPosition (kind::adsr, release, v, 0.25f), 0.25f),
                     v, v * 1.0e-4f);
    EXPECT_FLOAT_EQ (paramValueFromNormalised (kind::adsr, release, 7.0f, 0.25f), spec.max);
    EXPECT_FLOAT_EQ (paramValueFromNormalised (kind::adsr, release, -1.0f, 0.25f), spec.min);
}

TEST (CurveGeometry, TwoPhaseTween)
{
    PhaseTween tween;
    advanceTween (tween, 1000.0);
    EXPECT_EQ (tween.state, PhaseTween::idle);

    tween.state = PhaseTween::firstOfTwo;
    tween.from = 0.3f;
    tween.to = 0.5f;
    tween.secondTarget = 0.8f;
    tween.startMs = 1000.0;
    // A time before startMs counts as no progress, so the value stays at from and does not
    // extrapolate below it.
    advanceTween (tween, 900.0);
    EXPECT_EQ (tween.value, 0.3f);
    // Halfway to the end of the first phase at 1100: 0.3 + 0.5 * 0.2 = 0.4.
    advanceTween (tween, 1050.0);
    EXPECT_NEAR (tween.value, 0.4f, 1.0e-6f);
    // The first phase ends at its target and the second starts from 0.5 on the same call.
    advanceTween (tween, 1100.0);
    EXPECT_EQ (tween.value, 0.5f);
    EXPECT_EQ (tween.state, PhaseTween::secondOfTwo);
    EXPECT_EQ (tween.from, 0.5f);
    EXPECT_EQ (tween.to, 0.8f);
    EXPECT_EQ (tween.startMs, 1100.0);
    // 150 ms after its start the second phase is over: the value is exactly its target and the
    // tween is idle again.
    advanceTween (tween, 1250.0);
    EXPECT_EQ (tween.value, 0.8f);
    EXPECT_EQ (tween.state, PhaseTween::idle);
}
} // namespace
} // namespace nodewharf
