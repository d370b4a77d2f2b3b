/*
 * Places the curve, its points and the live marker in the panel, and turns a mouse position back
 * into curve values. Everything works from the curve rectangle, with x growing to the right and y
 * growing upwards from the bottom edge, so `cvShaperValueAt` and `cvShaperPointPosition` undo each
 * other while the rectangle has a size.
 */
#include "faces/model/CvShaperGeometry.h"

#include "catalogue/entries/PadsMotionIndexes.h"
#include "dsp/CvShaper.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
juce::Rectangle<float> getCvShaperCurveBounds (const ModuleRecord& module)
{
    // A 480 x 400 panel gives 480 - 60 - 18 = 402 by 400 - 256 - 36 = 108; a panel too small for
    // the margins gives 0, not a negative size.
    return { 48.0f, 66.0f, std::max (std::max (module.shaperWidth - 60.0f, 0.0f) - 18.0f, 0.0f),
             std::max (std::max (module.shaperHeight - 256.0f, 0.0f) - 36.0f, 0.0f) };
}

juce::Rectangle<float> getCvShaperMarkerBounds (const ModuleRecord& module,
                                                const ModuleDisplaySnapshot& snapshot)
{
    const auto area = getCvShaperCurveBounds (module);
    const bool bipolar = module.values[cvShaperModule::range] >= 0.5f;
    const float in = cvShaperInputPosition (snapshot.stepValues[0], bipolar);
    const float out = cvShaperInputPosition (snapshot.outputValues[0], bipolar);
    return { area.getX() + in * area.getWidth() - 8.0f, area.getBottom() - out * area.getHeight() - 8.0f,
             16.0f, 16.0f };
}

std::optional<juce::Point<float>> cvShaperValueAt (juce::Rectangle<float> area, juce::Point<float> point)
{
    if (! (area.getWidth() > 0.0f && area.getHeight() > 0.0f))
        return std::nullopt;
    // A non-finite result becomes the middle, 0.5. Finite results are not limited, so a point
    // outside the area gives values outside 0..1.
    const auto unit = [] (float v) { return std::isfinite (v) ? v : 0.5f; };
    return juce::Point<float> (unit ((point.x - area.getX()) / area.getWidth()),
                               unit ((area.getBottom() - point.y) / area.getHeight()));
}

juce::Point<float> cvShaperPointPosition (juce::Rectangle<float> area, float x, float y)
{
    return { area.getX() + x * area.getWidth(), area.getBottom() - y * area.getHeight() };
}

int hitTestCvShaperPoint (juce::Rectangle<float> area, const CvShaperCurve& curve, juce::Point<float> point)
{
    constexpr float reach = 9.0f;
    int best = -1;
    auto bestDistance = reach;
    const auto count = std::clamp ((int) curve.count, 0, CvShaperCurve::maxPoints);
    for (int i = 0; i < count; ++i)
    {
        const auto& p = curve.points[(size_t) i];
        const auto distance = cvShaperPointPosition (area, p.x, p.y).getDistanceFrom (point);
        // Exactly 9 units away still hits, and of equally near points the later index wins.
        if (distance <= bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}
} // namespace nodewharf
