/*
 * Turns a free rate, a musical position or external clock edges into step changes for a pattern.
 * The core, runClock, first updates the edge memory, then applies a reset, refreshes the position
 * tracking and finally decides whether a step is due; placeStep jumps to a place on the grid,
 * while moveStep goes on from the present step. Everything carried between samples lives in the
 * SequencerClock, so calls must follow the samples in order. The per-sample entry that omits gates
 * returns early while nothing can step.
 */
#include "dsp/SequencerClock.h"

#include "dsp/Phase.h"
#include "dsp/SampleRate.h"
#include "dsp/TriggerPulse.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
// A phase this close to 1 counts as a whole step, so rounding in the phase sum never loses a step.
constexpr double stepDue = 0.9999999999;
constexpr double halfStep = 0.4999999999;

// Non-finite positions become 0, and the clamp keeps the later cast to int64_t in range.
double finitePosition (const ClockPosition& p) noexcept
{
    return std::isfinite (p.position) ? std::clamp (p.position, -1.0e15, 1.0e15) : 0.0;
}

/** The whole step a position lies in; a hair below a whole number counts as that number. */
int64_t wholeStep (const ClockPosition& p) noexcept
{
    // For 2.9999999999 the sum passes 3, so floor gives 3 rather than 2.
    return (int64_t) std::floor (finitePosition (p) + 1.0e-9);
}

// The % operator keeps the sign of x: -1 with m = 4 gives -1, which is lifted to 3, so positions
// before zero still land on a valid step.
int64_t remainder (int64_t x, int64_t m) noexcept
{
    const auto r = x % m;
    return r < 0 ? r + m : r;
}

/** After a resync: the step that whole step `index` of the position falls on. */
void placeStep (SequencerClock& c, int64_t index, int n, int direction) noexcept
{
    c.pendulumDirection = 1;
    if (direction == playDirection::pendulum && n > 1)
    {
        // The end steps are not repeated, so a full swing is 2n - 2 steps. With n = 4 the period
        // is 6: index 4 gives m = 4, hence step 2, moving down.
        const auto period = (int64_t) (2 * n - 2);
        const auto m = remainder (index, period);
        c.step = (int32_t) (m < n ? m : period - m);
        c.pendulumDirection = m < n - 1 ? 1 : -1;
    }
    else if (direction == playDirection::reverse)
        c.step = (int32_t) (n - 1 - remainder (index, n));
    else
        c.step = (int32_t) remainder (index, n);
}

/** The next step from the present one. */
void moveStep (SequencerClock& c, int n, int direction) noexcept
{
    if (c.step < 0)
    {
        // After a reset the pattern starts on step 0 whatever the direction.
        c.step = direction == playDirection::reverse && ! c.armed ? n - 1 : 0;
        return;
    }
    if (direction == playDirection::reverse)
        c.step = (n - 1 + std::min (c.step, n)) % n;
    else if (direction == playDirection::pendulum && n > 1)
    {
        if (c.step >= n - 1)
            c.pendulumDirection = -1;
        if (c.step <= 0)
            c.pendulumDirection = 1;
        c.step = std::clamp (c.step + c.pendulumDirection, 0, n - 1);
    }
    else
        c.step = (c.step + 1) % n;
}

/** One sample of the clock; `pulses` adds the gate and the pass-start pulse that `tick` makes and
    `advance` leaves out. */
bool runClock (SequencerClock& c, double sampleRate, double rateHz, int steps, int direction, float gateWidth,
               bool running, bool external, bool clockHigh, bool resetHigh, const ClockPosition* position,
               bool pulses) noexcept
{
    const int n = std::max (1, steps);
    const bool resetEdge = resetHigh && ! c.lastReset;
    const bool clockEdge = clockHigh && ! c.lastClock;
    c.lastReset = resetHigh;
    c.lastClock = clockHigh;

    // Phase 1 makes a free-running clock due on its first running sample after leaving the
    // external clock.
    if (external != c.lastExternal)
    {
        c.lastExternal = external;
        c.phase = 1.0;
        c.gate = false;
        c.clockOut = false;
    }

    if (resetEdge)
    {
        c.step = -1;
        c.pendulumDirection = 1;
        c.cycleTriggerSamples = 0;
        c.armed = true;
        c.phase = 1.0;
    }

    const bool positionMode = position != nullptr && ! external;
    bool newIndex = false;
    bool resync = false;
    int64_t index = 0;
    if (positionMode)
    {
        index = wholeStep (*position);
        newIndex = ! (index == c.lastStepIndex && c.hadPosition);
        // Any of these breaks the link between the last index and the grid, so the step is derived
        // from the position again instead of counted on by one.
        resync = position->restart || ! c.hadPosition || ! c.lastRunning
                 || position->stepBeats != c.lastStepBeats || position->internal != c.lastInternal;
        c.lastStepBeats = position->stepBeats;
        c.hadPosition = true;
        c.lastInternal = position->internal;
        c.lastStepIndex = index;
        c.lastRunning = running;
        if (running)
            c.phase = phaseFraction (finitePosition (*position));
    }
    else
    {
        // A reset in position mode has its phase overwritten by the position's fraction. Setting
        // it to 1 again lets the free clock step at once when the position goes away.
        if (c.hadPosition && ! external && c.step < 0)
            c.phase = 1.0;
        c.hadPosition = false;
        c.lastRunning = running;
        c.lastStepIndex = 0;
    }

    // The step count may have shrunk since the last call: step 9 with n = 8 becomes 1.
    if (c.step >= n)
        c.step %= n;

    // Step and phase survive a stop. The edge memory above is already updated, so a clock held
    // high across the restart is not taken for a new edge.
    if (! running)
    {
        c.gate = false;
        c.clockOut = false;
        c.cycleTriggerSamples = 0;
        return false;
    }

    const bool due = external ? clockEdge : (positionMode ? newIndex || resync : c.phase >= stepDue);
    if (due)
    {
        // After a reset, moveStep wins over the grid so that the pattern begins on step 0 even if
        // the position lies elsewhere.
        if (positionMode && resync && ! c.armed)
            placeStep (c, index, n, direction);
        else
            moveStep (c, n, direction);
        c.armed = false;

        // Keeping the overshoot preserves the average rate: 1.03 becomes 0.03. The max covers a
        // phase that was due just below 1.
        if (! positionMode)
            c.phase = external ? 0.0 : std::max (c.phase - 1.0, 0.0);

        // A resync landing in the middle of step 0 gives no pulse, since the pass did not begin
        // there.
        const bool passStart = pulses && c.step == 0 && (! resync || c.phase < 1.0e-8);
        c.cycleTriggerSamples = passStart ? millisecondPulseSamples (sampleRate) : 0;
    }

    if (c.step >= 0)
    {
        c.clockOut = external ? clockHigh : c.phase < halfStep;
        c.gate = pulses && (external ? clockHigh : c.phase < (double) gateWidth - 1.0e-10);
    }
    else
    {
        c.clockOut = false;
        c.gate = false;
    }

    // The phase moves on after the outputs are set, so they describe the start of this sample. An
    // invalid rate holds the phase.
    if (! external && ! positionMode)
        c.phase += std::isfinite (rateHz) && rateHz > 0.0 ? rateHz / sampleRate : 0.0;
    return due;
}
} // namespace

bool SequencerClock::tick (double sampleRate, double rateHz, int steps, int direction, float gateWidth,
                           bool running, bool external, bool clockHigh, bool resetHigh,
                           const ClockPosition* position) noexcept
{
    return runClock (*this, validSampleRate (sampleRate), rateHz, steps, direction, gateWidth, running,
                     external, clockHigh, resetHigh, position, true);
}

void SequencerClock::advance (double increment, int steps, int direction, bool running, bool external,
                              bool clockHigh, bool resetHigh, const ClockPosition* position,
                              bool forceFull) noexcept
{
    // This path does not compare running, external, steps or direction with earlier values, so a
    // change in them needs a forceFull sample to take effect reliably.
    if (! forceFull && clockHigh == lastClock && resetHigh == lastReset)
    {
        if (! running || external)
            return;
        if (position == nullptr)
        {
            if (phase < stepDue)
            {
                clockOut = step >= 0 && phase < halfStep;
                phase += std::isfinite (increment) && increment > 0.0 ? increment : 0.0;
                return;
            }
        }
        else if (wholeStep (*position) == lastStepIndex)
        {
            phase = phaseFraction (finitePosition (*position));
            clockOut = step >= 0 && phase < halfStep;
            return;
        }
    }
    // A sample rate of 1 makes rateHz / sampleRate equal to the increment.
    runClock (*this, 1.0, increment, steps, direction, 0.0f, running, external, clockHigh, resetHigh,
              position, false);
}
} // namespace nodewharf
