#pragma once

#include <cmath>

namespace nodewharf
{
/** The rate a kernel prepares for: `sampleRate` itself when finite and above 0, else 44100. Any thread. */
inline double validSampleRate (double sampleRate) noexcept
{
    return std::isfinite (sampleRate) && sampleRate > 0.0 ? sampleRate : 44100.0;
}
} // namespace nodewharf
