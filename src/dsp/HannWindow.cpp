/*
 * Tabulates one raised-cosine window at first use and reads it between entries by linear
 * interpolation.
 */
#include "dsp/HannWindow.h"

#include <cmath>

namespace nodewharf
{
const std::array<float, hannWindowSize + 1>& sharedHannWindow()
{
    static const auto table = []
    {
        std::array<float, hannWindowSize + 1> t {};
        // The loop skips both end entries, so they keep the exact 0 of the initialiser.
        for (int i = 1; i < hannWindowSize; ++i)
            t[(size_t) i] = (float) (0.5
                                     - 0.5
                                           * std::cos (juce::MathConstants<double>::twoPi * (double) i
                                                       / (double) hannWindowSize));
        return t;
    }();
    return table;
}

float hannWindowAt (const std::array<float, hannWindowSize + 1>& window, double position) noexcept
{
    // Compared before any conversion so that a NaN position never becomes an index.
    if (! (position >= 0.0 && position < (double) hannWindowSize))
        return 0.0f;
    const auto i = (size_t) position;
    const auto fraction = (float) (position - (double) i);
    // i is at most 2047, so i + 1 stays within the table; position 2.25 reads a quarter of the way
    // from entry 2 to entry 3.
    return window[i] + (window[i + 1] - window[i]) * fraction;
}
} // namespace nodewharf
