#pragma once

#include "engine/kinds/KindSetup.h"

namespace nodewharf
{
// The pitch effects' and the resonator's code beside their render arms (not written yet): compile-step set-
// up, rate and block pushes, resets and display publishing, as far as they need any. Compile-step functions
// run on the message thread and may allocate where they say so; the others run on the audio thread and never
// allocate.

/** Compile step: a pitch shifter keeps its state while its quality mode stays. */
bool pitchShifterKeepsState (const RuntimeModule& module, const RuntimeModule& old) noexcept;

/** Rate set-up: the resonator's level as a gain and its settings from its values. */
void updateResonatorForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;
} // namespace nodewharf
