#pragma once

#include "document/ModuleRecord.h"
#include "faces/model/DisplaySnapshot.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// Where the CV Shaper draws its curve and its live marker. Panel units; pure; any thread.

/** The curve's area from the module's panel size: 48 in and 66 down, less the scales around it. */
juce::Rectangle<float> getCvShaperCurveBounds (const ModuleRecord& module);

/** The 16 x 16 live marker centred on the input and output values the snapshot holds (its first step value
    and first output), placed on the curve area by the module's range. */
juce::Rectangle<float> getCvShaperMarkerBounds (const ModuleRecord& module,
                                                const ModuleDisplaySnapshot& snapshot);
} // namespace nodewharf
