#pragma once

#include "document/ModuleRecord.h"
#include "faces/KindFace.h"
#include "faces/model/DisplaySnapshot.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// The faces of the two contour modulators: Slew / Glide plots its input and its slewed output over the last
// display updates, Slope Pair its contours A and B as shapes or, live, as their recent outputs. Panel units;
// message thread.
namespace slewFaces
{
extern const KindFace slew;
extern const KindFace slopePair;
} // namespace slewFaces

/** The Slew's input (muted) and output (module colour) in `r`; a demonstration step while not `live`. */
void paintSlewFace (juce::Graphics& g, juce::Rectangle<float> r, const ModuleRecord& module,
                    const ModuleDisplaySnapshot& snapshot, bool live);

/** Slope Pair's two contours side by side in `r`, each with its mode and present output. */
void paintSlopePairFace (juce::Graphics& g, juce::Rectangle<float> r, const ModuleRecord& module,
                         const ModuleDisplaySnapshot& snapshot, bool live);
} // namespace nodewharf
