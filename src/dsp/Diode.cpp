/*
 * Simulates a diode clipper by solving its circuit equation on an oversampled signal. A tick
 * limits the driven input, raises its rate through halfband stages, solves for the voltage,
 * removes the offset with a highpass and comes back down. Three slots hold one oversampling factor
 * each, and a change of quality fades from one slot to another. `diodePrepare` must run first;
 * `switchSettings` applies settings and resets the peak that the ticks raise and `meterLevel`
 * reads.
 */
#include "dsp/Diode.h"

#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nodewharf
{
namespace
{
constexpr double pi = juce::MathConstants<double>::pi;
constexpr double thermalVoltage = 0.025692570545853152;
/** The series resistance, entering the model doubled. */
constexpr double resistance = 10000.0;
constexpr float driveLimit = 1.0e6f;
constexpr int maxFactor = 16;

struct DiodeModel
{
    double emission, saturation;
};
/** By `DiodeType`. */
constexpr DiodeModel models[diodeTypeCount] = {
    { 1.752, 2.52e-9 }, { 1.984, 1.411e-8 }, { 1.6, 2.6e-6 }, { 1.0, 1e-7 }
};

/** ln(x) from the float's bits: a cubic in the significand plus the exponent. */
float fastLog (float x) noexcept
{
    // For positive normal numbers only, as the sign bit is masked off. At 8 the exponent is 3 and
    // the significand 1, where the cubic cancels the constant, leaving 3 * 0.6931 = 2.079.
    uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    const auto e = (int) ((bits >> 23) & 0xFFu) - 127;
    bits = (bits & 0x007FFFFFu) | 0x3F800000u;
    float m;
    std::memcpy (&m, &bits, sizeof m);
    const float log2x = ((0.16404256f * m - 1.0988653f) * m + 3.148298f) * m + (float) e - 2.2134752f;
    return 0.6931472f * log2x;
}

int modelIndex (int type) noexcept
{
    return std::clamp (type, 0, diodeTypeCount - 1);
}

// Inline here: the solver calls them on every oversampled sample.
[[gnu::always_inline]] inline float expApprox (float x) noexcept
{
    // Splits e^x into 2^i * 2^f: i goes straight into the exponent bits and a cubic gives 2^f. The
    // top is not checked, so x must stay below about 88.7.
    const float y = 1.442695f * x;
    if (y < -126.0f)
        return 0.0f;
    auto i = (int) y;
    // Truncation goes toward 0, so negatives step down once more. An exact -2 becomes i = -3 and f
    // = 1, where the cubic yields 2, so the result still fits.
    if (y < 0.0f)
        i -= 1;
    const float f = y - (float) i;
    const uint32_t bits = (uint32_t) (i + 127) << 23;
    float scale;
    std::memcpy (&scale, &bits, sizeof scale);
    return scale * (((0.07944154f * f + 0.22741129f) * f + 0.6931472f) * f + 1.0f);
}

// Solves w + ln (w) = x. Far below 0, w is nearly e^x; otherwise a rough start gets one Newton
// step. At x = 1 the cubic gives 1.041 and the step 1.0012, where the exact answer is 1.
[[gnu::always_inline]] inline float omegaApprox (float x) noexcept
{
    if (x < -3.3414595f)
        return expApprox (x);
    float w;
    if (x >= 8.0f)
        w = x - fastLog (x);
    else
        w = ((0.047759313f - 0.0013142931f * x) * x + 0.36319527f) * x + 0.63131833f;
    return w - (w - expApprox (x - w)) / (w + 1.0f);
}

// Solves v = u - a - a * exp (v / nVt) without iterating: w stands for (a / nVt) * exp (v / nVt),
// which the omega function yields directly. The update 2v - s is the trapezoidal rule, so `s` must
// be carried from sample to sample.
[[gnu::always_inline]] inline double solve (const DiodeSlot& slot, double& s, float x, float& w) noexcept
{
    const double u = s + slot.G * (x - s);
    w = omegaApprox ((float) (slot.logAB + slot.invNVt * (u - slot.a)));
    const double v = u - slot.a - slot.nVt * w;
    s = 2.0 * v - s;
    return v;
}

/** The 20 Hz highpass on the voltage, in single precision. */
[[gnu::always_inline]] inline float highPass (float vf, float& h, float coeff) noexcept
{
    // `h + v` is the lowpass part and what remains is returned, so with h equal to vf the output
    // is 0.
    const float v = (vf - h) * coeff;
    const float y = vf - (h + v);
    h += 2.0f * v;
    return y;
}
} // namespace

float fastExp (float x) noexcept
{
    return expApprox (x);
}

float wrightOmega (float x) noexcept
{
    return omegaApprox (x);
}

void diodeInit (DiodeSlot& slot, int k)
{
    slot = DiodeSlot {};
    slot.exponent = k;
}

void DiodeSlot::setParameter (int type, float cutoff) noexcept
{
    if (type == lastType && cutoff == lastCutoff)
        return;
    if (cutoff != lastCutoff)
    {
        // Held just under half the oversampled rate, where the tangent would blow up. The cutoff
        // must be above 0, or the logarithm below takes 0.
        const double c = std::min (0.49999 * osRate, (double) cutoff);
        const double d = std::tan (c * pi / osRate);
        G = d / (d + 1.0);
        lastCutoff = cutoff;
    }
    const auto& model = models[modelIndex (type)];
    nVt = model.emission * thermalVoltage;
    invNVt = 1.0 / nVt;
    a = 2.0 * resistance * model.saturation * G;
    logAB = std::log (a * invNVt);
    lastType = type;
    const double g = 2.0 * resistance * model.saturation * invNVt;
    // `w` at rest, found by setting x to 0 and v to s in the solver's equation. The meter counts
    // from here.
    restW = (float) (wrightOmega ((float) (std::log (g) - g)) * G);
}

double diodeSolve (const DiodeSlot& slot, double& s, float x, float& w) noexcept
{
    return solve (slot, s, x, w);
}

void diodeSlotSetup (DiodeSlot& slot, double sampleRate, int type, float cutoff)
{
    slot.designs = &halfbandDesigns();
    slot.halfband = {};
    slot.osRate = (double) (1 << slot.exponent) * sampleRate;
    const double t = std::tan (20.0 * pi / slot.osRate);
    slot.hpCoeff = (float) (t / (t + 1.0));
    // Forces G to be worked out again, since osRate may have changed while the cutoff did not.
    slot.lastCutoff = 0.0f;
    slot.setParameter (type, cutoff);
    slot.peakW = slot.restW;
    slot.meterValue = 0.0f;

    // The voltage the capacitor rests at with no input, so silence starts silent.
    double lo = -1.0, hi = 0.0;
    // Bisection: a solved voltage above the tried state means the rest point lies higher. 48
    // halvings narrow the interval of 1 to 2^-48. `s` is a copy, so the slot's own state stays
    // untouched.
    for (int i = 0; i < 48; ++i)
    {
        const double mid = 0.5 * (lo + hi);
        double s = mid;
        float w = 0.0f;
        const double v = diodeSolve (slot, s, 0.0f, w);
        (v > mid ? lo : hi) = mid;
    }
    const double rest = 0.5 * (lo + hi);
    slot.capState = { rest, rest };
    slot.hpState = { (float) rest, (float) rest };
    slot.mono = true;
}

void DiodeSlot::upsample (int channel, float x, float* out) noexcept
{
    auto& states = halfband[(size_t) channel];
    float buffer[maxFactor];
    buffer[0] = x;
    int n = 1;
    for (int i = 0; i < exponent; ++i)
    {
        // With exponent 3 the sample count goes 1, 2, 4, 8, and only the last stage writes `out`.
        float* target = i + 1 == exponent ? out : buffer;
        float next[maxFactor];
        halfbandUp ((*designs)[(size_t) halfbandUpDesign (i)], states[(size_t) i], buffer, next, n);
        n *= 2;
        std::copy (next, next + n, target);
    }
    if (exponent == 0)
        out[0] = x;
}

float DiodeSlot::downsample (int channel, float* in) noexcept
{
    auto& states = halfband[(size_t) channel];
    int n = 1 << exponent;
    for (int j = (int) exponent; j >= 1; --j)
    {
        n /= 2;
        // States from 4 up serve the way down and 0 to 3 the way up, so the filter histories stay
        // apart.
        halfbandDown ((*designs)[(size_t) halfbandDownDesign (j)], states[(size_t) (3 + j)], in, in, n);
    }
    return in[0];
}

void DiodeSlot::process (float& left, float& right, float driveGain, bool metering) noexcept
{
    const float inL = std::clamp (driveGain * left, -driveLimit, driveLimit);
    const float inR = std::clamp (driveGain * right, -driveLimit, driveLimit);
    if (mono && inL != inR)
    {
        // While both inputs are equal only channel 0 runs. At the first difference channel 1 takes
        // a copy of its whole state and continues as if it had run all along; `process` does not
        // go back to mono.
        capState[1] = capState[0];
        hpState[1] = hpState[0];
        halfband[1] = halfband[0];
        mono = false;
    }
    const int factor = 1 << exponent;
    const int channels = mono ? 1 : 2;
    float samples[2][maxFactor];
    upsample (0, inL, samples[0]);
    if (channels == 2)
        upsample (1, inR, samples[1]);
    float peak = peakW;
    if (channels == 1)
    {
        double s = capState[0];
        float h = hpState[0];
        for (int i = 0; i < factor; ++i)
        {
            float w;
            samples[0][i] = highPass ((float) solve (*this, s, samples[0][i], w), h, hpCoeff);
            peak = std::max (peak, w);
        }
        capState[0] = s;
        hpState[0] = h;
    }
    else
    {
        // Both channels in lockstep: two independent chains keep the processor busy.
        double s0 = capState[0], s1 = capState[1];
        float h0 = hpState[0], h1 = hpState[1];
        for (int i = 0; i < factor; ++i)
        {
            float w0, w1;
            const auto v0 = (float) solve (*this, s0, samples[0][i], w0);
            const auto v1 = (float) solve (*this, s1, samples[1][i], w1);
            samples[0][i] = highPass (v0, h0, hpCoeff);
            samples[1][i] = highPass (v1, h1, hpCoeff);
            peak = std::max (peak, std::max (w0, w1));
        }
        capState = { s0, s1 };
        hpState = { h0, h1 };
    }
    if (metering)
        peakW = peak;
    left = downsample (0, samples[0]);
    right = channels == 2 ? downsample (1, samples[1]) : left;
}

DiodeState::DiodeState()
{
    for (int q = 0; q < diodeSlotCount; ++q)
        diodeInit (slots[(size_t) q], q == 0 ? 1 : q == 1 ? 3 : 4);
}

void diodePrepare (DiodeState& state, double sampleRate, int type, float cutoff, int renderQuality)
{
    const double fs = validSampleRate (sampleRate);
    for (auto& slot : state.slots)
        diodeSlotSetup (slot, fs, type, cutoff);
    state.scratch = {};
    state.activeSlot = state.previousSlot = std::clamp (renderQuality, 0, diodeSlotCount - 1);
    state.crossfadeCountdown = 0;
    // At least 1, because `diodeTick` divides by it; 48 kHz gives 96.
    state.crossfadeLength = std::max ((int) std::lround (0.002 * fs), 1);
}

namespace Diode
{
void switchSettings (DiodeState& state, int renderQuality, int type, float cutoff,
                     bool displayActive) noexcept
{
    const int quality = std::clamp (renderQuality, 0, diodeSlotCount - 1);
    // A change asked for during a fade waits for a call after the fade, as only two slots can run
    // at once.
    if (state.crossfadeCountdown == 0 && quality != state.activeSlot)
    {
        state.previousSlot = state.activeSlot;
        state.activeSlot = quality;
        auto& from = state.slots[(size_t) state.previousSlot];
        auto& to = state.slots[(size_t) state.activeSlot];
        // The voltages carry over, but the halfband histories belong to another number of stages
        // and start empty.
        to.capState = from.capState;
        to.hpState = from.hpState;
        to.mono = from.mono;
        to.halfband = {};
        state.crossfadeCountdown = state.crossfadeLength;
    }
    setParameter (state, type, cutoff);
    auto& active = state.slots[(size_t) state.activeSlot];
    // Only after the parameters are set, since they move restW.
    active.peakW = active.restW;
    if (! displayActive)
        active.meterValue = 0.0f;
    if (state.crossfadeCountdown > 0)
    {
        auto& previous = state.slots[(size_t) state.previousSlot];
        previous.peakW = previous.restW;
        previous.meterValue = 0.0f;
    }
}

void setParameter (DiodeState& state, int type, float cutoff) noexcept
{
    state.slots[(size_t) state.activeSlot].setParameter (type, cutoff);
    if (state.crossfadeCountdown > 0)
        state.slots[(size_t) state.previousSlot].setParameter (type, cutoff);
}

float meterLevel (DiodeState& state, float decay) noexcept
{
    auto& slot = state.slots[(size_t) state.activeSlot];
    // 0 at rest and toward 1 for large peaks: G 0.5, restW 0.1 and peakW 1.6 give 1.5 / 2.1 =
    // 0.71. After a lower peak the old value falls by the factor `decay`.
    slot.meterValue =
        std::max (decay * slot.meterValue, (float) ((slot.peakW - slot.restW) / (slot.G + slot.peakW)));
    return slot.meterValue;
}
} // namespace Diode

void diodeTick (DiodeState& state, float& left, float& right, float driveGain, bool displayActive) noexcept
{
    auto& active = state.slots[(size_t) state.activeSlot];
    if (state.crossfadeCountdown == 0)
    {
        active.process (left, right, driveGain, displayActive);
        return;
    }
    state.scratch = { left, right };
    state.slots[(size_t) state.previousSlot].process (state.scratch[0], state.scratch[1], driveGain, false);
    active.process (left, right, driveGain, displayActive);
    --state.crossfadeCountdown;
    // Counted down first: with a length of 96 the weight runs from 1/96 to exactly 1, so the fade
    // ends on the new slot alone.
    const float w = 1.0f - (float) state.crossfadeCountdown / (float) state.crossfadeLength;
    left = state.scratch[0] + (left - state.scratch[0]) * w;
    right = state.scratch[1] + (right - state.scratch[1]) * w;
}

void diodeProcessBlock (DiodeState& state, float driveGain, bool displayActive, const float* inL,
                        const float* inR, float* outL, float* outR, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        float l = inL[i], r = inR[i];
        diodeTick (state, l, r, driveGain, displayActive);
        outL[i] = l;
        outR[i] = r;
    }
}
} // namespace nodewharf
