#pragma once

#include "engine/kinds/KindSetup.h"

namespace nodewharf
{
// The sample and grain modules' set-up and display publishing; their render arms are not written yet.

/** Compile step, a new processing state: the granular oscillator's grains, while not bypassed and no
    sample is missing. Allocates. */
void setUpGranularOscillatorState (GraphEngine::Runtime& state, const RuntimeModule& module,
                                   double sampleRate);
/** Compile step, a new processing state: the granular effect's buffer and grains, while not bypassed.
    Allocates. */
void setUpGranularFxState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
} // namespace nodewharf
