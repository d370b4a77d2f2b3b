#pragma once

#include "dsp/ClockPosition.h"

#include <cstdint>

namespace nodewharf
{
/** Play directions of the step clock, as the sequencers' "direction" choices store them. */
namespace playDirection
{
constexpr int forward = 0;
constexpr int reverse = 1;
constexpr int pendulum = 2;
} // namespace playDirection

/** The step clock that the sequencers, the arpeggiator and random notes share: it turns a free rate, a
    musical position or rising edges at an external CLOCK into a step index, a gate, a clock pulse and a
    one-millisecond pulse at the start of each pass. One per clocked module voice, inside its state; plain
    and copyable, no heap. A new clock (these defaults) has no step and steps on its first running sample. */
struct SequencerClock
{
    /** Current step, 0..N-1; -1 before the first step and after a reset. */
    int32_t step = -1;
    /** Pendulum play: +1 or -1. */
    int32_t pendulumDirection = 1;
    /** Samples left of the pass-start pulse (CYCLE); the caller counts it down after writing its outputs. */
    int32_t cycleTriggerSamples = 0;
    /** Progress through the current step, in steps (0..1). */
    double phase = 1.0;
    bool lastClock = false;
    bool lastReset = false;
    bool lastExternal = false;
    /** A musical position was used on the previous call, with these running, internal, whole-step and
        step-length values. */
    bool hadPosition = false;
    bool lastRunning = false;
    bool lastInternal = false;
    int64_t lastStepIndex = 0;
    double lastStepBeats = 0.0;
    /** A reset happened: the next step is step 0, whatever the direction. */
    bool armed = false;
    /** Gate output, and the clock output that is high in the first half of each step. */
    bool gate = false;
    bool clockOut = false;

    /** Audio thread; never allocates, locks or throws. One sample of the clock: `steps` (N, at least 1),
        `direction` (`playDirection`), `gateWidth` in steps; `external` follows rising edges of `clockHigh`;
        a position (not with `external`) places the steps on the musical grid; otherwise the clock free-runs
        at `rateHz`. A rising `resetHigh` sends the next step to step 0. Returns true when the clock entered
        a step on this sample. */
    bool tick (double sampleRate, double rateHz, int steps, int direction, float gateWidth, bool running,
               bool external, bool clockHigh, bool resetHigh, const ClockPosition* position) noexcept;

    /** Audio thread. The stepping of `tick` at `increment` steps per sample, without the gate (only ever
        cleared) and without the pass-start pulse; sets only `clockOut`. Unless `forceFull` (the first
        sample of every block), a sample whose clock and reset levels did not change takes a shortcut that
        skips the step logic while no step can be due. */
    void advance (double increment, int steps, int direction, bool running, bool external, bool clockHigh,
                  bool resetHigh, const ClockPosition* position, bool forceFull) noexcept;
};
} // namespace nodewharf
