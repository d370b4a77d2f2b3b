#pragma once

#include <juce_graphics/juce_graphics.h>

/** The rotary knobs of the whole interface: the standard knob of module faces and macros, and the five knob
    styles the performance view offers. Angles run clockwise from straight up; a value 0..1 sits between -135
    and +135 degrees. Message thread. */
namespace nodewharf::ui
{
/** The knob styles, stored in `PerformanceAppearance::knobStyle`. */
namespace knobStyles
{
constexpr int classic = 0;
constexpr int minimal = 1;
constexpr int vintage = 2;
constexpr int vintageDial = 3;
constexpr int ledRing = 4;
constexpr int count = 5;
} // namespace knobStyles

/** The style's name as the chooser shows it: "Classic", "Minimal", "Vintage", "Vintage dial", "LED ring". */
juce::String knobStyleName (int style);

/** The knob angle of a value (limited to 0..1 first), in radians clockwise from straight up. */
float knobAngle (float value);

/** The point at `radius` and knob angle `angle` from `centre`. */
juce::Point<float> knobPoint (juce::Point<float> centre, float radius, float angle);

/** The standard knob, centred on `bounds`' centre: a value arc of radius 30 round a 48-wide body with a
    pointer, the whole scaled by `scale` about the centre. A bipolar knob lights its arc from the centre; the
    modulation ring (from `value` to `modulatedValue`) is drawn on top when `showModulation`. */
void drawKnobFace (juce::Graphics& g, juce::Rectangle<float> bounds, float value, juce::Colour accent,
                   bool highlighted, bool bipolar, bool showModulation, float modulatedValue, float scale);

/** A knob of `style` (`knobStyles`) in the 72 x 72 box at the origin; callers place it with a transform. */
void drawKnob (juce::Graphics& g, int style, float value, juce::Colour accent, bool highlighted,
               bool bipolar);

/** The LED ring's 31 segments: which are lit for a value, from the centre segment 15 when bipolar. */
struct LedRingSegments
{
    static constexpr int count = 31;
    int first = 0, last = -1;
    int centre = 0;

    bool isLit (int segment) const { return segment >= first && segment <= last; }
};

/** The lit run of the LED ring: none for 0 (or 0.5 when bipolar), else from the centre index to the value's. */
LedRingSegments ledRingSegments (float value, bool bipolar);

/** The Vintage knob's spun-metal cap, 192 x 192, made once per process; any thread. */
const juce::Image& spunMetalImage();
} // namespace nodewharf::ui
