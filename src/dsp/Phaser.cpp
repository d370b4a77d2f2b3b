/*
 * Sweeps notches through a stereo signal by mixing it with a copy sent through a chain of all-pass
 * filters. Preparation must run before the first frame, since it fills the coefficient table that
 * each channel looks up. A frame limits its settings, takes one step of each 20 ms glide and hands
 * the same glided values to both channels, which differ only in their input, LFO phase, filter
 * states and feedback memory.
 */
#include "dsp/Phaser.h"

#include "dsp/FastMath.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr double pi = juce::MathConstants<double>::pi;
/** The table spans plus or minus 3.63 octaves around 900 Hz: the 3.25-octave sweep and the 0.38 stagger. */
constexpr float tableOctaves = 3.63f;
constexpr float stagger = 0.38f;
constexpr float sweepOctaves = 3.25f;
constexpr float feedbackLimit = 0.92f;
constexpr float saturation = 1.25f;

float lookup (const PhaserState& state, float v) noexcept
{
    const float last = (float) (PhaserState::tableSize - 1);
    // v is in octaves from 900 Hz, so v = 0 lands on entry 16384, the middle. Limiting both pos
    // and the index of the upper neighbour keeps the read inside the table at its last entry.
    const float pos = std::clamp ((v + tableOctaves) * last / (2.0f * tableOctaves), 0.0f, last);
    const auto i = (int) pos;
    const auto& t = state.allpassTable;
    const float a = t[(size_t) i];
    return a + (t[(size_t) std::min (i + 1, PhaserState::tableSize - 1)] - a) * (pos - (float) i);
}

float allpass (PhaserState::Stage& stage, float c, float s) noexcept
{
    const float y = c * s + stage.previousInput - c * stage.previousOutput;
    stage.previousInput = s;
    stage.previousOutput = y;
    return y;
}

float runChannel (PhaserState& state, int k, float x, float r, float span, float fb, int count, float frac,
                  float wet, float dry, float a) noexcept
{
    auto& stages = state.stageStates[(size_t) k];
    // The feedback is the low-passed output up to the previous sample. The saturation bounds it to
    // plus or minus 1.25 and leaves small signals almost unchanged.
    float s = x + saturation * fastmath::tanh (fb * state.feedbackMemory[(size_t) k] / saturation);
    const float w = (float) fastmath::sin (twoPi * state.phaseCycles[(size_t) k]) * span;
    const float coeffA = lookup (state, w - stagger);
    const float coeffB = lookup (state, w + stagger);
    for (int j = 0; j < count; ++j)
        s = allpass (stages[(size_t) j], (j & 1) == 0 ? coeffA : coeffB, s);
    // The stage beyond the count runs every sample, so its state is ready when the count glides up.
    const float e = count < PhaserState::maxStages
                        ? allpass (stages[(size_t) count], (count & 1) == 0 ? coeffA : coeffB, s)
                        : s;
    // For a glided count of 6.25, six stages run in full and the seventh is blended in by 0.25. At
    // 7 it is fully in and joins the loop, so the change makes no step.
    const float out = s + (e - s) * frac;

    auto& phase = state.phaseCycles[(size_t) k];
    phase += r / state.sampleRate;
    phase -= std::floor (phase);
    auto& memory = state.feedbackMemory[(size_t) k];
    memory += (out - memory) * state.feedbackLeak;

    // With a at 0 this is x, yet a NaN in out still reaches y, as zero times NaN is NaN. The check
    // that follows therefore catches bad filter states in that case too, and clears them because
    // the recursion would keep them bad.
    const float y = x + (out * wet + x * dry - x) * a;
    if (std::isfinite (y))
        return y;
    memory = 0.0f;
    stages = {};
    // A non-finite input leaves silence rather than passing on.
    return std::isfinite (x) ? x : 0.0f;
}
} // namespace

void phaserPrepare (PhaserState& state, double sampleRate)
{
    state.sampleRate = validSampleRate (sampleRate);
    const double fs = state.sampleRate;
    state.allpassTable.assign ((size_t) PhaserState::tableSize, 0.0f);
    for (int i = 0; i < PhaserState::tableSize; ++i)
    {
        const float u = (float) i * (1.0f / 32768.0f) * 7.26f - tableOctaves;
        float f = 900.0f * std::exp2 (u);
        // The upper limit keeps the tangent's argument below pi / 2, where it would blow up. It
        // takes effect at low rates only, as the table's top is about 11.1 kHz.
        f = f < 20.0f ? 20.0f : std::min ((float) (0.45 * fs), f);
        const float t = (float) std::tan (pi * f / fs);
        state.allpassTable[(size_t) i] = (t - 1.0f) / (t + 1.0f);
    }
    state.feedbackLeak = (float) (1.0 - std::exp (-twoPi * 6200.0 / fs));
    for (auto* ramp : { &state.rateRamp, &state.depthRamp, &state.feedbackRamp, &state.mixRamp,
                        &state.stagesRamp, &state.activeRamp })
        ramp->reset (fs, 0.02);
    state.stagesRamp.setCurrentAndTargetValue (1.0f);
    state.activeRamp.setCurrentAndTargetValue (0.0f);
    state.stageStates = {};
    state.phaseCycles = { 0.0, 0.25 };
    state.feedbackMemory = {};
    state.started = false;
}

void phaserTick (PhaserState& state, float& left, float& right, const PhaserSettings& settings) noexcept
{
    const float rate = std::clamp (settings.rate, 0.001f, 32.0f);
    const float depth = std::clamp (settings.depth, 0.0f, 1.0f);
    // Full feedback becomes 0.92, below 1, so the recirculating signal loses level on each pass.
    const float feedback = std::clamp (settings.feedback * feedbackLimit, -feedbackLimit, feedbackLimit);
    const float mix = std::clamp (settings.mix, 0.0f, 1.0f);
    const float stages = (float) std::clamp (settings.stages, 1, PhaserState::maxStages);
    if (! state.started)
    {
        // The first frame takes its settings without a glide. activeRamp is left out, so the
        // effect itself fades in from 0 after preparation.
        state.rateRamp.setCurrentAndTargetValue (rate);
        state.depthRamp.setCurrentAndTargetValue (depth);
        state.feedbackRamp.setCurrentAndTargetValue (feedback);
        state.mixRamp.setCurrentAndTargetValue (mix);
        state.stagesRamp.setCurrentAndTargetValue (stages);
        state.started = true;
    }
    else
    {
        state.rateRamp.setTargetValue (rate);
        state.depthRamp.setTargetValue (depth);
        state.feedbackRamp.setTargetValue (feedback);
        state.mixRamp.setTargetValue (mix);
        state.stagesRamp.setTargetValue (stages);
    }
    state.activeRamp.setTargetValue (settings.active ? 1.0f : 0.0f);

    const float r = state.rateRamp.getNextValue();
    const float dp = state.depthRamp.getNextValue();
    const float fb = state.feedbackRamp.getNextValue();
    const float m = std::clamp (state.mixRamp.getNextValue(), 0.0f, 1.0f);
    const float st = state.stagesRamp.getNextValue();
    const float a = state.activeRamp.getNextValue();

    const int count = std::clamp ((int) std::floor (st), 1, PhaserState::maxStages);
    const float frac = std::clamp (st - (float) count, 0.0f, 1.0f);
    const float span = dp * sweepOctaves;
    // Mix 0.25 gives dry 1 and wet 0.5, mix 0.5 gives both 1, and mix 0.75 gives dry 0.5 and wet
    // 1.
    const float dry = std::min (1.0f, 2.0f * (1.0f - m));
    const float wet = std::min (1.0f, 2.0f * m);
    left = runChannel (state, 0, left, r, span, fb, count, frac, wet, dry, a);
    right = runChannel (state, 1, right, r, span, fb, count, frac, wet, dry, a);
}

void phaserProcessBlock (PhaserState& state, const PhaserSettings& settings, const float* inL,
                         const float* inR, float* outL, float* outR, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        float l = inL[i], r = inR[i];
        phaserTick (state, l, r, settings);
        outL[i] = l;
        outR[i] = r;
    }
}

float phaserLfoPhase (const PhaserState& state) noexcept
{
    return (float) state.phaseCycles[0];
}

void phaserSetLfoPhase (PhaserState& state, double position) noexcept
{
    // Subtracting the floor wraps negative positions too: -0.25 becomes 0.75 on the left and 0 on
    // the right.
    state.phaseCycles[0] = position - std::floor (position);
    state.phaseCycles[1] = (position + 0.25) - std::floor (position + 0.25);
}
} // namespace nodewharf
