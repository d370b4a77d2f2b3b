#pragma once

#include "catalogue/entries/CountedIndexes.h"

#include <cstdint>

namespace nodewharf
{
/** One voice of the sequential switch (kind 52): the selected step, its pendulum direction, edge memory and
    the TRIG countdown. Plain. */
struct SwitchState
{
    int32_t position = 0;
    int32_t pendulumDirection = 1;
    /** A clock or SELECT has chosen a step since the last reset; until then the first clock stays on A (on
        the last step in reverse). */
    bool started = false;
    bool lastClock = false, lastReset = false;
    int32_t triggerSamples = 0;
};

/** The selected step (0..steps - 1), POS (step / (steps - 1), 0..1) and TRIG. */
struct SwitchOutputs
{
    int32_t step = 0;
    float position = 0.0f;
    float trigger = 0.0f;
};

/** Audio thread; never allocates, locks or throws. Steps through `steps` (1..16) inputs on rising clock
    edges in `direction` (`playDirection`), or takes the step from `select` (0..1) while SELECT has a cable;
    a rising reset returns to A. TRIG fires on a change of step, and on every clock edge while SELECT has no
    cable. */
SwitchOutputs sequentialSwitchTick (SwitchState& state, bool clockHigh, bool resetHigh, bool selectPatched,
                                    float select, int steps, int direction, double sampleRate) noexcept;

/** Any thread. The input socket that step `step` (A = 0) passes to OUT. */
constexpr int sequentialSwitchOutputSocket (int step) noexcept
{
    return sequentialSwitchModule::signalInput (step);
}

/** Audio thread. `sequentialSwitchTick` over `n` samples of gate levels (high above 0.5) and SELECT values;
    the steps and POS and TRIG values out. */
void sequentialSwitchProcessBlock (SwitchState& state, const float* clock, const float* reset,
                                   const float* select, bool selectPatched, int steps, int direction,
                                   double sampleRate, int32_t* step, float* position, float* trigger,
                                   int n) noexcept;
} // namespace nodewharf
