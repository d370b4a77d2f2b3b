/*
 * Bends a control value through a curve of straight segments. The parameters are first turned into
 * a list of points; each sample is then mapped to a position in 0..1, interpolated between the two
 * points around it and, when bipolar, stretched back to -1..1. Nothing is remembered between
 * samples, so the curve passed in is the only shared data and can be rebuilt whenever the
 * parameters change.
 */
#include "dsp/CvShaper.h"

#include "catalogue/entries/PadsMotionIndexes.h"
#include "dsp/Rounding.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
float presetY (int preset, float x) noexcept
{
    switch (preset)
    {
        case cvShaperPreset::easeIn:
            return x * x;
        case cvShaperPreset::easeOut:
            return (2.0f - x) * x;
        case cvShaperPreset::sCurve:
            return (3.0f - 2.0f * x) * x * x;
        case cvShaperPreset::invert:
            return 1.0f - x;
        default:
            return x;
    }
}
} // namespace

CvShaperCurve buildCvShaperCurve (const float* v) noexcept
{
    using namespace cvShaperModule;
    CvShaperCurve curve;
    const int preset = roundedValue (v[cvShaperModule::preset]);

    if (preset == cvShaperPreset::custom)
    {
        const int wanted = roundedValue (v[cvShaperModule::pointCount]);
        // A count below 2 becomes 2, which leaves just the two fixed ends; more than `maxPoints`
        // is cut to that.
        const int count = wanted >= 2 ? std::min (wanted, CvShaperCurve::maxPoints) : 2;
        curve.count = count;
        for (int i = 0; i < count; ++i)
        {
            auto& p = curve.points[(size_t) i];
            const auto xs = v[pointXParam (i)];
            const auto ys = v[pointYParam (i)];
            if (i == 0)
                p.x = 0.0f;
            else if (i == count - 1)
                p.x = 1.0f;
            else
            {
                // Each point stays 0.005 right of the one before and leaves 0.005 for each point after it.
                const auto lowest = curve.points[(size_t) i - 1].x + 0.005f;
                // With 5 points, point 1 may reach 0.985 and point 2 0.99. This limit grows by the
                // same 0.005 as the minimum gap, so the lower bound from the point before does not
                // pass it beyond rounding.
                const auto highest = 1.0f - 0.005f * (float) (count - 1 - i);
                p.x = std::min (std::isfinite (xs) ? std::max (xs, lowest) : lowest, highest);
            }
            p.y = std::isfinite (ys) ? std::clamp (ys, 0.0f, 1.0f) : 0.0f;
        }
        return curve;
    }

    // Two points describe a straight line fully; the bent presets are sampled at x = 0, 0.25, 0.5,
    // 0.75 and 1.
    curve.count = preset == cvShaperPreset::linear || preset == cvShaperPreset::invert ? 2 : 5;
    for (int i = 0; i < curve.count; ++i)
    {
        auto& p = curve.points[(size_t) i];
        p.x = (float) i / (float) (curve.count - 1);
        p.y = presetY (preset, p.x);
    }
    return curve;
}

float cvShaperInputPosition (float x, bool bipolar) noexcept
{
    if (! std::isfinite (x))
        return bipolar ? 0.5f : 0.0f;
    return std::clamp (bipolar ? x * 0.5f + 0.5f : x, 0.0f, 1.0f);
}

float cvShaperCurveValue (const CvShaperCurve& curve, float position) noexcept
{
    const int count = std::clamp ((int) curve.count, 2, CvShaperCurve::maxPoints);
    for (int i = 1; i < count; ++i)
    {
        const auto& p = curve.points[(size_t) i];
        // The first point at or right of the position closes the segment. The check for equal x
        // avoids a division by zero, and a position beyond the last point falls through to the
        // last y.
        if (p.x >= position)
        {
            const auto& q = curve.points[(size_t) i - 1];
            return p.x > q.x ? (position - q.x) / (p.x - q.x) * (p.y - q.y) + q.y : p.y;
        }
    }
    return curve.points[(size_t) count - 1].y;
}

float cvShaperTick (const CvShaperCurve& curve, bool linear, bool bipolar, float x) noexcept
{
    if (! std::isfinite (x))
        x = 0.0f;
    if (linear)
        return std::clamp (x, bipolar ? -1.0f : 0.0f, 1.0f);
    const auto y = cvShaperCurveValue (curve, cvShaperInputPosition (x, bipolar));
    // Example for the S curve, bipolar: input 0.5 lies at 0.75, where y is 0.84375, so the output
    // is 0.6875.
    return bipolar ? 2.0f * y - 1.0f : y;
}

void cvShaperProcessBlock (const CvShaperCurve& curve, bool linear, bool bipolar, const float* in, float* out,
                           int n) noexcept
{
    for (int i = 0; i < n; ++i)
        out[i] = cvShaperTick (curve, linear, bipolar, in[i]);
}
} // namespace nodewharf
