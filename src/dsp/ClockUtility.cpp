/*
 * Generates clock pulses from one of three sources and plays them through a time-ordered queue. On
 * each sample the tick handles mode changes and resets, lets the active source schedule at most
 * one pulse, fires what is due and then advances the sample counter. Swing and delay are applied
 * when a pulse is scheduled, chance and width when it fires. All times are absolute values of that
 * counter, which is never reset.
 */
#include "dsp/ClockUtility.h"

#include "dsp/Phase.h"
#include "dsp/Rounding.h"
#include "dsp/SampleRate.h"
#include "dsp/Xorshift32.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr double ratioMultipliers[] = { 0.125, 0.25, 1.0 / 3.0, 0.5, 1.0, 2.0, 3.0, 4.0, 8.0 };

double finiteOr (double x, double fallback) noexcept
{
    return std::isfinite (x) ? x : fallback;
}

// Leaves `now`, the chance generator and `positionOffset` alone; callers set the offset themselves
// where needed. Phase 1 makes the free clock pulse on its next running sample, and clearing
// `hadEdge` keeps the old edge time from being measured against.
void resetScheduler (ClockUtilityState& s) noexcept
{
    s.queueCount = 0;
    s.outEnd = s.div2End = s.div4End = s.div8End = 0;
    s.pendingSubPulses = 0;
    s.phase = 1.0;
    s.measuredPeriod = 0.0;
    s.edgeCount = 0;
    s.pulseCounter = 0;
    s.hadEdge = false;
}

// The queue must not be empty. The last entry fills the hole at the root, and the earlier child
// moves up until it fits: due samples 10, 30, 20, 40 become 20, 30, 40.
ClockPulse popPulse (ClockUtilityState& s) noexcept
{
    const auto first = s.queue[0];
    const auto last = s.queue[(size_t) --s.queueCount];
    size_t hole = 0;
    for (;;)
    {
        auto child = 2 * hole + 1;
        if (child >= s.queueCount)
            break;
        if (child + 1 < s.queueCount && s.queue[child + 1].dueSample < s.queue[child].dueSample)
            ++child;
        if (s.queue[child].dueSample >= last.dueSample)
            break;
        s.queue[hole] = s.queue[child];
        hole = child;
    }
    s.queue[hole] = last;
    return first;
}

void fireDuePulses (ClockUtilityState& s, double sampleRate, float chance, float width) noexcept
{
    while (s.queueCount > 0 && s.queue[0].dueSample <= s.now)
    {
        const auto pulse = popPulse (s);
        // A pulse dropped by chance keeps its index, so the dividers still count it: if pulse 8 is
        // dropped, /8 stays silent until pulse 16.
        if (unitFromDraw (xorshift32 (s.chanceRandom)) >= chance)
            continue;

        // The upper limit keeps the rounding within a 64-bit integer. A width of 0 still gives one
        // sample; 0.01 s at 48 kHz gives 480.
        const auto samples = std::clamp (finiteOr ((double) width * sampleRate, 0.0), 0.0, 1.0e12);
        const auto end = s.now + (uint64_t) std::max (std::llround (samples), 1LL);
        // A pulse that fires while the output is still high replaces the end time, so there is no
        // low gap between the two.
        s.outEnd = end;
        if (pulse.pulseIndex % 2 == 0)
            s.div2End = end;
        if (pulse.pulseIndex % 4 == 0)
            s.div4End = end;
        if (pulse.pulseIndex % 8 == 0)
            s.div8End = end;
    }
}

void followExternalClock (ClockUtilityState& s, bool clockEdge, double multiplier, double interval,
                          double delaySamples, double swing) noexcept
{
    if (clockEdge)
    {
        if (s.hadEdge)
            s.measuredPeriod = (double) (s.now - s.lastEdgeTime);
        s.lastEdgeTime = s.now;
        s.hadEdge = true;
        // An edge that comes early cancels the multiplied pulses still owed from the previous
        // period.
        s.pendingSubPulses = 0;
        const bool known = s.measuredPeriod > 0.0;
        if (multiplier >= 1.0)
        {
            s.subdivisions = (int32_t) multiplier;
            const auto sub = known ? s.measuredPeriod / s.subdivisions : interval;
            s.schedulePulse (delaySamples, swing, sub);
            // Until two edges have been seen there is no period to divide, so the first edge gives
            // just its own pulse. With x4 and edges 1000 samples apart, the second edge pulses at
            // once and then 250, 500 and 750 samples later.
            if (known && s.subdivisions > 1)
            {
                s.pendingSubPulses = s.subdivisions - 1;
                s.nextSubPulse = (double) s.now + sub;
            }
        }
        else
        {
            // Rounding recovers the whole divisor from fractions such as 1/3. For /3, edges 0, 3
            // and 6 pulse, and swing is based on three measured periods.
            const auto k = (uint64_t) std::lround (1.0 / multiplier);
            if (s.edgeCount % k == 0)
                s.schedulePulse (delaySamples, swing, known ? s.measuredPeriod / multiplier : interval);
        }
        ++s.edgeCount;
        return;
    }

    // The multiplied pulses between two edges, one per sample at most.
    if (s.pendingSubPulses > 0 && (double) s.now + 1.0e-9 >= s.nextSubPulse)
    {
        const auto sub = s.measuredPeriod / s.subdivisions;
        s.schedulePulse (delaySamples, swing, sub);
        --s.pendingSubPulses;
        s.nextSubPulse += sub;
    }
}
} // namespace

void ClockUtilityState::schedulePulse (double delaySamples, double swing, double interval) noexcept
{
    const auto index = pulseCounter++;
    if (queueCount >= (uint64_t) queueCapacity)
        return;

    const auto swung = index % 2 == 1 ? swing * interval : 0.0;
    // Negative offsets become 0, so a pulse is never due in the past, and the upper limit keeps
    // the conversion to an integer in range. With swing 0.5 and an interval of 1000, odd pulses
    // come 500 samples late.
    const auto offset = std::clamp (finiteOr (delaySamples + swung, 0.0), 0.0, 1.0e15);
    const ClockPulse pulse { now + (uint64_t) roundHalfEven (offset), index };

    // Sift up: a parent moves down while it is due later.
    auto hole = (size_t) queueCount++;
    while (hole > 0)
    {
        const auto parent = (hole - 1) / 2;
        if (queue[parent].dueSample <= pulse.dueSample)
            break;
        queue[hole] = queue[parent];
        hole = parent;
    }
    queue[hole] = pulse;
}

ClockUtilityOutputs clockUtilityTick (ClockUtilityState& s, double sampleRate, double rateHz, int ratioIndex,
                                      float swing, float chance, float delay, float width, bool external,
                                      bool clockHigh, bool resetHigh, bool running,
                                      const ClockPosition* position) noexcept
{
    const auto fs = validSampleRate (sampleRate);
    // Edge levels are tracked even while stopped, so an input held high through a stop is not
    // taken for a new edge on resuming.
    const bool clockEdge = clockHigh && ! s.lastClock;
    const bool resetEdge = resetHigh && ! s.lastReset;
    s.lastClock = clockHigh;
    s.lastReset = resetHigh;

    if (external != s.lastExternal)
    {
        s.lastExternal = external;
        resetScheduler (s);
    }
    const bool positionMode = position != nullptr && ! external;
    const auto where = positionMode ? std::clamp (finiteOr (position->position, 0.0), -1.0e12, 1.0e12) : 0.0;
    if (! positionMode && s.hadPosition)
    {
        resetScheduler (s);
        s.positionOffset = 0.0;
    }

    if (resetEdge)
    {
        resetScheduler (s);
        // A host position of 5.25 becomes the new zero of the grid, while an internal position
        // keeps its counter's own zero.
        if (positionMode)
            s.positionOffset = position->internal ? 0.0 : where;
    }

    bool resync = false;
    if (positionMode)
    {
        const bool internalChanged = position->internal != s.lastInternal;
        const bool stepChanged = position->stepBeats != s.lastStepBeats;
        // Skipped on a reset edge, because clearing the offset here would undo the one just taken.
        if ((position->restart || ! s.hadPosition || stepChanged || internalChanged) && ! resetEdge)
        {
            resetScheduler (s);
            s.positionOffset = 0.0;
        }
        // Must be worked out before `lastRunning` and `hadPosition` are updated below. It marks
        // samples where `lastPositionIndex` cannot be compared with the new index.
        resync = position->restart || ! s.hadPosition || ! s.lastRunning || stepChanged || internalChanged
                 || resetEdge;
        s.lastStepBeats = position->stepBeats;
        s.lastInternal = position->internal;
    }
    s.hadPosition = positionMode;
    s.lastRunning = running;

    if (! running)
    {
        // Stopping discards waiting pulses and pulls the outputs low at once, but keeps the pulse
        // counter, the phase and the measured period.
        s.queueCount = 0;
        s.outEnd = s.div2End = s.div4End = s.div8End = 0;
        s.pendingSubPulses = 0;
        ++s.now;
        return {};
    }

    const auto multiplier = ratioMultipliers[std::clamp (ratioIndex, 0, 8)];
    // Keeps the interval at 4 samples or more, so the free phase grows by at most 0.25 per sample.
    // At 48 kHz, 2 Hz with x4 gives 6000 samples.
    const auto r = std::clamp (finiteOr (rateHz, 0.0) * multiplier, 0.0001, fs * 0.25);
    const auto interval = fs / r;
    const auto delaySamples = finiteOr ((double) delay * fs, 0.0);

    if (external)
        followExternalClock (s, clockEdge, multiplier, interval, delaySamples, swing);
    else if (positionMode)
    {
        const auto p = std::clamp ((where - s.positionOffset) * multiplier, -1.0e12, 1.0e12);
        const auto index = (int64_t) std::floor (p + 1.0e-9);
        // After a jump a pulse is due only if the position lies on a grid line: landing at 2.4
        // waits for 3, landing at 3.0 pulses at once. Otherwise any change of index counts,
        // including backwards.
        const bool due = resync ? phaseFraction (p) < 1.0e-8 : index != s.lastPositionIndex;
        // The counter is taken from the position so that a jump lands on the right swing and
        // divider pulse. Modulo 8 is enough for all the dividers, and the second modulo handles
        // negative positions: -3 becomes 5.
        if (due)
        {
            // Swing and the dividers follow the musical grid.
            s.pulseCounter = (uint64_t) (((index % 8) + 8) % 8);
            s.schedulePulse (delaySamples, swing, interval);
        }
        s.lastPositionIndex = index;
    }
    else
    {
        // The threshold just below 1 absorbs rounding in the summed phase, which could otherwise
        // delay a pulse by a sample; the maximum then keeps the remainder from going negative.
        if (s.phase >= 0.9999999999)
        {
            s.phase = std::max (s.phase - 1.0, 0.0);
            s.schedulePulse (delaySamples, swing, interval);
        }
        s.phase += 1.0 / interval;
    }

    // Runs after scheduling so that a pulse without delay sounds on the same sample.
    fireDuePulses (s, fs, chance, width);

    ClockUtilityOutputs out;
    out.out = s.now < s.outEnd ? 1.0f : 0.0f;
    out.byTwo = s.now < s.div2End ? 1.0f : 0.0f;
    out.byFour = s.now < s.div4End ? 1.0f : 0.0f;
    out.byEight = s.now < s.div8End ? 1.0f : 0.0f;
    // Advanced after the comparisons, so a one-sample pulse is high for exactly this sample.
    ++s.now;
    return out;
}

void clockUtilityProcessBlock (ClockUtilityState& state, double sampleRate, double rateHz, int ratioIndex,
                               float swing, float chance, float delay, float width, bool external,
                               bool running, const float* clock, const float* reset,
                               const ClockPosition* positions, ClockUtilityOutputs* out, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        out[i] = clockUtilityTick (state, sampleRate, rateHz, ratioIndex, swing, chance, delay, width,
                                   external, clock[i] > 0.5f, reset[i] > 0.5f, running,
                                   positions != nullptr ? positions + i : nullptr);
}
} // namespace nodewharf
