#pragma once

#include "document/ModuleRecord.h"
#include "dsp/CvShaper.h"
#include "faces/KindFace.h"
#include "faces/model/DisplaySnapshot.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace nodewharf
{
// The faces of the modulators: the Random module's histories, the Advanced LFO's drawn curve with its
// playheads, and the CV Shaper's panel that stretches with its size, where it draws its curve
// and its live marker, and the presses and drags that add, move and remove the curve's points. Panel units; message thread; the geometry is pure and any thread may ask it.
namespace modulatorFaces
{
extern const KindFace random;
extern const KindFace advancedLfo;
extern const KindFace cvShaper;
extern const KindFace envelopeFollower;
} // namespace modulatorFaces

/** The curve's area from the module's panel size: 48 in and 66 down, less the scales around it. */
juce::Rectangle<float> getCvShaperCurveBounds (const ModuleRecord& module);

/** The 16 x 16 live marker centred on the input and output values the snapshot holds (its first step value
    and first output), placed on the curve area by the module's range. */
juce::Rectangle<float> getCvShaperMarkerBounds (const ModuleRecord& module,
                                                const ModuleDisplaySnapshot& snapshot);
/** The curve value (input x, output y) of a point: 0 at the area's left and bottom, 1 at its right and top,
    not limited. None for an area without width or height; a coordinate that is not a number lies at the
    middle, so a drag never writes a point that is not finite. */
std::optional<juce::Point<float>> cvShaperValueAt (juce::Rectangle<float> area, juce::Point<float> point);

/** The curve point nearest to the point and within 9 units, a later point winning a tie; -1 for none. */
int hitTestCvShaperPoint (juce::Rectangle<float> area, const CvShaperCurve& curve, juce::Point<float> point);

/** The CV Shaper's grid, axis numbers and captions, and its curve with a handle on each point. */
void paintCvShaperFace (juce::Graphics& g, const ModuleRecord& module);

/** Where a curve point lies in the area. */
juce::Point<float> cvShaperPointPosition (juce::Rectangle<float> area, float x, float y);
} // namespace nodewharf
