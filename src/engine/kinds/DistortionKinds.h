#pragma once

#include "engine/kinds/KindSetup.h"
#include "engine/kinds/SlotPublisher.h"

namespace nodewharf
{
// The distortions' set-up, pushes and display publishing; their render arms are not written yet.

/** Rate set-up: the waveshaper's level as a gain and its settings from its values. */
void updateWaveshaperForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;

/** Display: the diode's display scalars, and no gain reduction while it has no kernel. */
void publishDiodeSlot (SlotPublisher& p) noexcept;
} // namespace nodewharf
