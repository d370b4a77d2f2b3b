/*
 * Filters one or two channels through a resonant two-integrator loop with saturating memories,
 * giving low-pass and band-pass outputs together. Each sample glides the settings, moves the
 * noise-driven drifts, then runs the loop four times at a quarter-sample step, feeding two rings
 * that a 33-tap filter brings back to one sample. A DC blocker and the level gain follow. A
 * channel must be prepared before its first tick, since the glide coefficients and taps are
 * computed there. The pair runs one channel for both sides until a right input is patched.
 */
#include "dsp/IronVcf.h"

#include "dsp/FastMath.h"
#include "dsp/SampleRate.h"
#include "dsp/Smoothing.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

namespace nodewharf
{
namespace
{
constexpr double pi = juce::MathConstants<double>::pi;
constexpr int subSteps = 4;
constexpr float flushBelow = 1e-20f;
constexpr float pingKick = 0.6f;
/** Above this resonance a tiny noise lets a silent filter start to oscillate. */
constexpr float noisyResonance = 0.9f;

float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}
float flushed (float x) noexcept
{
    return std::abs (x) < flushBelow ? 0.0f : x;
}

/** The rational tanh v (v^2 + 27) / (9 v^2 + 27), its argument first held to +-3, where it reaches +-1. */
inline float saturate (float v) noexcept
{
    v = std::clamp (v, -3.0f, 3.0f);
    const float v2 = v * v;
    return v * (v2 + 27.0f) / (9.0f * v2 + 27.0f);
}

/** The 33-tap sum over `x`, in eight lanes of partial sums: a plain running sum would wait 33 additions. */
inline float decimatorSum (const float* taps, const float* x) noexcept
{
    static_assert (IronVcfChannel::decimatorTaps == 33);
    __m128 a = _mm_mul_ps (_mm_loadu_ps (taps), _mm_loadu_ps (x));
    __m128 b = _mm_mul_ps (_mm_loadu_ps (taps + 4), _mm_loadu_ps (x + 4));
    for (int n = 8; n < 32; n += 8)
    {
        a = _mm_add_ps (a, _mm_mul_ps (_mm_loadu_ps (taps + n), _mm_loadu_ps (x + n)));
        b = _mm_add_ps (b, _mm_mul_ps (_mm_loadu_ps (taps + n + 4), _mm_loadu_ps (x + n + 4)));
    }
    a = _mm_add_ps (a, b);
    a = _mm_add_ps (a, _mm_movehl_ps (a, a));
    a = _mm_add_ss (a, _mm_shuffle_ps (a, a, 1));
    return _mm_cvtss_f32 (a) + taps[32] * x[32];
}

float onePole (double rate, double seconds)
{
    return (float) (1.0 - std::exp (-1.0 / (seconds * rate)));
}

void takeSettings (IronVcfChannel& c, const IronVcfSettings& s) noexcept
{
    // The ceiling keeps the tangent moderate: at 48 kHz the limit is 19200 Hz, and tan (pi x 19200
    // / 192000) is about 0.325.
    const double limited = std::clamp ((double) s.cutoff, 20.0, 0.4 * c.sampleRate);
    c.gTarget = (float) fastmath::tan (pi * limited / (subSteps * c.sampleRate));
    if (c.firstTick || s.level != c.lastSettings.level)
        c.gainTarget = s.level > -100.0f ? (float) std::pow (10.0, (double) s.level / 20.0) : 0.0f;
    c.lastSettings = s;
}

inline IronVcfOutputs tick (IronVcfChannel& c, float x, bool ping, const IronVcfSettings& s) noexcept
{
    if (c.firstTick || ! (s == c.lastSettings))
        takeSettings (c, s);
    if (c.firstTick)
    {
        c.g = c.gTarget;
        c.gain = c.gainTarget;
        c.resonance = s.resonance;
        c.drive = s.drive;
        c.instability = s.instability;
        c.asymmetry = s.asymmetry;
        c.firstTick = false;
    }
    const float k3 = c.glide3ms;
    c.g = smoothTowardWithSnap (c.g, c.gTarget, k3);
    c.gain = smoothTowardWithSnap (c.gain, c.gainTarget, k3);
    c.resonance = smoothTowardWithSnap (c.resonance, s.resonance, k3);
    c.drive = smoothTowardWithSnap (c.drive, s.drive, k3);
    c.instability = smoothTowardWithSnap (c.instability, s.instability, k3);
    c.asymmetry = smoothTowardWithSnap (c.asymmetry, s.asymmetry, k3);

    // Shifts and exclusive-ors step a 32-bit noise word that stays non-zero; its top 24 bits fit a
    // float exactly and map to -1 up to just below 1.
    c.noise ^= c.noise << 13;
    c.noise ^= c.noise >> 17;
    c.noise ^= c.noise << 5;
    const float r = (float) (c.noise >> 8) * 0x1.0p-23f - 1.0f;
    c.slowDrift += (8.0f * r - c.slowDrift) * c.glide150ms;
    c.fastDrift += (3.0f * r - c.fastDrift) * c.glide4ms;

    const float C = c.resonance, I = c.instability, N = c.slowDrift, F = c.fastDrift;
    const float g1 = c.g * (1.0f + I * (0.06f * N + 0.025f * F));
    const float g2 = c.g * (1.0f + I * (0.035f - 0.04f * N));
    // Without drift the damping crosses zero near C = 0.926 and is -0.16 at C = 1, where the loop
    // oscillates and the saturation holds its size.
    const float k = 2.0f - 2.16f * C - 0.18f * I * F * C;

    // The saturation's offset, and how far full resonance moves it out of the memories' curves.
    const float b0 = 0.08f * I * F + 0.35f * c.asymmetry;
    const float S = std::clamp ((C - 0.9f) * 10.0f, 0.0f, 1.0f);
    const float V = saturate (b0);
    const float X = saturate (0.6f * b0);
    const float U = (1.0f - S) * b0;
    // W and Y are the curves' values at zero, so an empty memory stays empty despite the offset.
    // With S = 0 they equal V and X and need no second evaluation.
    const float W = S > 0.0f ? saturate (U) : V;
    const float Y = S > 0.0f ? saturate (0.6f * U) : X;
    const float P = S * V;
    const float Q = -S * X;

    // Drive 0 gives a factor of 1, 0.5 gives 4.75 and 1 gives 16; subtracting V makes a zero input
    // give 0.
    const float u = saturate ((15.0f * c.drive * c.drive + 1.0f) * finiteOrZero (x) + b0) - V;
    // A gate held high kicks once, on the sample where it rises, in all four substeps.
    const float kick = ping && ! c.previousGate ? pingKick : 0.0f;
    c.previousGate = ping;

    // Solves the loop's instant feedback in closed form, so band and low need no iteration; the
    // coefficients hold for all four substeps.
    const float D = 1.0f / ((k + g2) * g1 + 1.0f);
    const float seed = C > noisyResonance ? r * 3e-6f : 0.0f;
    const float shiftLow = 0.6f * U;
    for (int i = 1; i <= subSteps; ++i)
    {
        const float in = c.previousInput + (u - c.previousInput) * (float) i / (float) subSteps + kick + seed;
        const float band = (in - (g2 + k) * c.s1 - c.s2) * D * g1 + c.s1;
        const float low = band * g2 + c.s2;
        // The linear trapezoidal update would be 2 x band - s1; halving before the curve and
        // doubling after keeps small signals near that value while bounding the memory.
        const float bandHalf = (2.0f * band - c.s1) / 2.0f;
        const float lowHalf = (2.0f * low - c.s2) / 2.0f;

        if (P == 0.0f)
            c.s1 = 2.0f * (saturate (bandHalf + U) - W);
        else
        {
            // Scales each side to its own limit instead of shifting the curve: with S = 1 and V =
            // 0.2 the memory ranges from -2.4 to 1.6, as with the shifted curve, but small signals
            // pass unreduced.
            const float h = 1.0f - (bandHalf >= 0.0f ? P : -P);
            c.s1 = 2.0f * h * (saturate (bandHalf / h + U) - W);
        }
        if (Q == 0.0f)
            c.s2 = 2.0f * (saturate (lowHalf - shiftLow) + Y);
        else
        {
            const float t = 1.0f - (lowHalf >= 0.0f ? Q : -Q);
            c.s2 = 2.0f * t * (saturate (lowHalf / t - shiftLow) + Y);
        }
        c.s1 = flushed (c.s1);
        c.s2 = flushed (c.s2);

        // Each value is stored twice, 33 places apart, so the window starting at any position is
        // contiguous, oldest first, without wrapping.
        const auto at = (size_t) c.position;
        c.lowRing[at] = c.lowRing[at + IronVcfChannel::decimatorTaps] = low;
        c.bandRing[at] = c.bandRing[at + IronVcfChannel::decimatorTaps] = band;
        c.position = c.position + 1 == IronVcfChannel::decimatorTaps ? 0 : c.position + 1;
    }
    c.previousInput = u;

    const float lowSum = decimatorSum (c.taps.data(), c.lowRing.data() + c.position);
    const float bandSum = decimatorSum (c.taps.data(), c.bandRing.data() + c.position);

    // The asymmetric curves can produce a constant offset, which this removes; at 48 kHz the pole
    // is about 0.99895.
    const float lowBlocked = flushed (lowSum - c.lowBlockIn + c.dcPole * c.lowBlockOut);
    const float bandBlocked = flushed (bandSum - c.bandBlockIn + c.dcPole * c.bandBlockOut);
    c.lowBlockIn = lowSum;
    c.lowBlockOut = lowBlocked;
    c.bandBlockIn = bandSum;
    c.bandBlockOut = bandBlocked;
    return { lowBlocked * c.gain, bandBlocked * c.gain };
}

inline IronVcfFrame pairTick (IronVcfPair& pair, float inL, float inR, bool rightPatched, bool ping,
                              const IronVcfSettings& settings) noexcept
{
    // Copying the running left state lets the right side continue without a jump; unpatching later
    // does not return the pair to one channel.
    if (rightPatched && ! pair.stereo)
    {
        pair.right = pair.left;
        pair.stereo = true;
    }
    const auto left = tick (pair.left, inL, ping, settings);
    const auto right = pair.stereo ? tick (pair.right, inR, ping, settings) : left;
    return { left.lowPass, left.bandPass, right.lowPass, right.bandPass };
}
} // namespace

void ironFilterPrepare (IronVcfChannel& channel, double sampleRate, uint32_t seed)
{
    const double rate = validSampleRate (sampleRate);
    channel = IronVcfChannel {};
    channel.sampleRate = rate;
    // A zero word would stay zero under the shifts, so it becomes 1.
    channel.noise = seed == 0 ? 1u : seed;
    channel.glide3ms = onePole (rate, 0.003);
    channel.glide150ms = onePole (rate, 0.15);
    channel.glide4ms = onePole (rate, 0.004);
    channel.dcPole = (float) std::exp (-2.0 * pi * 8.0 / rate);

    // A Blackman-windowed sinc at 0.225 of the oversampled rate, normalised to unity gain at 0 Hz.
    constexpr int centre = IronVcfChannel::decimatorTaps / 2;
    double sum = 0.0;
    std::array<double, IronVcfChannel::decimatorTaps> taps {};
    for (int n = 0; n < IronVcfChannel::decimatorTaps; ++n)
    {
        const double w = 0.42 - 0.5 * std::cos (2.0 * pi * n / 32.0) + 0.08 * std::cos (4.0 * pi * n / 32.0);
        const int m = n - centre;
        // The sinc at its centre would be 0 / 0, so its limit 0.225 is used.
        taps[(size_t) n] = (m == 0 ? 0.225 : std::sin (0.225 * pi * m) / (pi * m)) * w;
        sum += taps[(size_t) n];
    }
    for (int n = 0; n < IronVcfChannel::decimatorTaps; ++n)
        channel.taps[(size_t) n] = (float) (taps[(size_t) n] / sum);
}

IronVcfOutputs ironFilterTick (IronVcfChannel& channel, float input, bool ping,
                               const IronVcfSettings& settings) noexcept
{
    return tick (channel, input, ping, settings);
}

void ironFilterPairPrepare (IronVcfPair& pair, double sampleRate, uint32_t seed)
{
    ironFilterPrepare (pair.left, sampleRate, seed);
    pair.right = pair.left;
    pair.stereo = false;
}

IronVcfFrame ironFilterPairTick (IronVcfPair& pair, float inL, float inR, bool rightPatched, bool ping,
                                 const IronVcfSettings& settings) noexcept
{
    return pairTick (pair, inL, inR, rightPatched, ping, settings);
}

void ironFilterPairProcessBlock (IronVcfPair& pair, const IronVcfSettings& settings, bool rightPatched,
                                 bool ping, const float* inL, const float* inR, float* lowPassLeft,
                                 float* bandPassLeft, float* lowPassRight, float* bandPassRight,
                                 int n) noexcept
{
    // Each input pair is read before its outputs are written; inR is read even when unpatched, so
    // it must point to n values.
    for (int i = 0; i < n; ++i)
    {
        const auto out = pairTick (pair, inL[i], inR[i], rightPatched, ping, settings);
        lowPassLeft[i] = out.lowPassLeft;
        bandPassLeft[i] = out.bandPassLeft;
        lowPassRight[i] = out.lowPassRight;
        bandPassRight[i] = out.bandPassRight;
    }
}
} // namespace nodewharf
