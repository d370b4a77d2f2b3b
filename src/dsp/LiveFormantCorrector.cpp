/*
 * Reshapes the spectral envelope of a pitch-shifted signal, one frame at a time. `process`
 * measures the power of the unshifted input per band, and at intervals `updateTargets` turns those
 * envelopes and the wanted shift into a gain per band; the shifted signal then runs through the
 * peaking stages in series with those gains smoothed. `prepare` has to run first, since it sets
 * the band count, coefficients and hold length that `reset` leaves in place.
 */
#include "dsp/LiveFormantCorrector.h"

#include "dsp/SampleRate.h"
#include "dsp/Smoothing.h"

#include <algorithm>
#include <cmath>
#include <xmmintrin.h>

namespace nodewharf
{
namespace
{
constexpr double pi = juce::MathConstants<double>::pi;
// Both constants are 1 / (2Q), so the smaller one is the narrower band: 1 / (2 x 0.08) = 6.25.
constexpr double analysisQ = 0.275;
constexpr double correctionQ = 0.08;
/** Semitones in a third of an octave, the band spacing. */
constexpr float semitonesPerBand = 4.0f;
constexpr int32_t updateInterval = 32;

struct BandPass
{
    float b0, c1, c2;
};

/** Constant-peak band-pass at `hz`: b0 = a / (1 + a), b1 = 0, b2 = -b0, with a = q sin w. */
BandPass bandPass (double hz, double sampleRate, double q)
{
    const double w = 2.0 * pi * hz / sampleRate;
    const double a = q * std::sin (w);
    // The feedback coefficients are stored with their signs flipped, so that the step adds them.
    return { (float) (a / (1.0 + a)), (float) (2.0 * std::cos (w) / (1.0 + a)),
             (float) ((a - 1.0) / (1.0 + a)) };
}

/** One transposed direct form II step: y = b0 x + s1; s1 = c1 y + s2; s2 = c2 y - b0 x. */
float bandPassStep (float x, float b0, float c1, float c2, float& s1, float& s2) noexcept
{
    const float y = b0 * x + s1;
    s1 = c1 * y + s2;
    s2 = c2 * y - b0 * x;
    return y;
}

// Reads between bands: 2.5 is halfway from band 2 to band 3. `x` must lie within the bands; at the
// last one both neighbours are the same.
float envelopeAt (const LiveFormantCorrector& c, float x) noexcept
{
    const auto i = (size_t) x;
    const size_t next = std::min (i + 1, (size_t) c.bandCount - 1);
    return c.envelope[i] + (c.envelope[next] - c.envelope[i]) * (x - (float) i);
}

void updateTargets (LiveFormantCorrector& c, float semitones, float correction) noexcept
{
    const auto last = (float) (c.bandCount - 1);
    const float sigma = semitones / semitonesPerBand;
    const float epsilon = correction / semitonesPerBand;
    for (size_t j = 0; j < c.bandCount; ++j)
    {
        // Where band j's content came from before the transposition, and where its envelope should come from.
        const float source = std::clamp ((float) j - sigma, 0.0f, last);
        // Transposed up 12 semitones with formants preserved, sigma is 3 and epsilon -3: band 9
        // holds content from band 6 but should have the envelope of band 9.
        const float wanted = std::clamp ((float) j - sigma - epsilon, 0.0f, last);
        const float r = std::clamp ((envelopeAt (c, wanted) + 1e-9f) / (envelopeAt (c, source) + 1e-9f),
                                    1.0f / 64.0f, 64.0f);
        // The ratio is one of powers, and an exponent of 0.5 would give the full amplitude ratio;
        // 0.38 applies less. Equal envelopes, or silence in both, give 1 and thus a target of 0,
        // which leaves the stage neutral.
        c.bands[j].target = std::pow (r, 0.38f) - 1.0f;
    }
}
} // namespace

void LiveFormantCorrector::prepare (double rate)
{
    const double fs = validSampleRate (rate);
    *this = LiveFormantCorrector {};
    // At 8 kHz the limit is 3600 Hz, which leaves 15 bands.
    while (bandCount < (uint64_t) maxBands && 125.0 * std::exp2 ((double) bandCount / 3.0) < 0.45 * fs)
    {
        const double hz = 125.0 * std::exp2 ((double) bandCount / 3.0);
        const auto analysis = bandPass (hz, fs, analysisQ);
        analysisB0[bandCount] = analysis.b0;
        analysisC1[bandCount] = analysis.c1;
        analysisC2[bandCount] = analysis.c2;
        const auto correction = bandPass (hz, fs, correctionQ);
        bands[bandCount].b0 = correction.b0;
        bands[bandCount].c1 = correction.c1;
        bands[bandCount].c2 = correction.c2;
        ++bandCount;
    }
    envelopeCoefficient = onePoleCoefficient (fs, 0.012);
    gainCoefficient = onePoleCoefficient (fs, 0.003);
    holdLength = (uint32_t) std::ceil (0.05 * fs);
}

void LiveFormantCorrector::reset() noexcept
{
    envelope = {};
    analysisS1Left = {};
    analysisS2Left = {};
    analysisS1Right = {};
    analysisS2Right = {};
    for (auto& band : bands)
    {
        band.s1Left = band.s1Right = band.s2Left = band.s2Right = 0.0f;
        band.gain = band.target = 0.0f;
    }
    holdCount = 0;
    // Makes the next processed frame compute targets at once.
    updateCountdown = 0;
}

StereoFrame LiveFormantCorrector::process (StereoFrame dry, StereoFrame shifted, float semitones,
                                           bool preserveFormants, float formantShift) noexcept
{
    // A broken control counts as no correction rather than reaching the band positions.
    if (! (std::isfinite (semitones) && std::isfinite (formantShift)))
        semitones = formantShift = 0.0f;
    const float correction = formantShift - (preserveFormants ? semitones : 0.0f);
    if (std::abs (correction) > 0.001f)
    {
        holdCount = holdLength;
    }
    else
    {
        if (holdCount == 0)
            return shifted;
        // During the hold the correction is about 0, so the targets go to about 0 and the 3 ms
        // smoothing has long settled when the cascade is dropped, which avoids a jump.
        if (--holdCount == 0)
        {
            reset();
            return shifted;
        }
    }

    // The analysis bands are independent: four at a time, each lane as the scalar step would be.
    const __m128 xL = _mm_set1_ps (dry.left), xR = _mm_set1_ps (dry.right);
    const __m128 smoothing = _mm_set1_ps (envelopeCoefficient);
    for (size_t b = 0; b < bandCount; b += 4)
    {
        const __m128 b0 = _mm_loadu_ps (&analysisB0[b]);
        const __m128 c1 = _mm_loadu_ps (&analysisC1[b]);
        const __m128 c2 = _mm_loadu_ps (&analysisC2[b]);
        const __m128 b0xL = _mm_mul_ps (b0, xL), b0xR = _mm_mul_ps (b0, xR);
        const __m128 yL = _mm_add_ps (b0xL, _mm_loadu_ps (&analysisS1Left[b]));
        const __m128 yR = _mm_add_ps (b0xR, _mm_loadu_ps (&analysisS1Right[b]));
        // The first state needs the old second state, so it is stored before the second is
        // replaced.
        _mm_storeu_ps (&analysisS1Left[b],
                       _mm_add_ps (_mm_mul_ps (c1, yL), _mm_loadu_ps (&analysisS2Left[b])));
        _mm_storeu_ps (&analysisS1Right[b],
                       _mm_add_ps (_mm_mul_ps (c1, yR), _mm_loadu_ps (&analysisS2Right[b])));
        _mm_storeu_ps (&analysisS2Left[b], _mm_sub_ps (_mm_mul_ps (c2, yL), b0xL));
        _mm_storeu_ps (&analysisS2Right[b], _mm_sub_ps (_mm_mul_ps (c2, yR), b0xR));
        const __m128 power = _mm_add_ps (_mm_mul_ps (yL, yL), _mm_mul_ps (yR, yR));
        const __m128 e = _mm_loadu_ps (&envelope[b]);
        _mm_storeu_ps (&envelope[b], _mm_add_ps (e, _mm_mul_ps (_mm_sub_ps (power, e), smoothing)));
    }

    if (--updateCountdown <= 0)
    {
        updateCountdown = updateInterval;
        updateTargets (*this, semitones, correction);
    }

    auto x = shifted;
    for (size_t k = 0; k < bandCount; ++k)
    {
        auto& band = bands[k];
        band.gain += (band.target - band.gain) * gainCoefficient;
        // Each stage filters the output of the one before, so the gains multiply where bands
        // overlap.
        const float yL = bandPassStep (x.left, band.b0, band.c1, band.c2, band.s1Left, band.s2Left);
        const float yR = bandPassStep (x.right, band.b0, band.c1, band.c2, band.s1Right, band.s2Right);
        x.left += band.gain * yL;
        x.right += band.gain * yR;
    }
    return x;
}
} // namespace nodewharf
