/*
 * Runs a pitched feedback comb one sample at a time on state the caller keeps in a CombChannel.
 * Preparing sizes the delay line and marks the channel uninitialised, so the first tick adopts the
 * settings outright and later ticks glide towards them. Each tick reads the delayed sample, damps
 * it, then writes it back together with the driven input and the ping noise. The block routine
 * loops over that same tick.
 */
#include "dsp/CombResonator.h"

#include "dsp/FastMath.h"
#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double pi = juce::MathConstants<double>::pi;
constexpr double flushBelow = 1e-20;
constexpr double burstPeak = 0.65;

float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

void glideTo (float& value, float target, double glide) noexcept
{
    value = (float) ((double) value + ((double) target - (double) value) * glide);
}

double polarityTarget (float polarity) noexcept
{
    return polarity < 0.5f ? 1.0 : -1.0;
}

// A gliding float settles on a fixed value, after which the exact comparisons skip the division,
// exp and sqrt. `all` forces them on the first tick, when the used values do not yet describe this
// channel.
void updateDerived (CombChannel& c, bool all) noexcept
{
    const auto& s = c.smoothed;
    if (all || s.spacing != c.usedSpacing)
    {
        const double longest = (double) c.buffer.size() - 2.0;
        // At 44100 Hz a spacing of 220 Hz gives a delay of 200.45 samples. The minimum of 2 keeps
        // both interpolation points on samples already written.
        c.delay = s.spacing > 0.0f ? std::clamp (c.sampleRate / (double) s.spacing, 2.0, longest) : longest;
        c.usedSpacing = s.spacing;
    }
    if (all || s.damping != c.usedDamping)
    {
        const double hz = std::min (0.45 * c.sampleRate, (double) s.damping);
        c.dampCoefficient = 1.0 - std::exp (-2.0 * pi * hz / c.sampleRate);
        c.usedDamping = s.damping;
    }
    if (all || s.drive != c.usedDrive)
    {
        // Full drive gives a gain of 6 divided by sqrt(6), so quiet input rises only about 2.45
        // times.
        c.driveGain = 5.0 * (double) s.drive + 1.0;
        c.driveNorm = std::sqrt (c.driveGain);
        c.usedDrive = s.drive;
    }
}

inline CombOutputs tick (CombChannel& c, float input, bool ping, const CombSettings& settings) noexcept
{
    // Never prepared: no comb to run.
    if (c.buffer.empty())
        return { input, 0.0f };
    const bool first = ! c.initialised;
    if (first)
    {
        c.smoothed = settings;
        c.polaritySign = polarityTarget (settings.polarity);
        c.initialised = true;
    }
    auto& s = c.smoothed;
    glideTo (s.spacing, settings.spacing, c.glide);
    glideTo (s.feedback, settings.feedback, c.glide);
    glideTo (s.damping, settings.damping, c.glide);
    glideTo (s.polarity, settings.polarity, c.glide);
    glideTo (s.mix, settings.mix, c.glide);
    glideTo (s.drive, settings.drive, c.glide);
    c.polaritySign += (polarityTarget (settings.polarity) - c.polaritySign) * c.glide;

    // A gate held high lets the burst run out; a new rise during a burst restarts it.
    if (ping && ! c.previousGate)
        c.burstCountdown = c.burstLength;
    c.previousGate = ping;
    double burst = 0.0;
    if (c.burstCountdown >= 1)
    {
        c.noise ^= c.noise << 13;
        c.noise ^= c.noise >> 17;
        c.noise ^= c.noise << 5;
        // Noise in -1..1 with a linear fade: over 44 samples the peak falls from 0.65 to about
        // 0.015. Multiplying the double first keeps countdown / length from being an integer
        // division.
        burst = ((double) c.noise * 0x1.0p-31 - 1.0) * burstPeak * c.burstCountdown / c.burstLength;
        --c.burstCountdown;
    }

    updateDerived (c, first);

    const int length = (int) c.buffer.size();
    double t = c.writePosition - c.delay;
    if (t < 0.0)
        t += length;
    const int i = (int) t;
    const double f = t - i;
    const double w =
        c.buffer[(size_t) i] + (c.buffer[(size_t) (i + 1 == length ? 0 : i + 1)] - c.buffer[(size_t) i]) * f;

    c.damped += (w - c.damped) * c.dampCoefficient;
    // Stops a fading tail from sinking into denormal numbers, which many processors handle slowly.
    if (std::abs (c.damped) < flushBelow)
        c.damped = 0.0;

    // A NaN written into the loop would keep coming back through the feedback.
    const double x = finiteOrZero (input);
    const double driven = fastmath::tanh ((float) (x * c.driveGain)) / c.driveNorm;
    c.buffer[(size_t) c.writePosition] =
        fastmath::tanh ((float) (driven + burst + (double) s.feedback * c.polaritySign * c.damped));
    c.writePosition = c.writePosition + 1 == length ? 0 : c.writePosition + 1;

    const double mix = s.mix;
    return { (float) ((1.0 - mix) * x + mix * w), (float) w };
}
} // namespace

void combResonatorPrepare (CombChannel& channel, double sampleRate)
{
    const double rate = validSampleRate (sampleRate);
    channel = CombChannel {};
    channel.sampleRate = rate;
    // At 44100 Hz each sample covers about 0.28 % of the remaining distance, which adds up to 63 %
    // after 8 ms.
    channel.glide = 1.0 - std::exp (-1.0 / (0.008 * rate));
    channel.buffer.assign ((size_t) std::ceil (rate / 20.0) + 4, 0.0);
    // At least 1, because the burst level divides by this length.
    channel.burstLength = std::max (1, (int) roundHalfEven (rate * 0.001));
}

CombOutputs combResonatorTick (CombChannel& channel, float input, bool ping,
                               const CombSettings& settings) noexcept
{
    return tick (channel, input, ping, settings);
}

void combResonatorProcessBlock (CombChannel& channel, const CombSettings& settings, bool ping,
                                const float* input, float* out, float* wet, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto o = tick (channel, input[i], ping, settings);
        out[i] = o.out;
        wet[i] = o.wet;
    }
}
} // namespace nodewharf
