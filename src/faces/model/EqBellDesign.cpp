/*
 * Turns the equaliser's parameters into per-band coefficients once, so that the response can then
 * be evaluated cheaply at many frequencies.
 */
#include "faces/model/EqBellDesign.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr float highestShare = 0.475f, highestHz = 20000.0f, lowestHz = 20.0f;
constexpr float lowestQ = 0.1f, highestQ = 10.0f;
constexpr double floorDb = -200.0;
} // namespace

EqBellDesign designEqBandFilter (double sampleRate, const std::array<float, 12>& p)
{
    EqBellDesign design;
    design.sampleRate = sampleRate;
    const float hi = std::min ((float) sampleRate * highestShare, highestHz);
    for (size_t b = 0; b < design.bands.size(); ++b)
    {
        auto& band = design.bands[b];
        // The lower limit gives way at very low rates, because std::clamp needs ordered limits: a
        // rate of 32 makes hi 15.2, below 20.
        band.frequency = std::clamp (p[3 * b], std::min (lowestHz, hi), hi);
        band.gain = p[3 * b + 1];
        band.q = std::clamp (p[3 * b + 2], lowestQ, highestQ);
        band.g = std::tan (juce::MathConstants<double>::pi * band.frequency / sampleRate);
        band.amplitude = std::pow (10.0, band.gain / 40.0);
        band.damping = 1.0 / (band.q * band.amplitude);
        band.bellAmount = (band.amplitude * band.amplitude - 1.0) * band.damping;
    }
    return design;
}

double eqBellResponseDb (const EqBellDesign& design, double k)
{
    if (k == 0.0)
        return 0.0;
    double power = 1.0;
    for (const auto& band : design.bands)
    {
        // A gain of 0 makes the amplitude exactly 1 and this product 0, so the band would only
        // multiply by 1.
        if (band.bellAmount == 0.0)
            continue;
        const double o = band.g * k * band.damping;
        const double r = o * band.amplitude * band.amplitude;
        const double n = band.g * band.g - k * k;
        // At the band's centre k equals g and n is 0, leaving amplitude^4, which comes out as
        // exactly the band's gain in dB.
        power *= (r * r + n * n) / (o * o + n * n);
    }
    const double root = std::sqrt (power);
    // Avoids the logarithm of 0.
    return root > 0.0 ? std::max (20.0 * std::log10 (root), floorDb) : floorDb;
}
} // namespace nodewharf
