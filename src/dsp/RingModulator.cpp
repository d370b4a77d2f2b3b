/*
 * Multiplies a stereo signal by a carrier, either an internal oscillator or a patched signal. Each
 * tick refreshes the targets, glides every parameter one step, forms the carrier, applies it and
 * only then advances the phase. The block version is a plain loop over the tick.
 */
#include "dsp/RingModulator.h"

#include "catalogue/entries/EffectIndexes.h"
#include "dsp/DecibelGain.h"
#include "dsp/SampleRate.h"
#include "dsp/SineTable.h"
#include "dsp/Smoothing.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
using namespace ringModulatorModule;

// The first call after prepare jumps to its targets without a glide; later calls return early
// while the parameters are unchanged.
void updateTargets (RingModulatorState& s, const WorkingParameters& p) noexcept
{
    const bool first = ! s.initialised;
    if (! first && p == s.last)
        return;
    s.rate.target = std::max (0.001f, std::min ((float) (0.45 * s.sampleRate), p[rate]));
    s.bias.target = std::clamp (p[bias], 0.0f, 1.0f);
    s.shape.target = std::clamp (p[shape], 0.0f, 1.0f);
    s.spread.target = std::clamp (p[stereo], 0.0f, 1.0f);
    s.mix.target = std::clamp (p[mix], 0.0f, 1.0f);
    // Compared with the old set, so this must stay ahead of the assignment to `last`; it spares
    // the decibel conversion when only other parameters move.
    if (first || p[level] != s.last[level])
        s.gain.target = gainAboveFloor (p[level]);
    s.last = p;
    if (first)
    {
        for (auto* v : { &s.rate, &s.bias, &s.shape, &s.spread, &s.mix, &s.gain })
            v->value = v->target;
        s.initialised = true;
    }
}

float internalCarrier (double phase, float shape) noexcept
{
    const double p = phase - std::floor (phase);
    // sineLookup wraps a fraction that rounds up to the table's end back to entry 0.
    const float sine = sineLookup (p);
    // Runs from -1 at phase 0 through 0 at 0.25 to 1 at 0.5.
    const float triangle = 1.0f - 4.0f * (float) std::abs (p - 0.5);
    return sine + (triangle - sine) * shape;
}
} // namespace

void ringModulatorPrepare (RingModulatorState& state, double sampleRate)
{
    state = RingModulatorState {};
    state.sampleRate = validSampleRate (sampleRate);
    state.k = onePoleCoefficient (state.sampleRate, 0.005);
    sharedSineTable();
}

StereoFrame ringModulatorTick (RingModulatorState& s, float inL, float inR, float carrier,
                               bool carrierPatched, const WorkingParameters& params) noexcept
{
    updateTargets (s, params);
    for (auto* v : { &s.rate, &s.bias, &s.shape, &s.spread, &s.mix, &s.gain })
        v->value = smoothTowardWithSnap (v->value, v->target, s.k);

    float cL, cR;
    if (carrierPatched)
        cL = cR = std::clamp (carrier, -1.0f, 1.0f);
    else
    {
        cL = internalCarrier (s.phase, s.shape.value);
        // Full spread puts the right carrier half a cycle away. The sum may pass 1, which
        // internalCarrier wraps.
        cR = internalCarrier (s.phase + 0.5 * s.spread.value, s.shape.value);
    }
    const float b = s.bias.value, m = s.mix.value, g = s.gain.value;
    // Bias lifts the carrier towards a constant 1: with c = -1 and full mix the factor is -1 at
    // bias 0, 0 at bias 0.5 and 1 at bias 1.
    const auto channel = [&] (float c, float x) { return (((1.0f - b) * c + b) * m + (1.0f - m)) * g * x; };
    const StereoFrame out { channel (cL, inL), channel (cR, inR) };

    // Runs on while a carrier is patched, so unpatching resumes mid-cycle.
    s.phase += s.rate.value / s.sampleRate;
    s.phase -= std::floor (s.phase);
    return out;
}

void ringModulatorProcessBlock (RingModulatorState& state, const WorkingParameters& params, const float* inL,
                                const float* inR, const float* carrier, float* outL, float* outR,
                                int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto out = carrier != nullptr
                             ? ringModulatorTick (state, inL[i], inR[i], carrier[i], true, params)
                             : ringModulatorTick (state, inL[i], inR[i], 0.0f, false, params);
        outL[i] = out.left;
        outR[i] = out.right;
    }
}
} // namespace nodewharf
