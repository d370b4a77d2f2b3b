#pragma once

#include "engine/kinds/KindSetup.h"
#include "engine/kinds/SlotPublisher.h"

namespace nodewharf
{
// The modulation effects' code beside their render arms (in ModulationEffectArms.h): compile-step set-up,
// rate and block pushes, resets and display publishing, as far as they need any. Compile-step functions run
// on the message thread and may allocate where they say so; the others run on the audio thread and never
// allocate.

/** Compile step, a new processing state: the kind's kernel state, while not bypassed. Allocates. */
void setUpPhaserState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpRingModulatorState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpEnvelopeFollowerState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpFlangerState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpChorusState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);

/** Rate set-up: the phaser's level as a gain and its settings from its values. */
void updatePhaserForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;
/** Rate set-up: the flanger's level as a gain. */
void updateFlangerForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;

/** Audio thread, block start: the phaser's or the flanger's output level heads for its gain. */
void prepareModulationEffectBlock (RuntimeModule& module) noexcept;

/** Display: the flanger's or the chorus's values (the flanger's depth as applied) and its sweep's phase. */
void publishSweepSlot (SlotPublisher& p) noexcept;
/** Display: the ring modulator's display scalars, phase and level histories. */
void publishRingModulatorSlot (SlotPublisher& p) noexcept;
} // namespace nodewharf
