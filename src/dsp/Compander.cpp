/*
 * Compresses or expands each channel by a level envelope held in three per-channel states. The
 * expander measures its input directly, while the compressor measures its own output and so solves
 * an equation for it first. Both directions advance the same states, so one instance should serve
 * only one direction per channel. Preparing must come first, since it sizes the states and derives
 * the coefficients.
 */
#include "dsp/Compander.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double pi = juce::MathConstants<double>::pi;

// Trapezoidal one-pole gain with its cutoff at 1 / seconds: 0.04 s is 25 Hz, about 0.00178 at
// 44100 Hz.
double onePole (double rate, double seconds) noexcept
{
    const double u = std::tan (pi / (rate * seconds));
    return u / (1.0 + u);
}

/** The output y with Gs G |y| y + d y = x: the compressor's level-dependent gain solved without delay. */
double solve (double x, double d, double G, double Gs) noexcept
{
    // Each sign of y leaves a plain quadratic, and a root counts only if it has the sign assumed.
    // With a = 1, d = 1 and x = 6 the first branch gives (5 - 1) / 2 = 2, and 4 + 2 is 6 again.
    const double a = Gs * G;
    const double k = 1.0 / (2.0 * a);
    const double positive = d * d + 4.0 * a * x;
    if (positive >= 0.0)
    {
        const double y = (std::sqrt (positive) - d) * k;
        if (y >= 0.0)
            return y;
    }
    const double negative = d * d - 4.0 * a * x;
    if (negative >= 0.0)
    {
        const double y = -(std::sqrt (negative) - d) * k;
        if (y <= 0.0)
            return y;
    }
    return 0.0;
}
} // namespace

void Compander::prepare (double rate, int channels)
{
    envelopeState.assign ((size_t) channels, 0.0);
    smoothState.assign ((size_t) channels, 0.0);
    lastEnvelope.assign ((size_t) channels, 0.0);
    sampleRate = rate;
    updateCoefficients();
    clear();
}

void Compander::updateCoefficients() noexcept
{
    attackCoefficient = onePole (sampleRate, attackTime);
    releaseCoefficient = onePole (sampleRate, releaseTime);
    smoothingCoefficient = onePole (sampleRate, smoothingTime);
}

float Compander::compress (int channel, float input) noexcept
{
    const auto c = (size_t) channel;
    double& s1 = envelopeState[c];
    double& s2 = smoothState[c];
    const double x = input, Gs = smoothingCoefficient;
    // The part of the new smoothed envelope that does not depend on y; the rest is Gs G |y|. Their
    // sum times y must equal x.
    const auto dFor = [&] (double G) { return ((1.0 - G) * s1 - s2) * Gs + s2; };
    double G = attackCoefficient;
    double y = solve (x, dFor (G), G, Gs);
    // Attack or release depends on the output still being solved for. Release is taken only if its
    // own solution also stays at or below the last envelope; otherwise the attack solution stands.
    if (lastEnvelope[c] > std::abs (y))
    {
        const double yr = solve (x, dFor (releaseCoefficient), releaseCoefficient, Gs);
        if (lastEnvelope[c] >= std::abs (yr))
        {
            y = yr;
            G = releaseCoefficient;
        }
    }
    const double v = (std::abs (y) - s1) * G;
    const double e1 = v + s1;
    // The trapezoidal state moves by twice v, while the envelope itself moves by v.
    s1 = e1 + v;
    lastEnvelope[c] = e1;
    const double w = (e1 - s2) * Gs;
    s2 += 2.0 * w;
    return (float) y;
}

float Compander::expand (int channel, float input) noexcept
{
    const auto c = (size_t) channel;
    double& s1 = envelopeState[c];
    double& s2 = smoothState[c];
    const double x = input;
    const double G = std::abs (x) >= lastEnvelope[c] ? attackCoefficient : releaseCoefficient;
    const double v = (std::abs (x) - s1) * G;
    const double e1 = v + s1;
    s1 = e1 + v;
    lastEnvelope[c] = e1;
    const double w = (e1 - smoothState[c]) * smoothingCoefficient;
    const double e2 = w + s2;
    s2 = e2 + w;
    // Fed with the compressor's output, this envelope follows the compressor's, so the product
    // undoes the division.
    return (float) (x * e2);
}

void Compander::clear() noexcept
{
    std::fill (envelopeState.begin(), envelopeState.end(), 0.0);
    std::fill (smoothState.begin(), smoothState.end(), 0.0);
    std::fill (lastEnvelope.begin(), lastEnvelope.end(), 0.0);
}
} // namespace nodewharf
