/*
 * Builds and runs a chain of octave-spaced shelves that tilts white noise toward pink; `prepare`
 * sets the coefficients and gain, then `process` carries each sample through the sections in turn.
 */
#include "dsp/PinkNoiseFilter.h"

#include <cmath>

namespace nodewharf
{
void PinkNoiseFilter::prepare (double sampleRate) noexcept
{
    // A rate of 0 stands for an invalid one: the loop then adds no sections and the gain stays 1.
    const double fs = std::isfinite (sampleRate) && sampleRate > 0.0 ? sampleRate : 0.0;
    sections = {};
    // At 48 kHz the loop makes 12 sections, the last at 20 x 2^11 = 40960 Hz.
    sectionCount = 0;
    lastOutput = 0.0f;

    // Each shelf has its pole at f and its zero at sqrt 2 x f; an octave apart they add up to -3 dB/octave.
    for (double f = 20.0; f <= fs && sectionCount < (uint64_t) maxSections; f *= 2.0)
    {
        const double w = juce::MathConstants<double>::twoPi * f / fs;
        const double p = std::exp (-w);
        const double z = std::exp (-std::sqrt (2.0) * w);
        sections[(size_t) sectionCount++] = { 0.0f, (float) (1.0 - p),
                                              (float) (z * (1.0 - p) / ((1.0 - z) * p)) };
    }

    gain = fs > 0.0 ? (float) (0.256 * std::sqrt (fs / (20.0 * (1.0 + std::log (1.0 + fs / 40.0))))) : 1.0f;
}

float PinkNoiseFilter::process (float x) noexcept
{
    for (uint64_t s = 0; s < sectionCount; ++s)
    {
        auto& section = sections[(size_t) s];
        const float lp = section.state + (x - section.state) * section.lowPassCoefficient;
        section.state = lp;
        x = lp + (x - lp) * section.highGain;
    }
    const float y = x;
    const float out = (y + (lastOutput - y) * 0.11f) * gain;
    // Kept before smoothing and gain, so the smoothing has no feedback.
    lastOutput = y;
    return out;
}
} // namespace nodewharf
