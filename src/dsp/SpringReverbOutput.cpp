/*
 * Synthesises hum from a one-cycle table and hiss from filtered random values, then high-passes
 * their sum and scales it by level, start-up fade and envelope gain. `prepare` builds the table,
 * filters and time constants for one sample rate; until it has run, `process` returns 0. Each
 * later `process` call moves the level ramp and envelope on by one sample, so it must run once per
 * frame. While the level or envelope gain is exactly 0, the hum phase and random state stand
 * still.
 */
#include "dsp/SpringReverbOutput.h"

#include "dsp/RampTarget.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

struct Harmonic
{
    double magnitude, phase;
};
/** The hum's harmonics 1..24 of about 50 Hz. */
constexpr std::array<Harmonic, 24> humHarmonics { {
    { 0.0154821, 2.8651 },     { 0.0907688, 0.767687 },   { 0.00971727, -0.404029 },
    { 0.0198662, 2.85435 },    { 0.00527901, -1.28783 },  { 0.00351093, -1.01447 },
    { 0.00219642, -1.96346 },  { 0.000368048, 0.309097 }, { 0.00324496, 2.52525 },
    { 0.000534761, 0.872018 }, { 0.00206832, 1.22268 },   { 0.000288239, 2.83689 },
    { 0.00120516, 3.02205 },   { 0.000178206, -2.01927 }, { 0.00043393, -2.44023 },
    { 0.000151119, -1.5619 },  { 0.000538859, -2.52635 }, { 0.000114863, 0.507156 },
    { 0.000404302, -2.12566 }, { 0.0000889752, 2.46323 }, { 0.000117717, -1.46108 },
    { 0.000109556, -2.8985 },  { 0.000636821, 1.1734 },   { 0.000120893, -2.48967 },
} };

struct Band
{
    double centre, gain;
};
constexpr std::array<Band, SpringReverbOutput::hissBands> hissBandTable { {
    { 12.0, 0.324303 },
    { 220.0, 0.0249079 },
    { 550.0, 0.0240177 },
    { 1300.0, 0.0218343 },
    { 3000.0, 0.00849302 },
    { 5500.0, 0.0399618 },
    { 8500.0, 0.0175508 },
    { 12500.0, 0.0115869 },
    { 18000.0, 0.0234028 },
} };

/** A 0 dB-peak band-pass with alpha = sin w / 1.7. */
BiquadCoefficients bandPass (double hz, double fs) noexcept
{
    const double w = twoPi * hz / fs;
    const double alpha = std::sin (w) / 1.7;
    const double b0 = alpha / (1.0 + alpha);
    return { b0, 0.0, -b0, -2.0 * std::cos (w) / (1.0 + alpha), (1.0 - alpha) / (1.0 + alpha) };
}

// Tiny states become exact zeros, so a decaying filter does not linger in subnormal numbers, which
// can be slow to compute.
double processFlushed (BiquadSection<double>& b, double x) noexcept
{
    const double y = b.process (x);
    if (std::abs (b.s1) < 1.0e-25)
        b.s1 = 0.0;
    if (std::abs (b.s2) < 1.0e-25)
        b.s2 = 0.0;
    return y;
}

// Moves a fraction `k` of the way, then snaps to the target once within 1e-5 or when rounding
// stops progress. `process` needs this exact arrival for its test of the envelope gain against 0.
float moveToward (float value, float target, float k) noexcept
{
    const float next = value + (target - value) * k;
    return next == value || std::abs (next - target) < 1.0e-5f ? target : next;
}

// An xorshift generator with a multiplied output. Its top 24 bits, scaled by 2^-23, span 0 to just
// under 2, giving -1 up to just under 1. A zero state would stay zero, hence the non-zero seed in
// `prepare`.
double nextHissValue (uint64_t& state) noexcept
{
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    const uint64_t product = state * 0x2545F4914F6CDD1Dull;
    return (double) (product >> 40) * 0x1p-23 - 1.0;
}

float limitedPeak (float x) noexcept
{
    return std::isfinite (x) ? std::min (std::abs (x), 32.0f) : 0.0f;
}
} // namespace

void SpringReverbOutput::prepare (double sampleRate, float level, bool followEnvelope) noexcept
{
    const double f = std::isfinite (sampleRate) ? std::clamp (sampleRate, 8000.0, 192000.0) : 48000.0;

    for (int i = 0; i < humTableSize; ++i)
    {
        double sum = 0.0;
        for (size_t k = 0; k < humHarmonics.size(); ++k)
            sum += humHarmonics[k].magnitude
                   * std::sin (twoPi * (double) (k + 1) * i / humTableSize + humHarmonics[k].phase);
        humTable[(size_t) i + 1] = sum;
    }
    // Point i sits at index i + 1, so these copies wrap the cycle: point 2047 before point 0, and
    // points 0 and 1 after point 2047. They must follow the loop that fills the table.
    humTable[0] = humTable[humTableSize];
    humTable[humTableSize + 1] = humTable[1];
    humTable[humTableSize + 2] = humTable[2];
    humPhase = 0.0;
    humStep = 102367.750144 / f;

    for (size_t i = 0; i < bands.size(); ++i)
    {
        const auto& band = hissBandTable[i];
        bands[i] = {};
        bands[i].setCoefficients (bandPass (std::min (0.45 * f, band.centre), f));
        // Bands centred at or above 0.45 of the rate are muted, and `process` skips them. At 8000
        // Hz the limit is 3600 Hz, which drops 5500 Hz and up.
        bandGains[i] = band.centre < 0.45 * f ? band.gain : 0.0;
    }
    highPass = {};
    highPass.setCoefficients (cookbookHighPass (20.0, 1.0 / std::sqrt (2.0), f));

    // White noise spreads its power up to half the sample rate, so its density falls as the rate
    // rises; this gain makes up for it.
    hissGain = std::sqrt (f / 44100.0);
    // `attack` and `release` are the share kept per sample (5 ms and 200 ms), while
    // `rampCoefficient` is the share moved.
    attack = (float) std::exp (-1.0 / (0.005 * f));
    release = (float) std::exp (-1.0 / (0.2 * f));
    rampCoefficient = (float) (1.0 - std::exp (-1.0 / (0.01 * f)));
    rngState = 0x6D2B79F5A9C31E47ull;
    envelope = 0.0f;
    envelopeMode = followEnvelope ? 1.0f : 0.0f;
    fade = 0.0f;
    running = false;
    prepared = true;

    levelRamp.reset ((int) std::floor (0.01 * f));
    levelRamp.setCurrentAndTargetValue (level * level);
}

float SpringReverbOutput::process (float tankL, float tankR, float level, bool followEnvelope) noexcept
{
    // The ramp advances before the early returns, so a level change also progresses during
    // silence.
    setRampTarget (levelRamp, level * level);
    const float v = levelRamp.getNextValue();
    if (! prepared)
        return 0.0f;

    const float peak = std::max (limitedPeak (tankL), limitedPeak (tankR));
    envelope = peak + (envelope - peak) * (peak > envelope ? attack : release);
    if (std::abs (envelope) < 1.0e-25f)
        envelope = 0.0f;
    envelopeMode = moveToward (envelopeMode, followEnvelope ? 1.0f : 0.0f, rampCoefficient);
    // With following fully on, an envelope of 0.1 gives gain 0.4 and 0.25 or more gives 1; with it
    // off the gain is 1.
    const float envelopeGain = 1.0f + (std::min (4.0f * envelope, 1.0f) - 1.0f) * envelopeMode;

    if (v == 0.0f || envelopeGain == 0.0f)
    {
        if (running)
        {
            for (auto& band : bands)
                band.clear();
            highPass.clear();
            running = false;
        }
        // Noise that starts again after silence fades in from 0 instead of clicking.
        fade = 0.0f;
        return 0.0f;
    }
    running = true;
    fade = moveToward (fade, 1.0f, rampCoefficient);

    // Because of the leading guard point, `p1` is the point at or just before the phase. The cubic
    // gives `p1` at t = 0 and approaches `p2` as t nears 1.
    const auto j = (size_t) humPhase;
    const double t = humPhase - (double) j;
    const double p0 = humTable[j], p1 = humTable[j + 1], p2 = humTable[j + 2], p3 = humTable[j + 3];
    const double hum =
        p1
        + 0.5 * t * (p2 - p0 + t * (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3 + t * (3.0 * (p1 - p2) + p3 - p0)));
    humPhase += humStep;
    // One subtraction is enough: even at 8000 Hz the step is only about 12.8 points.
    if (humPhase >= (double) humTableSize)
        humPhase -= (double) humTableSize;

    double hiss = 0.0;
    for (size_t i = 0; i < bands.size(); ++i)
        if (bandGains[i] > 0.0)
            hiss += processFlushed (bands[i], nextHissValue (rngState)) * bandGains[i];

    const double y = processFlushed (highPass, hiss * hissGain + hum);
    return (float) y * fade * envelopeGain * v;
}

void SpringReverbOutput::processBlock (const float* tankL, const float* tankR, float level,
                                       bool followEnvelope, float* noise, int count) noexcept
{
    for (int n = 0; n < count; ++n)
        noise[n] = process (tankL[n], tankR[n], level, followEnvelope);
}
} // namespace nodewharf
