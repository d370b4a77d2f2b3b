/*
 * Feeds each channel to two resonant state-variable peaks, one below and one above a shared
 * cutoff, and saturates the mean of their outputs. A tick first glides the settings and response
 * weights, then refreshes the coefficients whose settings moved, then drives both inputs through a
 * tanh and filters left and right in turn, the two peaks of a side in one SSE register. Preparing
 * comes first, because the glide and the filter tangents depend on the sample rate it stores.
 */
#include "dsp/QuadPeakFilter.h"

#include "dsp/FastMath.h"
#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

namespace nodewharf
{
namespace
{
using namespace quadPeak;

constexpr double pi = juce::MathConstants<double>::pi;
constexpr double flushBelow = 1e-20;
/** Weights this close to 0 or 1 land there, so a finished crossfade leaves no endless denormal tail. */
constexpr double weightSnap = 1e-12;

float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}
/** Lanes below the flush threshold in magnitude become 0. */
__m128d flushed (__m128d x) noexcept
{
    // Masking out the sign bit gives the magnitude. A NaN lane fails the comparison and becomes 0
    // too, so a memory cannot stay NaN.
    const __m128d magnitude = _mm_andnot_pd (_mm_set1_pd (-0.0), x);
    return _mm_and_pd (_mm_cmpge_pd (magnitude, _mm_set1_pd (flushBelow)), x);
}

int selectedMode (float mode) noexcept
{
    return roundHalfEvenInRange (mode, lowPass, notch);
}

void glideTo (float& value, float target, double glide) noexcept
{
    // Rounding back to float brings the glide to rest: once a step is too small to change the
    // float, updateCoefficients sees no change and stops recomputing.
    value = (float) ((double) value + ((double) target - (double) value) * glide);
}

// Cutoff and spreads determine g, resonance determines k and the boost, and gain needs both, so
// either change clears coefficientsValid and the third step rebuilds gain.
void updateCoefficients (QuadPeakState& st) noexcept
{
    const auto& s = st.smoothed;
    if (! st.coefficientsValid || s.cutoff != st.usedCutoff || s.spreadL != st.usedSpreadL
        || s.spreadR != st.usedSpreadR)
    {
        const auto hz = quadPeakBandFrequencies (s, st.sampleRate);
        for (int p = 0; p < count; ++p)
            st.g[(size_t) p] = fastmath::tan (pi * hz[(size_t) p] / st.sampleRate);
        st.usedCutoff = s.cutoff;
        st.usedSpreadL = s.spreadL;
        st.usedSpreadR = s.spreadR;
        st.coefficientsValid = false;
    }
    if (s.resonance != st.usedResonance)
    {
        const double r = s.resonance;
        // The damping k falls from 2 at resonance 0 to 0.05 at 1. The boost is 0 up to resonance
        // 0.9, then rises to k + 0.35, which is 0.4 at 1.
        st.k = 1.0 / (19.5 * r * r + 0.5);
        const double amount = std::clamp ((r - 0.9) * 10.0, 0.0, 1.0);
        st.boost = amount * (st.k + 0.35);
        // At resonance 1 this scale (19.4) makes the boosted damping cross 0 at s1² + s2² = 0.36:
        // 0.4 / (1 + 19.4 x 0.36) = 0.05 = k.
        st.boostScale = st.boost > 0.0 ? 0.35 / (0.36 * st.k) : 0.0;
        st.usedResonance = s.resonance;
        st.coefficientsValid = false;
    }
    if (! st.coefficientsValid)
    {
        for (int p = 0; p < count; ++p)
        {
            const double g = st.g[(size_t) p];
            st.gain[(size_t) p] = 1.0 / ((st.k + g) * g + 1.0);
        }
        st.coefficientsValid = true;
    }
    if (s.drive != st.usedDrive)
    {
        st.driveGain = 5.0 * (double) s.drive + 1.0;
        st.inverseDriveNorm = 1.0 / std::sqrt (st.driveGain);
        st.usedDrive = s.drive;
    }
}

/** Both peaks of one side on x, side by side in two lanes (`first` is the side's low peak): each one's
    weighted mix of low-pass, band-pass, high-pass and notch, summed. */
inline double side (QuadPeakState& st, int first, double x) noexcept
{
    // `first` must be leftLow or rightLow, so that the two lanes belong to one side.
    double* s1p = st.s1.data() + first;
    double* s2p = st.s2.data() + first;
    const __m128d g = _mm_loadu_pd (st.g.data() + first);
    const __m128d k = _mm_set1_pd (st.k);
    const __m128d in = _mm_set1_pd (x);
    __m128d s1 = _mm_loadu_pd (s1p);
    __m128d s2 = _mm_loadu_pd (s2p);

    __m128d high;
    const bool boosted = st.boost > 0.0;
    if (boosted)
    {
        const __m128d e = _mm_add_pd (_mm_mul_pd (s1, s1), _mm_mul_pd (s2, s2));
        // A silent peak at full resonance is nudged so that it starts to ring.
        if (st.boost > st.k)
        {
            // With zero memories and no input, even negative damping leaves a peak at 0. The nudge
            // of 1e-4 has energy 1e-8, above the threshold, so the ring can grow from there.
            const __m128d silent = _mm_cmplt_pd (e, _mm_set1_pd (1e-12));
            s2 = _mm_or_pd (_mm_and_pd (silent, _mm_set1_pd (1e-4)), _mm_andnot_pd (silent, s2));
        }
        // Damping rises with the energy e, so a quiet ring is fed and a loud one held back: at
        // resonance 1 it runs from -0.35 in silence toward 0.05. It changes per sample, so the
        // stored gain cannot be used. The divisor below stays positive, at least about 0.97 even
        // at -0.35.
        const __m128d damping = _mm_sub_pd (
            k, _mm_div_pd (_mm_set1_pd (st.boost),
                           _mm_add_pd (_mm_mul_pd (e, _mm_set1_pd (st.boostScale)), _mm_set1_pd (1.0))));
        const __m128d dg = _mm_add_pd (damping, g);
        high = _mm_div_pd (_mm_sub_pd (_mm_sub_pd (in, _mm_mul_pd (dg, s1)), s2),
                           _mm_add_pd (_mm_mul_pd (dg, g), _mm_set1_pd (1.0)));
    }
    else
        high = _mm_mul_pd (_mm_sub_pd (_mm_sub_pd (in, _mm_mul_pd (_mm_add_pd (k, g), s1)), s2),
                           _mm_loadu_pd (st.gain.data() + first));

    // Trapezoidal integration: each integrator's output is its memory plus g times its input, and
    // the memory advances by twice that product.
    const __m128d gHigh = _mm_mul_pd (g, high);
    const __m128d u = _mm_add_pd (gHigh, s1);
    const __m128d gU = _mm_mul_pd (g, u);
    const __m128d low = _mm_add_pd (gU, s2);
    _mm_storeu_pd (s1p, flushed (_mm_add_pd (u, gHigh)));
    _mm_storeu_pd (s2p, flushed (_mm_add_pd (low, gU)));

    const __m128d band = _mm_mul_pd (u, k);
    // Without boost, low + high equals the input minus k u. With boost that sum would contain the
    // reduced damping instead of k, so the notch is formed from the band output directly.
    const __m128d notchOut = boosted ? _mm_sub_pd (in, band) : _mm_add_pd (low, high);
    const auto& w = st.weights;
    const __m128d mixed = _mm_add_pd (
        _mm_add_pd (_mm_mul_pd (_mm_set1_pd (w[lowPass]), low), _mm_mul_pd (_mm_set1_pd (w[bandPass]), band)),
        _mm_add_pd (_mm_mul_pd (_mm_set1_pd (w[highPass]), high),
                    _mm_mul_pd (_mm_set1_pd (w[notch]), notchOut)));
    const __m128d half = _mm_mul_pd (_mm_set1_pd (0.5), mixed);
    return _mm_cvtsd_f64 (half) + _mm_cvtsd_f64 (_mm_unpackhi_pd (half, half));
}

inline StereoFrame tick (QuadPeakState& st, float a, float b, const QuadPeakSettings& settings) noexcept
{
    // Rounding calls the library: only when the choice moves.
    if (! (settings.mode == st.modeSetting))
    {
        st.modeSetting = settings.mode;
        st.mode = selectedMode (settings.mode);
    }
    const int mode = st.mode;
    if (! st.initialised)
    {
        st.smoothed = settings;
        st.weights = {};
        st.weights[(size_t) mode] = 1.0;
        st.initialised = true;
    }
    auto& s = st.smoothed;
    glideTo (s.cutoff, settings.cutoff, st.glide);
    glideTo (s.resonance, settings.resonance, st.glide);
    glideTo (s.spreadL, settings.spreadL, st.glide);
    glideTo (s.spreadR, settings.spreadR, st.glide);
    glideTo (s.mode, settings.mode, st.glide);
    glideTo (s.drive, settings.drive, st.glide);
    for (int r = 0; r < responseCount; ++r)
    {
        auto& w = st.weights[(size_t) r];
        const double target = r == mode ? 1.0 : 0.0;
        // The weights move by the same fraction toward targets that sum to 1, so apart from
        // rounding their sum stays 1 during a crossfade.
        w += (target - w) * st.glide;
        if (std::abs (target - w) < weightSnap)
            w = target;
    }
    updateCoefficients (st);

    // Bad inputs are zeroed before they can reach the filter memories. At drive 1 the gain is 6
    // and the scale afterwards 0.41, so the peaks receive at most about 0.41.
    const __m128 driven = fastmath::tanh (_mm_setr_ps (
        (float) (finiteOrZero (a) * st.driveGain), (float) (finiteOrZero (b) * st.driveGain), 0.0f, 0.0f));
    alignas (16) float x[4];
    _mm_store_ps (x, driven);
    const double sumL = side (st, leftLow, x[0] * st.inverseDriveNorm);
    const double sumR = side (st, rightLow, x[1] * st.inverseDriveNorm);
    alignas (16) float out[4];
    _mm_store_ps (out, fastmath::tanh (_mm_setr_ps ((float) sumL, (float) sumR, 0.0f, 0.0f)));
    return { out[0], out[1] };
}
} // namespace

void quadPeakFilterPrepare (QuadPeakState& state, double sampleRate)
{
    const double rate = validSampleRate (sampleRate);
    state = QuadPeakState {};
    state.sampleRate = rate;
    state.glide = 1.0 - std::exp (-1.0 / (0.008 * rate));
}

std::array<double, quadPeak::count> quadPeakBandFrequencies (const QuadPeakSettings& settings,
                                                             double sampleRate) noexcept
{
    const double rate = validSampleRate (sampleRate);
    // The test is written so that a NaN frequency also gives 10 Hz. A cutoff of 1000 Hz with
    // spread 1 gives peaks at about 354 and 2828 Hz.
    const auto limited = [rate] (double hz) { return hz >= 10.0 ? std::min (hz, 0.45 * rate) : 10.0; };
    const double cutoff = settings.cutoff;
    const double octavesL = 1.5 * (double) settings.spreadL, octavesR = 1.5 * (double) settings.spreadR;
    return { limited (cutoff * std::exp2 (-octavesL)), limited (cutoff * std::exp2 (octavesL)),
             limited (cutoff * std::exp2 (-octavesR)), limited (cutoff * std::exp2 (octavesR)) };
}

StereoFrame quadPeakFilterTick (QuadPeakState& state, float left, float right,
                                const QuadPeakSettings& settings) noexcept
{
    return tick (state, left, right, settings);
}

void quadPeakFilterProcessBlock (QuadPeakState& state, const QuadPeakSettings& settings, const float* inL,
                                 const float* inR, float* outL, float* outR, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        // Both inputs are read before either output is written, so the output buffers may be the
        // input buffers.
        const auto out = tick (state, inL[i], inR[i], settings);
        outL[i] = out.left;
        outR[i] = out.right;
    }
}
} // namespace nodewharf
