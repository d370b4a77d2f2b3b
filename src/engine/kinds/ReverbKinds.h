#pragma once

#include "engine/kinds/KindSetup.h"

namespace nodewharf
{
// The reverbs' set-up, pushes and display publishing; their render arms are not written yet.

/** Rate set-up: the sixteen settings of the spring reverb's core from its values. */
void updateSpringReverbForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;
} // namespace nodewharf
