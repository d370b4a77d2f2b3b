#pragma once

#include "catalogue/Kind.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <complex>

namespace nodewharf
{
// Frequency-domain models of the Quad Peak Filter, the Comb Resonator and the Ladder Filter, which their faces
// draw on a plot from 20 Hz to min(20 kHz, 0.49 x the sample rate), -36 dB at the bottom to +30 dB at the
// top. Pure; any thread.

/** The six values a face reads, in the kind's parameter order. */
using ResonantFilterValues = std::array<float, 6>;

/** The Quad Peak Filter's model for one set of values. */
struct ResonantFilterModel
{
    double sampleRate = 44100.0;
    /** 1 / Q, Q from 2 to 20 by the resonance. */
    double damping = 0.5;
    double gain = 1.0;
    int32_t mode = 0;
    /** tan(pi f / rate) of the left pair and the right pair of peaks. */
    std::array<std::array<double, 2>, 2> tangents {};

    /** The response at `frequency` of side 0 (left) or 1 (right). */
    std::complex<double> evaluate (double frequency, int side) const;
};

void setupResonantFilterModel (ResonantFilterModel& model, double sampleRate,
                               const ResonantFilterValues& values);

/** The four peak frequencies: left low, left high, right low, right high. */
std::array<double, 4> quadPeakFrequencies (const ResonantFilterValues& values, double sampleRate);

/** The highest frequency the plot shows at `sampleRate`. */
double resonantPlotMaxFrequency (double sampleRate);

/** The plot: the display less the 14-unit label strip at its bottom. */
juce::Rectangle<float> trimBottom14 (juce::Rectangle<float> area);

/** |response| of `kind` (Quad Peak side `side`, Comb Resonator or Ladder Filter) at `frequency`. */
double resonantFilterMagnitude (Kind kind, const ResonantFilterValues& values, double sampleRate,
                                double frequency, int side);

/** y of a magnitude on the plot: the level clamped to -36..+30 dB, the magnitude floored at 1e-6. */
float resonantPlotY (juce::Rectangle<float> plot, double magnitude);
} // namespace nodewharf
