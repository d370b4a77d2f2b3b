#pragma once

#include "engine/support/SignalChecks.h"

#include <algorithm>
#include <vector>

namespace nodewharf::test
{
/** The pitch of one grain alone in `signal`: the strongest component of the 2^16 samples centred on the
    grain that starts at `start` and lasts `length` samples. Each grain is one unbroken tone, so the peak
    is sharp; overlapping grains of random phases would blur it. */
inline double grainPitch (const std::vector<float>& signal, int start, int length, double rate)
{
    constexpr int order = 16;
    const int first = start + length / 2 - (1 << (order - 1));
    std::vector<float> window ((size_t) 1 << order, 0.0f);
    for (int n = 0; n < (int) window.size(); ++n)
        if (first + n >= 0 && first + n < (int) signal.size())
            window[(size_t) n] = signal[(size_t) (first + n)];
    return spectralPeak (window, rate, order).hz;
}
} // namespace nodewharf::test
