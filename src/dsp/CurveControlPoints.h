#pragma once

namespace nodewharf
{
/** The inner control points of a cubic Bezier segment from (0, 0) to (1, 1) in the unit square. The
    envelope faces draw their segments with them and the envelope curve tables sample them, so a drawn curve
    and the sound agree. */
struct CurveControlPoints
{
    float x1, y1, x2, y2;
};

/** A curvature limited to -1..1; 0 when not finite. Any thread. */
float clampCurvature (float curvature) noexcept;

/** Control points of a curvature (limited first): 0 is the straight line, positive values rise late (1 pulls
    both points to (0.995, 0)), negative values mirror the positive shape through (0.5, 0.5). Any thread. */
CurveControlPoints getCurveControlPoints (float curvature) noexcept;

/** The segment's height at horizontal position x (0..1): the Bezier parameter is found by twenty bisection
    steps, in single precision. Any thread. */
float curveValueAt (const CurveControlPoints& points, float x) noexcept;
} // namespace nodewharf
