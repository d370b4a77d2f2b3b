/*
 * Derives coefficients for two kinds of filter and runs the second kind. The state-variable
 * section keeps a few derived terms for its per-sample code, refreshed together when the cutoff or
 * rate is set, while a cutoff change leaves its states alone. The general filter turns type,
 * frequency, Q and gain into normalised coefficient lists, fits each channel's states to the order
 * and then filters sample by sample. Channel indices are not checked, so the state lists must be
 * sized before audio runs.
 */
#include "dsp/BbdFilters.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// Needs the damping set first. With damping d, h = 1 / (1 + d g + g^2) solves the section's
// feedback loop without a delay, and g + d is the weight process gives the first state. The three
// terms must change together or the loop is no longer solved.
void updateSection (TptSvfSection& s, float gw) noexcept
{
    s.g = gw;
    s.gPlusDamping = gw + s.damping;
    s.h = 1.0f / (s.gPlusDamping * gw + 1.0f);
}

IirDesign firstOrder (float b0, float b1, float a0, float a1)
{
    return { { a1 / a0 }, { b0 / a0, b1 / a0 } };
}

IirDesign secondOrder (float b0, float b1, float b2, float a0, float a1, float a2)
{
    return { { a1 / a0, a2 / a0 }, { b0 / a0, b1 / a0, b2 / a0 } };
}
} // namespace

// Leaves valid coefficients for the default 1000 Hz at 44100 Hz, g = tan(0.0712) = 0.0714, but
// empty state lists, so prepare must run before process.
TptSvfSection::TptSvfSection()
{
    damping = 1.0f / resonance;
    updateSection (*this, (float) std::tan (cutoff * pi / sampleRate));
}

void TptSvfSection::prepare (double rate, int channels)
{
    sampleRate = rate;
    state1.assign ((size_t) channels, 0.0f);
    state2.assign ((size_t) channels, 0.0f);
    damping = 1.0f / resonance;
    updateSection (*this, (float) std::tan (cutoff * pi / sampleRate));
}

// The tangent must be tan(pi x hz / sampleRate) for the prepared rate. It is not checked against
// hz, which is kept for the next prepare.
void TptSvfSection::setCutoff (float hz, float gw) noexcept
{
    cutoff = hz;
    updateSection (*this, gw);
}

void TptSvfSection::clear() noexcept
{
    std::fill (state1.begin(), state1.end(), 0.0f);
    std::fill (state2.begin(), state2.end(), 0.0f);
}

void IirFilter::reset (float value)
{
    for (auto& s : channelStates)
        std::fill (s.begin(), s.end(), value);
}

void IirFilter::design()
{
    dirty = false;
    if (customCoefficients)
    {
        // Custom coefficients stay as they are. A state list of the wrong length is replaced by
        // zeros; one that fits keeps its values.
        for (auto& s : channelStates)
            if (s.size() != feedback.size())
                s.assign (feedback.size(), 0.0f);
        return;
    }
    const float fs = (float) sampleRate;
    // The bilinear transform's warped frequency, with m its inverse. At a quarter of the sample
    // rate n = m = 1, so q = 0.7071 gives c = 1 / 3.414 = 0.293, ca1 = 0 and ca2 = 0.172.
    const float n = std::tan (pi * frequency / fs);
    const float m = 1.0f / n;
    // The 2 Hz floor applies to w, which the peak, shelf and tilt designs use; the others work
    // from n and m.
    const float w = 2.0f * pi * std::max (frequency, 2.0f) / fs;
    // The root, because the designs apply A twice: gain 4 gives A = 2, and the peak reaches A x A
    // = 4 at its centre.
    const float A = std::max (std::sqrt (gain), 0.0f);
    const float alpha = std::sin (w) / (2.0f * q);
    const float beta = std::sin (w) * std::sqrt (A) / q;
    const float cw = std::cos (w);
    const float c = 1.0f / (1.0f + m / q + m * m);
    const float ca1 = 2.0f * c * (1.0f - m * m), ca2 = c * (1.0f - m / q + m * m);
    // An unknown type keeps this empty denominator, which process turns into silence.
    IirDesign d { {}, { 0.0f } };
    switch (type)
    {
        case firstOrderLowPass:
            d = firstOrder (n, n, n + 1.0f, n - 1.0f);
            break;
        case firstOrderHighPass:
            d = firstOrder (1.0f, -1.0f, n + 1.0f, n - 1.0f);
            break;
        case firstOrderAllPass:
            d = firstOrder (n - 1.0f, n + 1.0f, n + 1.0f, n - 1.0f);
            break;
        case lowPass:
            d = secondOrder (c, 2.0f * c, c, 1.0f, ca1, ca2);
            break;
        case bandPass:
            d = secondOrder (c * m / q, 0.0f, -c * m / q, 1.0f, ca1, ca2);
            break;
        case highPass:
        {
            // Equal to c x m^2, so this denominator is ca1 and ca2 written in terms of n.
            const float ch = 1.0f / (1.0f + n / q + n * n);
            d = secondOrder (ch, -2.0f * ch, ch, 1.0f, 2.0f * ch * (n * n - 1.0f),
                             ch * (1.0f - n / q + n * n));
            break;
        }
        case allPass:
            // The numerator is the denominator reversed, which holds the magnitude at 1 and shifts
            // the phase alone.
            d = secondOrder (ca2, ca1, 1.0f, 1.0f, ca1, ca2);
            break;
        case notch:
            d = secondOrder (c * (1.0f + m * m), ca1, c * (1.0f + m * m), 1.0f, ca1, ca2);
            break;
        case peak:
            d = secondOrder (1.0f + alpha * A, -2.0f * cw, 1.0f - alpha * A, 1.0f + alpha / A, -2.0f * cw,
                             1.0f - alpha / A);
            break;
        case lowShelf:
            d = secondOrder (A * ((A + 1.0f) - (A - 1.0f) * cw + beta),
                             2.0f * A * ((A - 1.0f) - (A + 1.0f) * cw),
                             A * ((A + 1.0f) - (A - 1.0f) * cw - beta), (A + 1.0f) + (A - 1.0f) * cw + beta,
                             -2.0f * ((A - 1.0f) + (A + 1.0f) * cw), (A + 1.0f) + (A - 1.0f) * cw - beta);
            break;
        case highShelf:
            d = secondOrder (A * ((A + 1.0f) + (A - 1.0f) * cw + beta),
                             -2.0f * A * ((A - 1.0f) + (A + 1.0f) * cw),
                             A * ((A + 1.0f) + (A - 1.0f) * cw - beta), (A + 1.0f) - (A - 1.0f) * cw + beta,
                             2.0f * ((A - 1.0f) - (A + 1.0f) * cw), (A + 1.0f) - (A - 1.0f) * cw - beta);
            break;
        case tilt:
        {
            // G is the linear gain itself. The response runs from 1 / G at 0 Hz to G at half the
            // sample rate: gain 4 gives 0.25 and 4.
            const float G = A * A, t = A * std::sin (w) / q;
            d = secondOrder ((G + 1.0f) + (G - 1.0f) * cw + t, -2.0f * ((G - 1.0f) + (G + 1.0f) * cw),
                             (G + 1.0f) + (G - 1.0f) * cw - t, (G + 1.0f) - (G - 1.0f) * cw + t,
                             2.0f * ((G - 1.0f) - (G + 1.0f) * cw), (G + 1.0f) - (G - 1.0f) * cw - t);
            break;
        }
        default:
            break;
    }
    applyDesign (d);
}

void IirFilter::applyDesign (const IirDesign& d)
{
    feedback = d.denominator;
    feedforward = d.numerator;
    // Going from order 1 to 2 appends a zero state; going back drops the last one.
    for (auto& s : channelStates)
        s.resize (feedback.size(), 0.0f);
}

float IirFilter::process (int channel, float x) noexcept
{
    if (! enabled)
        return 0.0f;
    if (dirty)
        design(); // only reached before the owner's prepare designed it
    const size_t order = feedback.size();
    if (order == 0)
        return 0.0f;
    auto& s = channelStates[(size_t) channel];
    // The numerator list must be one entry longer than the feedback list, as the indexing here
    // relies on it.
    const float y = feedforward[0] * x + s[0];
    // Ascending order matters: each state takes the next one's value from the previous sample. At
    // order 1 the loop is skipped and the line after it does the whole update.
    for (size_t i = 0; i + 1 < order; ++i)
        s[i] = feedforward[i + 1] * x - feedback[i] * y + s[i + 1];
    s[order - 1] = feedforward[order] * x - feedback[order - 1] * y;
    return y;
}
} // namespace nodewharf
