#pragma once

namespace nodewharf
{
// The sine wave's samples of the LFOs and oscillators, from phases in cycles. Audio thread; nothing
// allocates.

/** (float) fastmath::sin (2 pi x phase), the angle rounded to double first: one sample of the sine wave. */
float sineOfCycles (double phase) noexcept;

/** `sineOfCycles` of `count` phases into `out`, bit for bit, on the widest lanes the processor has. A phase
    from 0 up to 1 takes a shorter reduction and polynomial wherever their float is sure; every other phase,
    and the few the lanes are not sure of, takes `sineOfCycles`. */
void sineOfCyclesBlock (const double* phase, float* out, int count) noexcept;

/** `sineOfCyclesBlock` on SSE2 lanes, and on AVX2 lanes (only where `fastmath::processorHasAvx2`). */
void sineOfCyclesBlockSse2 (const double* phase, float* out, int count) noexcept;
void sineOfCyclesBlockAvx2 (const double* phase, float* out, int count) noexcept;
} // namespace nodewharf
