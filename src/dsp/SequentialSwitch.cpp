/*
 * Selects one of several inputs by clock edges or by a control value, and reports the choice as an
 * index, a 0..1 position and a trigger. Each tick detects edges, applies a reset, picks the step
 * and then decides on the trigger. The block version repeats the tick on the same state, so blocks
 * must be processed in order.
 */
#include "dsp/SequentialSwitch.h"

#include "dsp/SequencerClock.h"
#include "dsp/TriggerPulse.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
SwitchOutputs sequentialSwitchTick (SwitchState& s, bool clockHigh, bool resetHigh, bool selectPatched,
                                    float select, int steps, int direction, double sampleRate) noexcept
{
    const int n = std::clamp (steps, 1, sequentialSwitchModule::maxInputs);
    const bool clockEdge = clockHigh && ! s.lastClock;
    const bool resetEdge = resetHigh && ! s.lastReset;
    s.lastClock = clockHigh;
    s.lastReset = resetHigh;
    // The step count may have dropped since the last tick. Because `before` is taken after this
    // clamp, the correction alone does not fire TRIG.
    s.position = std::clamp (s.position, 0, n - 1);
    const auto before = s.position;

    if (resetEdge)
    {
        s.position = 0;
        s.pendulumDirection = 1;
        s.started = false;
        s.triggerSamples = 0;
    }

    if (selectPatched && ! resetEdge)
    {
        s.started = true;
        const auto x = std::isfinite (select) ? std::clamp (select, 0.0f, 1.0f) : 0.0f;
        // With n = 4, 0.5 selects step 2; 1.0 would give 4, which min holds at 3.
        s.position = std::min ((int) ((float) n * x), n - 1);
    }
    else if (clockEdge)
    {
        // The first clock picks the starting step without advancing. When reset and clock rise
        // together, that step is 0 even in reverse.
        if (! s.started)
        {
            s.started = true;
            s.position = direction == playDirection::reverse && ! resetEdge ? n - 1 : 0;
        }
        else if (direction == playDirection::reverse)
            s.position = (n - 1 + s.position) % n;
        else if (direction == playDirection::pendulum && n > 1)
        {
            if (s.position >= n - 1)
                s.pendulumDirection = -1;
            if (s.position <= 0)
                s.pendulumDirection = 1;
            s.position = std::clamp (s.position + s.pendulumDirection, 0, n - 1);
        }
        else
            s.position = (s.position + 1) % n;
    }

    // The clock term fires TRIG even when the step cannot change, as with n = 1.
    if ((s.position != before && ! resetEdge) || (! selectPatched && clockEdge))
        s.triggerSamples = millisecondPulseSamples (sampleRate);

    // The max avoids dividing by zero with a single step, where POS is 0.
    return { s.position, (float) s.position / (float) std::max (n - 1, 1),
             countdownTrigger (s.triggerSamples) };
}

void sequentialSwitchProcessBlock (SwitchState& state, const float* clock, const float* reset,
                                   const float* select, bool selectPatched, int steps, int direction,
                                   double sampleRate, int32_t* step, float* position, float* trigger,
                                   int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto out = sequentialSwitchTick (state, clock[i] > 0.5f, reset[i] > 0.5f, selectPatched,
                                               select[i], steps, direction, sampleRate);
        step[i] = out.step;
        position[i] = out.position;
        trigger[i] = out.trigger;
    }
}
} // namespace nodewharf
