/*
 * Echoes a stereo signal from a ring of past frames, read in overlapping grains that can run
 * faster, slower or backwards. Each tick settles the controls, starts a grain when one is due,
 * reads the current head and, during a crossfade, the old one, then writes the input plus the
 * regenerated wet frame. Reading comes before writing, so a delay of 1 is the newest frame.
 * `startGrain` fixes pitch and direction for the whole grain and may ask `findSpliceOffset` to
 * line the two heads up. `pitchRelayPrepare` must size the ring before the first tick.
 */
#include "dsp/PitchRelay.h"

#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"
#include "dsp/Smoothing.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
/** Frames compared by the splice search. */
constexpr int splicePoints = 16;
/** Least penalised correlation for which the new grain's head is moved. */
constexpr double spliceThreshold = 0.55;

/** The frame `whole` frames before the write position, blended toward the next older one by `frac`. */
StereoFrame readWhole (const PitchRelayState& s, int64_t whole, float frac) noexcept
{
    const auto length = (int64_t) s.buffer.size();
    // One wrap is enough because the callers hold `whole` to 1..length - 2, which also keeps the
    // older neighbour inside the history.
    int64_t i = s.writePos - whole;
    if (i < 0)
        i += length;
    const int64_t j = i == 0 ? length - 1 : i - 1;
    const auto& a = s.buffer[(size_t) i];
    const auto& b = s.buffer[(size_t) j];
    return { a.left + (b.left - a.left) * frac, a.right + (b.right - a.right) * frac };
}

// Zero maps to zero for good, so the state must start at another value.
uint32_t xorshift (uint32_t x) noexcept
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

/** Where the splice search compares: the old head's reference frames, the new head's unshifted positions,
    and those positions split once into whole frames and fractions when no shift can reach an edge. */
struct SpliceWindow
{
    StereoFrame reference[splicePoints];
    double positions[splicePoints];
    int64_t whole[splicePoints];
    float frac[splicePoints];
    double energy = 0.0;
    bool splitOnce = false;
};

// Normalised correlation of the shifted new head with the old one, less up to 0.035 at the full
// radius, so that among equally good peaks of a periodic sound the smallest shift wins. A silent
// stretch scores 0 instead of dividing by almost nothing.
double spliceScore (const PitchRelayState& s, const SpliceWindow& w, int offset, int radius) noexcept
{
    double dot = 0.0, energy = 0.0;
    for (int i = 0; i < splicePoints; ++i)
    {
        const auto frame = w.splitOnce ? readWhole (s, w.whole[i] + offset, w.frac[i])
                                       : PitchRelay::read (s, w.positions[i] + offset);
        dot += (double) frame.left * w.reference[i].left + (double) frame.right * w.reference[i].right;
        energy += (double) frame.left * frame.left + (double) frame.right * frame.right;
    }
    if (energy < 1.0e-8)
        return 0.0;
    return dot / std::sqrt (energy * w.energy) - 0.035 * std::abs (offset) / radius;
}

// Turns the current head into the outgoing one and sets up its successor. For D = 13440 frames at
// 48 kHz and +7 semitones, w is about 1.498 and the 48 ms limit gives n = 2304; the head starts
// near 14186, passes 13440 after 65 % of the grain and ends near 13038.
void startGrain (PitchRelayState& s, const PitchRelaySettings& settings, double delayFrames) noexcept
{
    s.semitones = std::round (settings.drift * s.driftValue) + settings.semitones;
    s.reverse = settings.reverse;
    double w = std::exp2 ((double) s.semitones / 12.0);
    if (s.reverse)
        w = -w;

    // The head never travels more than 0.9 D within a grain.
    const double limit = (s.reverse ? 0.45 : 0.048) * s.sampleRate;
    const double length = std::min (delayFrames * 0.9 / std::max (std::abs (w - 1.0), 1.0), limit);
    const auto n = (int32_t) std::max (std::trunc (length), 1.0);

    // Uses the old `grainLength`, which is therefore replaced last. Taking 30 % of the shorter
    // grain ends the fade before the new grain does; the first grain finds 0 here and starts
    // without a fade.
    s.crossfadeRemaining = (int32_t) std::trunc (std::min (n, s.grainLength) * 0.3);
    s.crossfadeStep = s.crossfadeRemaining >= 1 ? 1.0f / (float) s.crossfadeRemaining : 0.0f;
    s.prevDelay = s.headDelay;
    s.prevRate = s.headRate;
    // The head passes the nominal delay at 65 % of the grain.
    s.headDelay = n * 0.65 * (w - 1.0) + delayFrames;
    s.headRate = w;
    // The search needs at least 16 frames of crossfade for its points and both heads running
    // forward. At a ratio of 1 the head stays at the nominal delay exactly. It reads the head,
    // previous head and crossfade fields, so they are set first.
    if (s.crossfadeRemaining > 15 && s.prevRate > 0.0 && w > 0.0 && w != 1.0)
        s.headDelay += PitchRelay::findSpliceOffset (s, delayFrames);
    s.grainRemaining = s.grainLength = n;
}

/** The settings with every value that is not finite replaced: a broken control must not reach the
    history, where the regeneration would keep it. */
PitchRelaySettings finiteSettings (const PitchRelaySettings& settings) noexcept
{
    auto s = settings;
    s.time = std::isfinite (s.time) ? std::clamp (s.time, 0.02f, 4.0f) : 0.02f;
    s.semitones = finiteOrZero (s.semitones);
    s.drift = finiteOrZero (s.drift);
    s.regen = finiteOrZero (s.regen);
    s.mix = finiteOrZero (s.mix);
    return s;
}

inline StereoFrame tick (PitchRelayState& s, float inL, float inR, const PitchRelaySettings& given) noexcept
{
    inL = finiteOrZero (inL);
    inR = finiteOrZero (inR);
    const auto settings = finiteSettings (given);
    const double delayFrames = (double) settings.time * s.sampleRate;

    if (! (settings.drift > 0.0f))
    {
        // A full phase makes the next tick with drift above 0 draw a value at once.
        s.driftPhase = 1.0;
        s.driftValue = 0.0f;
    }
    else
    {
        if (s.driftPhase >= 1.0)
        {
            s.driftPhase -= 1.0;
            s.seed = xorshift (s.seed);
            // The top 24 bits fit a float exactly and give -1 up to just below 1. The value is
            // heard only when the next grain starts.
            s.driftValue = (float) (s.seed >> 8) * 0x1p-23f - 1.0f;
        }
        // One new value per delay period.
        s.driftPhase += 1.0 / delayFrames;
    }

    // True only on the first tick after a prepare, since a started grain is at least 1 frame long;
    // mix and regeneration then begin at their targets instead of gliding up from 0.
    if (s.grainLength == 0)
    {
        s.mixSmoothed = settings.mix;
        s.regenSmoothed = settings.regen;
    }
    s.mixSmoothed = smoothTowardWithSnap (s.mixSmoothed, settings.mix, s.smoothCoeff);
    s.regenSmoothed = smoothTowardWithSnap (s.regenSmoothed, settings.regen, s.smoothCoeff);

    // A change of direction cuts the grain short, but waits for a running crossfade: there is room
    // for only one outgoing head, and replacing it in mid-fade would make a jump.
    if (s.grainRemaining == 0 || (s.crossfadeRemaining == 0 && settings.reverse != s.reverse))
        startGrain (s, settings, delayFrames);

    auto wet = PitchRelay::read (s, s.headDelay);
    // The write position moves on one frame per tick, so the delay changes by 1 minus the ratio:
    // constant at 1, one frame shorter at 2, two frames longer at -1.
    s.headDelay += 1.0 - s.headRate;

    if (s.crossfadeRemaining > 0)
    {
        const auto previous = PitchRelay::read (s, s.prevDelay);
        // On the first tick of the fade f is 1 and the old grain is heard alone, so the new head
        // enters without a step.
        s.prevDelay += 1.0 - s.prevRate;
        // The old grain fades out along a smoothstep.
        const float f = (float) s.crossfadeRemaining * s.crossfadeStep;
        const float blend = (3.0f - 2.0f * f) * f * f;
        wet.left += (previous.left - wet.left) * blend;
        wet.right += (previous.right - wet.right) * blend;
        --s.crossfadeRemaining;
    }
    --s.grainRemaining;
    s.wetL = wet.left;
    s.wetR = wet.right;

    // The transposed repeat re-enters the history, so each pass is transposed again.
    s.buffer[(size_t) s.writePos] = { std::clamp (s.regenSmoothed * wet.left + inL, -16.0f, 16.0f),
                                      std::clamp (s.regenSmoothed * wet.right + inR, -16.0f, 16.0f) };
    if (++s.writePos == (int64_t) s.buffer.size())
        s.writePos = 0;

    // Tested after the history is written, so echoes keep building at mix 0 and are there when the
    // mix is raised.
    if (s.mixSmoothed == 0.0f)
        return { inL, inR };
    return { inL + (wet.left - inL) * s.mixSmoothed, inR + (wet.right - inR) * s.mixSmoothed };
}
} // namespace

void pitchRelayPrepare (PitchRelayState& state, double sampleRate, uint32_t seed)
{
    const double fs = validSampleRate (sampleRate);
    // Zeroed grain counters make the first tick start a grain.
    state = PitchRelayState {};
    state.sampleRate = fs;
    // A head held by the 0.9 D rule starts at most 0.585 D beyond D, so for D = 4 s it lies 6.34 s
    // back, or 12 ms more with a splice, still within the history.
    state.buffer.assign ((size_t) std::ceil (6.4 * fs) + 4, StereoFrame {});
    state.seed = seed == 0 ? 1u : seed;
    state.smoothCoeff = onePoleCoefficient (fs, 0.005);
}

StereoFrame pitchRelayTick (PitchRelayState& state, float inL, float inR,
                            const PitchRelaySettings& settings) noexcept
{
    return tick (state, inL, inR, settings);
}

void pitchRelayProcessBlock (PitchRelayState& state, const float* inL, const float* inR,
                             const PitchRelaySettings& settings, float* outL, float* outR, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        // Both inputs are read before either output is written, which is what lets the block run
        // in place.
        const auto frame = tick (state, inL[i], inR[i], settings);
        outL[i] = frame.left;
        outR[i] = frame.right;
    }
}

float pitchRelaySemitones (const PitchRelayState& state) noexcept
{
    return state.semitones;
}

StereoFrame pitchRelayWetFrame (const PitchRelayState& state) noexcept
{
    return { state.wetL, state.wetR };
}

namespace PitchRelay
{
StereoFrame read (const PitchRelayState& state, double delay) noexcept
{
    // Two frames short of the length, so the older frame used for blending stays in range.
    const auto limit = (double) state.buffer.size() - 2.0;
    // A NaN delay fails the first test and reads the newest frame.
    const double d = delay >= 1.0 ? std::min (delay, limit) : 1.0;
    const double whole = std::trunc (d);
    return readWhole (state, (int64_t) whole, (float) (d - whole));
}

int findSpliceOffset (const PitchRelayState& s, double delayFrames) noexcept
{
    const auto radius = (int) std::trunc (std::min (0.12 * delayFrames, 0.012 * s.sampleRate));
    const int crossfade = s.crossfadeRemaining;
    const double span = std::min ((double) crossfade, 0.008 * s.sampleRate);
    const int step = std::max ((int) std::trunc (span) / splicePoints, 1);
    // Centres the points in the fade, where both heads are clearly heard. With a crossfade of 691
    // frames at 48 kHz the span is 384, the step 24 and the first point 153 frames ahead.
    const int begin = (crossfade - splicePoints * step) / 2;

    SpliceWindow w;
    const auto last = (double) s.buffer.size() - 2.0;
    w.splitOnce = true;
    for (int i = 0; i < splicePoints; ++i)
    {
        const int ahead = begin + i * step;
        // The frame the old head will reach `ahead` ticks from now, measured from today's write
        // position; hence the full rate is subtracted, not rate minus 1.
        w.reference[i] = read (s, s.prevDelay - ahead * s.prevRate);
        w.energy += (double) w.reference[i].left * w.reference[i].left
                    + (double) w.reference[i].right * w.reference[i].right;
        w.positions[i] = s.headDelay - ahead * s.headRate;
        // Holds only if no shift within the radius would be clamped by `read`; a shift then just
        // adds to the whole part.
        w.splitOnce = w.splitOnce && w.positions[i] >= 1.0 + radius && w.positions[i] <= last - radius;
    }
    // Without energy or radius the score would divide by zero.
    if (w.energy < 1.0e-8 || radius == 0)
        return 0;
    if (w.splitOnce)
        for (int i = 0; i < splicePoints; ++i)
        {
            const double whole = std::trunc (w.positions[i]);
            w.whole[i] = (int64_t) whole;
            w.frac[i] = (float) (w.positions[i] - whole);
        }

    // A shift must beat both the unshifted position and the threshold, otherwise the head stays
    // where it is.
    double best = std::max (spliceScore (s, w, 0, radius), spliceThreshold);
    int result = 0;
    // At 48 kHz the step is 8: a radius of 576 takes 145 coarse and 15 fine scores instead of
    // 1153. The grid is made of multiples of the step, so it includes 0.
    const int coarse = std::max ((int) roundHalfEven (s.sampleRate / 6000.0), 1);
    for (int o = -(radius / coarse) * coarse; o <= radius; o += coarse)
    {
        const double score = spliceScore (s, w, o, radius);
        if (score > best)
        {
            best = score;
            result = o;
        }
    }
    // Fixed before the loop, because `result` changes while its neighbours are tried.
    const int centre = result;
    for (int o = std::max (-radius, centre - coarse + 1); o <= std::min (radius, centre + coarse - 1); ++o)
    {
        const double score = spliceScore (s, w, o, radius);
        if (score > best)
        {
            best = score;
            result = o;
        }
    }
    return result;
}
} // namespace PitchRelay
} // namespace nodewharf
