/*
 * Shapes audio with a tanh saturation that blends into a sine fold, taking each output as the mean
 * of the curve between two successive inputs to reduce aliasing. That mean needs every transfer
 * function to have an exactly matching antiderivative, so the two must be edited as a pair.
 * `waveshaperPrepare` comes first; each tick then advances the ramps, refreshes the derived
 * constants that changed and sends each channel through shaper, DC blocker, tone lowpass and mix.
 * The curve constants and ramps are shared by both channels, while the filter and antiderivative
 * memories are per channel.
 */
#include "dsp/Waveshaper.h"

#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr float halfPi = juce::MathConstants<float>::halfPi;
constexpr float log2f = 0.6931471805599453f;
/** Below this step between inputs the difference quotient is ill-conditioned: use the midpoint. */
constexpr float quotientFloor = 1.0e-5f;

// Uses log cosh u = |u| + log (1 + e^(-2|u|)) - log 2, which stays finite where cosh itself would
// overflow a float.
float logCosh (float u) noexcept
{
    const float a = std::abs (u);
    return a + std::log1p (std::exp (-2.0f * a)) - log2f;
}

/** logcosh (k d x) / (k d N): the antiderivative of tanh (k d x) / N. */
float logCoshIntegral (float x, float k, const WaveshaperShape& s) noexcept
{
    const float kd = k * s.gain;
    return logCosh (kd * x) / (kd * s.norm);
}

float symmetricTransfer (float x, const WaveshaperShape& s) noexcept
{
    const float sat = std::tanh (s.gain * x) / s.norm;
    return x + s.amount * (sat + s.blend * (std::sin (s.foldFreq * x) - sat) - x);
}

// Integrates the three parts of `symmetricTransfer`: dry line, tanh and sine. The cosine leaves
// the value `shape.offset` at x = 0, a constant that cancels in a difference quotient.
float symmetricAntiderivative (float x, const WaveshaperShape& s) noexcept
{
    const float m = s.amount, g = s.blend;
    return (1.0f - m) * x * x * 0.5f + m * (1.0f - g) * logCoshIntegral (x, 1.0f, s)
           - m * g * std::cos (s.foldFreq * x) / s.foldFreq;
}

// Shared by the asymmetric curve and its antiderivative so that both carry the same even
// component; it peaks at 0.32.
float evenWeight (const WaveshaperShape& s) noexcept
{
    return (0.4f + 0.6f * s.drive) * 0.32f * s.amount;
}

// The added tanh difference replaces the slope k inside the symmetric curve's saturation by t.
// Both halves are 0 at x = 0, so the curve has no jump there.
float asymmetricTransfer (float x, const WaveshaperShape& s) noexcept
{
    const float a = 0.65f * s.amount;
    const bool positive = x >= 0.0f;
    const float k = positive ? 1.0f + a : 1.0f - a;
    const float t = positive ? 1.0f + a + 0.25f * s.drive : 1.0f - a - 0.25f * s.drive;
    const float sat = std::tanh (k * x * s.gain) / s.norm;
    return symmetricTransfer (k * x, s)
           + (1.0f - s.blend) * s.amount * (std::tanh (t * x * s.gain) / s.norm - sat)
           + (1.0f - std::exp (-std::abs (x) * s.gain)) * evenWeight (s);
}

// Each half must be 0 at x = 0, otherwise a step across zero would add a false jump to the
// quotient. At full drive t falls to 1 - 0.65 - 0.25 = 0.1, still above 0, which the divisions
// rely on.
float asymmetricAntiderivative (float x, const WaveshaperShape& s) noexcept
{
    const float a = 0.65f * s.amount;
    const bool positive = x >= 0.0f;
    const float k = positive ? 1.0f + a : 1.0f - a;
    const float t = positive ? 1.0f + a + 0.25f * s.drive : 1.0f - a - 0.25f * s.drive;
    const float ax = std::abs (x);
    const float even = (ax + (std::exp (-s.gain * ax) - 1.0f) / s.gain) * evenWeight (s);
    return (symmetricAntiderivative (k * x, s) - s.offset) / k
           + (1.0f - s.blend) * s.amount * (logCoshIntegral (x, t, s) - logCoshIntegral (x, k, s))
           + (positive ? even : -even);
}

void runChannel (WaveshaperState& state, WaveshaperChannel& c, float& sample, float wet, float dry,
                 bool asymmetric) noexcept
{
    const float x = sample;
    float y;
    if (c.hasHistory && std::abs (x - c.prevInput) > quotientFloor)
    {
        // With drive and fold at 0 the curve is y = x, and a step from 0.2 to 0.4 gives (0.08 -
        // 0.02) / 0.2 = 0.3, the mean of the two inputs.
        const float fx = waveshaperAntiderivative (x, state.shape, asymmetric);
        const float fPrev = c.cacheValid ? c.cachedAntiderivative
                                         : waveshaperAntiderivative (c.prevInput, state.shape, asymmetric);
        y = (fx - fPrev) / (x - c.prevInput);
        c.cachedAntiderivative = fx;
        c.cacheValid = true;
    }
    else
    {
        y = waveshaperTransfer (c.hasHistory ? 0.5f * (c.prevInput + x) : x, state.shape, asymmetric);
        // No antiderivative was worked out for this input, so the next quotient has to compute its
        // own starting value.
        c.cacheValid = false;
    }
    c.prevInput = x;
    c.hasHistory = true;

    c.dcOut = (float) (y - c.prevShaped + state.dcCoeff * c.dcOut);
    c.prevShaped = y;
    // While the lowpass is bypassed its memory follows the signal, so switching it back on starts
    // without a jump.
    c.toneOut = state.toneActive ? c.toneOut + (c.dcOut - c.toneOut) * state.toneCoeff : c.dcOut;
    // `dry` is the dry gain minus 1, so activity 1 gives the full mix and activity 0 leaves the
    // input unchanged.
    sample = (c.toneOut * wet + x * dry) * state.activity.getCurrentValue() + x;
}
} // namespace

WaveshaperShape waveshaperShapeParams (float drive, float fold) noexcept
{
    WaveshaperShape s;
    const float c = std::clamp (drive, 0.0f, 1.0f);
    const float f = std::clamp (fold, 0.0f, 1.0f);
    s.drive = c;
    s.gain = std::pow (10.0f, c * 24.0f / 20.0f);
    const float n = std::tanh (s.gain);
    s.norm = n > 0.001f ? n : 0.001f;
    s.blend = (3.0f - 2.0f * f) * f * f;
    s.amount = std::max (s.blend, c);
    // At least pi / 2, so dividing by it is defined for every drive and fold.
    s.foldFreq = (3.0f * f + 1.0f) * s.gain * halfPi;
    s.offset = -s.amount * s.blend / s.foldFreq;
    return s;
}

float waveshaperTransfer (float x, const WaveshaperShape& shape, bool asymmetric) noexcept
{
    return asymmetric ? asymmetricTransfer (x, shape) : symmetricTransfer (x, shape);
}

float waveshaperAntiderivative (float x, const WaveshaperShape& shape, bool asymmetric) noexcept
{
    return asymmetric ? asymmetricAntiderivative (x, shape) : symmetricAntiderivative (x, shape);
}

void waveshaperPrepare (WaveshaperState& state, double sampleRate)
{
    // Also restores the -1 markers, outside the clamped range, which force the first tick to
    // compute shape and tone.
    state = WaveshaperState {};
    state.sampleRate = validSampleRate (sampleRate);
    for (auto* ramp : { &state.activity, &state.drive, &state.fold, &state.tone, &state.mix })
        ramp->reset (state.sampleRate, 0.02);
    state.activity.setCurrentAndTargetValue (0.0f);
    state.dcCoeff = std::exp (-twoPi * 5.0 / state.sampleRate);
}

void waveshaperTick (WaveshaperState& state, float& left, float& right, const WaveshaperSettings& settings,
                     bool mono) noexcept
{
    const float drive = std::clamp (settings.drive, 0.0f, 1.0f);
    const float fold = std::clamp (settings.fold, 0.0f, 1.0f);
    const float tone = std::clamp (settings.tone, 0.0f, 1.0f);
    const float mix = std::clamp (settings.mix, 0.0f, 1.0f);
    if (! state.started)
    {
        // The first tick jumps to the settings instead of gliding from the ramps' defaults.
        state.activity.setCurrentAndTargetValue (1.0f);
        state.drive.setCurrentAndTargetValue (drive);
        state.fold.setCurrentAndTargetValue (fold);
        state.tone.setCurrentAndTargetValue (tone);
        state.mix.setCurrentAndTargetValue (mix);
        state.started = true;
    }
    else
    {
        state.activity.setTargetValue (1.0f);
        state.drive.setTargetValue (drive);
        state.fold.setTargetValue (fold);
        state.tone.setTargetValue (tone);
        state.mix.setTargetValue (mix);
    }
    state.activity.getNextValue();

    if (! mono && state.monoMode)
    {
        // The right channel takes over the left's memories from the previous frame, so this must
        // precede `runChannel` on the left.
        state.channels[1] = state.channels[0];
        state.monoMode = false;
    }

    const float d = state.drive.getNextValue();
    const float f = state.fold.getNextValue();
    const float t = state.tone.getNextValue();
    const float m = state.mix.getNextValue();
    bool invalidate = false;
    // Recompute only on change: the shape's pow and tanh cost more than the whole tick.
    if (d != state.lastDrive || f != state.lastFold)
    {
        state.shape = waveshaperShapeParams (d, f);
        state.lastDrive = d;
        state.lastFold = f;
        invalidate = true;
    }
    if (settings.asymmetric != state.lastAsymmetric)
    {
        state.lastAsymmetric = settings.asymmetric;
        invalidate = true;
    }
    // A cached value from the old curve must not meet a new one: over a step of 0.001, a mismatch
    // of 0.01 would add 10 to the output.
    if (invalidate)
        for (auto& c : state.channels)
            c.cacheValid = false;
    // The cut-off rises geometrically from 350 Hz; at 48 kHz, tone 0.5 gives 350 x sqrt (18000 /
    // 350), about 2510 Hz.
    if (t != state.lastTone)
    {
        state.lastTone = t;
        state.toneActive = t < 0.999f;
        if (state.toneActive)
            state.toneCoeff =
                (float) (1.0
                         - std::exp (
                             -twoPi * 350.0
                             * std::pow (std::min (0.45 * state.sampleRate, 18000.0) / 350.0, (double) t)
                             / state.sampleRate));
    }

    // Both signals are at full level at mix 0.5, and only the one being turned down fades on
    // either side: mix 0.25 gives wet 0.5 and dry gain 1.
    const float wet = std::min (2.0f * m, 1.0f);
    const float dry = std::min (2.0f * (1.0f - m), 1.0f) - 1.0f;
    runChannel (state, state.channels[0], left, wet, dry, settings.asymmetric);
    if (state.monoMode)
        right = left;
    else
        runChannel (state, state.channels[1], right, wet, dry, settings.asymmetric);
}

void waveshaperProcessBlock (WaveshaperState& state, const WaveshaperSettings& settings, bool mono,
                             const float* inL, const float* inR, float* outL, float* outR, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        // Both inputs are read before either output is written, so the block can run in place.
        // `inR` is read in mono too and must be valid.
        float l = inL[i], r = inR[i];
        waveshaperTick (state, l, r, settings, mono);
        outL[i] = l;
        outR[i] = r;
    }
}
} // namespace nodewharf
