#pragma once

#include "engine/kinds/SlotPublisher.h"

namespace nodewharf
{
// The test instruments' code beside their render arms: compile-step set-up, block pushes and display
// publishing, as far as they need any. Compile-step functions run on the message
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

/** Compile step, a new processing state: the instrument's kernel at `sampleRate`, unless the module is
    bypassed (the trio generator, analyzer, Filter 3550, scope, wave analyzer and lock-in amplifier; the two
    noise sources also seeded from the module id and the voice index). Allocates. */
void setUpTrioGeneratorState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpAnalyzer2107State (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpFilter3550State (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpVintageScopeState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpNoiseGenerator1405State (GraphEngine::Runtime& state, const RuntimeModule& module,
                                   double sampleRate);
void setUpSineRandom1024State (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpWaveAnalyzer3581State (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpLockInState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);

/** Compile step, a new processing state: the visualizer's empty captures, one sample apart. Allocates. */
void setUpVisualizerState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);

/** Audio thread, block start: the visualizer's capture period from its span and mode, the count towards
    the next capture starting again when the period changed. */
void prepareVisualizerBlock (RuntimeModule& module, double sampleRate) noexcept;

/** Audio thread, the tempo hand-over: the pin sequencer's lanes take their step times and pulse widths from
    the module's values at `bpm`. */
void setPinSequencerTempo (RuntimeModule& module, double bpm) noexcept;

/** Display: the visualizer's six captures, oldest first (zeros while bypassed). */
void publishVisualizerSlot (SlotPublisher& p) noexcept;

/** Display: the scalars and, once the scope has completed a trace, its X and then its Y points. */
void publishVintageScopeSlot (SlotPublisher& p) noexcept;
} // namespace nodewharf
