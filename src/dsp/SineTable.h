#pragma once

#include <array>
#include <cmath>

namespace nodewharf
{
/** Steps of the shared sine table per cycle; the table holds one more entry, a guard equal to the first. */
constexpr int sineTableSize = 2048;

/** The process-wide sine table: entry i = sin(2 pi i / 2048) for i = 0..2048. Built once on the first call
    (thread-safe) and read-only afterwards; the compile step calls it for the kinds that use it, so the audio
    thread never builds it. */
const std::array<float, sineTableSize + 1>& sharedSineTable();

/** The sine of a phase in cycles, linearly interpolated from `table` (the shared table, fetched once by a
    caller that looks up many phases). Any phase is accepted: one a hair below a whole number (whose fraction
    rounds up to 1) and a non-finite one read entry 0. Audio thread. */
inline float sineLookup (const std::array<float, sineTableSize + 1>& table, double phase) noexcept
{
    // Most callers keep their phase within one cycle, where the fraction is the phase itself.
    double position = (phase >= 0.0 && phase < 1.0 ? phase : phase - std::floor (phase)) * sineTableSize;

    // A fraction that rounds up to 1 would index the guard point's neighbour; NaN fails the test too.
    if (! (position < (double) sineTableSize))
        position = 0.0;

    const auto i = (int) position;
    const auto w = (float) (position - i);
    return table[(size_t) i] + w * (table[(size_t) i + 1] - table[(size_t) i]);
}

/** The same from the shared table. Audio thread, once the table exists. Inline: the kernels call it on every
    sample. */
inline float sineLookup (double phase) noexcept
{
    return sineLookup (sharedSineTable(), phase);
}
} // namespace nodewharf
