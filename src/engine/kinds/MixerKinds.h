#pragma once

#include "engine/kinds/KindSetup.h"
#include "engine/kinds/SlotPublisher.h"

namespace nodewharf
{
// The VCA's and the mixers' code beside their render arms (in MixerArms.h): compile-step set-up, rate and
// block pushes, resets and display publishing, as far as they need any. Compile-step functions run on the
// message thread and may allocate where they say so; the others run on the audio thread and never allocate.

/** Compile step: a mixer's channel layouts. Allocates. */
void applyMixerSettings (RuntimeModule& module, const KindSetup& setup);
/** Compile step: the CV mixer's input count. */
void applyCvMixerSettings (RuntimeModule& module, const KindSetup& setup);
/** Compile step: the XY mixer's patched inputs. */
void applyXyMixerSettings (RuntimeModule& module, const KindSetup& setup);
/** Compile step: the passive mixer's patched inputs. Allocates. */
void applyPassiveMixerSettings (RuntimeModule& module, const KindSetup& setup);

/** Compile step, pairs: the VCA's outputs follow L and R (both L while R has no cable), the mixers' sides
    any channel's, the CV mixer's sums any input's, the XY mixer's mix any corner's, the passive mixer's
    output any input's. */
uint64_t vcaPairs (const RuntimeModule& module, uint64_t pairedInputs) noexcept;
uint64_t mixerPairs (const RuntimeModule& module, uint64_t pairedInputs) noexcept;
uint64_t cvMixerPairs (const RuntimeModule& module, uint64_t pairedInputs) noexcept;
uint64_t xyMixerPairs (const RuntimeModule& module, uint64_t pairedInputs) noexcept;
uint64_t passiveMixerPairs (const RuntimeModule& module, uint64_t pairedInputs) noexcept;

/** Compile step, a new processing state: the mixers' smoothing at `sampleRate`, while not bypassed. */
void setUpMixerState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpCvMixerState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpXyMixerState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);

/** Display: a mixer's or the passive mixer's channel meters, the loudest voice's level of each side of each
    channel with an input (passive mixer: of each patched input), and its master meters, the loudest voice's
    output peaks; every voice's levels then decay. */
void publishMixerSlot (SlotPublisher& p) noexcept;
/** Display: as `publishMixerSlot`, with the quad mixers' display scalars. */
void publishQuadMixerSlot (SlotPublisher& p) noexcept;
/** Display: the CV mixer's master level and the amount of each input, its channel values after amount and
    master as display peaks and its pitch mask (bit i: a note output feeds channel i) as the status word; 0
    while bypassed. */
void publishCvMixerSlot (SlotPublisher& p) noexcept;
} // namespace nodewharf
