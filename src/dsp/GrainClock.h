#pragma once

#include <cstdint>

namespace nodewharf
{
/** Grains a granular module plays at once; a start is skipped while this many play. */
constexpr int maxLiveGrains = 48;

/** When the next grain of a granular module starts: a countdown in grain periods that falls by
    density / sample rate every sample, and the xorshift32 generator (13, 17, 5) of the timing jitter and the
    grain draws. Audio thread. */
struct GrainClock
{
    /** Grain periods until the next start; a start is due at or below 0. */
    double countdown = 0.0;
    /** Density / sample rate, worked out again when the density changes. */
    double decrement = 0.0;
    float lastDensity = -1.0f;
    /** Xorshift state, never 0. */
    uint32_t random = 1;

    /** The next draw as a uniform value in [-1, 1): (x >> 8) x 2^-23 - 1. */
    float drawUniform() noexcept;

    /** After a sample's possible start: when one was `due`, the next follows one period later, moved by up
        to `jitter` / 2 periods either way; then the countdown falls by `density` / `sampleRate`. */
    void advance (bool due, float density, float jitter, double sampleRate) noexcept;
};

/** Any thread. A generator seed a ^ b ^ salt, 1 where that is 0. */
uint32_t grainSeed (uint32_t a, uint32_t b, uint32_t salt) noexcept;

/** Any thread. Grain length in samples for `sizeMs` at `sampleRate`: the size rounded (ties to even) less
    one, at least 2; a size that is not above 0 gives 2. */
int32_t grainLength (float sizeMs, double sampleRate) noexcept;

/** One grain as a face draws it: where it started and where it is (source fractions for the oscillator,
    milliseconds behind the newest input for the effect), where it ends, its pan (right gain - left gain) and
    its envelope now. */
struct GrainInfo
{
    float start = 0.0f, current = 0.0f, end = 0.0f, pan = 0.0f, envelope = 0.0f;
};
} // namespace nodewharf
