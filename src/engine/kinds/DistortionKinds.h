#pragma once

#include "engine/kinds/KindSetup.h"
#include "engine/kinds/SlotPublisher.h"

namespace nodewharf
{
// The distortions' code beside their render arms (in DistortionArms.h): compile-step set-up, rate and block
// pushes, resets and display publishing, as far as they need any. Compile-step functions run on the message
// thread and may allocate where they say so; the others run on the audio thread and never allocate.

/** Compile step, a new processing state: the waveshaper, the decimator or the diode, while not bypassed.
    Allocates. */
void setUpWaveshaperState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpDecimatorState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpDiodeState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);

/** Rate set-up: the waveshaper's level as a gain and its settings from its values. */
void updateWaveshaperForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;

/** Audio thread, block start: the waveshaper's output level heads for its gain. */
void prepareWaveshaperBlock (RuntimeModule& module) noexcept;
/** Audio thread, block start: the diode takes the render quality, its type and its cutoff. */
void prepareDiodeBlock (RuntimeModule& module, const BlockRenderPass& pass) noexcept;

/** Display: the diode's display scalars and its conduction as the gain reduction. */
void publishDiodeSlot (SlotPublisher& p) noexcept;
} // namespace nodewharf
