#pragma once

#include "catalogue/ModuleDescriptor.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

/** The maths of a macro target row's knob: the range ring around it, its two handles and the two domains
    the row shows (the range as stored in the target, the knob position of the parameter). Pure; any
    thread. */
namespace nodewharf::targetring
{
/** Handle numbers of `handleAt`. */
constexpr int noHandle = -1;
constexpr int startHandle = 0;
constexpr int endHandle = 1;

/** Pick radii of the handles, in pixels: for the mouse, and for a touch press. */
constexpr float mousePickRadius = 5.0f;
constexpr float touchPickRadius = 7.0f;
/** A pointer this close to the centre names no direction, so a handle drag there changes nothing. */
constexpr float deadZoneRadius = 2.0f;

/** The ring's radius on a knob `width` pixels wide. */
float ringRadius (float width);

/** The angle of knob position `position`, clockwise from twelve o'clock: 0 at -135 degrees, 1 at +135, so
    the gap sits at the bottom. */
float angleOf (float position);

/** Where knob position `position` lies on the ring of `radius` about `centre`. */
juce::Point<float> ringPoint (juce::Point<float> centre, float radius, float position);

/** The knob position a handle dragged to `pointer` takes: its angle about `centre`, angles in the bottom gap
    clamped to 0 or 1; none inside the dead zone. */
std::optional<float> positionAt (juce::Point<float> centre, juce::Point<float> pointer);

/** The handle within `pickRadius` of `point` (the nearer one, the start handle on a tie), or `noHandle`.
    `startPosition` and `endPosition` are knob positions. */
int handleAt (juce::Point<float> centre, float radius, float startPosition, float endPosition,
              juce::Point<float> point, float pickRadius);

/** A knob position of the parameter for range value `rangeValue` of the target. */
float rangeToKnob (const ParameterSpec& parameter, const ParameterSpec& target, float rangeValue);
/** The range value of the target for knob position `position` of the parameter. */
float knobToRange (const ParameterSpec& parameter, const ParameterSpec& target, float position);

/** The step of a 0..1 control over `spec`: one whole value of a stepped or choice parameter that is not
    logarithmic and spans two whole values or more, else 0 (continuous). */
double controlInterval (const ParameterSpec& spec);
} // namespace nodewharf::targetring
