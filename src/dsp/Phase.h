#pragma once

#include <cmath>

namespace nodewharf
{
/** The phase brought below the period: unchanged when already below (a negative phase too), one period
    less when below two periods, else the floating remainder. The kernels advance a phase with
    wrapPhase (phase + increment, 1) after taking each sample. Audio thread. */
inline double wrapPhase (double x, double period) noexcept
{
    if (x < period)
        return x;
    if (x < 2.0 * period)
        return x - period;
    return std::fmod (x, period);
}

/** The fractional part of x in 0..1, where a value within 1e-9 of a whole number counts as that number, so
    a position a hair below a beat gives 0 instead of nearly 1. Audio thread. */
inline double phaseFraction (double x) noexcept
{
    const double nearest = std::round (x);
    if (std::abs (x - nearest) < 1.0e-9)
        x = nearest;
    return x - std::floor (x);
}
} // namespace nodewharf
