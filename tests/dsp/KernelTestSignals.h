#pragma once

#include "engine/support/SignalChecks.h"

#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace nodewharf::test
{
/** Seeded uniform noise in -amplitude..amplitude. */
inline std::vector<float> seededNoise (size_t length, float amplitude, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> values (-amplitude, amplitude);
    std::vector<float> noise (length);
    for (auto& v : noise)
        v = values (random);
    return noise;
}

/** A sine of `hz` at `rate`, starting at phase 0. */
inline std::vector<float> sineWave (size_t length, double hz, double rate, float amplitude = 1.0f)
{
    std::vector<float> wave (length);
    for (size_t n = 0; n < length; ++n)
        wave[n] = amplitude * (float) std::sin (2.0 * M_PI * hz * (double) n / rate);
    return wave;
}

/** A kernel under test as a function of a whole input signal. */
using SignalPath = std::function<std::vector<float> (const std::vector<float>&)>;

/** The gain in dB at `hz` of a path fed a sine of `amplitude`: the amplitude of the tone in the output after
    `settleSeconds`, over the following `windowSeconds`. */
inline double gainDbAt (const SignalPath& path, double hz, double rate, float amplitude = 0.25f,
                        double settleSeconds = 0.2, double windowSeconds = 0.2)
{
    const auto settle = (size_t) (settleSeconds * rate);
    const auto window = (size_t) (windowSeconds * rate);
    const auto out = path (sineWave (settle + window, hz, rate, amplitude));
    const std::vector<float> tail (out.begin() + (long) settle, out.end());
    return 20.0 * std::log10 (amplitudeAt (tail, tail.size(), hz, rate) / amplitude);
}

/** The largest magnitude of `signal` from sample `from` on. */
inline float peakFrom (const std::vector<float>& signal, size_t from = 0)
{
    float peak = 0.0f;
    for (size_t n = from; n < signal.size(); ++n)
        peak = std::max (peak, std::abs (signal[n]));
    return peak;
}

/** The largest step between neighbouring samples from sample `from` on: a click shows as a step far above
    what the signal's own slope gives. */
inline float largestStep (const std::vector<float>& signal, size_t from = 1)
{
    float step = 0.0f;
    for (size_t n = std::max<size_t> (from, 1); n < signal.size(); ++n)
        step = std::max (step, std::abs (signal[n] - signal[n - 1]));
    return step;
}
} // namespace nodewharf::test
