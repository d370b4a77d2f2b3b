/*
 * Turns the applied settings into delays, coefficients and gains, written to `nextDesign` so that
 * the design in use stays untouched. Tank-wide values come first, then a loop fills the springs
 * from them and from the length factor and section figures held in each spring's unit, which must
 * be set beforehand. A spring's feedback gains come last because they depend on its delays and
 * coefficients.
 */
#include "dsp/SpringReverb.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
using S = springSetting::Index;

constexpr double pi = juce::MathConstants<double>::pi;
constexpr double halfLnThousand = 3.4538777;

/** The section's loop delay at the reference frequency, seen from the tank. */
double loopDelay (double read, double c, const ChirpSection& section) noexcept
{
    // The added term is the group delay of a first-order all-pass scaled by the section's figure;
    // with `c` = 0 it is just `groupDelay`.
    return read + (1.0 - c * c) * section.groupDelay / (1.0 + 2.0 * c * section.phaseCos + c * c);
}

float reflectionGain (double loop, double fs, double decaySeconds) noexcept
{
    // A level falls 60 dB in `decaySeconds` when this gain applies once per `loop` + 0.5 samples.
    // The cap holds the gain below 1 however long the decay.
    return (float) std::min (std::exp (-halfLnThousand * (2.0 * loop + 1.0) / (fs * decaySeconds)), 0.9995);
}
} // namespace

void springReverbDesign (SpringReverbState& state) noexcept
{
    const auto& a = state.appliedSettings;
    const double fs = state.sampleRate;
    auto& d = state.nextDesign;

    const double ratio = a[S::lengthRatio];
    const double t = std::clamp ((ratio - 1.0) / (3.0 / 7.0), 0.0, 1.0);
    // Both branches meet at 1100 Hz for ratio 1; ratio 0.5 gives 2200 Hz and ratio 10/7 gives 110
    // Hz.
    const double highPassHz =
        std::clamp (ratio <= 1.0 ? 1100.0 / ratio : 1100.0 * std::pow (0.1, t), 55.0, 2200.0);
    const auto hp = cookbookHighPass (highPassHz, 1.0 / std::sqrt (2.0), fs);
    d.b0 = (float) hp.b0;
    d.b1 = (float) hp.b1;
    d.b2 = (float) hp.b2;
    d.a1 = (float) hp.a1;
    d.a2 = (float) hp.a2;

    const double damping = a[S::damping];
    const double springCount = a[S::springCount];
    d.dampingPole = (float) std::exp (-2.0 * pi * (1800.0 + 6000.0 * (1.0 - damping)) / fs);
    d.dampingBlend = (float) (0.04 + 0.65 * damping);
    d.outputGain = (float) (1.0 / std::sqrt (std::max (springCount, 1.0)));
    d.spread = a[S::spread];
    d.mix = a[S::mix];
    d.level = a[S::level];

    const double hr = std::clamp ((fs - 48000.0) / 48000.0, 0.0, 1.0);
    const double u = std::clamp (1.0 - ratio, 0.0, 5.0 / 7.0);
    const double c1 = (1.0 - u * (0.687 + u * (1.304 * u - 1.11))) * (1.0 + 0.4 * hr * u * (5.0 / 7.0 - u));
    // The 0.06 keeps the divisor above 0 at damping 0; at damping 0.25 the quotient 0.31 / 0.31 is
    // 1.
    const double decay = (1.117 - 0.072 * hr) * c1 * (double) a[S::decayBase] * 0.31 / (damping + 0.06);

    for (int i = 0; i < maxSprings; ++i)
    {
        auto& spring = d.springs[(size_t) i];
        const auto& unit = state.springs[(size_t) i];
        spring.gain = (float) std::clamp (springCount - i, 0.0, 1.0);
        double pan = springCount <= 1.0 ? 0.0 : std::clamp (2.0 * i / (springCount - 1.0) - 1.0, -1.0, 1.0);
        // Spring 0 leaves the centre gradually: at count 1.5 its pan is -0.5, so a count gliding
        // past 1 causes no jump.
        if (i == 0)
            pan *= std::min (springCount - 1.0, 1.0);
        spring.pan = (float) pan;
        // The angle is 0 unless the next spring has some gain too, so the last one is not coupled
        // to a silent neighbour.
        const double angle =
            (double) a[S::coupling] * 0.38 * spring.gain * std::clamp (springCount - (i + 1), 0.0, 1.0);
        spring.rotationCos = (float) std::cos (angle);
        spring.rotationSin = (float) std::sin (angle);

        const double l =
            std::clamp ((double) a[S::lengthPosition] + a[(size_t) (S::lengthOffset + i)], 0.0, 1.0);
        const double scale = unit.lengthFactor * ratio * std::exp2 (0.85 * (0.5 - l));
        spring.readLow = (float) std::clamp (0.058 * scale * fs, 1.0, 0.4 * fs);
        spring.readHigh = (float) std::clamp (0.039 * scale * fs, 1.0, 0.4 * fs);
        spring.coefLow = (float) (0.3 + 0.46 * (double) a[S::dispersion] + 0.1 * (0.5 - l));
        const double tangent = std::tan (pi * (620.0 + 700.0 * l) / fs);
        spring.coefHigh = (float) ((tangent - 1.0) / (tangent + 1.0));

        const double low = loopDelay (spring.readLow, spring.coefLow, unit.low);
        const double high = loopDelay (spring.readHigh, spring.coefHigh, unit.high);
        spring.feedbackLow = reflectionGain (low, fs, decay);
        spring.feedbackHigh = reflectionGain (high, fs, 0.72 * decay);
    }
}
} // namespace nodewharf
