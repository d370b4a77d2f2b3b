#pragma once

#include "engine/kinds/KindSetup.h"
#include "engine/kinds/SlotPublisher.h"

namespace nodewharf
{
// The envelopes' and modulators' code beside their render arms (in ModulatorArms.h): compile-step set-up,
// rate and block pushes, resets and display publishing, as far as they need any. Compile-step functions run
// on the message thread and may allocate where they say so; the others run on the audio thread and never
// allocate.

/** Compile step: the ADSR's and the DAHD's curve tables: those of the same module in the program being
    replaced while every curve parameter matches them, else a new set built from a copy of them. Allocates. */
void applyAdsrSettings (RuntimeModule& module, const KindSetup& setup);
void applyDahdSettings (RuntimeModule& module, const KindSetup& setup);
/** Compile step: the advanced LFO's drawn curve. */
void applyAdvancedLfoSettings (RuntimeModule& module, const KindSetup& setup);
/** Compile step: the slew's parameter entries, for its control positions. */
void applySlewSettings (RuntimeModule& module, const KindSetup& setup);
/** Compile step: the CV shaper's preset and range, while not bypassed. */
void applyCvShaperSettings (RuntimeModule& module, const KindSetup& setup);

/** Compile step, pairs: the slope pair's outputs while not bypassed, the slew's output as its input, the
    bypassed CV shaper's output as its input. */
uint64_t slopePairPairs (const RuntimeModule& module, uint64_t pairedInputs) noexcept;
uint64_t slewPairs (const RuntimeModule& module, uint64_t pairedInputs) noexcept;
uint64_t cvShaperPairs (const RuntimeModule& module, uint64_t pairedInputs) noexcept;

/** Compile step, a new processing state: the ADSR's core at `sampleRate` with the module's times. */
void setUpAdsrState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
/** Compile step, a new processing state: the DAHD at `sampleRate` (at least 1). */
void setUpDahdState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
/** Compile step, a new processing state: an advanced LFO voice at `sampleRate` with its own seed. */
void setUpAdvancedLfoState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
/** Compile step, a new processing state: a slope pair voice that is not bypassed, at `sampleRate`. */
void setUpSlopePairState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
/** Compile step: both sides of a slew voice at the engine rate. */
void setUpSlewState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);

/** Rate set-up: the random module's settings from its values. */
void updateRandomForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;
/** Rate set-up: the slew's rise, fall and shape as control positions. */
void updateSlewForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;
/** Rate set-up: the CV shaper's curve from its points, while it is neither bypassed nor Linear. */
void updateCvShaperForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;

/** Tempo: the advanced LFO's synced rate, its division read like a knob without a control value. */
void setAdvancedLfoTempo (RuntimeModule& module, double bpm) noexcept;

/** Block pushes: the ADSR's four times and the DAHD's stage lengths into the processing state. */
void pushAdsrSettings (RuntimeModule& module) noexcept;
void pushDahdSettings (RuntimeModule& module) noexcept;

/** Audio thread, a silenced voice: the ADSR's and the DAHD's envelopes idle at level 0. */
void silenceAdsr (GraphEngine::Runtime& state) noexcept;
void silenceDahd (GraphEngine::Runtime& state) noexcept;

/** Display: the ADSR's envelope level. */
void publishAdsrSlot (SlotPublisher& p) noexcept;
/** Display: the DAHD's stage (0 while bypassed) and envelope level. */
void publishDahdSlot (SlotPublisher& p) noexcept;
/** Display: the LFO's phase, for the module and for each voice. */
void publishLfoSlot (SlotPublisher& p) noexcept;
/** Display: the advanced LFO's playhead positions on its whole curve, each voice's curve value, its curve
    (the random shape shown while that preset plays) and the curve's value at the shown phase. */
void publishAdvancedLfoSlot (SlotPublisher& p) noexcept;
/** Display: the random module's FLOW and STEP histories, their present values, and whether it follows CLK
    and is held. */
void publishRandomSlot (SlotPublisher& p) noexcept;
} // namespace nodewharf
