#pragma once

#include "engine/kinds/KindSetup.h"
#include "engine/kinds/SlotPublisher.h"

namespace nodewharf
{
// The modulation effects' set-up, pushes and display publishing; their render arms are not written yet.

/** Rate set-up: the phaser's level as a gain and its settings from its values. */
void updatePhaserForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;
/** Rate set-up: the flanger's level as a gain. */
void updateFlangerForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;

/** Audio thread, block start: the ring modulator's face turns once in four seconds while it plays. */
void prepareRingModulatorBlock (RuntimeModule& module, const BlockRenderPass& pass) noexcept;

/** Display: the ring modulator's display scalars, phase and level histories. */
void publishRingModulatorSlot (SlotPublisher& p) noexcept;
} // namespace nodewharf
