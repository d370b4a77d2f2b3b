/*
 * Places poles and zeros so that falling octaves alternate with flat ones, averaging -3 dB per
 * octave, then evaluates the whole cascade at one frequency to set the gain.
 */
#include "dsp/PinkingFilter.h"

#include <cmath>
#include <complex>

namespace nodewharf
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr double unityFrequency = 656.0;
} // namespace

double PinkingFilter::design (double sampleRate) noexcept
{
    for (int i = 0; i < sectionCount - 1; ++i)
    {
        const double poleHz = 2.0 * std::pow (4.0, i);
        poles[(size_t) i] = std::exp (-twoPi * poleHz / sampleRate);
        // Squaring a pole doubles its frequency: the pole at 2 Hz gets its zero at 4 Hz, and the
        // next pole follows at 8 Hz.
        zeros[(size_t) i] = poles[(size_t) i] * poles[(size_t) i];
    }
    poles[sectionCount - 1] = -0.271687968657577;
    zeros[sectionCount - 1] = -0.363415086452302;
    states.fill (0.0);

    const auto z1 = std::polar (1.0, -twoPi * unityFrequency / sampleRate);
    std::complex<double> response (1.0, 0.0);
    for (int i = 0; i < sectionCount; ++i)
        response *= (1.0 - zeros[(size_t) i] * z1) / (1.0 - poles[(size_t) i] * z1);
    const double magnitude = std::abs (response);
    gain = 1.0 / magnitude;
    return magnitude;
}
} // namespace nodewharf
