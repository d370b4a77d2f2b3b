#pragma once

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace nodewharf::test
{
/** A sinusoidal component of a signal: frequency in Hz and peak amplitude. */
struct SpectralPeak
{
    double hz = 0.0;
    double amplitude = 0.0;
};

/** Peak amplitude of the component at `hz` in the first `count` samples: the Hann-windowed correlation
    with a complex tone, scaled so a sine of amplitude a reads a. */
inline double amplitudeAt (const std::vector<float>& signal, size_t count, double hz, double rate)
{
    std::complex<double> sum;
    double windowSum = 0.0;
    for (size_t n = 0; n < count; ++n)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * M_PI * (double) n / (double) count);
        sum += (double) signal[n] * w * std::polar (1.0, -2.0 * M_PI * hz * (double) n / rate);
        windowSum += w;
    }
    return 2.0 * std::abs (sum) / windowSum;
}

/** The strongest component of `signal` (its first 2^order samples, which it must hold): the FFT's largest
    bin refined by a parabola through the log magnitudes around it, and the amplitude at that frequency. */
inline SpectralPeak spectralPeak (const std::vector<float>& signal, double rate, int order = 16)
{
    const size_t size = (size_t) 1 << order;
    juce::dsp::FFT fft (order);
    std::vector<float> data (2 * size, 0.0f);
    for (size_t n = 0; n < size; ++n)
        data[n] = signal[n] * (float) (0.5 - 0.5 * std::cos (2.0 * M_PI * (double) n / (double) size));
    fft.performFrequencyOnlyForwardTransform (data.data());

    const auto top = std::max_element (data.begin() + 1, data.begin() + (long) size / 2 - 1);
    const auto bin = (size_t) (top - data.begin());
    const double a = std::log (data[bin - 1] + 1e-30), b = std::log (data[bin] + 1e-30),
                 c = std::log (data[bin + 1] + 1e-30);
    const double offset = 0.5 * (a - c) / (a - 2.0 * b + c);
    SpectralPeak peak;
    peak.hz = ((double) bin + offset) * rate / (double) size;
    peak.amplitude = amplitudeAt (signal, size, peak.hz, rate);
    return peak;
}

/** Frequency from the rising zero crossings of `signal`, each placed between its two samples. */
inline double crossingFrequency (const std::vector<float>& signal, double rate)
{
    double first = -1.0, last = -1.0;
    int cycles = -1;
    for (size_t n = 1; n < signal.size(); ++n)
        if (signal[n - 1] < 0.0f && signal[n] >= 0.0f)
        {
            const double t = (double) (n - 1) + signal[n - 1] / (double) (signal[n - 1] - signal[n]);
            if (first < 0.0)
                first = t;
            last = t;
            ++cycles;
        }
    return cycles > 0 ? rate * cycles / (last - first) : 0.0;
}

/** The fundamental of a periodic `signal` in Hz, between `lowest` and `highest`: the first period whose
    cumulative mean normalised difference (the YIN measure over the first half of the signal) dips under
    0.15, refined by a parabola; 0 when no period does. Holds for sounds whose strongest partial is not the
    fundamental, which a spectral peak would take. */
inline double fundamentalFrequency (const std::vector<float>& signal, double rate, double lowest = 40.0,
                                    double highest = 2000.0)
{
    const auto window = signal.size() / 2;
    const auto longest = std::min ((size_t) (rate / lowest), signal.size() - window - 1);
    const auto shortest = std::max ((size_t) 2, (size_t) (rate / highest));
    if (longest <= shortest + 1)
        return 0.0;

    std::vector<double> normalised (longest + 1, 1.0);
    double running = 0.0;
    for (size_t lag = 1; lag <= longest; ++lag)
    {
        double difference = 0.0;
        for (size_t n = 0; n < window; ++n)
        {
            const double d = (double) signal[n] - signal[n + lag];
            difference += d * d;
        }
        running += difference;
        normalised[lag] = running > 0.0 ? difference * (double) lag / running : 1.0;
    }
    for (auto lag = shortest; lag < longest; ++lag)
    {
        if (normalised[lag] >= 0.15)
            continue;
        while (lag + 1 < longest && normalised[lag + 1] < normalised[lag])
            ++lag;
        const double a = normalised[lag - 1], b = normalised[lag], c = normalised[lag + 1];
        const double curve = a - 2.0 * b + c;
        return rate / ((double) lag + (curve != 0.0 ? 0.5 * (a - c) / curve : 0.0));
    }
    return 0.0;
}

/** The root mean square of `signal` from sample `from` on; 0 when nothing is left. */
inline double rms (const std::vector<float>& signal, size_t from = 0)
{
    double sum = 0.0;
    for (size_t n = from; n < signal.size(); ++n)
        sum += (double) signal[n] * signal[n];
    return signal.size() > from ? std::sqrt (sum / (double) (signal.size() - from)) : 0.0;
}

/** The largest magnitude of `signal`. */
inline float peakOf (const std::vector<float>& signal)
{
    float peak = 0.0f;
    for (const auto v : signal)
        peak = std::max (peak, std::abs (v));
    return peak;
}
} // namespace nodewharf::test
