/*
 * Computes the magnitude curves that the filter faces plot, straight from the parameter values and
 * without running audio. resonantFilterMagnitude picks the model by kind: closed formulas for the
 * ladder and the comb, and for other kinds a ResonantFilterModel that is set up and then evaluated
 * for one side. resonantPlotY turns the result into a height on the plot. A ResonantFilterModel
 * must pass through setupResonantFilterModel before evaluate, which divides by the tangents that
 * start at zero.
 */
#include "faces/model/ResonantFilterModel.h"

#include "catalogue/entries/ToneIndexes.h"
#include "dsp/QuadPeakFilter.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using C = std::complex<double>;

constexpr double pi = juce::MathConstants<double>::pi;
constexpr float labelStrip = 14.0f;
constexpr float floorDb = -36.0f, topDb = 30.0f;
constexpr double smallestMagnitude = 1.0e-6;
constexpr double highestShare = 0.45, plotShare = 0.49;
constexpr float highestHz = 20000.0f;

double driveGain (float drive)
{
    // Drive 0 gives a gain of 1, drive 1 the square root of 6, about 2.45.
    return std::sqrt (5.0 * drive + 1.0);
}

double ladderMagnitude (const ResonantFilterValues& v, double rate, double f)
{
    using namespace ladderFilterModule;
    // The ladder runs four times oversampled.
    const double f4 = 4.0 * rate;
    // The inner limit keeps the upper bound from falling below 20, as jlimit needs ordered bounds.
    // At 44.1 kHz the cutoff stops at 19845 Hz.
    const double fc =
        juce::jlimit (20.0, juce::jlimit (20.0, (double) highestHz, highestShare * rate), (double) v[cutoff]);
    const double r = v[resonance];
    // Feedback of 4 would make the denominator zero at the cutoff. The cap of 3.95, reached at a
    // resonance of about 0.9, leaves a peak of 1 / 0.05 = 20 before the drive gain.
    const double k = std::min (5.5 * r * r * r, 3.95);
    const double e = std::tan (pi * f / f4) / std::tan (pi * fc / f4);
    // Real and imaginary parts of (1 + je)^4 + k: four equal one-pole stages with feedback k,
    // where e is 1 at the cutoff.
    const double re = (1.0 - e * e) * (1.0 - e * e) - 4.0 * e * e + k;
    const double im = 4.0 * e * (1.0 - e * e);
    return driveGain (v[drive]) / std::sqrt (re * re + im * im);
}

C combResponse (const ResonantFilterValues& v, double rate, double f)
{
    using namespace combResonatorModule;
    // The delay is one period in samples, 441 for 100 Hz at 44.1 kHz, and at least 2. Its fraction
    // is interpolated linearly between two neighbouring samples.
    const double delay = std::max (rate / (double) v[frequency], 2.0);
    const double whole = std::floor (delay);
    const double frac = delay - whole;
    const double fb = v[polarity] > 0.5f ? -(double) v[feedback] : (double) v[feedback];
    const double a = 1.0 - std::exp (-2.0 * pi * std::min (highestShare * rate, (double) v[damping]) / rate);
    const double w = 2.0 * pi * f / rate;
    const C z1 = std::polar (1.0, -w);
    const C delayTerm = std::polar (1.0, -w * whole) * ((1.0 - frac) + frac * z1);
    const C lowPass = a / (1.0 - (1.0 - a) * z1);
    // The drive gain scales only the wet part and stays outside the feedback loop; at mix 0 the
    // response is a flat 1.
    return (1.0 - (double) v[mix])
           + driveGain (v[drive]) * (double) v[mix] * delayTerm / (1.0 - fb * lowPass * delayTerm);
}
} // namespace

std::array<double, 4> quadPeakFrequencies (const ResonantFilterValues& v, double sampleRate)
{
    using namespace quadPeakFilterModule;
    QuadPeakSettings s;
    s.cutoff = v[cutoff];
    s.resonance = v[resonance];
    s.spreadL = v[spreadL];
    s.spreadR = v[spreadR];
    s.mode = v[mode];
    s.drive = v[drive];
    return quadPeakBandFrequencies (s, sampleRate);
}

void setupResonantFilterModel (ResonantFilterModel& model, double sampleRate, const ResonantFilterValues& v)
{
    using namespace quadPeakFilterModule;
    model.sampleRate = sampleRate;
    const double r = v[resonance];
    // Resonance 0 gives a damping of 2, resonance 1 gives 0.05.
    model.damping = 1.0 / (19.5 * r * r + 0.5);
    model.gain = driveGain (v[drive]);
    model.mode = juce::jlimit (0, 3, juce::roundToInt (v[mode]));
    const auto peaks = quadPeakFrequencies (v, sampleRate);
    // Peaks 0 and 1 fill the left pair, 2 and 3 the right.
    for (size_t k = 0; k < peaks.size(); ++k)
        model.tangents[k / 2][k % 2] = std::tan (pi * peaks[k] / sampleRate);
}

C ResonantFilterModel::evaluate (double frequency, int side) const
{
    const double t = std::tan (pi * frequency / sampleRate);
    C sum = 0.0;
    for (const double tangent : tangents[(size_t) (side == 0 ? 0 : 1)])
    {
        // e is 1 at the peak, where den is purely imaginary: low pass then reaches 1 / damping and
        // band pass exactly 1. Each of the two peaks counts half.
        const double e = t / tangent;
        const C den (1.0 - e * e, e * damping);
        const C num = mode == quadPeak::lowPass    ? C (1.0)
                      : mode == quadPeak::bandPass ? C (0.0, e * damping)
                      : mode == quadPeak::highPass ? C (-e * e)
                                                   : C (1.0 - e * e);
        sum += 0.5 * num / den;
    }
    return gain * sum;
}

double resonantPlotMaxFrequency (double sampleRate)
{
    // Staying below half the sample rate keeps the tangents finite: 32 kHz gives 15680 Hz, 44.1
    // kHz the full 20 kHz.
    return std::min (plotShare * sampleRate, (double) highestHz);
}

juce::Rectangle<float> trimBottom14 (juce::Rectangle<float> area)
{
    return area.withHeight (std::max (area.getHeight() - labelStrip, 0.0f));
}

double resonantFilterMagnitude (Kind k, const ResonantFilterValues& values, double sampleRate,
                                double frequency, int side)
{
    if (k == kind::ladderFilter)
        return ladderMagnitude (values, sampleRate, frequency);
    if (k == kind::combResonator)
        return std::abs (combResponse (values, sampleRate, frequency));
    ResonantFilterModel model;
    setupResonantFilterModel (model, sampleRate, values);
    return std::abs (model.evaluate (frequency, side));
}

float resonantPlotY (juce::Rectangle<float> plot, double magnitude)
{
    // The magnitude floor keeps the logarithm finite at zero. 0 dB lies 36 / 66 of the height
    // above the bottom.
    const auto db =
        juce::jlimit (floorDb, topDb, (float) (20.0 * std::log10 (std::max (magnitude, smallestMagnitude))));
    return plot.getBottom() - plot.getHeight() * (db - floorDb) / (topDb - floorDb);
}
} // namespace nodewharf
