/*
 * Maps a position in 0..1 through the curve of one envelope segment, from a table for the stored
 * curvature or by a direct solve for another bend. envelopeCurveSetShape must store a shape before
 * the lookups can use it, and envelopeCurveShape picks the route.
 */
#include "dsp/EnvelopeCurve.h"

#include "dsp/CurveControlPoints.h"

#include <algorithm>

namespace fennick
{
namespace
{
// Written so that NaN lands on 0.
float limitedPosition (float x)
{
    return x > 0.0f ? std::min (x, 1.0f) : 0.0f;
}
} // namespace

void envelopeCurveSetShape (EnvelopeCurve& curve, float curvature)
{
    const float c = nodewharf::clampCurvature (curvature);
    if (c == curve.curvature)
        return;

    curve.curvature = c;
    // The old table may stay: lookups skip it while the curvature is 0, and a later bend differs
    // from 0 and so rebuilds it.
    if (c == 0.0f)
        return;

    const auto points = nodewharf::getCurveControlPoints (c);
    curve.table[0] = 0.0f;
    curve.table[EnvelopeCurve::tableSize] = 1.0f;
    for (int i = 1; i < EnvelopeCurve::tableSize; ++i)
        curve.table[(size_t) i] = nodewharf::curveValueAt (points, (float) i / EnvelopeCurve::tableSize);
}

float envelopeCurveLookup (const EnvelopeCurve& curve, float x) noexcept
{
    x = limitedPosition (x);
    if (curve.curvature == 0.0f)
        return x;

    const float s = x * EnvelopeCurve::tableSize;
    // x = 0.3 gives s = 153.6, so entry 153 and fraction 0.6. At x = 1 the cap keeps i + 1 on the
    // last entry, 512.
    const int i = std::min ((int) s, EnvelopeCurve::tableSize - 1);
    const float below = curve.table[(size_t) i];
    return below + (curve.table[(size_t) i + 1] - below) * (s - (float) i);
}

float envelopeCurveBentLookup (const EnvelopeCurve& curve, float x, float bend) noexcept
{
    if (bend == curve.curvature)
        return envelopeCurveLookup (curve, x);

    x = limitedPosition (x);
    if (bend == 0.0f || x == 0.0f || x == 1.0f)
        return x;
    return nodewharf::curveValueAt (nodewharf::getCurveControlPoints (bend), x);
}

float envelopeCurveShape (const EnvelopeCurveSet* curves, const float* bends, int segment, float x) noexcept
{
    if (curves == nullptr)
        return limitedPosition (x);
    const auto& curve = (*curves)[(size_t) segment];
    return bends != nullptr ? envelopeCurveBentLookup (curve, x, bends[segment])
                            : envelopeCurveLookup (curve, x);
}
} // namespace fennick
