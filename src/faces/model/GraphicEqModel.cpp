/*
 * Computes the combined magnitude of a chain of peaking bells and places the band handles for
 * drawing and for pointer tests. sampleRate must be set before add runs, because a bell stores
 * values already derived from it. Hit test, hit rectangle and handle centre build on one another,
 * so in the graph view the press area follows the gain.
 */
#include "faces/model/GraphicEqModel.h"

#include "catalogue/entries/ToneIndexes.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/FaceAreas.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr float graphSpanDb = 48.0f, handleHit = 26.0f, columnReach = 6.0f;
} // namespace

void PeakingCascade::add (double frequency, double gainDb, double q)
{
    // A full cascade ignores further bells.
    if (count >= sections.size())
        return;
    const double w0 = juce::MathConstants<double>::twoPi * frequency / sampleRate;
    const double s = std::sin (w0) / 2.0;
    const double a = std::pow (10.0, gainDb / 40.0);
    auto& section = sections[(size_t) count++];
    section.cosCentre = std::cos (w0);
    // Both weights are already divided by the leading pole coefficient, so evaluation needs no
    // further normalising.
    section.poleWeight = s / (q * a + s);
    section.zeroWeight = a * a * section.poleWeight;
}

double biquadCascadeMagnitude (const PeakingCascade& cascade, double f)
{
    // An empty cascade leaves here before its default rate of 0 is used as a divisor.
    if (cascade.count == 0 || f == 0.0 || f == cascade.sampleRate / 2.0)
        return 1.0;
    const double w = juce::MathConstants<double>::twoPi * f / cascade.sampleRate;
    const double sinW = std::sin (w), cosW = std::cos (w);
    double power = 1.0;
    for (uint64_t i = 0; i < cascade.count; ++i)
    {
        const auto& s = cascade.sections[(size_t) i];
        const double a = (cosW - s.cosCentre) * (1.0 - s.poleWeight);
        const double zero = s.zeroWeight * sinW, pole = s.poleWeight * sinW;
        // At a bell's centre a is 0, so the power ratio is (zeroWeight / poleWeight) squared and
        // its root is 10^(gainDb / 20): about 2 for +6 dB.
        power *= (zero * zero + a * a) / (pole * pole + a * a);
    }
    return std::sqrt (power);
}

bool isGraphicEqBandActive (int band, double sampleRate)
{
    return (double) graphicEqBandFrequency (band) < sampleRate / 2.0;
}

juce::Point<float> getGraphicEqHandleCentre (const ModuleRecord& module, int band)
{
    const auto graph = getGraphicEqGraphBounds();
    const auto area = module.eqSliders ? getGraphicEqBandColumnBounds (band) : graph;
    const float gain = module.values[(size_t) graphicEqModule::gainParam (band)];
    // Three decades from 20 Hz span the width, so 200 Hz lies a third across; +24 dB lies half the
    // height above the centre.
    return { graph.getX() + graph.getWidth() * std::log10 (graphicEqBandFrequency (band) / 20.0f) / 3.0f,
             area.getCentreY() - gain * area.getHeight() / graphSpanDb };
}

juce::Rectangle<float> getGraphicEqBandHitBounds (const ModuleRecord& module, int band)
{
    if (module.eqSliders)
        return getGraphicEqBandColumnBounds (band).expanded (0.0f, columnReach);
    return juce::Rectangle<float> (handleHit, handleHit).withCentre (getGraphicEqHandleCentre (module, band));
}

int hitTestGraphicEqBand (const ModuleRecord& module, juce::Point<float> point)
{
    // Where hit rectangles overlap, the lower band wins.
    for (int band = 0; band < graphicEqModule::bandCount; ++band)
        if (containsHalfOpen (getGraphicEqBandHitBounds (module, band), point))
            return band;
    return -1;
}
} // namespace nodewharf
