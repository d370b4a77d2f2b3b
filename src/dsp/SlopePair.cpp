/*
 * Makes two rise-and-fall contours and their combination, one sample per tick. `slopePairTick`
 * refreshes the settings, handles a change of link, then advances each slope in one of three ways:
 * from a clock position, by gliding after an input, or by running a timed segment. Segments that
 * end restart their slope or leave a start request, which the next tick without hold consumes.
 * Levels, combination and display values are worked out last, from the finished slopes.
 */
#include "dsp/SlopePair.h"

#include "catalogue/entries/ModulationIndexes.h"
#include "dsp/Phase.h"
#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"
#include "dsp/TriggerPulse.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace nodewharf
{
namespace
{
using Slope = SlopePairState::Slope;

// Steps added up in floating point can stop just short of 1: ten steps of 0.1 give
// 0.9999999999999999. This margin ends the segment on that sample and not one later.
constexpr double segmentEnd = 0.9999999999;
constexpr int slopeA = 0, slopeB = 1;

/** The bend of a segment: F through the curve k (-1..1). */
float shaped (float f, float k) noexcept
{
    // The ends stay at 0 and 1 for every k, and within -1..1 the curve never turns back. At f =
    // 0.5, k = 1 gives 0.25 and k = -1 gives 0.75.
    return f + k * f * (f - 1.0f);
}

// Pulls a count of pairs that rounding left a hair below a whole number onto it. Otherwise
// 2.9999999999 would still count as the end of B's turn when A's has begun.
double snapped (double x) noexcept
{
    const auto nearest = std::round (x);
    return std::abs (x - nearest) < 1.0e-9 ? nearest : x;
}

using SlopeSettings = SlopePairState::SlopeSettings;

SlopeSettings slopeSettings (const float* v, int which) noexcept
{
    using namespace slopePairModule;
    const bool a = which == slopeA;
    SlopeSettings s;
    s.mode = roundHalfEvenInRange (v[a ? modeA : modeB], slopeMode::cycle, slopeMode::slew);
    // Keeping the rise off 0 and 1 leaves both segments a length; `followPosition` divides by the
    // rise and by 1 minus the rise.
    s.rise = std::clamp (v[a ? riseA : riseB], 0.02f, 0.98f);
    s.curve = std::clamp (v[a ? curveA : curveB], -1.0f, 1.0f);
    // B's ratio stays positive, so that a pair of turns always has a length.
    s.ratio = a ? 1.0 : (std::isfinite (v[ratioB]) ? std::clamp ((double) v[ratioB], 0.001, 1000.0) : 1.0);
    // The product is limited again after the ratio: 400 with a ratio of 4 would be 1600 and
    // becomes 800. A NaN passes through `std::clamp`, because its comparisons fail, so the test
    // below must catch it.
    s.rate = std::clamp (s.ratio * std::clamp ((double) v[rate], 0.001, 400.0), 0.001, 800.0);
    if (! std::isfinite (s.rate))
        s.rate = 0.001;
    return s;
}

/** The settings of `v`, made again only when a value differs bit for bit from the last ones. */
const SlopePairState::Settings& settingsFor (SlopePairState::Settings& s, const float* v) noexcept
{
    using namespace slopePairModule;
    // `made` covers the first call, when all-zero parameters would match the zeroed copy.
    // Comparing bits also lets an unchanged NaN count as equal, where a float comparison would
    // remake the settings on every sample.
    if (s.made && std::memcmp (s.from.data(), v, sizeof (s.from)) == 0)
        return s;
    std::memcpy (s.from.data(), v, sizeof (s.from));
    s.made = true;
    s.slopes = { slopeSettings (v, slopeA), slopeSettings (v, slopeB) };
    s.link = roundHalfEvenInRange (v[link], slopeLink::parallel, slopeLink::alternate);
    s.combine = roundHalfEvenInRange (v[combine], slopeCombine::blend, slopeCombine::multiply);
    return s;
}

// Turns rate and rise into segment times and steps. Rate 2 and rise 0.25 at 48000 Hz give 0.125 s
// up and 0.375 s down, so steps of 1/6000 and 1/18000. Neither time goes below one sample, which
// keeps a step from exceeding a whole segment.
void updateTimes (Slope& c, const SlopeSettings& s, double fs) noexcept
{
    if (s.rate == c.lastRate && s.rise == c.lastRise)
        return;
    c.lastRate = s.rate;
    c.lastRise = s.rise;
    c.riseTime = std::max ((double) s.rise / s.rate, 1.0 / fs);
    c.fallTime = std::max ((1.0 - (double) s.rise) / s.rate, 1.0 / fs);
    c.riseStep = 1.0 / (c.riseTime * fs);
    c.fallStep = 1.0 / (c.fallTime * fs);
}

// The rise begins at the current value, so a restart in the middle of a fall doesn't jump. `phase`
// is the time already spent in it, 0 or the carry of the last fall.
void startRise (Slope& c, double phase) noexcept
{
    c.segmentStart = c.value;
    c.stage = slopeStage::rising;
    c.phase = phase;
}

/** Runs the rising or falling segment; true when a fall ended. */
bool runSegment (Slope& c, float curve, bool holdAtTop) noexcept
{
    const bool rise = c.stage == slopeStage::rising;
    if (! rise && c.stage != slopeStage::falling)
        return false;

    // Idle and holding slopes have returned already, so their value stays put. The fall takes the
    // negated curve to mirror the rise: with curve 1 a full rise follows f squared and a full fall
    // (1 - f) squared.
    c.phase += rise ? c.riseStep : c.fallStep;
    const auto target = rise ? 1.0f : 0.0f;
    const auto f = (float) std::clamp (c.phase, 0.0, 1.0);
    c.value = c.segmentStart + (target - c.segmentStart) * shaped (f, rise ? curve : -curve);
    if (c.phase < segmentEnd)
        return false;

    c.value = target;
    if (rise)
    {
        // The time past the top carries into the fall.
        c.phase = (c.phase - 1.0) * c.riseTime / c.fallTime;
        c.segmentStart = 1.0f;
        // A held top stays until `slopePairTick` sees the gate drop and starts the fall at phase
        // 0.
        c.stage = holdAtTop ? slopeStage::holding : slopeStage::falling;
        return false;
    }
    // Overshoot is converted from fall lengths to rise lengths: phase 1.1 with a 3 ms fall and a 1
    // ms rise carries 0.3. The lower limit is needed because a segment may end slightly below 1.
    c.endCarry = std::max ((c.phase - 1.0) * c.fallTime / c.riseTime, 0.0);
    c.stage = slopeStage::idle;
    c.phase = 0.0;
    return true;
}

// Slew mode: glides `value` toward the input's left side, using the segment steps as units per
// sample. A stereo input also moves `followValue` toward the right side; a mono one is limited to
// -128..128 first.
void followInput (Slope& c, const CableSample& in, float curve) noexcept
{
    auto target = std::isfinite (in.left) ? in.left : 0.0f;
    if (in.stereo)
    {
        // The companion is seeded only when following begins; doing it on every sample would
        // overwrite its own glide.
        if (! c.following)
            c.followValue = c.value / 127.0f;
        c.following = true;
    }
    else
    {
        c.following = false;
        target = std::clamp (target, -128.0f, 128.0f);
    }

    const auto d = (double) target - (double) c.value;
    const bool up = d >= 0.0;
    const auto step = up ? c.riseStep : c.fallStep;
    // The curve bends the glide: slower or faster near the target than far from it.
    const auto bend = (2.0 * std::min (std::abs (d), 1.0) - 1.0) * (up ? -curve : curve) * 0.9 + 1.0;
    // The bend stays within 0.1..1.9, so the limits keep their order and the glide keeps moving.
    // Rising with curve 1, it is 0.1 at a distance of 1 or more and nears 1.9 close to the target.
    c.value = (float) ((double) c.value + std::clamp (d, -step * bend, step * bend));
    if (c.following)
    {
        // The right side closes the same share of its own distance that one unbent step is of the
        // left's: step 0.01 at distance 2 closes 0.005 of it. At distance 0 it lands at once,
        // which also avoids the division.
        const auto fraction = d == 0.0 ? 1.0 : std::min (1.0, step / std::abs (d));
        const auto right = std::isfinite (in.right) ? in.right : 0.0f;
        c.followValue = (float) ((double) c.followValue + ((double) right - c.followValue) * fraction);
    }
    // The stage matters beyond the display: in alternate link a cycling A starts by itself only
    // while both slopes are idle, and a slewing B counts as idle within 1e-6 of its target.
    c.stage = std::abs (d) < 1.0e-6 ? slopeStage::idle : (up ? slopeStage::rising : slopeStage::falling);
}

/** Synced cycling at the musical position; true when a cycle ended. */
bool followPosition (Slope& c, int which, const SlopeSettings& s, int link, double ratioB,
                     const ClockPosition& p) noexcept
{
    auto position = s.ratio * p.position;
    bool turn = true;
    if (link == slopeLink::alternate)
    {
        // A pair is one cycle of A and one of B; each slope sleeps through the other's turn.
        const auto pair = 1.0 / ratioB + 1.0;
        // Lengths here are in cycles of A. With `ratioB` 2 a pair lasts 1.5, so position 2.75
        // gives e = 1.833 and g = 1.25: B's turn, halfway through its cycle.
        const auto e = snapped (p.position / pair);
        auto g = (e - std::floor (e)) * pair;
        const bool turnOfA = g < 1.0;
        turn = which == slopeA ? turnOfA : ! turnOfA;
        if (which == slopeB && turn)
            g = (g - 1.0) * ratioB;
        // The whole part counts pairs and the fraction is the place within the turn; a sleeping
        // slope gets the bare count.
        position = std::floor (e + 1.0e-9) + (turn ? g : 0.0);
    }
    if (! std::isfinite (position))
        position = 0.0;
    // Finite and bounded, the position can be converted to a 64-bit integer without overflow.
    position = std::clamp (position, -1.0e15, 1.0e15);

    const auto index = (int64_t) std::floor (position + 1.0e-9);
    // In its turn a slope ends when the cycle index changes; out of turn, when it was still
    // running on the previous tick. `syncStarted` stops the first synced sample from being
    // compared with an old index.
    const bool ended = c.syncStarted && (turn ? index != c.syncCycleIndex : c.stage != slopeStage::idle);
    c.syncCycleIndex = index;
    c.syncStarted = true;

    if (! turn)
    {
        c.stage = slopeStage::idle;
        c.phase = 0.0;
        c.value = 0.0f;
        return ended;
    }

    // The contour is computed straight from the position, with no summed steps that could drift
    // from the clock. With rise 0.25, x = 0.1 is 0.4 of the way up and x = 0.625 is half way down.
    const auto x = phaseFraction (position);
    const auto rise = (double) s.rise;
    if (x < rise)
    {
        c.phase = x / rise;
        c.segmentStart = 0.0f;
        c.stage = slopeStage::rising;
        c.value = shaped ((float) std::clamp (c.phase, 0.0, 1.0), s.curve);
    }
    else
    {
        c.phase = (x - rise) / (1.0 - rise);
        c.segmentStart = 1.0f;
        c.stage = slopeStage::falling;
        c.value = 1.0f - shaped ((float) std::clamp (c.phase, 0.0, 1.0), -s.curve);
    }
    return ended;
}

// Landing exactly on the target matters at 0: `slopePairTick` drops a slope's stereo flag only
// when its level equals 0.
void glideLevel (float& level, float target, float k) noexcept
{
    const auto next = level + (target - level) * k;
    level = next == level || std::abs (target - next) <= 1.0e-7f ? target : next;
}

CableSample combined (int combine, const CableSample& a, const CableSample& b, bool following) noexcept
{
    CableSample out;
    switch (combine)
    {
        case slopeCombine::sum:
            out = { a.left + b.left, a.right + b.right, false };
            break;
        case slopeCombine::difference:
            out = { (a.left - b.left) * 0.5f, (a.right - b.right) * 0.5f, false };
            break;
        // Maximum and minimum compare the right sides but take the whole sample of the winner, so
        // left and right stay a pair. A tie gives A.
        case slopeCombine::maximum:
            out = b.right > a.right ? b : a;
            break;
        case slopeCombine::minimum:
            out = b.right < a.right ? b : a;
            break;
        case slopeCombine::multiply:
            out = { a.left * b.left, a.right * b.right, false };
            break;
        default:
            out = { (a.left + b.left) * 0.5f, (a.right + b.right) * 0.5f, false };
            break;
    }
    // While a slope follows a stereo input the limit only stops infinities; otherwise outputs stay
    // within -128..128.
    const auto limit = following ? FLT_MAX : 128.0f;
    out.left = std::clamp (out.left, -limit, limit);
    out.right = std::clamp (out.right, -limit, limit);
    out.stereo = following;
    return out;
}
} // namespace

void slopePairPrepare (SlopePairState& s, double sampleRate) noexcept
{
    // The reset also sets link and modes back to -1, so the first tick treats each as changed.
    s = {};
    s.sampleRate = validSampleRate (sampleRate);
    s.levelCoefficient = (float) (1.0 - std::exp (-1.0 / (0.005 * s.sampleRate)));
}

// A trigger that is still high then counts as a new edge, and a high gate starts its rise again.
// Values and stages stay, so the contour goes on from where it is.
void clearSlopePairTriggers (SlopePairState& s) noexcept
{
    for (auto& c : s.slopes)
    {
        c.triggerWasHigh = false;
        c.gateWasHigh = false;
    }
}

SlopePairOutputs slopePairTick (SlopePairState& s, const float* v, const CableSample& inA,
                                const CableSample& inB, bool triggerA, bool triggerB, bool hold,
                                const ClockPosition* syncPosition) noexcept
{
    using namespace slopePairModule;
    const auto fs = s.sampleRate;
    const auto& made = settingsFor (s.settings, v);
    const auto& settings = made.slopes;
    const int link = made.link;

    // During hold `s.link` keeps its old value, so a change of link takes effect on the first tick
    // after it. Pending requests belong to the old link and are dropped; cycling slopes start
    // afresh in cascade and alternate but run on in parallel.
    if (link != s.link && ! hold)
    {
        s.startRequestA = s.startRequestB = false;
        if (link != slopeLink::parallel)
            for (int c = 0; c < 2; ++c)
                if (settings[c].mode == slopeMode::cycle)
                {
                    auto& slope = s.slopes[(size_t) c];
                    slope.stage = slopeStage::idle;
                    slope.phase = 0.0;
                    slope.value = 0.0f;
                    slope.segmentStart = 0.0f;
                }
        s.link = link;
    }

    // Copied before clearing, so a request raised at the end of this tick waits for the next one.
    // During hold requests are kept.
    const bool requests[2] = { s.startRequestA, s.startRequestB };
    if (! hold)
        s.startRequestA = s.startRequestB = false;

    const bool bothCycle =
        settings[slopeA].mode == slopeMode::cycle && settings[slopeB].mode == slopeMode::cycle;
    const bool triggers[2] = { triggerA, triggerB };
    const CableSample* inputs[2] = { &inA, &inB };
    bool ended[2] = { false, false };

    for (int which = 0; which < 2; ++which)
    {
        auto& c = s.slopes[(size_t) which];
        const auto& set = settings[which];
        const bool trig = triggers[which];
        const bool rising = trig && ! c.triggerWasHigh;
        // Updated during hold too, so an edge that arrives while held starts nothing on release.
        // `gateWasHigh` isn't updated then, so a gate that changed is still noticed.
        c.triggerWasHigh = trig;

        // A contour left above 0 falls from its present value, with no jump to 0. Slew needs no
        // segment, since it glides from that value.
        if (set.mode != c.mode)
        {
            c.mode = set.mode;
            c.stage = slopeStage::idle;
            c.phase = 0.0;
            if (set.mode != slopeMode::slew)
            {
                if (set.mode == slopeMode::gate && trig)
                {
                    c.segmentStart = c.value;
                    c.stage = slopeStage::rising;
                }
                else if (c.value != 0.0f)
                {
                    c.segmentStart = c.value;
                    c.stage = slopeStage::falling;
                }
            }
        }

        if (hold)
            continue;

        // On leaving a stereo input the contour goes on from the companion value, which replaces
        // the left value stored as the start of the fall just above.
        if (set.mode != slopeMode::slew && c.following)
        {
            c.value = c.segmentStart = c.followValue;
            c.following = false;
        }
        updateTimes (c, set, fs);

        const bool synced = syncPosition != nullptr && set.mode == slopeMode::cycle
                            && (link == slopeLink::parallel || (link == slopeLink::cascade && which == slopeA)
                                || (link == slopeLink::alternate && bothCycle));
        if (synced)
        {
            ended[which] = followPosition (c, which, set, link, settings[slopeB].ratio, *syncPosition);
            continue;
        }
        // The next synced tick then takes a fresh index and reports no end.
        c.syncStarted = false;

        if (set.mode == slopeMode::slew)
        {
            followInput (c, *inputs[which], set.curve);
            continue;
        }

        if (set.mode == slopeMode::gate)
        {
            const bool atTop = c.stage == slopeStage::rising || c.stage == slopeStage::holding;
            // The second test also starts a rise when the gate is high but the slope is idle or
            // falling, though the gate itself didn't change.
            if (trig != c.gateWasHigh || trig != atTop)
            {
                c.segmentStart = c.value;
                c.stage = trig ? slopeStage::rising : slopeStage::falling;
                c.phase = 0.0;
            }
            c.gateWasHigh = trig;
        }
        else
        {
            // A cycling slope may start itself in parallel, or as A in cascade. In alternate, A
            // must also see both slopes idle and no request for B: on the tick after A's end both
            // are idle, and without that last test A would start together with B.
            const bool freeRuns =
                set.mode == slopeMode::cycle
                && (link == slopeLink::parallel || (which == slopeA && link == slopeLink::cascade)
                    || (which == slopeA && link == slopeLink::alternate
                        && s.slopes[0].stage == slopeStage::idle && s.slopes[1].stage == slopeStage::idle
                        && ! requests[slopeB]));
            if (rising || requests[which] || (freeRuns && c.stage == slopeStage::idle))
                startRise (c, 0.0);
        }

        ended[which] = runSegment (c, set.curve, set.mode == slopeMode::gate && trig);
    }

    if (! hold)
    {
        if (ended[slopeA] && link != slopeLink::parallel)
            s.startRequestB = true;
        if (ended[slopeB])
        {
            s.endPulseSamples = millisecondPulseSamples (fs);
            if (link == slopeLink::alternate)
                s.startRequestA = true;
        }
        // Restarting in the same tick with the carried time keeps the cycle length from being
        // rounded up to whole samples. In cascade B waits for A's next end instead.
        if (ended[slopeA] && settings[slopeA].mode == slopeMode::cycle && link != slopeLink::alternate)
            startRise (s.slopes[slopeA], s.slopes[slopeA].endCarry);
        if (ended[slopeB] && settings[slopeB].mode == slopeMode::cycle && link == slopeLink::parallel)
            startRise (s.slopes[slopeB], s.slopes[slopeB].endCarry);
    }

    // The first tick takes the levels as they are, so a voice doesn't glide in from the default of
    // 1.
    if (! s.levelsInitialised)
    {
        s.levelA = v[levelA];
        s.levelB = v[levelB];
        s.levelsInitialised = true;
    }
    else if (! hold)
    {
        glideLevel (s.levelA, v[levelA], s.levelCoefficient);
        glideLevel (s.levelB, v[levelB], s.levelCoefficient);
    }

    const auto& a = s.slopes[slopeA];
    const auto& b = s.slopes[slopeB];
    // A slope at level 0 is not marked stereo, so its silent output doesn't make the combination
    // stereo.
    const bool followsA = a.following && s.levelA != 0.0f;
    const bool followsB = b.following && s.levelB != 0.0f;
    SlopePairOutputs out;
    out.a = { s.levelA * a.value, s.levelA * (followsA ? a.followValue : a.value), followsA };
    out.b = { s.levelB * b.value, s.levelB * (followsB ? b.followValue : b.value), followsB };
    out.comb = combined (made.combine, out.a, out.b, followsA || followsB);
    // Hold blanks the pulse but doesn't stop its count.
    out.endB = s.endPulseSamples > 0 && ! hold ? 1.0f : 0.0f;
    if (s.endPulseSamples > 0)
        --s.endPulseSamples;

    auto& shown = s.display;
    shown.stageA = a.stage;
    shown.stageB = b.stage;
    shown.phaseA = (float) a.phase;
    shown.phaseB = (float) b.phase;
    shown.shownA = out.a.right;
    shown.shownB = out.b.right;
    shown.shownComb = out.comb.right;
    shown.followFlags = (followsA ? 1 : 0) | (followsB ? 2 : 0);
    return out;
}

void slopePairProcessBlock (SlopePairState& state, const float* parameters, const CableSample* inA,
                            const CableSample* inB, const float* triggerA, const float* triggerB,
                            const float* hold, const ClockPosition* positions, SlopePairOutputs* out,
                            int n) noexcept
{
    // Edge memory lives in the state, so a trigger held across two blocks isn't counted twice.
    // With fixed parameters the settings are made at most once per block.
    for (int i = 0; i < n; ++i)
        out[i] = slopePairTick (state, parameters, inA[i], inB[i], triggerA[i] > 0.5f, triggerB[i] > 0.5f,
                                hold[i] > 0.5f, positions != nullptr ? positions + i : nullptr);
}
} // namespace nodewharf
