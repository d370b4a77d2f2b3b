/*
 * Lowers the sample rate and bit depth of a stereo signal. Each tick refreshes and glides the
 * settings, decides whether this frame is captured, then filters the held pair and mixes it with
 * the input. Free-running, the capture clock is a phase built up from the rate; synced, it is the
 * position within the current step. Both modes share the phase, the held values and the random
 * generator, so switching between them carries on from the present state.
 */
#include "dsp/Decimator.h"

#include "catalogue/entries/EffectIndexes.h"
#include "dsp/DecibelGain.h"
#include "dsp/SampleRate.h"
#include "dsp/Smoothing.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
using namespace decimatorModule;

constexpr double twoPi = juce::MathConstants<double>::twoPi;

// A draw in 0..2 (not 0..1): the jitter spreads the clock either side of its rate.
float drawJitter (DecimatorState& s) noexcept
{
    // The shifts and XORs never turn a nonzero state into zero, but zero would stay zero forever,
    // so the seed must be nonzero.
    auto x = s.rngState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    s.rngState = x;
    // Dropping 8 bits leaves 24, which a float holds exactly; dividing by 2^23 gives 0 to just
    // under 2.
    return (float) (x >> 8) * (1.0f / 8388608.0f);
}

void glide (GlidedValue& v, float k) noexcept
{
    v.value = smoothTowardWithSnap (v.value, v.target, k);
}

void updateTargets (DecimatorState& s, const WorkingParameters& p) noexcept
{
    const bool first = ! s.initialised;
    if (! first && p == s.last)
        return;
    const auto changed = [&] (int index) { return first || p[(size_t) index] != s.last[(size_t) index]; };
    s.rate.target = std::max (0.001f, std::min ((float) s.sampleRate, p[rate]));
    // Recompute only on change: the powers and exp cost more than the whole tick.
    if (changed (bits))
        s.levels.target = std::exp2 (std::clamp (p[bits], 2.0f, 16.0f) - 1.0f);
    s.jitter.target = std::clamp (p[jitter], 0.0f, 1.0f);
    // The cutoff rises exponentially from 200 Hz at tone 0 to about 1.9 kHz at 0.5, held below
    // 0.45 of the sample rate. From 0.999 up the coefficient is 1, so the filter passes the held
    // value unchanged.
    if (changed (tone))
        s.toneCoeff.target =
            p[tone] >= 0.999f
                ? 1.0f
                : (float) (1.0
                           - std::exp (-twoPi
                                       * std::min (200.0 * std::exp2 (6.5 * p[tone]), 0.45 * s.sampleRate)
                                       / s.sampleRate));
    s.mix.target = std::clamp (p[mix], 0.0f, 1.0f);
    if (changed (level))
        s.gain.target = gainAboveFloor (p[level]);
    s.last = p;
    if (first)
    {
        // The first call starts every value at its target, so nothing glides up from its default.
        for (auto* v : { &s.rate, &s.levels, &s.jitter, &s.toneCoeff, &s.mix, &s.gain })
            v->value = v->target;
        s.initialised = true;
    }
}

float quantise (float x, float q) noexcept
{
    const float n = std::round (q * x); // halves away from zero
    // `q` is the number of steps on each side of zero: 8 bits give 128, so the output spans -1 to
    // 127/128 and an input of 1 becomes 0.9921875.
    return std::clamp (n, -q, q - 1.0f) / q;
}

float toneStep (float& tone, float held, float coeff) noexcept
{
    tone += (held - tone) * coeff;
    // Ends a decaying tail at 0 before it reaches subnormal floats, which can be slow to compute
    // with.
    if (std::abs (tone) < 1.0e-20f)
        tone = 0.0f;
    return tone;
}
} // namespace

void decimatorPrepare (DecimatorState& state, double sampleRate)
{
    state = DecimatorState {};
    state.sampleRate = validSampleRate (sampleRate);
    state.k = onePoleCoefficient (state.sampleRate, 0.005);
}

StereoFrame decimatorTick (DecimatorState& s, float inL, float inR, const WorkingParameters& params,
                           const ClockPosition* clock) noexcept
{
    updateTargets (s, params);
    for (auto* v : { &s.rate, &s.levels, &s.jitter, &s.toneCoeff, &s.mix, &s.gain })
        glide (*v, s.k);

    bool capture = false;
    if (clock != nullptr)
    {
        double p = clock->position;
        // The small nudge counts a position such as 3.9999999999 as step 4. The snap to the
        // nearest integer below must agree with it, or that step would begin with a phase near 1.
        const auto count = (int64_t) std::floor (p + 1.0e-9);
        const bool fresh = ! s.wasSynced || clock->stepBeats != s.lastStepBeats;
        const double nearest = std::round (p);
        if (std::abs (p - nearest) <= 1.0e-9)
            p = nearest;
        s.phase = p - std::floor (p);
        if (fresh || count != s.lastStepCount)
        {
            // At full jitter the hold point falls between 0 and 0.9 of the step; without jitter it
            // is the step's start.
            s.threshold = (double) drawJitter (s) * 0.45 * s.jitter.value;
            // Switched on inside a step: wait for the next step rather than capturing mid-step.
            s.heldThisStep = fresh && s.phase > s.threshold;
        }
        // `heldThisStep` limits a step to one capture, taken on the first tick at or past the hold
        // point.
        capture = ! s.heldThisStep && s.threshold <= s.phase + 1.0e-10;
        if (capture)
            s.heldThisStep = true;
        s.lastStepCount = count;
        s.lastStepBeats = clock->stepBeats;
    }
    else
    {
        capture = s.phase >= 1.0;
    }
    s.wasSynced = clock != nullptr;

    if (capture)
    {
        // Keeping the fraction preserves the average rate: at 20000 Hz in 48000 Hz the phase
        // reaches 1.25 after three ticks, and 0.25 carries over. A synced phase is already below 1
        // and stays as it is.
        s.phase -= std::floor (s.phase);
        const float q = s.levels.value;
        s.heldL = quantise (inL, q);
        s.heldR = quantise (inR, q);
        // At full jitter the clock runs at 0.55 to just under 1.45 times its rate until the next
        // capture draws again.
        s.jitterFactor = (drawJitter (s) - 1.0f) * s.jitter.value * 0.45f + 1.0f;
    }
    // Limited to one whole period per frame, because a tick can capture only once and jitter may
    // push the rate above the sample rate.
    if (clock == nullptr)
        s.phase += std::min ((double) s.rate.value * s.jitterFactor / s.sampleRate, 1.0);

    const float m = s.mix.value;
    const float toneL = toneStep (s.toneL, s.heldL, s.toneCoeff.value);
    const float toneR = toneStep (s.toneR, s.heldR, s.toneCoeff.value);
    return { ((1.0f - m) * inL + m * toneL) * s.gain.value, ((1.0f - m) * inR + m * toneR) * s.gain.value };
}

void decimatorProcessBlock (DecimatorState& state, const WorkingParameters& params, const float* inL,
                            const float* inR, float* outL, float* outR, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto out = decimatorTick (state, inL[i], inR[i], params, nullptr);
        outL[i] = out.left;
        outR[i] = out.right;
    }
}
} // namespace nodewharf
