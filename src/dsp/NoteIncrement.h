#pragma once

#include "dsp/CableSample.h"

namespace nodewharf
{
// Oscillator increments from note numbers, and the one-entry caches through which the render arms compute
// them only when the note moves. Audio thread; nothing allocates.

/** Cycles per sample of a note (60 = middle C, 69 = 440 Hz) at the rate: 440 x 2^((note - 69) / 12) /
    sampleRate, not limited. */
double noteIncrement (float note, double sampleRate) noexcept;

/** `noteIncrement` limited to 1e-6 .. 0.45 cycles per sample: the range of an oscillator's carrier. */
double carrierIncrement (float note, double sampleRate) noexcept;

/** `carrierIncrement` of `count` notes into `increments`, bit for bit, on the widest lanes the processor
    has (the library's exp2 only on the few notes the lanes cannot be sure of). */
void carrierIncrementBlock (const float* notes, double sampleRate, double* increments, int count) noexcept;

/** `carrierIncrementBlock` on SSE2 lanes, and on AVX2 lanes (only where `fastmath::processorHasAvx2`). */
void carrierIncrementBlockSse2 (const float* notes, double sampleRate, double* increments,
                                int count) noexcept;
void carrierIncrementBlockAvx2 (const float* notes, double sampleRate, double* increments,
                                int count) noexcept;

/** The last note an increment was computed for, and that increment. The note starts as the no-value marker,
    and the engine stores the marker again whenever the module's parameters change, so the next call
    recomputes. */
struct NoteIncrementCache
{
    float note = floatQuietNaN();
    double increment = 0.0;
};

/** `carrierIncrement` of the note, recomputed only when the note differs from the cached one. */
double cachedCarrierIncrement (NoteIncrementCache& cache, float note, double sampleRate) noexcept;

/** `noteIncrement` of the note (not limited: the complex oscillator's modulator), recomputed only when the
    note differs from the cached one. */
double cachedModulatorIncrement (NoteIncrementCache& cache, float note, double sampleRate) noexcept;
} // namespace nodewharf
