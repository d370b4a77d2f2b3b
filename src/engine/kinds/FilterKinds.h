#pragma once

#include "engine/kinds/KindSetup.h"
#include "engine/kinds/SlotPublisher.h"

namespace nodewharf
{
// The filter family's code beside its render arms (FilterArms.h, and ToneArms.h for the equalisers, limiter,
// Bass Mono and cassette): compile-step set-up, rate and block pushes, resets and display publishing, as far
// as they need any. Compile-step functions run on the message thread and may allocate where they say so; the
// others run on the audio thread and never allocate.

/** Compile step: the multimode filter's settings from its values and formants. */
void applyMultimodeFilterSettings (RuntimeModule& module, const KindSetup& setup);
/** Compile step: the parametric EQ's patched CV inputs, as a list and as the kernel's mask (a band runs
    while any of its CV inputs has a cable). Allocates. */
void applyParametricEqSettings (RuntimeModule& module, const KindSetup& setup);

/** Compile step: a wavetable filter keeps its state while it keeps having, or lacking, a wavetable. */
bool wavetableFilterKeepsState (const RuntimeModule& module, const RuntimeModule& old) noexcept;

/** Any thread. The limiter's look-ahead at `sampleRate`, 0 while bypassed. */
int32_t limiterModuleLatency (const ModuleRecord& record, double sampleRate) noexcept;

/** Compile step, a new processing state: the multimode filter's two channels at `sampleRate`. Allocates. */
void setUpMultimodeFilterState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
/** Compile step, a new processing state, while the module is not bypassed: the kernel state of a tone kind
    at `sampleRate`, seeded where the kernel draws random values. Allocates. */
void setUpBassMonoState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpGraphicEqState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpParametricEqState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpBrevoState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpLimiterState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpAllPassState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpQuadPeakState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpCombResonatorState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpLadderState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpIronFilterState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpWakeFilterState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
/** Only with a wavetable, which the record holds while the kernel reads it. */
void setUpWavetableFilterState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);
void setUpCassetteState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate);

/** Block pushes: the module's values into its kernel state, when it has one (the first push sets, later
    ones ramp, as each kernel says). */
void pushGraphicEqSettings (RuntimeModule& module) noexcept;
void pushParametricEqSettings (RuntimeModule& module) noexcept;
void pushBrevoSettings (RuntimeModule& module) noexcept;
void pushBassMonoSettings (RuntimeModule& module) noexcept;
/** The wavetable filter's position and frequency glide towards its values. */
void pushWavetableFilterPosition (RuntimeModule& module) noexcept;
void pushLimiterSettings (RuntimeModule& module) noexcept;

/** Rate set-up: a morph update (or a new record) lets the Drops VCF take its values again. */
void updateWakeFilterForSampleRate (RuntimeModule& module, double sampleRate, double bpm) noexcept;

/** Audio thread, a new note or a silenced voice: the all-pass filter's history is forgotten. */
void resetAllPassFilter (GraphEngine::Runtime& state) noexcept;

/** Display: the standard words and the six values the response curve is drawn from as the filter applies
    them (modulated); all 0 while bypassed, so the face draws its set values. */
void publishQuadPeakFilterSlot (SlotPublisher& p) noexcept;
void publishCombResonatorSlot (SlotPublisher& p) noexcept;
void publishLadderFilterSlot (SlotPublisher& p) noexcept;
void publishWakeFilterSlot (SlotPublisher& p) noexcept;
/** Display: as `publishScalarHistorySlot`, with the applied cutoff and resonance as display scalars 0
    and 1 (0 while bypassed). */
void publishIronFilterSlot (SlotPublisher& p) noexcept;
} // namespace nodewharf
