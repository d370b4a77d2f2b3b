#pragma once

#include <array>

namespace nodewharf
{
/** Entries of the shared band-limited step: entry i lies i/64 samples after a step, entry 0 is 0 and the
    last is 1. */
constexpr int blepTableSize = 2049;
constexpr int blepStepsPerSample = 64;
using BlepTable = std::array<double, blepTableSize>;

/** Any thread. The integrated windowed-sinc step, normalised to end at 1. */
BlepTable buildBlepTable() noexcept;

/** Any thread. The process-wide step table, built on the first call (thread-safe) and never freed; call it
    while preparing so the audio thread only reads it. */
const BlepTable* sharedBlepTable() noexcept;

/** Any thread. Gain of a partial at `x` cycles per sample: 1 up to 0.46, a raised-cosine fade to 0 at 0.5. */
double harmonicTaper (double x) noexcept;

/** Audio thread. A square wave in -1..1 at `phase` (cycles, 0..1) for an `increment` in cycles per sample:
    edges from the step table up to 3/512, additive odd partials from 1/128, a crossfade in between. */
double bandLimitedSquare (const BlepTable& table, double phase, double increment) noexcept;
} // namespace nodewharf
