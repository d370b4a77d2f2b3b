#pragma once

#include "engine/kinds/KindSetup.h"

namespace nodewharf
{
// The reverbs' code beside their render arms (not written yet): compile-step set-up, rate and block pushes,
// resets and display publishing, as far as they need any. Compile-step functions run on the message thread
// and may allocate where they say so; the others run on the audio thread and never allocate.

/** Rate set-up: the sixteen settings of the spring reverb's core from its values. */
void updateSpringReverbForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;
} // namespace nodewharf
