#pragma once

#include <cmath>
#include <vector>

namespace nodewharf::bench
{
/** `frames` samples of a sine of `hz` at `amplitude` and `sampleRate`: the input the kernel benchmarks feed. */
inline std::vector<float> sineBlock (double hz, float amplitude, double sampleRate, int frames)
{
    std::vector<float> signal ((size_t) frames);
    for (int n = 0; n < frames; ++n)
        signal[(size_t) n] = amplitude * (float) std::sin (2.0 * 3.141592653589793 * hz * n / sampleRate);
    return signal;
}
} // namespace nodewharf::bench
