#pragma once

namespace nodewharf
{
/** Floats in the prototype at the start of the interpolation table; the phase table follows directly. */
constexpr int sincPrototypeSize = 61441;
/** Phases of the phase table: 2049, for fractions k / 2048 with k = 0..2048. */
constexpr int sincPhaseCount = 2049;
/** Taps per phase. */
constexpr int sincTapsPerPhase = 28;

/** Any thread; the first call builds the table (thread-safe, once per process), later calls never allocate.
    Points at the prototype: index 30720 + i holds h (i / 2048) over 14 samples each side, a Blackman-windowed
    low-pass at 0.91 of Nyquist. The phase table starts `sincPrototypeSize` floats further on: phase k holds
    28 taps at t = m - 13 - k / 2048, each phase scaled to a sum of 1. Lives until the process ends. */
const float* getSincTable();
} // namespace nodewharf
