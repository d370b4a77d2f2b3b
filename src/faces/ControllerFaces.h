#pragma once

#include "document/ModuleRecord.h"
#include "faces/KindFace.h"
#include "faces/model/DisplaySnapshot.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>

namespace nodewharf
{
// The faces of the controllers, each one large surface: the Bounce Pad's pad and puck, and the Tilt and
// Motion modules' orientation gauge and value bars. The canvas draws the still parts with the module and the
// live parts (the puck, the silhouette and the bars) over it each frame. Panel units; message thread.
namespace controllerFaces
{
extern const KindFace tilt;
extern const KindFace motion;
extern const KindFace bouncePad;
} // namespace controllerFaces

/** Both coordinates limited to 0..1. */
juce::Point<float> clampPointToUnit (juce::Point<float> value);

/** The pad value (x, y) of a point of the surface: 0 at the lower left corner 15 units inside each edge, 1 at
    the upper right, not limited. None while the surface is too small to leave a span inside its margins; a
    coordinate that is not a number lies at the middle, so a drag never hands on a value that is not finite. */
std::optional<juce::Point<float>> xyPadValueAt (juce::Rectangle<float> surface, juce::Point<float> point);

/** The 26 x 26 puck whose centre sits at the value (x, y) in 0..1 of the surface, y 1 at the top, 15 units
    inside each edge. */
juce::Rectangle<float> getPuckBounds (juce::Rectangle<float> surface, juce::Point<float> value);

/** The pad: a dark plate, its outline and an eight by eight grid. */
void paintBouncePad (juce::Graphics& g, juce::Rectangle<float> surface, juce::Colour colour, bool grabbed,
                     bool hovered, bool bypassed);

/** The puck; nothing when it lies outside the clip. */
void paintBouncePuck (juce::Graphics& g, juce::Rectangle<float> puck, juce::Colour colour, bool grabbed,
                      bool bypassed);

/** Where the parts of a Tilt or Motion face lie in its surface. */
struct MotionFaceLayout
{
    MotionFaceLayout (Kind kind, juce::Rectangle<float> surface);

    /** The bar of gauge 0..5 (Tilt has 0..2). */
    juce::Rectangle<float> getGaugeBounds (int gauge) const;
    /** Where the silhouette may reach: the orientation area grown by 5 on the left and right. */
    juce::Rectangle<float> getCaptionBounds() const;

    bool isTilt = true;
    juce::Rectangle<float> bounds, orientation, gaugesA, gaugesB;
};

/** The six values a Tilt or Motion face shows: zeros while bypassed, the live outputs, else what the module
    puts out for its parameters. */
std::array<float, 6> readMotionSensorValues (const ModuleRecord& module,
                                             const ModuleDisplaySnapshot& snapshot, bool live);

/** The still parts: plate, orientation circles and cross, captions, axis letters and bar tracks. */
void paintMotionSensorFace (juce::Graphics& g, const MotionFaceLayout& layout, const ModuleRecord& module);

/** The device silhouette at `centre`, leaning, shifting and turning with the values. */
void paintOrientationGauge (juce::Graphics& g, juce::Point<float> centre, bool isTilt, juce::Colour accent,
                            const std::array<float, 6>& values);

/** The live parts: the silhouette and each gauge's bar from its centre, with the centre tick. */
void paintMotionLiveValues (juce::Graphics& g, const MotionFaceLayout& layout, const ModuleRecord& module,
                            const std::array<float, 6>& values);
} // namespace nodewharf
