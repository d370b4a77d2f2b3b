/*
 * Filters the difference between the two channels and leaves their sum alone, so whatever the
 * filter removes becomes mono. Each frame is split into mid and side, the side goes through one or
 * two state-variable sections, and left and right are rebuilt as mid plus and minus the result.
 * Coefficients are recomputed only while the cutoff glides or when it is set directly.
 * Initialisation also restores the default mode, so a mode must be chosen after it.
 */
#include "dsp/BassMono.h"

#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double pi = juce::MathConstants<double>::pi;
constexpr double lowestCutoff = 1.0;

void updateCoefficients (BassMonoState& s) noexcept
{
    s.g = std::tan (pi * s.cutoff / s.sampleRate);
    s.d = 1.0 / (1.0 + s.k * s.g + s.g * s.g);
}

struct SectionOutputs
{
    double high, band, low;
};

// Solves hp = x - k bp - lp for the current sample, where bp and lp themselves depend on hp; d is
// the reciprocal that closes this loop. s1 and s2 carry the integrators to the next sample.
inline SectionOutputs section (const BassMonoState& s, double& s1, double& s2, double x) noexcept
{
    const double hp = (x - (s.g + s.k) * s1 - s2) * s.d;
    const double bp = s.g * hp + s1;
    s1 = bp + s.g * hp;
    const double lp = s.g * bp + s2;
    s2 = lp + s.g * bp;
    return { hp, bp, lp };
}

inline StereoFrame tick (BassMonoState& s, float left, float right) noexcept
{
    if (s.cutoffRamp.isSmoothing())
    {
        s.cutoff = s.cutoffRamp.getNextValue();
        updateCoefficients (s);
    }
    // Replaced before the comparison and the filter, since one NaN would stay in the integrators
    // for good.
    left = std::isfinite (left) ? left : 0.0f;
    right = std::isfinite (right) ? right : 0.0f;
    if (! s.started)
    {
        if (left == right)
            return { left, right };
        s.started = true;
    }

    const double side = 0.5 * ((double) left - (double) right);
    const double mid = 0.5 * ((double) left + (double) right);
    const auto first = section (s, s.states[0], s.states[1], side);
    // The low-pass and high-pass modes run two equal Butterworth sections in series; their sum has
    // the phase of the single-section all-pass.
    double filtered;
    if (s.mode == bassMonoAllPass)
        filtered = first.high + first.low - s.k * first.band;
    else if (s.mode == bassMonoHighPass)
        filtered = section (s, s.states[2], s.states[3], first.high).high;
    else
        filtered = section (s, s.states[2], s.states[3], first.low).low;
    return { (float) (mid + filtered), (float) (mid - filtered) };
}
} // namespace

void bassMonoInit (BassMonoState& state, double sampleRate)
{
    state = BassMonoState {};
    state.sampleRate = validSampleRate (sampleRate);
    state.maxCutoff = 0.45 * state.sampleRate;
    state.cutoffRamp.reset ((int) std::floor (0.02 * state.sampleRate));
    state.cutoffRamp.setCurrentAndTargetValue (state.cutoff);
    updateCoefficients (state);
}

void bassMonoSetCutoff (BassMonoState& state, float cutoff) noexcept
{
    const double target = std::isfinite (cutoff) ? std::clamp ((double) cutoff, lowestCutoff, state.maxCutoff)
                                                 : state.cutoffRamp.getTargetValue();
    if (state.pushed)
    {
        state.cutoffRamp.setTargetValue (target);
        return;
    }
    // The tick refreshes coefficients only during a glide, so a direct jump must do it here.
    state.cutoffRamp.setCurrentAndTargetValue (target);
    state.cutoff = target;
    updateCoefficients (state);
    state.pushed = true;
}

StereoFrame bassMonoTick (BassMonoState& state, float left, float right) noexcept
{
    return tick (state, left, right);
}

void bassMonoProcessBlock (BassMonoState& state, const float* inL, const float* inR, float* outL, float* outR,
                           int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto out = tick (state, inL[i], inR[i]);
        outL[i] = out.left;
        outR[i] = out.right;
    }
}
} // namespace nodewharf
