#pragma once

#include "dsp/ComplexFft.h"

#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

namespace nodewharf::test
{
constexpr double measurePi = 3.14159265358979323846;

/** Amplitude of the component at `hz` in `x` from `from` on: a Hann-windowed single-bin transform, so that
    distortion products and noise elsewhere do not count. */
inline double componentAmplitude (const std::vector<float>& x, size_t from, double hz, double sampleRate)
{
    std::complex<double> sum;
    double windowSum = 0.0;
    const size_t n = x.size() - from;
    for (size_t i = 0; i < n; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * measurePi * (double) i / (double) n);
        sum += w * (double) x[from + i]
               * std::polar (1.0, -2.0 * measurePi * hz * (double) (from + i) / sampleRate);
        windowSum += w;
    }
    return 2.0 * std::abs (sum) / windowSum;
}

/** Gain in dB of `process` (one sample in, one out) for a sine of `hz`: `settle` samples discarded, then
    `measure` samples compared at the tone's frequency. */
template <typename Process>
double toneGainDb (Process&& process, double hz, double sampleRate, size_t settle, size_t measure)
{
    std::vector<float> out (settle + measure);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = process ((float) (0.5 * std::sin (2.0 * measurePi * hz * (double) i / sampleRate)));
    return 20.0 * std::log10 (componentAmplitude (out, settle, hz, sampleRate) / 0.5 + 1e-30);
}

/** Welch power spectrum of `x` from `from` on: Hann windows of 2^order points overlapping by half, the power
    per bin averaged over the windows. */
inline std::vector<double> averagedSpectrum (const std::vector<float>& x, size_t from, int order)
{
    const ComplexFft fft (order);
    const size_t size = (size_t) fft.size;
    std::vector<ComplexFloat> in (size), out (size);
    std::vector<double> power (size / 2, 0.0);
    int windows = 0;
    for (size_t start = from; start + size <= x.size(); start += size / 2, ++windows)
    {
        for (size_t i = 0; i < size; ++i)
            in[i] = { (float) ((0.5 - 0.5 * std::cos (2.0 * measurePi * (double) i / (double) size))
                               * x[start + i]),
                      0.0f };
        complexFftPerform (fft, in.data(), out.data(), false);
        for (size_t k = 0; k < size / 2; ++k)
            power[k] += (double) out[k].re * out[k].re + (double) out[k].im * out[k].im;
    }
    for (auto& p : power)
        p /= windows > 0 ? windows : 1;
    return power;
}

/** Mean power per bin between `lo` and `hi` Hz of a spectrum of `averagedSpectrum`, in dB. */
inline double bandLevelDb (const std::vector<double>& power, double sampleRate, double lo, double hi)
{
    const double binHz = sampleRate / (2.0 * (double) power.size());
    double sum = 0.0;
    int bins = 0;
    for (size_t k = (size_t) std::ceil (lo / binHz); k < power.size() && (double) k * binHz <= hi;
         ++k, ++bins)
        sum += power[k];
    return 10.0 * std::log10 (sum / (bins > 0 ? bins : 1) + 1e-300);
}

/** Root mean square of `x` from `from` (inclusive) to `to` (exclusive). */
inline double rmsOf (const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += (double) x[i] * x[i];
    return to > from ? std::sqrt (sum / (double) (to - from)) : 0.0;
}
} // namespace nodewharf::test
