/*
 * Turns a curvature into the inner points of a cubic Bezier, and reads that curve's height at a
 * horizontal position by first solving for the Bezier parameter and then evaluating y there.
 */
#include "dsp/CurveControlPoints.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
float bezier (float t, float p1, float p2)
{
    const float u = 1.0f - t;
    return 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t;
}
} // namespace

float clampCurvature (float curvature) noexcept
{
    return std::isfinite (curvature) ? std::clamp (curvature, -1.0f, 1.0f) : 0.0f;
}

CurveControlPoints getCurveControlPoints (float curvature) noexcept
{
    const float c = clampCurvature (curvature);
    if (c < 0.0f)
    {
        const auto p = getCurveControlPoints (-c);
        // Mirroring reverses the direction of travel, so the points also swap places: -1 gives
        // (0.005, 1) twice.
        return { 1.0f - p.x2, 1.0f - p.y2, 1.0f - p.x1, 1.0f - p.y1 };
    }
    return { 1.0f / 3.0f + 0.66166663f * c, (1.0f - c) / 3.0f, 2.0f / 3.0f + 0.32833332f * c,
             2.0f * (1.0f - c) / 3.0f };
}

float curveValueAt (const CurveControlPoints& points, float x) noexcept
{
    float lo = 0.0f, hi = 1.0f;
    for (int i = 0; i < 20; ++i)
    {
        const float m = (lo + hi) * 0.5f;
        // Bisection needs the horizontal coordinate to rise with the parameter, as it does while
        // x1 and x2 lie in 0..1.
        if (x > bezier (m, points.x1, points.x2))
            lo = m;
        else
            hi = m;
    }
    return bezier ((lo + hi) * 0.5f, points.y1, points.y2);
}
} // namespace nodewharf
