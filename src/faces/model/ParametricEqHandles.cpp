/*
 * Places each band's handle from its stored frequency and gain, logarithmically across and
 * linearly up, through one centre calculation that the drawn box and the hit test share, so that a
 * press lands where the handle is shown.
 */
#include "faces/model/ParametricEqHandles.h"

#include "catalogue/entries/ToneIndexes.h"
#include "faces/model/DisplayAreas.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr float handleSize = 16.0f, handleReach = 14.0f;
/** The graph spans 20 Hz to 20 kHz (three decades) across and ±24 dB up and down. */
constexpr float lowestFrequency = 20.0f, decades = 3.0f, gainSpan = 48.0f;

juce::Point<float> handleCentre (const ModuleRecord& module, int band)
{
    using namespace parametricEqModule;
    const auto graph = getParametricEqGraphBounds();
    const auto frequency = module.values[(size_t) bandParam (band, bandFrequency)];
    const auto gain = module.values[(size_t) bandParam (band, bandGain)];
    // The frequency must be above zero for the logarithm. 200 Hz is one decade above 20 Hz, so a
    // third of the way across; +24 dB gives 24 / 48, half the height above the centre, which is
    // the top edge.
    return { graph.getX() + graph.getWidth() * std::log10 (frequency / lowestFrequency) / decades,
             graph.getCentreY() - graph.getHeight() * gain / gainSpan };
}
} // namespace

juce::Rectangle<float> getParametricEqHandleBounds (const ModuleRecord& module, int band)
{
    return juce::Rectangle<float> (handleSize, handleSize).withCentre (handleCentre (module, band));
}

int hitTestParametricEqHandle (const ModuleRecord& module, juce::Point<float> point)
{
    auto found = -1;
    auto best = handleReach;
    // Counting down with a strict comparison keeps the higher band on a tie.
    for (int band = parametricEqModule::bandCount - 1; band >= 0; --band)
        if (const auto distance = point.getDistanceFrom (handleCentre (module, band)); distance < best)
        {
            best = distance;
            found = band;
        }
    return found;
}
} // namespace nodewharf
