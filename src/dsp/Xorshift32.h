#pragma once

#include <cstdint>

namespace nodewharf
{
/** Audio thread. The next value of a 32-bit xorshift generator (shifts 13, 17, 5), stored back into `state`.
    A zero state, which the generator would never leave, starts again from the golden-ratio constant. */
inline uint32_t xorshift32 (uint32_t& state) noexcept
{
    auto x = state != 0 ? state : 0x9E3779B9u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state = x;
    return x;
}

/** Any thread. A seed spread over all 32 bits: the golden-ratio constant added, then the MurmurHash3
    finaliser; 0 only for one seed, which the callers replace. */
inline uint32_t goldenSeedHash (uint32_t seed) noexcept
{
    auto h = seed + 0x9E3779B9u;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

/** Any thread. The top 24 bits of a draw as a fraction 0..1 (below 1). */
inline float unitFromDraw (uint32_t x) noexcept
{
    return (float) (x >> 8) * (1.0f / 16777216.0f);
}
} // namespace nodewharf
