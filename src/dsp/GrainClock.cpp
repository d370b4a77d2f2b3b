/*
 * Times grain starts and supplies their random draws: grainSeed gives a starting state,
 * drawUniform steps it and advance moves the countdown.
 */
#include "dsp/GrainClock.h"

#include "dsp/Rounding.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
float GrainClock::drawUniform() noexcept
{
    random ^= random << 13;
    random ^= random >> 17;
    random ^= random << 5;
    return (float) (random >> 8) * (1.0f / 8388608.0f) - 1.0f;
}

void GrainClock::advance (bool due, float density, float jitter, double sampleRate) noexcept
{
    // Added rather than assigned, so the overshoot below 0 carries over and the average density
    // holds: without jitter, -0.25 becomes 0.75.
    if (due)
        countdown += 1.0 + (double) drawUniform() * (double) jitter * 0.5;
    if (density != lastDensity)
    {
        lastDensity = density;
        decrement = (double) density / sampleRate;
    }
    countdown -= decrement;
}

uint32_t grainSeed (uint32_t a, uint32_t b, uint32_t salt) noexcept
{
    const auto seed = a ^ b ^ salt;
    return seed != 0 ? seed : 1u;
}

int32_t grainLength (float sizeMs, double sampleRate) noexcept
{
    // Compared before the conversion so that a NaN or huge size never becomes an integer.
    const auto samples = (double) sizeMs * 0.001 * sampleRate;
    if (! (samples > 0.0))
        return 2;
    // 65 ms at 48000 Hz is 3120 samples, giving 3119.
    return std::max ((int32_t) roundHalfEven (std::min (samples, 1.0e9)) - 1, (int32_t) 2);
}
} // namespace nodewharf
