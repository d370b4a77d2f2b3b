#pragma once

#include <cmath>
#include <vector>

namespace nodewharf::test
{
/** The frequency of a periodic signal from its rising zero crossings, interpolated between samples; 0 when it
    crosses fewer than twice. */
inline double zeroCrossingFrequency (const std::vector<float>& samples, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
        {
            const auto at = (double) (i - 1) + samples[i - 1] / (double) (samples[i - 1] - samples[i]);
            if (first < 0.0)
                first = at;
            last = at;
            ++crossings;
        }
    return crossings >= 2 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
}

inline float peakOf (const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (const auto sample : samples)
        peak = std::max (peak, std::abs (sample));
    return peak;
}
} // namespace nodewharf::test
