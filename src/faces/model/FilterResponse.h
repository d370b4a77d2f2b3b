#pragma once

#include "document/ModuleRecord.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <complex>

namespace nodewharf
{
// The magnitude responses the filter faces draw: the Multimode Filter's and Iron VCF's one response mode, and
// the Drops VCF's three outputs. Frequencies run from 20 Hz at the left edge to 20 kHz at the right edge
// of an area on a natural-log axis. Pure; any thread.

/** The settings a response display reads. */
struct FilterDisplayParams
{
    bool isMultimode = false;
    /** The response mode (`multimodeResponse`); a code outside it counts as low-pass 12 dB. */
    int32_t mode = 0;
    float cutoff = 1000.0f;
    float resonance = 0.0f;
    /** The peak frequencies of the two formant modes. */
    std::array<float, 3> formantsA { 800.0f, 3000.0f, 10000.0f };
    std::array<float, 3> formantsB { 800.0f, 3000.0f, 10000.0f };

    bool operator== (const FilterDisplayParams& o) const
    {
        return isMultimode == o.isMultimode && mode == o.mode && cutoff == o.cutoff
               && resonance == o.resonance && formantsA == o.formantsA && formantsB == o.formantsB;
    }
    bool operator!= (const FilterDisplayParams& o) const { return ! (*this == o); }
};

/** One second-order section at normalised frequency `w` (frequency over cutoff, prewarped). */
struct SecondOrderSection
{
    double w = 0.0;
    bool highPass = false, bandPass = false, notch = false;
};

/** The Multimode Filter's settings of the module; for another kind its values 0 and 1 as cutoff and
    resonance in low-pass 12 dB. */
FilterDisplayParams getFilterDisplayParams (const ModuleRecord& module);

/** True for the two formant modes. */
bool isPeakMode (int mode);

double secondOrderSectionMagnitude (const SecondOrderSection& section, double q);

/** The linear magnitude of a formant mode with its three peaks at `peaks`. */
float peakModeMagnitudeAt (int mode, double sampleRate, float frequency, const std::array<float, 3>& peaks,
                           float resonance);

/** The linear magnitude of `mode` at `frequency`; the formant modes use their fixed peaks. */
float filterMagnitudeAt (int mode, double sampleRate, float frequency, float cutoff, float resonance);

/** The point of the response curve at `frequency` in `area`: +24 dB (+10 dB in the formant modes) at the
    top, -24 dB at the bottom. */
juce::Point<float> filterResponseAt (juce::Rectangle<float> area, const FilterDisplayParams& params,
                                     double sampleRate, float frequency);

/** The response across the area, one point per unit of width. */
juce::Path buildFilterResponsePath (juce::Rectangle<float> area, const FilterDisplayParams& params,
                                    double sampleRate);

/** The three formant peaks on the curve, where the face draws their handles. */
std::array<juce::Point<float>, 3> getFilterResponseHandles (juce::Rectangle<float> area,
                                                            const FilterDisplayParams& params,
                                                            double sampleRate);

/** The Drops VCF's values in parameter order: cutoff, resonance, drive, FM amount, low-pass level, slope. */
using DropsFilterValues = std::array<float, 6>;

/** The Drops VCF model for one set of values. */
struct DropsFilterResponse
{
    DropsFilterResponse (const DropsFilterValues& values, double sampleRate);

    /** The low-pass, band-pass and high-pass responses at `frequency`. */
    std::array<std::complex<double>, 3> evaluate (double frequency) const;

    double sampleRate = 44100.0;
    double g = 0.0;
    double k = 0.0;
    double slope = 0.0;
    double lowPassLevel = 1.0;
};

/** x of `frequency` on the axis from 20 Hz to `maxFrequency` across the area. */
float frequencyToX (juce::Rectangle<float> area, float frequency, float maxFrequency = 20000.0f);
} // namespace nodewharf
