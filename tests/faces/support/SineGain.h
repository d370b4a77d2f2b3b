#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

namespace nodewharf::test
{
/** The level in dB that `tick` (one sample in, one out) gives a sine of `frequency` at `amplitude`, measured
    over the second half of a second at `rate` once the first half has let it settle. */
template <typename Tick>
double sineGainDb (double rate, double frequency, float amplitude, Tick&& tick)
{
    const int settle = (int) rate / 4, measured = (int) rate / 4;
    double in = 0.0, out = 0.0;
    for (int n = 0; n < settle + measured; ++n)
    {
        const auto x =
            amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * n / rate);
        const auto y = tick (x);
        if (n >= settle)
        {
            in += (double) x * x;
            out += (double) y * y;
        }
    }
    return 10.0 * std::log10 (out / in);
}
} // namespace nodewharf::test
