#pragma once

#include "engine/kinds/KindSetup.h"

namespace nodewharf
{
// The filters' and equalisers' set-up, pushes and display publishing; their render arms are in FilterArms.h.

/** Compile step: the multimode filter's settings from its values and formants. */
void applyMultimodeFilterSettings (RuntimeModule& module, const KindSetup& setup);
/** Compile step: the parametric EQ's patched CV inputs and the bands whose gain CV has a cable. Allocates. */
void applyParametricEqSettings (RuntimeModule& module, const KindSetup& setup);

/** Compile step, a new processing state: the multimode filter's two channels at `sampleRate`. Allocates. */
void setUpMultimodeFilterState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
} // namespace nodewharf
