#pragma once

#include "engine/kinds/KindSetup.h"

namespace nodewharf
{
// The filters' and equalisers' code beside their render arms (in FilterArms.h): compile-step set-up, rate and
// block pushes, resets and display publishing, as far as they need any. Compile-step functions run on the
// message thread and may allocate where they say so; the others run on the audio thread and never allocate.

/** Compile step: the multimode filter's settings from its values and formants. */
void applyMultimodeFilterSettings (RuntimeModule& module, const KindSetup& setup);
/** Compile step: the parametric EQ's patched CV inputs and the bands whose gain CV has a cable. Allocates. */
void applyParametricEqSettings (RuntimeModule& module, const KindSetup& setup);

/** Compile step, a new processing state: the multimode filter's two channels at `sampleRate`. Allocates. */
void setUpMultimodeFilterState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
} // namespace nodewharf
