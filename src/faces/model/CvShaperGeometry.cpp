#include "faces/model/CvShaperGeometry.h"

#include "catalogue/entries/PadsMotionIndexes.h"
#include "dsp/CvShaper.h"

#include <algorithm>

namespace nodewharf
{
juce::Rectangle<float> getCvShaperCurveBounds (const ModuleRecord& module)
{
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
} // namespace nodewharf
