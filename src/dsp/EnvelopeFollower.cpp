/*
 * Follows the level of a stereo signal and derives an envelope, its negative, a gate and a short
 * trigger. Each tick first takes over changed parameters, then runs gain, detector and attack or
 * release smoothing, and last the gate, which depends on its own previous state.
 * envelopeFollowerPrepare must run first, as it sets the rate behind the time constants.
 */
#include "dsp/EnvelopeFollower.h"

#include "catalogue/entries/ModulationIndexes.h"
#include "dsp/DecibelGain.h"
#include "dsp/SampleRate.h"
#include "dsp/Smoothing.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
using namespace envelopeFollowerModule;

/** 3 dB below the threshold: the gate falls only there. */
constexpr float hysteresis = 0.7079458f;
constexpr float detectorLimit = 16.0f;

void updateTargets (EnvelopeFollowerState& s, const WorkingParameters& p) noexcept
{
    const bool first = ! s.initialised;
    if (! first && p == s.last)
        return;
    // The exponentials are recomputed only for a changed time. An attack of 0.01 s at 44100 Hz
    // gives 1 - exp (-1 / 441), about 0.00227.
    const auto changed = [&] (int index) { return first || p[(size_t) index] != s.last[(size_t) index]; };
    if (changed (attack))
        s.attackCoeff =
            (float) (1.0 - std::exp (-1.0 / (std::max ((double) p[attack], 0.0001) * s.sampleRate)));
    if (changed (release))
        s.releaseCoeff =
            (float) (1.0 - std::exp (-1.0 / (std::max ((double) p[release], 0.001) * s.sampleRate)));
    if (changed (gain))
        s.gain = gainAboveFloor (p[gain]);
    if (changed (threshold))
        s.threshold = gainAboveFloor (p[threshold]);
    s.amount = p[amount];
    s.last = p;
    // The first tick starts the smoothed values on their targets, so neither has to glide there.
    if (first)
    {
        s.gainSmoothed = s.gain;
        s.amountSmoothed = s.amount;
        s.initialised = true;
    }
}
} // namespace

void envelopeFollowerPrepare (EnvelopeFollowerState& state, double sampleRate)
{
    state = EnvelopeFollowerState {};
    state.sampleRate = validSampleRate (sampleRate);
    state.k = onePoleCoefficient (state.sampleRate, 0.005);
    state.detectorCoeff = onePoleCoefficient (state.sampleRate, 0.01);
}

EnvelopeFollowerOutputs envelopeFollowerTick (EnvelopeFollowerState& s, float inL, float inR,
                                              const WorkingParameters& params) noexcept
{
    updateTargets (s, params);
    s.gainSmoothed = smoothTowardWithSnap (s.gainSmoothed, s.gain, s.k);
    s.amountSmoothed = smoothTowardWithSnap (s.amountSmoothed, s.amount, s.k);

    float x = std::min (std::max (std::abs (inL), std::abs (inR)) * s.gainSmoothed, detectorLimit);
    // The mean square runs in peak mode too, so a switch to RMS finds a current value.
    s.meanSquare += (x * x - s.meanSquare) * s.detectorCoeff;
    if (params[mode] >= 0.5f)
        x = std::sqrt (std::max (s.meanSquare, 0.0f));
    s.envelope += (x - s.envelope) * (x > s.envelope ? s.attackCoeff : s.releaseCoeff);
    if (s.envelope < 1.0e-15f)
        s.envelope = 0.0f;
    if (s.meanSquare < 1.0e-30f)
        s.meanSquare = 0.0f;

    // With a threshold of 0.5 the gate opens at 0.5 and closes below about 0.354.
    const float effective = s.gate ? s.threshold * hysteresis : s.threshold;
    const bool above = s.envelope >= effective;
    // Only an opening gate starts the pulse: 44 samples at 44100 Hz, counted from this tick and
    // not cut short when the gate closes.
    if (above && ! s.gate)
        s.triggerCountdown = std::max ((int) std::lround (0.001 * s.sampleRate), 1);
    s.gate = above;

    EnvelopeFollowerOutputs out;
    if (s.triggerCountdown >= 1)
    {
        out.trigger = 1.0f;
        --s.triggerCountdown;
    }
    // The gate compares the envelope before this limit, so thresholds above 1 still work; only the
    // output is held to 0..1 before the amount scales it.
    out.envelope = s.amountSmoothed * std::clamp (s.envelope, 0.0f, 1.0f);
    out.inverted = -out.envelope;
    out.gate = above ? 1.0f : 0.0f;
    return out;
}

void envelopeFollowerProcessBlock (EnvelopeFollowerState& state, const WorkingParameters& params,
                                   const float* inL, const float* inR, float* env, float* inv, float* gate,
                                   float* trigger, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto out = envelopeFollowerTick (state, inL[i], inR[i], params);
        env[i] = out.envelope;
        inv[i] = out.inverted;
        gate[i] = out.gate;
        trigger[i] = out.trigger;
    }
}
} // namespace nodewharf
