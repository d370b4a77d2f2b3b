#pragma once

#include <cmath>
#include <vector>

namespace nodewharf::test
{
/** Amplitude of the component at `hz` in `signal` (one bin of a discrete Fourier transform over the whole
    signal, Hann-windowed so neighbouring components do not leak in). */
inline double amplitudeAt (const std::vector<float>& signal, double hz, double sampleRate)
{
    const double pi = 3.14159265358979323846;
    const auto n = signal.size();
    double re = 0.0, im = 0.0, windowSum = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * pi * (double) i / (double) n);
        const double phase = 2.0 * pi * hz * (double) i / sampleRate;
        re += w * signal[i] * std::cos (phase);
        im += w * signal[i] * std::sin (phase);
        windowSum += w;
    }
    return 2.0 * std::hypot (re, im) / windowSum;
}
} // namespace nodewharf::test
