/*
 * Produces a stepped random value, a smoothed copy of it and a trigger, one sample at a time. Each
 * tick first applies restarts and loop or clock changes, then picks one step source: a patched
 * clock before the sync position, and that before the free phase. A step fills or reuses a memory
 * slot and starts a glide from the present output. The order matters: a reset that arrives with a
 * clock edge clears the sequence first, so that edge plays its first value.
 */
#include "dsp/RandomModule.h"

#include "dsp/Phase.h"
#include "dsp/SampleRate.h"
#include "dsp/TriggerPulse.h"
#include "dsp/Xorshift32.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
// Rewinds the generator and forgets values, glide and clock timing. The edge levels, loop length
// and sync state stay, so a gate that is still high does not count as a new edge.
void restartSequence (RandomModuleState& s, int32_t seed) noexcept
{
    const auto h = goldenSeedHash ((uint32_t) seed);
    // Xorshift never leaves a state of 0, so a zero hash is replaced by 1.
    s.rng = h != 0 ? h : 1u;
    s.memory.fill (0.0f);
    s.filledMask = 0;
    s.position = -1;
    s.flow = s.glideFrom = s.target = 0.0f;
    s.phase = 1.0;
    s.glideProgress = 1.0;
    s.clockPeriod = s.samplesSinceClock = 0.0;
    s.clockSeen = false;
    s.triggerSamples = 0;
}

// Has to run before the caller overwrites `target`, since walk moves on from the value of the
// previous step.
float draw (RandomModuleState& s, int motion) noexcept
{
    auto v = 2.0f * unitFromDraw (xorshift32 (s.rng)) - 1.0f;
    if (motion == randomMotion::binary)
        return v < 0.0f ? -1.0f : 1.0f;
    if (motion == randomMotion::walk)
    {
        // Moves at most 0.35 and reflects at the limits: 0.9 plus 0.28 is 1.18, which folds back
        // to 0.82. One fold is enough because the target is already within -1..1.
        v = s.target + 0.35f * v;
        if (v > 1.0f)
            v = 2.0f - v;
        else if (v < -1.0f)
            v = -2.0f - v;
    }
    return v;
}

/** Whether a synced step is due, from the position in steps and its ratio. */
bool syncStepDue (RandomModuleState& s, const ClockPosition& p) noexcept
{
    // On entering sync or changing the ratio the old step index means nothing, so a step is due
    // only if the position sits on a boundary.
    const bool fresh = ! s.syncActive || p.stepBeats != s.lastRatio;
    auto x = std::isfinite (p.position) ? std::clamp (p.position, -1.0e15, 1.0e15) : 0.0;
    const auto nearest = std::round (x);
    // Rounding error must not delay a step: 3.9999999999 becomes 4, with index 4 and fraction 0.
    if (std::abs (x - nearest) < 1.0e-9)
        x = nearest;
    const auto index = (int64_t) std::floor (x + 1.0e-9);
    const auto fraction = x - std::floor (x);
    // Any change of index counts, so a jump backwards to another step also triggers.
    const bool due = fresh ? fraction < 1.0e-8 : index != s.lastStepIndex;
    s.lastStepIndex = index;
    s.lastRatio = p.stepBeats;
    s.syncActive = true;
    s.phase = fraction;
    return due;
}
} // namespace

RandomModuleOutputs randomModuleTick (RandomModuleState& s, double sampleRate,
                                      const RandomModuleSettings& settings, bool clockPatched, bool clockHigh,
                                      bool resetHigh, bool holdHigh,
                                      const ClockPosition* syncPosition) noexcept
{
    const auto fs = validSampleRate (sampleRate);
    const auto rate = std::isfinite (settings.rate) ? std::clamp (settings.rate, 0.001f, 100.0f) : 0.001f;
    const auto seed = std::clamp (settings.seed, 1, 999);
    const auto motion = std::clamp (settings.motion, 0, 2);
    const auto loop = std::clamp (settings.loop, 0, RandomModuleState::loopSlots);

    const bool clockEdge = clockHigh && ! s.clockWasHigh;
    const bool resetEdge = resetHigh && ! s.resetWasHigh;
    s.clockWasHigh = clockHigh;
    s.resetWasHigh = resetHigh;

    if (seed != s.lastSeed || motion != s.lastMotion || resetEdge)
    {
        s.lastSeed = seed;
        s.lastMotion = motion;
        restartSequence (s, seed);
    }
    // A new loop length empties the slots but leaves the generator running and the present target
    // and flow sounding.
    if (loop != s.lastLoop)
    {
        s.lastLoop = loop;
        s.filledMask = 0;
        s.position = -1;
        s.memory.fill (0.0f);
    }
    if (clockPatched != s.externalClock)
    {
        s.externalClock = clockPatched;
        // With the cable pulled and no sync, a full phase makes the free-running clock step at
        // once.
        s.phase = 1.0;
        s.clockSeen = false;
        s.clockPeriod = s.samplesSinceClock = 0.0;
        s.triggerSamples = 0;
    }

    if (clockPatched)
    {
        if (clockEdge)
        {
            // The first edge just starts the count; a period needs two.
            if (s.clockSeen)
                s.clockPeriod = std::max (s.samplesSinceClock, 1.0);
            s.clockSeen = true;
            s.samplesSinceClock = 0.0;
        }
        // Counting the edge's own sample makes edges 24000 samples apart measure exactly 24000.
        // The cap is one hour.
        s.samplesSinceClock = std::min (s.samplesSinceClock + 1.0, 3600.0 * fs);
    }

    const bool synced = syncPosition != nullptr && ! clockPatched;
    // Evaluated even during hold, so boundaries passed while held are consumed and not caught up
    // on release.
    const bool syncDue = synced && syncStepDue (s, *syncPosition);
    if (! synced)
        s.syncActive = false;
    const bool freeRunning = ! clockPatched && ! synced;

    bool stepped = false;
    if (holdHigh)
        s.triggerSamples = 0;
    else
    {
        // The margin below 1 absorbs accumulated rounding: ten additions of 0.1 end just short of
        // 1 and still step.
        stepped = clockPatched ? clockEdge : (synced ? syncDue : s.phase >= 0.9999999999);
        if (stepped)
        {
            // From -1 the first step lands on slot 0. With the loop off, the slots still rotate
            // and keep the last 16 values.
            s.position =
                loop >= 1 ? (s.position + 1) % loop : (s.position + 1) % RandomModuleState::loopSlots;
            const auto slot = (size_t) s.position;
            const bool empty = ((s.filledMask >> slot) & 1u) == 0;
            // Mutation draws a chance only for a slot that would otherwise repeat.
            const bool mutate = ! (loop == 0 || empty) && settings.mutation > 0.0f
                                && settings.mutation > unitFromDraw (xorshift32 (s.rng));
            if (loop == 0 || empty || mutate)
            {
                s.memory[slot] = draw (s, motion);
                s.filledMask |= 1u << slot;
            }
            // Starting from the present flow keeps the output continuous when a step interrupts an
            // unfinished glide.
            s.glideFrom = s.flow;
            s.target = s.memory[slot];
            s.glideProgress = 0.0;

            // Until two edges have been measured, the free rate stands in for the clock period.
            // Glide 0.65 at 2 Hz and 48000 samples per second lasts 0.65 x 24000 = 15600 samples.
            const auto period = clockPatched && s.clockPeriod > 0.0 ? s.clockPeriod : fs / (double) rate;
            const auto glide =
                std::isfinite (settings.glide) ? std::clamp (settings.glide, 0.0f, 1.0f) : 0.0f;
            s.glideSamples = std::max ((double) glide * period, 1.0);
            s.glideIncrement = 1.0 / s.glideSamples;
            s.triggerSamples = millisecondPulseSamples (fs);
            // Keeping the overshoot instead of zeroing the phase stops steps from drifting late
            // when the period is not a whole number of samples.
            if (freeRunning)
                s.phase = std::max (s.phase - 1.0, 0.0);
        }

        // The negated test also sends NaN to 1, and turning glide to 0 midway finishes it
        // immediately.
        s.glideProgress =
            ! (settings.glide > 0.0f) ? 1.0 : std::min (s.glideProgress + s.glideIncrement, 1.0);
        const auto h = (float) s.glideProgress;
        // Smoothstep, flat at both ends: a quarter of the way in time covers 0.15625 of the
        // distance, halfway covers 0.5.
        s.flow = s.glideFrom + (s.target - s.glideFrom) * h * h * (3.0f - 2.0f * h);
        if (freeRunning)
            s.phase += (double) rate / fs;
    }

    RandomModuleOutputs out;
    out.trigger = countdownTrigger (s.triggerSamples);
    // Applied outside the hold branch, so amount and offset still move a held value.
    out.step = std::clamp (s.target * settings.amount + settings.offset, -1.0f, 1.0f);
    out.flow = std::clamp (s.flow * settings.amount + settings.offset, -1.0f, 1.0f);

    auto& shown = s.display;
    shown.stepOut = out.step;
    shown.flowOut = out.flow;
    shown.rate = rate;
    shown.position = s.position;
    shown.filledMask = (int32_t) s.filledMask;
    shown.externalClock = clockPatched;
    shown.held = holdHigh;
    // Skips copying the array on samples where it cannot have changed; a negative position covers
    // clears by a new seed or loop length.
    if (stepped || resetEdge || s.position < 0)
        shown.memoryShown = s.memory;
    return out;
}

float randomModuleDisplayPhase (const RandomModuleState& s, double sampleRate, float rate) noexcept
{
    // The free phase also holds the step fraction while synced.
    if (! s.externalClock)
        return (float) s.phase;
    const auto known =
        s.clockPeriod > 0.0 ? s.clockPeriod : validSampleRate (sampleRate) / std::max (rate, 0.001f);
    // Stays at 1 when the next edge is late.
    return (float) std::min (1.0, s.samplesSinceClock / std::max (1.0, known));
}

void randomModuleProcessBlock (RandomModuleState& state, double sampleRate,
                               const RandomModuleSettings& settings, bool clockPatched, const float* clock,
                               const float* reset, const float* hold, float* step, float* flow,
                               float* trigger, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto out = randomModuleTick (state, sampleRate, settings, clockPatched, clock[i] > 0.5f,
                                           reset[i] > 0.5f, hold[i] > 0.5f, nullptr);
        step[i] = out.step;
        flow[i] = out.flow;
        trigger[i] = out.trigger;
    }
}
} // namespace nodewharf
