/*
 * Produces a sweep value per channel from a phase in radians, warped by `skew`, shaped, and scaled
 * by a smoothed depth. `setSampleRate` must size the channels before `next` indexes them.
 */
#include "dsp/SweepLfo.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double pi = juce::MathConstants<double>::pi;
constexpr double twoPi = juce::MathConstants<double>::twoPi;
} // namespace

void SweepLfo::setSampleRate (double newRate, int channels)
{
    sampleRate = newRate;
    if ((size_t) channels != depthSmoothers.size())
    {
        depthSmoothers.assign ((size_t) channels, ChannelSmoother {});
        for (auto& s : depthSmoothers)
        {
            s.current[0] = depth;
            s.target[0] = depth;
        }
        // Phases of channels that remain keep running, while the depth smoothers above restart at
        // the current depth.
        phases.resize ((size_t) channels, 0.0);
    }
    phaseIncrement = rate * twoPi / sampleRate;
}

void SweepLfo::setRate (float hz) noexcept
{
    rate = hz;
    phaseIncrement = hz * twoPi / sampleRate;
}

void SweepLfo::setDepth (float value) noexcept
{
    depth = value;
    for (auto& s : depthSmoothers)
        s.setTarget (value);
}

float SweepLfo::next (int channel) noexcept
{
    double& p = phases[(size_t) channel];
    double c = p;
    // With skew 0.25 the first quarter of the phase covers the first half of the shape. At skew 0
    // or 1 the branch that would divide by zero is not reached.
    if (skew != 0.5f)
        c = p < twoPi * skew ? p / (2.0 * skew) : twoPi - (twoPi - p) / (2.0 * (1.0 - skew));
    float v = 0.0f;
    switch (shape)
    {
        case sine:
            v = (float) -std::cos (c);
            break;
        case triangle:
        {
            const float q = (float) (c / pi);
            v = c < pi ? 2.0f * q - 1.0f : 3.0f - 2.0f * q;
            break;
        }
        case saw:
            v = (float) (c / pi - 1.0);
            break;
        case square:
            v = c < pi ? 1.0f : -1.0f;
            break;
        default:
            break;
    }
    // Advancing after the shape is computed lets the first call return the cycle's start.
    p += phaseIncrement;
    while (p >= twoPi)
        p -= twoPi;
    return depthSmoothers[(size_t) channel].next (0) * v;
}
} // namespace nodewharf
