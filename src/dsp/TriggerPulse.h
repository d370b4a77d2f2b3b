#pragma once

#include "dsp/SampleRate.h"

#include <cmath>
#include <cstdint>

namespace nodewharf
{
/** Any thread. Samples of a one-millisecond trigger pulse: 0.001 x rate to the nearest whole number (halves
    away from zero), at least 1; an invalid rate counts as 44100 Hz. */
inline int32_t millisecondPulseSamples (double sampleRate) noexcept
{
    const auto n = (int32_t) std::lround (std::fmin (validSampleRate (sampleRate) * 0.001, 1.0e6));
    return n > 1 ? n : 1;
}

/** Audio thread. A trigger output counting down its pulse: 1 while `counter` is above 0 (then one less),
    else 0. */
inline float countdownTrigger (int32_t& counter) noexcept
{
    if (counter <= 0)
        return 0.0f;
    --counter;
    return 1.0f;
}
} // namespace nodewharf
