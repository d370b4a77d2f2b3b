#pragma once

#include "dsp/FastMath.h"
#include "dsp/Xorshift32.h"

#include <cmath>
#include <cstdint>

namespace nodewharf
{
/** Unit-variance Gaussian noise by the Box-Muller transform on two xorshift draws, the second value of each
    pair kept for the next call. Plain and copyable; no heap. */
struct GaussianNoise
{
    /** Never 0: a seed of 0 is replaced by 1 where it is set. */
    uint32_t state = 1;
    bool hasSpare = false;
    double spare = 0.0;

    /** Audio thread. The next value. */
    double next() noexcept
    {
        if (hasSpare)
        {
            hasSpare = false;
            return spare;
        }
        uint32_t u1 = state;
        xorshift32 (u1);
        uint32_t u2 = u1;
        xorshift32 (u2);
        state = u2;
        constexpr double twoPowMinus32 = 1.0 / 4294967296.0;
        constexpr double twoLn2 = 1.3862943611198906;
        // The uniform draws are 32-bit, so a float logarithm loses nothing that matters to the tails.
        const double r = std::sqrt (-twoLn2 * fastmath::log2 ((float) ((u1 + 0.5) * twoPowMinus32)));
        constexpr double twoPi = juce::MathConstants<double>::twoPi;
        const double turns = (u2 + 0.5) * twoPowMinus32;
        spare = r * fastmath::sin (twoPi * turns);
        hasSpare = true;
        return r * fastmath::sin (twoPi * (turns + 0.25));
    }
};

/** Any thread. A generator seed as the noise state: 0 becomes 1. */
inline uint32_t gaussianNoiseSeed (uint32_t seed) noexcept
{
    return seed != 0 ? seed : 1u;
}
} // namespace nodewharf
