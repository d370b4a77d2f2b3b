/*
 * Detects clock and reset edges from the levels stored in the state, then keeps or replaces a held
 * cable sample. The tick does all the work and the block form repeats it on mono input. One state
 * must see its samples in time order, once each, or edges are lost.
 */
#include "dsp/SampleHold.h"

#include "dsp/TriggerPulse.h"

#include <cmath>

namespace nodewharf
{
namespace
{
float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}
} // namespace

SampleHoldOutputs sampleHoldTick (SampleHoldState& s, const CableSample& input, bool clockHigh,
                                  bool resetHigh, int mode, float initial, bool falling,
                                  double sampleRate) noexcept
{
    const bool edge = falling ? ! clockHigh && s.lastClock : clockHigh && ! s.lastClock;
    const bool resetEdge = resetHigh && ! s.lastReset;
    s.lastClock = clockHigh;
    s.lastReset = resetHigh;

    s.resetApplied = ! s.initialised || resetEdge;
    if (resetEdge)
    {
        // Reset wins over a clock edge on the same sample and cancels a running pulse. That edge
        // is already stored in lastClock, so it does not fire later.
        s.sampled = false;
        s.triggerSamples = 0;
    }
    else
        s.sampled = mode == sampleHoldMode::sample ? edge : (mode == sampleHoldMode::track && clockHigh);

    if (s.resetApplied)
    {
        s.held = initial;
        s.heldSample = monoCableSample (initial);
        s.initialised = true;
    }
    // Runs after Initial is written, so a clock edge on the very first sample replaces Initial at
    // once.
    if (! resetEdge)
    {
        if (s.sampled)
        {
            s.held = finiteOrZero (input.left);
            s.heldSample = { s.held, finiteOrZero (input.right), input.stereo };
        }
        if (edge)
            s.triggerSamples = millisecondPulseSamples (sampleRate);
    }
    return { s.heldSample, countdownTrigger (s.triggerSamples) };
}

void sampleHoldProcessBlock (SampleHoldState& state, const float* input, const float* clock,
                             const float* reset, int mode, float initial, bool falling, double sampleRate,
                             float* hold, float* trigger, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto out = sampleHoldTick (state, monoCableSample (input[i]), clock[i] > 0.5f, reset[i] > 0.5f,
                                         mode, initial, falling, sampleRate);
        hold[i] = out.hold.left;
        trigger[i] = out.trigger;
    }
}
} // namespace nodewharf
