/*
 * Turns type, cutoff, q and gain into the numbers the header's per-sample step uses. The recursion
 * coefficients switch at once while the three output weights glide to their targets, so a change
 * of type crossfades the outputs of one running filter. The channel count has to be set before the
 * reset, which sizes the weight smoothers from the state vectors.
 */
#include "dsp/MultimodeSvf.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
void MultimodeSvf::setChannels (int channels)
{
    state1.assign ((size_t) channels, 0.0f);
    state2.assign ((size_t) channels, 0.0f);
}

void MultimodeSvf::update() noexcept
{
    const float product = cutoff * juce::MathConstants<float>::pi;
    const float t = (float) std::tan ((double) product / sampleRate);
    const float A = std::max (std::sqrt (std::max (gain, minGain)), 0.0f);
    const float invQ = 1.0f / q;
    float low = 0.0f, band = 0.0f, high = 0.0f;
    float newG = t, newDamping = invQ;
    switch (type)
    {
        case lowPass:
            low = 1.0f;
            break;
        case bandPass:
            band = invQ;
            break;
        case highPass:
            high = 1.0f;
            break;
        // At the centre the gain is the band weight over the damping, (A / q) / (1 / (A q)) = A
        // squared: for gain 4 and q 1, 2 / 0.5 = 4.
        case bell:
            newDamping = 1.0f / (A * q);
            low = 1.0f, band = A / q, high = 1.0f;
            break;
        case lowShelf:
            newG = t / std::sqrt (A);
            low = A * A, band = A / q, high = 1.0f;
            break;
        case highShelf:
            newG = t * std::sqrt (A);
            low = 1.0f, band = A / q, high = A * A;
            break;
        case notch:
            low = 1.0f, high = 1.0f;
            break;
        case allPass:
            low = 1.0f, band = -invQ, high = 1.0f;
            break;
        case tilt:
            newG = t * A;
            low = 1.0f / (A * A), band = invQ, high = A * A;
            break;
        // An unknown type keeps the previous coefficients and leaves the target weights at 0, so
        // the output glides down to silence.
        default:
            newG = g, newDamping = damping;
            break;
    }
    g = newG;
    damping = newDamping;
    h = 1.0f / (g * damping + 1.0f + g * g);
    gPlusDamping = damping + g;
    lowMix.setTarget (low);
    bandMix.setTarget (band);
    highMix.setTarget (high);
}

void MultimodeSvf::reset()
{
    std::fill (state1.begin(), state1.end(), 0.0f);
    std::fill (state2.begin(), state2.end(), 0.0f);
    const auto channels = (int) state1.size();
    for (auto* mix : { &lowMix, &bandMix, &highMix })
        mix->reset (sampleRate, 0.05, channels);
}

} // namespace nodewharf
