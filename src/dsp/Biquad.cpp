/*
 * Computes second-order low-pass, high-pass and bell coefficients from a frequency and a Q. Each
 * design gets the cosine and alpha of its angle, forms six raw terms and divides them by a0, so q
 * and the sample rate must not be 0.
 */
#include "dsp/Biquad.h"

namespace nodewharf
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

struct Angle
{
    double cosine, alpha;
};

Angle angleOf (double hz, double q, double sampleRate) noexcept
{
    const double w = twoPi * hz / sampleRate;
    return { std::cos (w), std::sin (w) / (2.0 * q) };
}

BiquadCoefficients normalised (double b0, double b1, double b2, double a0, double a1, double a2) noexcept
{
    return { b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0 };
}
} // namespace

BiquadCoefficients cookbookLowPass (double hz, double q, double sampleRate) noexcept
{
    const auto [c, alpha] = angleOf (hz, q, sampleRate);
    return normalised ((1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

BiquadCoefficients cookbookHighPass (double hz, double q, double sampleRate) noexcept
{
    const auto [c, alpha] = angleOf (hz, q, sampleRate);
    return normalised ((1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

// The root amplitude a acts in both numerator and denominator, so the centre gain is a^2: 20 dB
// gives a = 3.162 and a gain of 10. At 0 dB both sides are equal and the input passes unchanged.
BiquadCoefficients cookbookPeak (double hz, double q, double gainDb, double sampleRate) noexcept
{
    const auto [c, alpha] = angleOf (hz, q, sampleRate);
    const double a = std::pow (10.0, gainDb / 40.0);
    return normalised (1.0 + alpha * a, -2.0 * c, 1.0 - alpha * a, 1.0 + alpha / a, -2.0 * c,
                       1.0 - alpha / a);
}
} // namespace nodewharf
