/*
 * Bends, scales and animates what the graphs on a face draw. Drawing a segment and finding a point
 * on it both take their shape from `getCurveControlPoints`, and both value mappings divide or
 * multiply by the same `skewSpan`, which keeps them inverses. Only the tween carries state between
 * calls; its caller owns it and must pass times from the clock that set `startMs`.
 */
#include "faces/model/CurveGeometry.h"

#include "faces/model/FaceValues.h"
#include "faces/model/SubdividedLine.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double phaseMs = 100.0;
// Where the second phase of a two-phase tween starts.
constexpr float secondPhaseStart = 0.5f;

float skewSpan (const ParameterSpec& spec, float skew)
{
    return std::log1p ((spec.max - spec.min) / skew);
}
} // namespace

void addCurvedSegment (juce::Path& path, juce::Point<float> end, float curvature)
{
    if (curvature == 0.0f || ! std::isfinite (curvature))
        return addSubdividedLineTo (path, end);

    const auto start = path.getCurrentPosition();
    const auto d = end - start;
    const auto p = getCurveControlPoints (curvature);
    path.cubicTo (start + juce::Point<float> (d.x * p.x1, d.y * p.y1),
                  start + juce::Point<float> (d.x * p.x2, d.y * p.y2), end);
}

juce::Point<float> pointOnCurveSegment (juce::Point<float> start, juce::Point<float> end, float t,
                                        float curvature)
{
    t = std::clamp (t, 0.0f, 1.0f);
    const auto x = start.x + (end.x - start.x) * t;
    const auto c = clampCurvature (curvature);
    const auto shape = c == 0.0f ? t : curveValueAt (getCurveControlPoints (c), t);
    return { x, start.y + (end.y - start.y) * shape };
}

float normalisedParamPosition (Kind kind, int param, float value, float skew)
{
    const auto& spec = getParameterSpec (kind, param);
    const auto span = skewSpan (spec, skew);
    // The negated test also catches a NaN span. An empty range gives log1p(0) = 0, which would
    // divide by zero below.
    if (! (span > 0.0f))
        return 0.0f;
    // NaN counts as the minimum, because `std::clamp` would let it through. With range 0 to 990
    // and skew 10, value 90 gives ln 10 / ln 100 = 0.5.
    const auto v = std::clamp (std::isnan (value) ? spec.min : value, spec.min, spec.max);
    return std::log1p ((v - spec.min) / skew) / span;
}

float paramValueFromNormalised (Kind kind, int param, float position, float skew)
{
    const auto& spec = getParameterSpec (kind, param);
    const auto p = std::clamp (std::isnan (position) ? 0.0f : position, 0.0f, 1.0f);
    return std::min (spec.min + skew * std::expm1 (p * skewSpan (spec, skew)), spec.max);
}

void advanceTween (PhaseTween& tween, double nowMs)
{
    if (tween.state == PhaseTween::idle)
        return;

    const auto k = std::clamp ((nowMs - tween.startMs) / phaseMs, 0.0, 1.0);
    tween.value = tween.from + (tween.to - tween.from) * (float) k;
    if (k < 1.0)
        return;

    if (tween.state == PhaseTween::firstOfTwo)
    {
        tween.to = tween.secondTarget;
        // The second phase is timed from this call, so a late tick does not shorten it; `value`
        // stays at the first target until the next call.
        tween.startMs = nowMs;
        tween.from = secondPhaseStart;
        tween.state = PhaseTween::secondOfTwo;
    }
    else
    {
        tween.state = PhaseTween::idle;
        tween.value = tween.to;
    }
}
} // namespace nodewharf
