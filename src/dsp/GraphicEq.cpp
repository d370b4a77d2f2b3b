/*
 * Runs a stereo signal through a chain of peaking bands, each adding a weighted band-pass of its
 * input back onto it. graphicEqPrepare comes first, because it fixes the coefficients and the
 * number of usable bands; graphicEqSetSettings then turns gains and Qs into ramp targets and marks
 * the range of bands to run. The frame and block calls share one inline tick, which advances the
 * ramps one step per frame.
 */
#include "dsp/GraphicEq.h"

#include "dsp/RampTarget.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

namespace nodewharf
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr float lowestQ = 0.25f;
constexpr float highestQ = 12.0f;

inline double finiteOrZero (float x) noexcept
{
    // A NaN or infinity let in here would stay in the bands' feedback states long after the input
    // recovered.
    return std::isfinite (x) ? (double) x : 0.0;
}

inline StereoFrame tick (GraphicEqState& state, float left, float right) noexcept
{
    // L and R side by side in two lanes.
    __m128d x = _mm_setr_pd (finiteOrZero (left), finiteOrZero (right));
    for (int b = state.first; b <= state.last; ++b)
    {
        auto& band = state.bands[(size_t) b];
        if (! band.u.isSmoothing() && band.u.getCurrentValue() == 0.0)
            continue;
        const double u = band.u.getNextValue();
        const double w = band.w.getNextValue();
        if (u == 0.0 && ! band.u.isSmoothing())
        {
            // Faded out: start clean when it returns.
            band.states = {};
            // The skip above stops both ramps of a silent band, so a bandwidth glide still under
            // way would otherwise resume from a stale value later.
            band.w.setCurrentAndTargetValue (band.w.getTargetValue());
            continue;
        }
        const __m128d h = _mm_set1_pd ((1.0 - w) * band.c);
        const __m128d wv = _mm_set1_pd (w);
        const __m128d s1 = _mm_loadu_pd (band.states[0].data());
        const __m128d s2 = _mm_loadu_pd (band.states[1].data());
        const __m128d wx = _mm_mul_pd (wv, x);
        const __m128d bp = _mm_add_pd (wx, s1);
        _mm_storeu_pd (band.states[0].data(), _mm_sub_pd (s2, _mm_mul_pd (bp, h)));
        // With s1 and s2 this is w (1 - z^-2) / (1 + (1 - w) c z^-1 + (1 - 2w) z^-2), which has a
        // gain of 1 at the centre, so the band's total gain there is 1 + u.
        _mm_storeu_pd (band.states[1].data(), _mm_sub_pd (_mm_sub_pd (_mm_setzero_pd(), wx),
                                                          _mm_mul_pd (_mm_set1_pd (1.0 - 2.0 * w), bp)));
        x = _mm_add_pd (x, _mm_mul_pd (_mm_set1_pd (u), bp));
    }
    return { (float) _mm_cvtsd_f64 (x), (float) _mm_cvtsd_f64 (_mm_unpackhi_pd (x, x)) };
}
} // namespace

void graphicEqPrepare (GraphicEqState& state, double sampleRate)
{
    const double rate = validSampleRate (sampleRate);
    // Also restores the NaN gains and clears `pushed`, so the next settings are taken without a
    // glide.
    state = GraphicEqState {};
    const int ramp = (int) std::floor (0.02 * rate);
    // Stops at the first centre too high, which works because the centres ascend. At 32000 Hz the
    // 16000 Hz band is not below half the rate, so nine bands remain.
    while (state.bandCount < graphicEqModule::bandCount
           && GraphicEqState::centres[(size_t) state.bandCount] < 0.5 * rate)
    {
        auto& band = state.bands[(size_t) state.bandCount];
        const double omega = twoPi * GraphicEqState::centres[(size_t) state.bandCount] / rate;
        band.c = -2.0 * std::cos (omega);
        band.s = 0.5 * std::sin (omega);
        band.u.reset (ramp);
        band.w.reset (ramp);
        ++state.bandCount;
    }
}

void graphicEqSetSettings (GraphicEqState& state, const GraphicEqSettings& settings) noexcept
{
    // Starts as an empty range, so the tick's loop does nothing unless a band below widens it.
    state.first = state.bandCount;
    state.last = -1;
    for (int b = 0; b < state.bandCount; ++b)
    {
        auto& band = state.bands[(size_t) b];
        const float gain = std::isfinite (settings.gains[(size_t) b]) ? settings.gains[(size_t) b] : 0.0f;
        const float q = std::isfinite (settings.qs[(size_t) b])
                            ? std::clamp (settings.qs[(size_t) b], lowestQ, highestQ)
                            : 1.0f;
        // True for the NaN of a fresh band whatever the settings, so the first push computes its
        // targets.
        if (gain != band.gain || q != band.q)
        {
            band.gain = gain;
            band.q = q;
            // For +20 dB, a is 3.162 and u is 9, a centre gain of 10; for -20 dB, u is -0.9, a
            // centre gain of 0.1.
            const double a = std::pow (10.0, (double) gain / 40.0);
            const double u = a * a - 1.0;
            const double w = band.s / ((double) q * a + band.s);
            // A band that is flat and at rest has nothing to glide from.
            if (state.pushed && (u != 0.0 || band.u.isSmoothing() || band.u.getCurrentValue() != 0.0))
            {
                setRampTarget (band.u, u);
                setRampTarget (band.w, w);
            }
            else
            {
                band.u.setCurrentAndTargetValue (u);
                band.w.setCurrentAndTargetValue (w);
            }
        }
        // A band fading to flat stays in range while it ramps.
        if (band.u.isSmoothing() || band.u.getTargetValue() != 0.0)
        {
            state.first = std::min (state.first, b);
            state.last = b;
        }
    }
    state.pushed = true;
}

StereoFrame graphicEqTick (GraphicEqState& state, float left, float right) noexcept
{
    return tick (state, left, right);
}

void graphicEqProcessBlock (GraphicEqState& state, const float* inL, const float* inR, float* outL,
                            float* outR, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto out = tick (state, inL[i], inR[i]);
        outL[i] = out.left;
        outR[i] = out.right;
    }
}
} // namespace nodewharf
