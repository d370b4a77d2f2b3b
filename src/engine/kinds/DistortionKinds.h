#pragma once

#include "engine/kinds/KindSetup.h"
#include "engine/kinds/SlotPublisher.h"

namespace nodewharf
{
// The distortions' code beside their render arms (not written yet): compile-step set-up, rate and block
// pushes, resets and display publishing, as far as they need any. Compile-step functions run on the message
// thread and may allocate where they say so; the others run on the audio thread and never allocate.

/** Rate set-up: the waveshaper's level as a gain and its settings from its values. */
void updateWaveshaperForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;

/** Display: the diode's display scalars, and no gain reduction while it has no kernel. */
void publishDiodeSlot (SlotPublisher& p) noexcept;
} // namespace nodewharf
