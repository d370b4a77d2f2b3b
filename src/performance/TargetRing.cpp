/*
 * Converts between pointer positions, knob positions and range values by plain calculation, with
 * no state kept between calls.
 */
#include "performance/TargetRing.h"

#include <cmath>

namespace nodewharf::targetring
{
namespace
{
constexpr float travel = 1.5f * juce::MathConstants<float>::pi;
constexpr float ringInset = 3.5f;
} // namespace

float ringRadius (float width)
{
    return width / 2.0f - ringInset;
}

float angleOf (float position)
{
    return (position - 0.5f) * travel;
}

juce::Point<float> ringPoint (juce::Point<float> centre, float radius, float position)
{
    const auto a = angleOf (position);
    return { centre.x + radius * std::sin (a), centre.y - radius * std::cos (a) };
}

std::optional<float> positionAt (juce::Point<float> centre, juce::Point<float> pointer)
{
    const auto d = pointer - centre;
    if (d.getDistanceFromOrigin() <= deadZoneRadius)
        return std::nullopt;
    // The arguments of `atan2` are swapped to measure clockwise from twelve o'clock, which undoes
    // `ringPoint`. A pointer straight to the right gives 90 of 270 degrees, so 1/3 + 0.5, about
    // 0.83; straight down gives 1.17, clamped to 1.
    return juce::jlimit (0.0f, 1.0f, std::atan2 (d.x, -d.y) / travel + 0.5f);
}

int handleAt (juce::Point<float> centre, float radius, float startPosition, float endPosition,
              juce::Point<float> point, float pickRadius)
{
    const auto toStart = point.getDistanceFrom (ringPoint (centre, radius, startPosition));
    const auto toEnd = point.getDistanceFrom (ringPoint (centre, radius, endPosition));
    if (juce::jmin (toStart, toEnd) > pickRadius)
        return noHandle;
    return toStart <= toEnd ? startHandle : endHandle;
}

float rangeToKnob (const ParameterSpec& parameter, const ParameterSpec& target, float rangeValue)
{
    // The real parameter value links the two domains, as each spec scales it in its own way.
    return parameter.toSliderPosition (target.convertFrom0to1 (rangeValue));
}

float knobToRange (const ParameterSpec& parameter, const ParameterSpec& target, float position)
{
    return target.convertTo0to1 (parameter.fromSliderPosition (position));
}

double controlInterval (const ParameterSpec& spec)
{
    if (spec.logarithmic || ! (spec.stepped || ! spec.choices.isEmpty()))
        return 0.0;
    const auto low = (int) std::trunc (spec.min);
    const auto span = juce::jmax ((int) std::trunc (spec.max) + 1, low) - low;
    // A stepped parameter from 0 to 4 has a span of 5 and a step of 1/4. The early return also
    // catches min equal to max, where the division below would be by zero.
    if (span < 2)
        return 0.0;
    return 1.0 / ((double) spec.max - (double) spec.min);
}
} // namespace nodewharf::targetring
