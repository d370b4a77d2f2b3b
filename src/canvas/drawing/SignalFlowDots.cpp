#include "canvas/drawing/SignalFlowDots.h"

#include <cmath>

namespace nodewharf
{
namespace
{
/** The time a dot takes to travel one spacing. */
constexpr double dotPeriodMs = 466.6666666666667;
/** Cables drawn at least this opaque show their dots at the style's full opacity. */
constexpr float fullDotOpacity = 0.66f;
constexpr float towardsWhite = 0.92f;
} // namespace

float signalFlowPhase (double nowMs, double startMs)
{
    const double phase = std::fmod ((nowMs - startMs) / dotPeriodMs, 1.0);
    return (float) (phase < 0.0 ? phase + 1.0 : phase);
}

FlowDotAppearance signalFlowDotAppearance (juce::Colour colour, float thickness, float opacity,
                                           float styleOpacity, float zoom)
{
    FlowDotAppearance dots;
    dots.colour = colour.interpolatedWith (juce::Colours::white, towardsWhite);
    dots.diameter = 1.0f / std::max (zoom, 0.001f) + 4.8f * thickness;
    dots.alpha = std::min ((opacity >= fullDotOpacity ? 1.0f : opacity) * styleOpacity, 1.0f);
    return dots;
}

std::vector<juce::Point<float>> placeFlowDots (const juce::Path& path, float spacing, float phase)
{
    std::vector<juce::Point<float>> dots;
    if (! (spacing > 0.0f))
        return dots;
    const float length = path.getLength();
    for (float distance = spacing * juce::jlimit (0.0f, 1.0f, phase); distance <= length; distance += spacing)
        dots.push_back (path.getPointAlongPath (distance));
    return dots;
}

void paintSignalFlowDots (juce::Graphics& g, const juce::Path& path, float spacing, float phase,
                          const FlowDotAppearance& appearance)
{
    g.setColour (appearance.colour.withMultipliedAlpha (appearance.alpha));
    for (const auto centre : placeFlowDots (path, spacing, phase))
        g.fillEllipse (juce::Rectangle<float> (appearance.diameter, appearance.diameter).withCentre (centre));
}
} // namespace nodewharf
