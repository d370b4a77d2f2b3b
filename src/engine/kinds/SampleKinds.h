#pragma once

#include "engine/kinds/KindSetup.h"
#include "engine/kinds/SlotPublisher.h"
#include "engine/render/BlockRenderPass.h"

namespace nodewharf
{
// The sample and grain modules' code beside their render arms (not written yet): compile-step set-up, rate
// and block pushes, resets and display publishing, as far as they need any. Compile-step functions run on the
// message thread and may allocate where they say so; the others run on the audio thread and never allocate.

/** Compile step, a new processing state: the granular oscillator's grains, while not bypassed and no
    sample is missing. Allocates. */
void setUpGranularOscillatorState (GraphEngine::Runtime& state, const RuntimeModule& module,
                                   double sampleRate);
/** Compile step, a new processing state: the granular effect's buffer and grains, while not bypassed.
    Allocates. */
void setUpGranularFxState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);

/** Audio thread, block start: a play, stop or seek request from the face addressed to this module reaches
    the sample player of every voice, while it plays a sample and is not bypassed. */
void prepareSamplePlayerBlock (RuntimeModule& module, const BlockRenderPass& pass) noexcept;

/** Audio thread, a reset voice record: the granular effect's next grain is due at once and its face's
    level bins are worked out again; grains already playing finish. */
void resetGranularFx (GraphEngine::Runtime& state) noexcept;

/** Audio thread, a voice that fell silent: its sample player stops, or its granular grains end at once. */
void silenceSamplePlayer (GraphEngine::Runtime& state) noexcept;
void silenceGranularOscillator (GraphEngine::Runtime& state) noexcept;

/** Display: the sample player's face, its status 1 while the shown voice plays. */
void publishSamplePlayerSlot (SlotPublisher& p) noexcept;
/** Display: the granular oscillator's grains from all its voices, each voice's first grain first, and its
    status: grains playing while its grains are shown, else a sample loaded. */
void publishGranularOscillatorSlot (SlotPublisher& p) noexcept;
/** Display: the granular effect's grains, the level of its buffer over the window they read, and its
    display scalars. */
void publishGranularFxSlot (SlotPublisher& p) noexcept;
} // namespace nodewharf
