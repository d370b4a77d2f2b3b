#pragma once

#include "engine/kinds/KindSetup.h"

namespace nodewharf
{
// The pitch effects' and the resonator's set-up, pushes and display publishing; their render arms are not
// written yet.

/** Rate set-up: the resonator's level as a gain and its settings from its values. */
void updateResonatorForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;

/** Compile step: a pitch shifter keeps its state while its quality mode stays. */
bool pitchShifterKeepsState (const RuntimeModule& module, const RuntimeModule& old) noexcept;
} // namespace nodewharf
