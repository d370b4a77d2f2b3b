#pragma once

#include "engine/kinds/SlotPublisher.h"

namespace nodewharf
{
// The test instruments' code beside their render arms (not written yet): compile-step set-up, rate and block
// pushes, resets and display publishing, as far as they need any. Compile-step functions run on the message
// thread and may allocate where they say so; the others run on the audio thread and never allocate.

/** Compile step, pairs: the vintage scope's THRU output as its Y input. */
uint64_t vintageScopePairs (const RuntimeModule& module, uint64_t pairedInputs) noexcept;

/** Compile step: a visualizer keeps its captures while its cables stay. */
bool visualizerKeepsState (const RuntimeModule& module, const RuntimeModule& old) noexcept;

/** Compile step, a new processing state: the Geiger counter's streams, seeded by the voice index alone, at
    `sampleRate`. Allocates. */
void setUpGeigerCounterState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);

/** Compile step, a new processing state: the pin sequencer's lanes before their first step, their noise
    seeded from the module id and the voice index, at `sampleRate`. Allocates. */
void setUpPinSequencerState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);

/** Audio thread, the tempo hand-over: the pin sequencer's lanes take their step times and pulse widths from
    the module's values at `bpm`. */
void setPinSequencerTempo (RuntimeModule& module, double bpm) noexcept;

/** Display: the visualizer's traces are valid. */
void publishVisualizerSlot (SlotPublisher& p) noexcept;
} // namespace nodewharf
