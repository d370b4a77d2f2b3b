/*
 * Computes filter magnitudes and maps them to points on a logarithmic frequency axis and a decibel
 * scale. A module's values become display parameters; the path builder and the handles both pass
 * these to `filterResponseAt`, which picks the formant or the section formula, so handles and
 * curve agree. Frequencies are prewarped with a tangent, which has a pole at half the sample rate,
 * hence the limits before most tangent calls. The Drops response stands apart: its constructor
 * derives the coefficients once, and `evaluate` returns complex values for one frequency at a
 * time.
 */
#include "faces/model/FilterResponse.h"

#include "catalogue/entries/ToneIndexes.h"
#include "dsp/FilterCutoff.h"
#include "dsp/MultimodeFilter.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr float lowestHz = 20.0f, highestHz = 20000.0f;
constexpr double fallbackRate = 44100.0;
/** The curve spans -24 dB at the bottom to +24 dB (+10 dB for the formant modes) at the top. */
constexpr float floorDb = -24.0f, topDb = 24.0f, formantTopDb = 10.0f;
/** The Q of a 12 dB section, and of the two sections of a 24 dB (Butterworth) response. */
constexpr double twelveQ = 0.70710677, twentyFourQLow = 0.5411961, twentyFourQHigh = 1.306563;
/** A formant peak sums to +12 dB; drawn, it reads +6 dB. */
constexpr float formantPeakGain = 3.9810717f, formantDrawnGain = 1.9952623f;
// Mirrored weights of the three formant sections: the first formant mode stresses its first peak,
// the second its last. Both sets add up to 2.3.
constexpr std::array<float, 3> strongestFirst { 1.0f, 0.78f, 0.52f }, strongestLast { 0.52f, 0.78f, 1.0f };

double validRate (double sampleRate)
{
    return std::isfinite (sampleRate) && sampleRate > 0.0 ? sampleRate : fallbackRate;
}

int validMode (int mode)
{
    return mode >= 0 && mode < multimodeResponse::count ? mode : multimodeResponse::lowPass12;
}

bool isTwentyFour (int mode)
{
    return mode == multimodeResponse::lowPass24 || mode == multimodeResponse::highPass24
           || mode == multimodeResponse::bandPass24 || mode == multimodeResponse::notch24;
}

bool isHighPass (int mode)
{
    return mode == multimodeResponse::highPass12 || mode == multimodeResponse::highPass24;
}

bool isBandPass (int mode)
{
    return mode == multimodeResponse::bandPass12 || mode == multimodeResponse::bandPass24;
}

bool isNotch (int mode)
{
    return mode == multimodeResponse::notch12 || mode == multimodeResponse::notch24;
}

float toDb (float magnitude)
{
    // The test keeps zero and NaN away from the logarithm; both land on the floor.
    return magnitude > 0.0f ? std::max (20.0f * std::log10 (magnitude), floorDb) : floorDb;
}
} // namespace

float frequencyToX (juce::Rectangle<float> area, float frequency, float maxFrequency)
{
    // Equal frequency ratios take equal widths: on the axis up to 20 kHz, 200 Hz lies a third of
    // the way across, as log 10 / log 1000 is 1/3. The frequency must be above 0 and the maximum
    // above 20 Hz.
    return area.getX()
           + area.getWidth() * std::log (frequency / lowestHz) / std::log (maxFrequency / lowestHz);
}

FilterDisplayParams getFilterDisplayParams (const ModuleRecord& module)
{
    FilterDisplayParams p;
    if (module.kind == kind::filter)
    {
        const auto s = MultimodeFilter::settingsFromModule (module.values.data(), module.formants);
        p.isMultimode = true;
        p.mode = s.mode;
        p.cutoff = s.cutoff;
        p.resonance = s.resonance;
        p.formantsA = s.formants[0];
        p.formantsB = s.formants[1];
        return p;
    }
    // `isMultimode`, the mode and the formants keep their defaults here.
    p.cutoff = module.values[0];
    p.resonance = module.values[1];
    return p;
}

bool isPeakMode (int mode)
{
    return mode == multimodeResponse::formant1 || mode == multimodeResponse::formant2;
}

// Magnitude of a second-order section with the denominator shared by the four shapes. At w = 1 the
// denominator is 1 / q, so low-pass and high-pass give q, band-pass gives 1 and notch gives 0.
// With no flag set the section is a low-pass; `q` must not be 0.
double secondOrderSectionMagnitude (const SecondOrderSection& s, double q)
{
    const double w2 = s.w * s.w;
    const double denominator = std::sqrt ((1.0 - w2) * (1.0 - w2) + w2 / (q * q));
    const double numerator = s.highPass ? w2 : s.bandPass ? s.w / q : s.notch ? std::abs (1.0 - w2) : 1.0;
    return numerator / denominator;
}

// Adds the magnitudes of three band-pass sections, not their complex outputs, so the peaks never
// cancel one another. Frequencies at or below 0, or from half the sample rate up, give 0.
float peakModeMagnitudeAt (int mode, double sampleRate, float frequency, const std::array<float, 3>& peaks,
                           float resonance)
{
    const double rate = validRate (sampleRate);
    const double f = std::isfinite (frequency) ? frequency : 0.0;
    if (! (f > 0.0 && f < rate / 2.0))
        return 0.0f;
    const double t = std::tan (juce::MathConstants<double>::pi * f / rate);
    const double r = std::isfinite (resonance) ? juce::jlimit (0.0, 1.0, (double) resonance) : 0.0;
    // Q rises exponentially with resonance, from 2.5 at 0 to about 14.1 at 1.
    const double q = 2.5 * std::pow (2.0, 2.5 * r);
    const auto maxCutoff = (double) maxFilterCutoff (rate);
    const auto& weights = mode == multimodeResponse::formant2 ? strongestLast : strongestFirst;
    double sum = 0.0, weightSum = 0.0;
    for (size_t i = 0; i < peaks.size(); ++i)
    {
        // The lower limit is itself capped at the maximum cutoff, so the limits stay in order at
        // very low sample rates. A peak that is not finite moves to the top of the range.
        const double pc = juce::jlimit (std::min ((double) lowestHz, maxCutoff), maxCutoff,
                                        std::isfinite (peaks[i]) ? (double) peaks[i] : (double) highestHz);
        const double w = t / std::tan (juce::MathConstants<double>::pi * pc / rate);
        const double den = std::sqrt ((1.0 - w * w) * (1.0 - w * w) + w * w / (q * q));
        sum += weights[i] * (den > 0.0 ? (w / q) / den : 1.0);
        weightSum += weights[i];
    }
    // The weighted mean reaches 1 where all three sections peak at the same frequency, so the
    // result is at most about 3.98.
    const double result = weightSum > 0.0 ? sum / weightSum * formantPeakGain : 0.0;
    return std::isfinite (result) ? (float) result : 0.0f;
}

float filterMagnitudeAt (int mode, double sampleRate, float frequency, float cutoff, float resonance)
{
    mode = validMode (mode);
    if (isPeakMode (mode))
        return peakModeMagnitudeAt (mode, sampleRate, frequency, { 800.0f, 3000.0f, 10000.0f }, resonance);
    const double rate = validRate (sampleRate);
    const double nyquist = rate / 2.0;
    const double f = juce::jlimit (0.0, nyquist, std::isfinite (frequency) ? (double) frequency : 0.0);
    // The ends are answered directly: at 0 Hz low-pass and notch pass fully, and at half the
    // sample rate high-pass and notch do. This also keeps the tangent below its pole.
    if (f <= 0.0)
        return isHighPass (mode) || isBandPass (mode) ? 0.0f : 1.0f;
    if (f >= nyquist)
        return isHighPass (mode) || isNotch (mode) ? 1.0f : 0.0f;

    const double pi = juce::MathConstants<double>::pi;
    const double fc = clampFilterCutoff (cutoff, rate);
    // The quotient of the two tangents is exactly 1 at the cutoff, whatever the sample rate.
    const SecondOrderSection section { std::tan (pi * f / rate) / std::tan (pi * fc / rate),
                                       isHighPass (mode), isBandPass (mode), isNotch (mode) };
    const double q = filterResonanceGain (resonance);
    // A 24 dB response is two sections in series, so their magnitudes multiply. With a resonance
    // gain of 1, the low-pass at cutoff is 0.541 * 1.307 = 0.707, the same -3 dB as the single 12
    // dB section.
    const double m = isTwentyFour (mode) ? secondOrderSectionMagnitude (section, twentyFourQLow * q)
                                               * secondOrderSectionMagnitude (section, twentyFourQHigh * q)
                                         : secondOrderSectionMagnitude (section, twelveQ * q);
    return std::isfinite (m) ? (float) m : 0.0f;
}

juce::Point<float> filterResponseAt (juce::Rectangle<float> area, const FilterDisplayParams& params,
                                     double sampleRate, float frequency)
{
    // Only x is limited to the axis; the magnitude below uses the frequency as given. A handle
    // beyond the axis therefore sits at the edge, at the height of its true frequency.
    const float x = frequencyToX (area, juce::jlimit (lowestHz, highestHz, frequency));
    const int mode = validMode (params.mode);
    const bool formant = isPeakMode (mode);
    float m = 0.0f;
    if (formant)
    {
        // A copy, because the peaks are scaled by the cutoff: 20 kHz leaves them in place, and 10
        // kHz moves an 800 Hz peak to 400 Hz.
        auto peaks = mode == multimodeResponse::formant2 ? params.formantsB : params.formantsA;
        for (auto& p : peaks)
            p *= params.cutoff / highestHz;
        m = peakModeMagnitudeAt (mode, sampleRate, frequency, peaks, params.resonance) * formantDrawnGain
            / formantPeakGain;
    }
    else
    {
        m = filterMagnitudeAt (mode, sampleRate, frequency, params.cutoff, params.resonance);
    }
    const float top = formant ? formantTopDb : topDb;
    const float db = juce::jlimit (floorDb, top, toDb (m));
    // y grows downwards. 0 dB lies halfway down in the ordinary modes (24 / 48) and about 29% down
    // in the formant modes (10 / 34).
    return { x, area.getY() + area.getHeight() * (top - db) / (top - floorDb) };
}

juce::Path buildFilterResponsePath (juce::Rectangle<float> area, const FilterDisplayParams& params,
                                    double sampleRate)
{
    int n = juce::roundToInt (area.getWidth());
    // Very narrow or empty areas still get two segments, which also keeps the division by `n`
    // valid.
    if (n < 3)
        n = 2;
    juce::Path path;
    path.preallocateSpace (3 * (n + 1));
    for (int i = 0; i <= n; ++i)
    {
        // Steps by a constant ratio, so the points are evenly spaced in x on the logarithmic axis.
        const float f = lowestHz * std::pow (highestHz / lowestHz, (float) i / (float) n);
        const auto p = filterResponseAt (area, params, sampleRate, f);
        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }
    return path;
}

std::array<juce::Point<float>, 3> getFilterResponseHandles (juce::Rectangle<float> area,
                                                            const FilterDisplayParams& params,
                                                            double sampleRate)
{
    const auto& triple = params.mode == multimodeResponse::formant2 ? params.formantsB : params.formantsA;
    std::array<juce::Point<float>, 3> handles;
    // Must apply the same cutoff scaling as `filterResponseAt`, or the handles leave their peaks.
    // With a cutoff of 10 kHz, a 3 kHz peak has its handle at 1.5 kHz.
    for (size_t i = 0; i < handles.size(); ++i)
        handles[i] = filterResponseAt (area, params, sampleRate, params.cutoff * triple[i] / highestHz);
    return handles;
}

DropsFilterResponse::DropsFilterResponse (const DropsFilterValues& values, double rate)
    : sampleRate (rate)
{
    using namespace wakeFilterModule;
    const double cutoffHz = values[cutoff];
    // The cap at 0.45 of the sample rate keeps the tangent clear of its pole: 18 kHz at a rate of
    // 22050 becomes 9922.5 Hz.
    const double fc =
        cutoffHz < lowestHz ? lowestHz : std::min ({ cutoffHz, (double) highestHz, 0.45 * rate });
    g = std::tan (juce::MathConstants<double>::pi * fc / rate);
    const double r = values[resonance];
    // Feedback around four one-pole stages becomes unbounded at 4, since h4 is -1/4 at the cutoff
    // and 1 + k * h4 reaches 0. The cap at 3.95 stays below that and takes hold from a resonance
    // of about 0.74; 0.5 gives about 2.96.
    k = std::min ((7.08 - 2.33 * r) * r, 3.95);
    // Qualified, because plain `slope` would name the member here.
    slope = values[wakeFilterModule::slope];
    lowPassLevel = values[level];
}

std::array<std::complex<double>, 3> DropsFilterResponse::evaluate (double frequency) const
{
    using C = std::complex<double>;
    const double w = std::tan (juce::MathConstants<double>::pi * frequency / sampleRate) / g;
    // `h` is a one-pole low-pass and `rest` its complementary high-pass; the outputs are built
    // from products of the two.
    const C h = 1.0 / C (1.0, w);
    const C h2 = h * h, h4 = h2 * h2, rest = 1.0 - h;
    // The factor 1 + k holds the gain at 1 for 0 Hz, where h4 is 1. At the cutoff with k = 2 it is
    // 3 / 0.5 = 6, the resonance peak.
    const C gain = (1.0 + k) / (1.0 + k * h4);
    const double s = slope;
    // `slope` blends the two-pole and four-pole forms of the low-pass and band-pass. The factors 2
    // and 4 bring both band-pass forms to 1 at the cutoff before `gain`. The high-pass ignores the
    // slope, and its division by 1 + k lets it settle at 1 far above the cutoff.
    return { lowPassLevel * gain * ((1.0 - s) * h2 + s * h4),
             gain * ((1.0 - s) * 2.0 * h * rest + s * 4.0 * h2 * rest * rest),
             gain * rest * rest / (1.0 + k) };
}
} // namespace nodewharf
