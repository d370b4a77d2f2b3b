#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace nodewharf::test
{
/** The reverberation time in seconds of an impulse response's energy, by backward (Schroeder) integration:
    the time the integrated level takes to fall from -5 dB to -35 dB, times two. Returns 0 when the level
    never falls that far. */
inline double reverbTimeSeconds (const std::vector<double>& energy, double sampleRate)
{
    std::vector<double> remaining (energy.size() + 1, 0.0);
    for (size_t n = energy.size(); n-- > 0;)
        remaining[n] = remaining[n + 1] + energy[n];
    if (! (remaining[0] > 0.0))
        return 0.0;

    double start = -1.0;
    for (size_t n = 0; n < energy.size(); ++n)
    {
        const double level = 10.0 * std::log10 (remaining[n] / remaining[0] + 1.0e-300);
        if (start < 0.0 && level <= -5.0)
            start = (double) n;
        if (level <= -35.0)
            return 2.0 * ((double) n - start) / sampleRate;
    }
    return 0.0;
}

/** Sum of squares of `x` from `from` (inclusive) to `to` (exclusive). */
inline double energyOf (const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t n = from; n < to && n < x.size(); ++n)
        sum += (double) x[n] * x[n];
    return sum;
}
} // namespace nodewharf::test
