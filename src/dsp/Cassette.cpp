/*
 * Simulates a cassette one stereo frame at a time. Each tick takes the settings into ramps, blends
 * the tape's values, advances the random drift and dropouts, and reads the delay line at a
 * wobbling position. The input is then saturated, given hiss and pushed, while the frame just read
 * passes through crosstalk and tone filters and is mixed with the undelayed input. All memory
 * between ticks sits in CassetteState, which cassetteInit must fill first; the block call runs the
 * same tick, so both forms can be interleaved.
 */
#include "dsp/Cassette.h"

#include "dsp/FastMath.h"
#include "dsp/Phase.h"
#include "dsp/SampleRate.h"
#include "dsp/SineTable.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace nodewharf
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr uint64_t lcgMultiplier = 25214903917ull;
constexpr uint64_t lcgIncrement = 11ull;
constexpr uint64_t lcgMask = (1ull << 48) - 1;

/** The next value in 0..0.9999999 of a 48-bit linear congruential generator. */
inline float nextUniform (uint64_t& x) noexcept
{
    // The mask keeps the state at 48 bits, so the same seed repeats the same sequence.
    x = (x * lcgMultiplier + lcgIncrement) & lcgMask;
    // The upper 32 bits are scaled to below 1, but the largest of them round up to 1.0f in the
    // cast. The cap keeps the result strictly under 1.
    return std::min ((float) ((double) (x >> 16) / 4294967296.0), 0.9999999f);
}

float onePole (double hz, double rate)
{
    return (float) (1.0 - std::exp (-twoPi * hz / rate));
}

CassetteTapeValues preset (double lowPassHz, double highPassHz, float wow, float flutter, float driveBase,
                           float hiss, float crosstalk, float probability, float depth, double rate)
{
    // The order must match CassetteTapeValue, because the values are read by index. The right
    // channel's low-pass sits at 0.94 of the left's, so 5900 Hz becomes 5546 Hz and the sides
    // differ slightly in tone.
    return { onePole (lowPassHz, rate),
             onePole (highPassHz, rate),
             wow,
             flutter,
             driveBase,
             hiss,
             crosstalk,
             probability,
             depth,
             onePole (0.94 * lowPassHz, rate) };
}

inline float saturated (float x, float amount) noexcept
{
    // Exact silence stays exactly 0, whatever the fast approximation returns there.
    return x == 0.0f ? 0.0f : fastmath::tanh (x * amount);
}

inline void takeSettings (CassetteState& s, const CassetteSettings& settings) noexcept
{
    // Before the first take the comparison is not enough: settings equal to the defaults would
    // otherwise leave the ramps at 0.
    if (s.started && settings == s.received)
        return;
    s.received = settings;
    // Entries pair up by position with the ramps below, so both lists must change together.
    // Clamping the tape to 0..2 keeps updateTape inside the presets.
    const float values[] = { (float) std::clamp (settings.tape, (int) cassetteChrome, (int) cassetteWorn),
                             settings.wobble,
                             settings.drive,
                             settings.noise,
                             settings.mix,
                             settings.wobbleRate };
    CassetteState::Ramp* ramps[] = { &s.tape, &s.wobble, &s.drive, &s.noise, &s.mix, &s.wobbleRate };
    for (size_t i = 0; i < std::size (ramps); ++i)
    {
        // A non-finite setting keeps the ramp's old target, which is 0 if it arrives on the very
        // first take.
        const float v = std::isfinite (values[i]) ? values[i] : ramps[i]->getTargetValue();
        if (s.started)
            ramps[i]->setTargetValue (v);
        else
            ramps[i]->setCurrentAndTargetValue (v);
    }
    s.started = true;
}

inline void updateTape (CassetteState& s, float h) noexcept
{
    // lastTape starts at -1, outside the clamped 0..2, so the first tick fills the blended values.
    if (h == s.lastTape)
        return;
    s.lastTape = h;
    // At h = 1.5 the blend is halfway from ferric to worn, giving a dropout probability of 0.12 +
    // 0.5 * 0.23 = 0.235. At exactly 1 the fraction is 0 and both halves meet on ferric, so a
    // glide through it has no step.
    const bool pastFerric = h >= 1.0f;
    const auto& from = s.presets[pastFerric ? cassetteFerric : cassetteChrome];
    const auto& to = s.presets[pastFerric ? cassetteWorn : cassetteFerric];
    const float f = pastFerric ? h - 1.0f : h;
    for (size_t v = 0; v < s.current.size(); ++v)
        s.current[v] = from[v] + (to[v] - from[v]) * f;
}

inline void drawEvent (CassetteState& s) noexcept
{
    // The counter starts at 0, so the first tick draws an event. Draw order matters for repeatable
    // output: drift target, dropout chance, a depth only if one occurs, then the interval.
    if (s.samplesToNextEvent <= 0)
    {
        s.driftTarget = 2.0f * nextUniform (s.rngEvents) - 1.0f;
        // The strict comparison means a probability of 0, as on chrome, cannot start a dropout
        // even when the draw is 0.
        if (s.current[tapeDropoutProbability] > nextUniform (s.rngEvents))
            s.dropoutTarget = (0.55f + 0.45f * nextUniform (s.rngEvents)) * s.current[tapeDropoutDepth];
        else
            s.dropoutTarget = 0.0f;
        // The gap is 35 to 110 ms, or 1543 to 4850 samples at 44100 Hz.
        s.samplesToNextEvent =
            (int32_t) ((0.035 + 0.075 * (double) nextUniform (s.rngEvents)) * s.sampleRate);
    }
    --s.samplesToNextEvent;
    // One-pole glides toward the drawn targets, with time constants of 35 ms for drift and 9 ms
    // for dropouts, avoid jumps in pitch and level.
    s.drift += (s.driftTarget - s.drift) * s.driftCoefficient;
    s.dropout += (s.dropoutTarget - s.dropout) * s.dropoutCoefficient;
}

inline float outputChannel (CassetteState::OutputFilter& f, float x, float mid, float crosstalk, float q,
                            float lowPass, float highPass, float dropoutShown) noexcept
{
    // Crosstalk pulls each side toward the middle: with 0.24, left 1 and right 0 become 0.88 and
    // 0.12. A deeper dropout lowers q, which slows both low-pass stages and dulls the sound.
    f.lowPass1 += ((x + (mid - x) * crosstalk) - f.lowPass1) * q * lowPass;
    f.lowPass2 += (f.lowPass1 - f.lowPass2) * q * lowPass;
    f.highPass += (f.lowPass2 - f.highPass) * highPass;
    // Subtracting the slow follower removes the lows; the last factor is the dropout's loss of
    // level.
    return (f.lowPass2 - f.highPass) * (1.0f - dropoutShown);
}

inline StereoFrame tick (CassetteState& s, float left, float right, const CassetteSettings& settings) noexcept
{
    takeSettings (s, settings);
    // A NaN or infinity would stay in the recursive band filters and spread through the line.
    left = std::isfinite (left) ? left : 0.0f;
    right = std::isfinite (right) ? right : 0.0f;

    const float h = s.tape.getNextValue();
    updateTape (s, h);
    drawEvent (s);
    const auto& tape = s.current;

    // The tape path: read at the wobbling delay.
    const float w = s.wobble.getNextValue();
    const float r = s.wobbleRate.getNextValue();
    // Drift lies within -1..1, so at rate 1 the wow runs at 0.34 to 0.82 Hz and the flutter at 5.1
    // to 9.5 Hz.
    s.wowPhase = wrapPhase (s.wowPhase + (0.58 + 0.24 * s.drift) * r * s.inverseRate, 1.0);
    s.flutterPhase = wrapPhase (s.flutterPhase + (7.3 + 2.2 * s.drift) * r * s.inverseRate, 1.0);
    StereoFrame read;
    double speed = s.reelStep;
    if (w > 0.0f)
    {
        const double wow = sineLookup (s.wowPhase);
        const double flutter = 0.72 * sineLookup (s.flutterPhase)
                               + 0.28 * sineLookup (phaseFraction (2.0 * s.flutterPhase + 0.17));
        // The three weights sum to 1, so at full wobble the worn tape swings by at most 8.7 ms
        // around 10 ms. With the right side's extra 0.44 ms the longest read is about 19.1 ms,
        // inside the 20 ms line. As wobble goes to 0 the delay tends to baseDelay, so the two
        // branches join smoothly.
        const double delay = w * tape[tapeWowDepth] * (0.32 * s.drift + 0.46 * wow + 0.22 * flutter) + 0.01;
        const double extra = w * tape[tapeFlutterDepth] * flutter;
        read.left = s.line.read (std::max (delay * s.sampleRate, 1.0)).left;
        read.right = s.line.read (std::max ((delay + extra) * s.sampleRate, 1.0)).right;
        // This speed only moves the reel position; the audio delay does not depend on it.
        speed *= 1.0 + w * (0.14 * wow + 0.24 * s.drift - 0.45 * s.dropout);
    }
    else
        read = s.line.read (s.baseDelay);
    s.reelPosition += speed;
    if (s.reelPosition >= 2.0)
        s.reelPosition -= 2.0;
    // Scaled by wobble, so turning wobble to 0 also removes the dropouts.
    s.dropoutShown = w * s.dropout;

    // Onto the tape: saturation, the worn tape's band, hiss.
    const float e = s.drive.getNextValue();
    const float n = s.noise.getNextValue();
    const float amount = 3.0f * e + tape[tapeDriveBase];
    float onTape[2];
    onTape[0] = saturated (left, amount);
    onTape[1] = right == left ? onTape[0] : saturated (right, amount);
    const float hiss = 2.0f * tape[tapeHissLevel] * n;
    for (int c = 0; c < 2; ++c)
    {
        // The band filters run for every tape, so their state is already current when a glide
        // passes ferric and the band starts to fade in.
        auto& band = s.bands[(size_t) c];
        band.high += (onTape[c] - band.high) * s.bandHighCoefficient;
        band.low += (band.high - band.low) * s.bandLowCoefficient;
        if (h > 1.0f)
            onTape[c] += ((band.high - band.low) - onTape[c]) * (h - 1.0f);
        // Hiss draws from its own generator, so changing the noise level does not shift the
        // sequence of drift and dropouts. Each side takes a separate draw.
        if (hiss > 0.0f)
            onTape[c] += (2.0f * nextUniform (s.rngNoise) - 1.0f) * hiss;
    }
    s.line.push (onTape[0], onTape[1]);

    // Off the tape: crosstalk, tone and dropouts.
    const float mid = 0.5f * (read.left + read.right);
    const float q = 1.0f - 0.65f * s.dropoutShown;
    const float wetL = outputChannel (s.outputs[0], read.left, mid, tape[tapeCrosstalk], q,
                                      tape[tapeLowPassLeft], tape[tapeHighPass], s.dropoutShown);
    const float wetR = outputChannel (s.outputs[1], read.right, mid, tape[tapeCrosstalk], q,
                                      tape[tapeLowPassRight], tape[tapeHighPass], s.dropoutShown);
    const float m = s.mix.getNextValue();
    // The dry part is the current input, undelayed, so a partial mix combines it with tape sound
    // about 10 ms older.
    return { m * wetL + (1.0f - m) * left, m * wetR + (1.0f - m) * right };
}
} // namespace

void cassetteInit (CassetteState& state, double sampleRate, uint64_t seed)
{
    sharedSineTable();
    const double rate = validSampleRate (sampleRate);
    // Replacing the whole state clears started, so the next tick takes its settings without a
    // glide. It must precede the assignments below.
    state = CassetteState {};
    state.sampleRate = rate;
    state.inverseRate = 1.0 / rate;
    state.reelStep = 1.0 / (1800.0 * rate);
    state.baseDelay = std::max (0.01 * rate, 1.0);
    state.line = StereoDelayLine (0.02 * rate);
    state.rngEvents = seed;
    state.rngNoise = seed + 1;
    state.driftCoefficient = (float) (1.0 - std::exp (-1.0 / (0.035 * rate)));
    state.dropoutCoefficient = (float) (1.0 - std::exp (-1.0 / (0.009 * rate)));
    state.bandHighCoefficient = onePole (1600.0, rate);
    state.bandLowCoefficient = onePole (280.0, rate);
    const int ramp = (int) std::floor (0.025 * rate);
    for (auto* r : { &state.tape, &state.wobble, &state.drive, &state.noise, &state.mix, &state.wobbleRate })
        r->reset (ramp);
    state.presets[cassetteChrome] =
        preset (11000.0, 55.0, 0.002f, 0.00007f, 1.05f, 0.008f, 0.025f, 0.0f, 0.0f, rate);
    state.presets[cassetteFerric] =
        preset (5900.0, 90.0, 0.0049f, 0.00019f, 1.25f, 0.024f, 0.085f, 0.12f, 0.36f, rate);
    state.presets[cassetteWorn] =
        preset (2550.0, 155.0, 0.0087f, 0.00044f, 1.6f, 0.052f, 0.24f, 0.35f, 0.91f, rate);
}

StereoFrame cassetteTick (CassetteState& state, float left, float right,
                          const CassetteSettings& settings) noexcept
{
    return tick (state, left, right, settings);
}

void cassetteProcessBlock (CassetteState& state, const CassetteSettings& settings, const float* inL,
                           const float* inR, float* outL, float* outR, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        // Both inputs of a frame are read before either output is written, so processing in place
        // works.
        const auto out = tick (state, inL[i], inR[i], settings);
        outL[i] = out.left;
        outR[i] = out.right;
    }
}
} // namespace nodewharf
