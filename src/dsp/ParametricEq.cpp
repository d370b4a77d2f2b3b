/*
 * Runs a stereo signal through a chain of bell filters whose frequency, gain and Q follow ramped
 * settings and per-sample CVs. Init sets the ramp lengths, and each push of settings gives the
 * ramps their targets. A tick cleans the CVs, calls `update` only when a ramp, a CV or the patch
 * mask requires it, and adds each active band's weighted band-pass to the signal. `updateBand`
 * leaves its results in the band, so the audio path reads only cached values.
 */
#include "dsp/ParametricEq.h"

#include "dsp/RampTarget.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

namespace nodewharf
{
namespace
{
using namespace parametricEqModule;

constexpr double pi = juce::MathConstants<double>::pi;
constexpr double lowestFrequency = 20.0;
constexpr double highestFrequency = 20000.0;
constexpr double lowestQ = 0.1;
constexpr double highestQ = 10.0;

inline double finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? (double) x : 0.0;
}

inline float cvOf (const ParametricEqCvs& cvs, int band, int value) noexcept
{
    return cvs[(size_t) (valuesPerBand * band + value)];
}

// With three values per band the 7 covers one band's CV bits: band 1 gives 7 << 3, bits 3 to 5.
constexpr uint32_t bandMask (int band)
{
    return 7u << (valuesPerBand * band);
}

/** Steps 2 and 3 of an update for one band: effective values, activity and section. */
void updateBand (ParametricEqState& state, ParametricEqBand& band, int b, const ParametricEqCvs& cvs,
                 uint32_t mask) noexcept
{
    const double rate = state.sampleRate;
    // The CV counts octaves: 1000 Hz with a CV of 1 gives 2000 Hz. The upper limit, 15200 Hz at a
    // rate of 32000, keeps the tangent's argument below pi / 2.
    const double f =
        std::clamp (band.frequency.getCurrentValue()
                        * std::exp2 (std::clamp ((double) cvOf (cvs, b, bandFrequency), -16.0, 16.0)),
                    lowestFrequency, std::min (0.475 * rate, highestFrequency));
    const double gain =
        std::clamp (band.gain.getCurrentValue() + 12.0 * (double) cvOf (cvs, b, bandGain), -24.0, 24.0);
    const double q = std::clamp (band.q.getCurrentValue()
                                     * std::exp2 (std::clamp ((double) cvOf (cvs, b, bandQ), -16.0, 16.0)),
                                 lowestQ, highestQ);
    // Stored before the activity test, so an inactive band still reports its values.
    band.effective = { f, gain, q };

    const double mix = band.activeMix.getCurrentValue();
    // At 0 dB the weight is zero, so skipping the band leaves the sound as it is. A patched band
    // that is not bypassed runs on, so its states already follow the signal when a CV moves the
    // gain.
    const bool active = mix != 0.0 && (gain != 0.0 || (mask & bandMask (b)) != 0);
    if (! active)
    {
        // A band that comes back later starts from silence, not from stale states.
        if (band.active)
            band.states = {};
        band.active = false;
        return;
    }
    band.active = true;
    if (f != band.gFrequency)
    {
        band.g = std::tan (pi * f / rate);
        band.gFrequency = f;
    }
    if (gain != band.aGain)
    {
        // At +12 dB A is about 1.995 and A^2 about 3.98, so with Q 1 and a full mix k is about
        // 0.501 and the weight about 1.49.
        band.a = std::pow (10.0, gain / 40.0);
        band.aGain = gain;
    }
    const double k = 1.0 / (q * band.a);
    band.coefficients = trapezoidalSvfCoefficients (band.g, k);
    band.gainTerm = mix * k * (band.a * band.a - 1.0);
}

void update (ParametricEqState& state, const ParametricEqCvs& cvs, uint32_t mask) noexcept
{
    // The flag as it was on entry: when the last ramp lands, `rampsActive` falls, but the bands
    // must still be computed for the final values.
    const bool ramped = state.rampsActive;
    if (ramped)
    {
        bool running = false;
        for (auto& band : state.bands)
        {
            band.frequency.getNextValue();
            band.q.getNextValue();
            band.gain.getNextValue();
            band.activeMix.getNextValue();
            running = running || band.frequency.isSmoothing() || band.q.isSmoothing()
                      || band.gain.isSmoothing() || band.activeMix.isSmoothing();
        }
        state.rampsActive = running;
    }
    state.activeBands = 0;
    for (int b = 0; b < bandCount; ++b)
    {
        auto& band = state.bands[(size_t) b];
        const bool cvChanged = cvOf (cvs, b, bandFrequency) != cvOf (state.lastCvs, b, bandFrequency)
                               || cvOf (cvs, b, bandGain) != cvOf (state.lastCvs, b, bandGain)
                               || cvOf (cvs, b, bandQ) != cvOf (state.lastCvs, b, bandQ);
        // The mask counts too, since patching a cable that carries 0 changes no CV but can make a
        // 0 dB band active.
        if (! state.updated || ramped || cvChanged || ((mask ^ state.lastMask) & bandMask (b)) != 0)
            updateBand (state, band, b, cvs, mask);
        state.activeBands += band.active ? 1 : 0;
    }
    state.lastCvs = cvs;
    state.lastMask = mask;
    state.updated = true;
}

inline StereoFrame tick (ParametricEqState& state, float left, float right, const ParametricEqCvs& rawCvs,
                         uint32_t mask) noexcept
{
    ParametricEqCvs cvs;
    // Cleaned before the comparison below: a NaN is unequal to itself and would force an update on
    // every sample.
    for (size_t i = 0; i < cvs.size(); ++i)
        cvs[i] = std::isfinite (rawCvs[i]) ? rawCvs[i] : 0.0f;
    if (state.rampsActive || ! state.updated || mask != state.lastMask || cvs != state.lastCvs)
        update (state, cvs, mask);

    // L and R side by side in two lanes, each band's section in its trapezoidal form.
    __m128d x = _mm_setr_pd (finiteOrZero (left), finiteOrZero (right));
    if (state.activeBands > 0)
        for (auto& band : state.bands)
        {
            if (! band.active)
                continue;
            const auto& c = band.coefficients;
            const __m128d a1 = _mm_set1_pd (c.a1), a2 = _mm_set1_pd (c.a2), a3 = _mm_set1_pd (c.a3);
            const __m128d s1 = _mm_loadu_pd (band.states[0].data());
            const __m128d s2 = _mm_loadu_pd (band.states[1].data());
            // The band-pass and low-pass outputs come from the old states and the input; each new
            // state is then twice its output minus the old state.
            const __m128d e = _mm_sub_pd (x, s2);
            const __m128d bp = _mm_add_pd (_mm_mul_pd (a1, s1), _mm_mul_pd (a2, e));
            const __m128d lp = _mm_add_pd (_mm_add_pd (s2, _mm_mul_pd (a2, s1)), _mm_mul_pd (a3, e));
            _mm_storeu_pd (band.states[0].data(), _mm_sub_pd (_mm_add_pd (bp, bp), s1));
            _mm_storeu_pd (band.states[1].data(), _mm_sub_pd (_mm_add_pd (lp, lp), s2));
            // The bands are in series: the next active one filters this sum.
            x = _mm_add_pd (x, _mm_mul_pd (_mm_set1_pd (band.gainTerm), bp));
        }
    return { (float) _mm_cvtsd_f64 (x), (float) _mm_cvtsd_f64 (_mm_unpackhi_pd (x, x)) };
}
} // namespace

void parametricEqInit (ParametricEqState& state, double sampleRate)
{
    state = ParametricEqState {};
    state.sampleRate = validSampleRate (sampleRate);
    const int ramp = (int) std::floor (0.015 * state.sampleRate);
    const int bypassRamp = (int) std::floor (0.005 * state.sampleRate);
    for (auto& band : state.bands)
    {
        // A multiplicative ramp cannot work from zero, and `reset` keeps the target set here. Gain
        // and mix stay at 0, which leaves the bands inactive.
        band.frequency.setCurrentAndTargetValue (1000.0);
        band.q.setCurrentAndTargetValue (1.0);
        band.frequency.reset (ramp);
        band.q.reset (ramp);
        band.gain.reset (ramp);
        band.activeMix.reset (bypassRamp);
    }
}

void parametricEqSetParameters (ParametricEqState& state, const ParametricEqSettings& settings) noexcept
{
    for (int b = 0; b < bandCount; ++b)
    {
        auto& band = state.bands[(size_t) b];
        const auto& s = settings[(size_t) b];
        // The multiplicative ramps need positive values: the parameters' own ranges.
        const double f = std::isfinite (s.frequency)
                             ? std::clamp ((double) s.frequency, lowestFrequency, highestFrequency)
                             : 1000.0;
        const double gain = std::isfinite (s.gain) ? std::clamp ((double) s.gain, -24.0, 24.0) : 0.0;
        const double q = std::isfinite (s.q) ? std::clamp ((double) s.q, lowestQ, highestQ) : 1.0;
        const double active = s.bypassed ? 0.0 : 1.0;
        // The first push jumps, so the bands do not sweep in from their defaults.
        if (state.pushed)
        {
            setRampTarget (band.frequency, f);
            setRampTarget (band.gain, gain);
            setRampTarget (band.q, q);
            setRampTarget (band.activeMix, active);
        }
        else
        {
            band.frequency.setCurrentAndTargetValue (f);
            band.gain.setCurrentAndTargetValue (gain);
            band.q.setCurrentAndTargetValue (q);
            band.activeMix.setCurrentAndTargetValue (active);
        }
    }
    state.pushed = true;
    // Set even when the values jumped: it makes the next tick recompute the bands, and that update
    // clears it if nothing is smoothing.
    state.rampsActive = true;
}

StereoFrame parametricEqTick (ParametricEqState& state, float left, float right, const ParametricEqCvs& cvs,
                              uint32_t cvMask) noexcept
{
    return tick (state, left, right, cvs, cvMask);
}

void parametricEqProcessBlock (ParametricEqState& state, const float* inL, const float* inR,
                               const std::array<const float*, parametricEqCvCount>& cvs, uint32_t cvMask,
                               float* outL, float* outR, int n) noexcept
{
    ParametricEqCvs values {};
    for (int i = 0; i < n; ++i)
    {
        for (size_t c = 0; c < values.size(); ++c)
            values[c] = cvs[c] != nullptr ? cvs[c][i] : 0.0f;
        const auto out = tick (state, inL[i], inR[i], values, cvMask);
        outL[i] = out.left;
        outR[i] = out.right;
    }
}
} // namespace nodewharf
