#pragma once

#include "engine/kinds/KindSetup.h"
#include "engine/kinds/SlotPublisher.h"

namespace nodewharf
{
// The modulation effects' code beside their render arms (not written yet): compile-step set-up, rate and
// block pushes, resets and display publishing, as far as they need any. Compile-step functions run on the
// message thread and may allocate where they say so; the others run on the audio thread and never allocate.

/** Rate set-up: the phaser's level as a gain and its settings from its values. */
void updatePhaserForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;
/** Rate set-up: the flanger's level as a gain. */
void updateFlangerForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;

/** Audio thread, block start: the ring modulator's face turns once in four seconds while it plays. */
void prepareRingModulatorBlock (RuntimeModule& module, const BlockRenderPass& pass) noexcept;

/** Display: the ring modulator's display scalars, phase and level histories. */
void publishRingModulatorSlot (SlotPublisher& p) noexcept;
} // namespace nodewharf
