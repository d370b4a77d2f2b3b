/*
 * Mixes a stereo input with a copy delayed by a swept bucket-brigade line. The state has to be
 * initialised before the first tick, which its constructor takes care of. Within a tick the
 * settings pass through ramps, the input passes through hiss and two filters into the line, and
 * the line's output passes through two low-passes into the mix. Phase, ramps, filters and line
 * contents all live in the state, so consecutive blocks join without a break.
 */
#include "dsp/Chorus.h"

#include "dsp/FastMath.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double pi = juce::MathConstants<double>::pi;
constexpr int stages = 256;
constexpr float wetBoost = 1.4125375f; // +3 dB
/** log2 of 3.22289156626506: the triangle sweeps the delay from 1.66 to 5.35 ms exponentially. */
constexpr double log2DelaySpan = 1.6883556499415844;

/** LFO rates in Hz by model ("J6", "J60") and mode (I, II, I+II). */
constexpr float modeRates[2][3] = { { 0.4f, 0.67f, 8.06f }, { 0.513f, 0.863f, 9.75f } };

// Six milliseconds leave room above the longest sweep of 5.35 ms; at 44100 Hz this gives 265 + 4 =
// 269.
int maxDelayFor (double sampleRate)
{
    return (int) std::lround (0.006 * validSampleRate (sampleRate)) + 4;
}

// Limiting the cutoff to 0.49 of the sample rate keeps the tangent's argument below pi / 2, beyond
// which it turns negative. At 32 kHz the 18 kHz stage is therefore tuned to 15.68 kHz.
float stageCoefficient (double fs, double hz)
{
    const double g = std::tan (pi * std::min (0.49 * fs, hz) / fs);
    return (float) (g / (g + 1.0));
}

/** The one-pole low-pass step; `state` moves on. */
float lowPass (float& state, float x, float coefficient) noexcept
{
    // Trapezoidal integration: the output is one step `u` past the old state and the new state
    // two. From state 0 with x = 1 and coefficient 0.5, the output is 0.5 and the state becomes 1.
    const float u = (x - state) * coefficient;
    const float lp = u + state;
    state = lp + u;
    return lp;
}
} // namespace

ChorusState::ChorusState (double rate, int64_t seed)
    : line (maxDelayFor (rate))
{
    chorusInit (*this, rate, seed);
}

void chorusInit (ChorusState& s, double rate, int64_t seed)
{
    const double fs = validSampleRate (rate);
    s.sampleRate = fs;
    s.lfoPhase = 0.0;
    // Makes the first tick jump the ramps to its settings instead of gliding up from 0 for 10 ms.
    s.started = false;
    s.random.setSeed (seed);
    s.pinkFilter = PinkNoiseFilter {};
    s.line.setStageCount (stages);
    s.line.prepare (fs, 2);
    s.inputHighPass = { 0.0f, 0.0f, stageCoefficient (fs, 15.9155) };
    s.inputLowPass = { 0.0f, 0.0f, stageCoefficient (fs, 7234.3154) };
    s.outputLowPassA = { 0.0f, 0.0f, stageCoefficient (fs, 18000.0) };
    s.outputLowPassB = { 0.0f, 0.0f, stageCoefficient (fs, 6020.0) };
    s.pinkFilter.prepare (fs);
    for (auto* ramp : { &s.lfoRateRamp, &s.mixRamp, &s.noiseRamp, &s.crossRamp })
    {
        ramp->reset (fs, 0.01);
        ramp->setCurrentAndTargetValue (0.0f);
    }
}

StereoFrame chorusTick (ChorusState& s, float inL, float inR, int mode, bool model, float rate, float noise,
                        float mix) noexcept
{
    const int m = std::clamp (mode, 0, 2);
    // The order here must match `ramps` below, since the two are paired by index. Noise is squared
    // for finer control near 0: 0.5 gives 0.025.
    const float targets[] = { rate * modeRates[model ? 1 : 0][m], mix, noise * noise * 0.1f,
                              m == (int) ChorusMode::both ? 1.0f : 0.0f };
    ChorusState::Ramp* ramps[] = { &s.lfoRateRamp, &s.mixRamp, &s.noiseRamp, &s.crossRamp };
    for (int i = 0; i < 4; ++i)
    {
        if (! s.started)
            ramps[i]->setCurrentAndTargetValue (targets[i]);
        ramps[i]->setTargetValue (targets[i]);
    }
    s.started = true;

    const float wetMix = s.mixRamp.getNextValue();
    const float cross = s.crossRamp.getNextValue();
    const float n = s.noiseRamp.getNextValue();
    // Without noise neither the generator nor the filter moves, so the hiss resumes where it stopped.
    const float hiss = n != 0.0f ? s.pinkFilter.process (2.0f * s.random.nextFloat() - 1.0f) * n : 0.0f;
    // Runs from 3.3 ms at phase 0 to 3.7 ms at phase 0.5. While `cross` is 0 the value has no
    // weight in the delay, so the cosine and power are skipped.
    const double vibrato =
        cross != 0.0f ? 0.0033 * std::pow (1.1212121212121213, 0.5 - 0.5 * std::cos (2.0 * pi * s.lfoPhase))
                      : 0.0;
    // Both gains are full at mix 0.5 and only one falls on either side: 0.25 gives dry 1 and wet
    // 0.5, 0.75 gives dry 0.5 and wet 1, before the boost.
    const float dry = std::min (1.0f, 2.0f * (1.0f - wetMix));
    const float wet = std::min (1.0f, 2.0f * wetMix) * wetBoost;

    const auto condition = [&] (float in, float& high, float& low)
    {
        const float x = in + hiss;
        // `high` stores a low-pass state; subtracting that low-pass from the input leaves the
        // high-passed signal.
        const float lp1 = lowPass (high, x, s.inputHighPass.coefficient);
        return lowPass (low, x - lp1, s.inputLowPass.coefficient);
    };
    const float lineInput[] = { condition (inL, s.inputHighPass.left, s.inputLowPass.left),
                                condition (inR, s.inputHighPass.right, s.inputLowPass.right) };
    float wetSample[2];
    for (int i = 0; i < 2; ++i)
    {
        // The right channel runs half a cycle ahead: at phase 0 the left delay is 1.66 ms and the
        // right 5.35 ms.
        const double p = s.lfoPhase + 0.5 * i - std::floor (s.lfoPhase + 0.5 * i);
        const double tri = 1.0 - 2.0 * std::abs (p - 0.5);
        const double d = 0.00166 * fastmath::exp2 (tri * log2DelaySpan);
        const double T = d + (vibrato - d) * cross;
        // The clock setting takes no channel, so it is renewed for each one before its read and
        // write.
        s.line.setClockRate ((double) stages / (2.0 * T));
        s.line.updateClock();
        wetSample[i] = s.line.read (i);
        s.line.write (i, lineInput[i]);
    }
    // Advanced only after both channels have used the phase. One subtraction is enough to wrap, as
    // a cycle lasts many samples.
    s.lfoPhase += s.lfoRateRamp.getNextValue() / s.sampleRate;
    if (s.lfoPhase >= 1.0)
        s.lfoPhase -= 1.0;

    const float wetL = lowPass (s.outputLowPassB.left,
                                lowPass (s.outputLowPassA.left, wetSample[0], s.outputLowPassA.coefficient),
                                s.outputLowPassB.coefficient);
    const float wetR = lowPass (s.outputLowPassB.right,
                                lowPass (s.outputLowPassA.right, wetSample[1], s.outputLowPassA.coefficient),
                                s.outputLowPassB.coefficient);
    return { inL * dry + wetL * wet, inR * dry + wetR * wet };
}

void chorusProcessBlock (ChorusState& state, int mode, bool model, float rate, float noise, float mix,
                         const float* inL, const float* inR, float* outL, float* outR, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        // Both inputs of a frame are read before either output is written, so the outputs may be
        // the input buffers.
        const auto out = chorusTick (state, inL[i], inR[i], mode, model, rate, noise, mix);
        outL[i] = out.left;
        outR[i] = out.right;
    }
}

float chorusDisplayPhase (const ChorusState& state) noexcept
{
    return (float) state.lfoPhase;
}
} // namespace nodewharf
