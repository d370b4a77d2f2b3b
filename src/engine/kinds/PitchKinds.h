#pragma once

#include "engine/kinds/KindSetup.h"

namespace nodewharf
{
// The pitch effects' and the resonator's code beside their render arms (PitchArms.h): compile-step set-up,
// rate and block pushes, resets and display publishing, as far as they need any. Compile-step functions
// run on the message thread and may allocate where they say so; the others run on the audio thread and never
// allocate.

/** Compile step: a pitch shifter keeps its state while its quality mode stays. */
bool pitchShifterKeepsState (const RuntimeModule& module, const RuntimeModule& old) noexcept;

/** Rate set-up: the resonator's level as a gain and its settings from its values. */
void updateResonatorForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;

/** Compile step; allocates. Each makes and prepares its kind's kernel state at `sampleRate`, unless the
    module is bypassed. */
void setUpResonatorState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpFrequencyShifterState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
/** The spectral modes take the frame set-up of their rate and mode that every shifter shares. */
void setUpPitchShifterState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
/** Seeded from the voice and the module id. */
void setUpPitchRelayState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);

/** Audio thread, a voice reset: the pitch shifter's engines start afresh once they have run. */
void resetPitchShifter (GraphEngine::Runtime& state) noexcept;

/** Any thread. The samples a pitch shifter module of `record` delays its signal by at `sampleRate`: its
    quality mode's latency, 0 while bypassed. */
int32_t pitchShifterModuleLatency (const ModuleRecord& record, double sampleRate) noexcept;
} // namespace nodewharf
