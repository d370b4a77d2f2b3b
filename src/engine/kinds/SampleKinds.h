#pragma once

#include "engine/kinds/KindSetup.h"
#include "engine/kinds/SlotPublisher.h"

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

/** Display: the sample player's face without a status while it has no kernel. */
void publishSamplePlayerSlot (SlotPublisher& p) noexcept;
/** Display: the granular oscillator's grains from all its voices, each voice's first grain first, and its
    status: grains playing while its grains are shown, else a sample loaded. */
void publishGranularOscillatorSlot (SlotPublisher& p) noexcept;
/** Display: the granular effect's grains, the level of its buffer over the window they read, and its
    display scalars. */
void publishGranularFxSlot (SlotPublisher& p) noexcept;
} // namespace nodewharf
