/*
 * Drives a SequencerClock one sample at a time through the three sources that can move it: a free
 * rate, an external clock level and a position derived from beats. The tests read the step, gate,
 * clock output and pass pulse that each tick leaves in the clock. A clock carries its state from
 * tick to tick, so the order of calls within a test matters, and a test that needs a fresh start
 * makes a new clock. Later tests hold the cheaper advance to the results of tick, and check the
 * millisecond pulse helpers that give the pass pulse its length.
 */
#include "dsp/SequencerClock.h"
#include "dsp/TriggerPulse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace nodewharf;

namespace
{
constexpr double fs = 48000.0;

/** A free-running clock at one step per `samplesPerStep` samples; the steps it enters, in order. */
std::vector<int> freeSteps (int n, int direction, int count, SequencerClock clock = {})
{
    // The rate handed to tick is fs / 100 = 480 steps a second, so the phase grows by about 0.01 a
    // sample. The cap of 100000 samples ends the loop even if the clock never steps; the list then
    // comes back short and the comparison in the test fails.
    const double samplesPerStep = 100.0;
    std::vector<int> steps;
    for (int i = 0; (int) steps.size() < count && i < 100000; ++i)
        if (clock.tick (fs, fs / samplesPerStep, n, direction, 0.5f, true, false, false, false, nullptr))
            steps.push_back (clock.step);
    return steps;
}

/** Ticks a clock that follows `position` steps. */
bool tickAt (SequencerClock& clock, double position, int n, int direction, bool running = true,
             bool restart = false, bool reset = false)
{
    // clockPositionAt takes beats, so the position in steps is scaled by the step length of 0.25
    // beats first: step 9.5 is passed as 2.375 beats and comes back as position 9.5.
    const auto p = clockPositionAt (position * 0.25, 0.25, true, restart);
    // The free rate is 0 here, so a step can come only from the position or from a reset.
    return clock.tick (fs, 0.0, n, direction, 0.5f, running, false, false, reset, &p);
}
} // namespace

TEST (SequencerClock, DirectionsVisitTheirSteps)
{
    struct Case
    {
        const char* what;
        int n, direction;
        std::vector<int> expect;
    };
    // The end steps of a pendulum are not repeated, so over n steps it has a period of 2n - 2:
    // over four steps it plays 0 1 2 3 2 1 and begins again after six. Over one step that period
    // would be 0, which is why that case is checked by itself.
    const Case cases[] = {
        { "forward", 4, playDirection::forward, { 0, 1, 2, 3, 0, 1 } },
        { "reverse starts on the last step", 4, playDirection::reverse, { 3, 2, 1, 0, 3, 2 } },
        { "pendulum turns at both ends", 4, playDirection::pendulum, { 0, 1, 2, 3, 2, 1, 0, 1, 2 } },
        { "pendulum over one step stays", 1, playDirection::pendulum, { 0, 0, 0 } },
        { "pendulum over two steps", 2, playDirection::pendulum, { 0, 1, 0, 1 } },
        { "an unknown direction plays forward", 3, 7, { 0, 1, 2, 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (freeSteps (c.n, c.direction, (int) c.expect.size()), c.expect);
    }
}

TEST (SequencerClock, NewClockStepsOnItsFirstSampleWithThePassPulse)
{
    // The last two rates are invalid. The clock must still enter its first step on them, with a
    // usable pulse length.
    for (const double rate : { 44100.0, 48000.0, 96000.0, 0.0, std::numeric_limits<double>::quiet_NaN() })
    {
        SCOPED_TRACE (rate);
        SequencerClock clock;
        EXPECT_TRUE (
            clock.tick (rate, 8.0, 16, playDirection::forward, 0.5f, true, false, false, false, nullptr));
        EXPECT_EQ (clock.step, 0);
        // The pulse lasts one millisecond rounded to whole samples: 44100 gives 44.1 and so 44,
        // 48000 gives 48. A rate of 0 or NaN falls back to 44 samples.
        const int expected = std::isfinite (rate) && rate > 0.0 ? (int) std::lround (rate * 0.001) : 44;
        EXPECT_EQ (clock.cycleTriggerSamples, expected);
        EXPECT_TRUE (clock.gate);
        EXPECT_TRUE (clock.clockOut);
    }

    // Reverse starts on step n - 1 = 15, which is not the start of a pass, so no pulse is due.
    SequencerClock reverse;
    reverse.tick (fs, 8.0, 16, playDirection::reverse, 0.5f, true, false, false, false, nullptr);
    EXPECT_EQ (reverse.step, 15);
    EXPECT_EQ (reverse.cycleTriggerSamples, 0) << "the pass pulse marks step 0";
}

TEST (SequencerClock, FreeRateStepsOnTime)
{
    // 8 Hz at 48 kHz is 6000 samples a step; the remainder of the phase carries into the next step.
    SequencerClock clock;
    std::vector<int> stepSamples;
    // Steps fall on samples 0, 6000 and so on up to 60000. The one sample past 60000 is what
    // brings in the eleventh step.
    for (int i = 0; i < 60001; ++i)
        if (clock.tick (fs, 8.0, 16, playDirection::forward, 0.25f, true, false, false, false, nullptr))
            stepSamples.push_back (i);
    ASSERT_EQ (stepSamples.size(), 11u);
    for (size_t k = 0; k < stepSamples.size(); ++k)
        EXPECT_EQ (stepSamples[k], (int) k * 6000);

    // Gate and clock within a step: the clock for half of it, the gate for its width.
    SequencerClock shape;
    // The loop covers exactly one step, including the sample that enters it. The outputs are bools
    // and add up as 0 or 1: the clock is high for half of 6000 samples, the gate for 0.25 x 6000 =
    // 1500.
    int clockHigh = 0, gateHigh = 0;
    for (int i = 0; i < 6000; ++i)
    {
        shape.tick (fs, 8.0, 16, playDirection::forward, 0.25f, true, false, false, false, nullptr);
        clockHigh += shape.clockOut;
        gateHigh += shape.gate;
    }
    EXPECT_EQ (clockHigh, 3000);
    EXPECT_EQ (gateHigh, 1500);
}

TEST (SequencerClock, ResetSendsTheNextStepToStepZero)
{
    for (const int direction : { playDirection::forward, playDirection::reverse, playDirection::pendulum })
    {
        SCOPED_TRACE (direction);
        // Free mode: the step comes on the reset's own sample.
        SequencerClock free;
        // After 250 samples at 100 a step the clock is halfway through its third step, so a step
        // on the next sample can only come from the reset.
        for (int i = 0; i < 250; ++i)
            free.tick (fs, fs / 100.0, 4, direction, 0.5f, true, false, false, false, nullptr);
        EXPECT_TRUE (free.tick (fs, fs / 100.0, 4, direction, 0.5f, true, false, false, true, nullptr));
        EXPECT_EQ (free.step, 0);
        EXPECT_GT (free.cycleTriggerSamples, 0);

        // External clock: on the next rising edge, or on the same sample when both rise together.
        SequencerClock external;
        // Each pass is one high and one low tick, which makes one rising edge. Ending on a low
        // level matters, because the later high tick must count as a new edge.
        for (int i = 0; i < 5; ++i)
        {
            external.tick (fs, 0.0, 4, direction, 0.5f, true, true, true, false, nullptr);
            external.tick (fs, 0.0, 4, direction, 0.5f, true, true, false, false, nullptr);
        }
        // A reset while the clock input is low enters no step. The step reads -1 until the next
        // edge, and that edge leads to step 0 in each direction, even in reverse, where a new
        // clock would begin on the last step.
        EXPECT_FALSE (external.tick (fs, 0.0, 4, direction, 0.5f, true, true, false, true, nullptr));
        EXPECT_EQ (external.step, -1);
        EXPECT_TRUE (external.tick (fs, 0.0, 4, direction, 0.5f, true, true, true, false, nullptr));
        EXPECT_EQ (external.step, 0);
        // One edge moves this clock onto its first step before the reset. Without the reset the
        // second edge would lead to step 1, or to 2 in reverse, so landing on 0 shows that the
        // reset acts before the edge on the same sample.
        SequencerClock both;
        both.tick (fs, 0.0, 4, direction, 0.5f, true, true, false, false, nullptr);
        both.tick (fs, 0.0, 4, direction, 0.5f, true, true, true, false, nullptr);
        both.tick (fs, 0.0, 4, direction, 0.5f, true, true, false, false, nullptr);
        EXPECT_TRUE (both.tick (fs, 0.0, 4, direction, 0.5f, true, true, true, true, nullptr));
        EXPECT_EQ (both.step, 0);

        // Position mode: at the next whole step of the position.
        SequencerClock placed;
        // The loop leaves the position inside whole step 6, so the reset at 6.4 falls between two
        // whole steps.
        for (double p = 5.0; p < 6.3; p += 0.1)
            tickAt (placed, p, 4, direction);
        EXPECT_FALSE (tickAt (placed, 6.4, 4, direction, true, false, true));
        EXPECT_EQ (placed.step, -1);
        // 6.9 still lies in whole step 6, so the reset keeps waiting. At 7.0 the clock enters step
        // 0, not step 3 as 7 mod 4 would place it.
        EXPECT_FALSE (tickAt (placed, 6.9, 4, direction));
        EXPECT_TRUE (tickAt (placed, 7.0, 4, direction));
        EXPECT_EQ (placed.step, 0);
    }
}

TEST (SequencerClock, PositionPlacesTheStepOnAResync)
{
    struct Case
    {
        const char* what;
        double position;
        int n, direction, step;
        double phase;
        bool pulse;
    };
    // Forward takes the whole part modulo n: 9.5 over 8 gives 9 mod 8 = 1 with phase 0.5. Reverse
    // counts that down from the last step, so 9.25 gives 7 - 1 = 6. A pendulum over four steps
    // folds within its period of 6, so 4.5 gives 6 - 4 = 2. A negative position is floored, not
    // truncated: -1.5 becomes -2, which wraps to step 2 with phase 0.5.
    const Case cases[] = {
        { "9.5 steps over 8", 9.5, 8, playDirection::forward, 1, 0.5, false },
        { "exactly 8.0 is step 0 with the pulse", 8.0, 8, playDirection::forward, 0, 0.0, true },
        { "a hair below a whole step counts as it", 8.0 - 1.0e-11, 8, playDirection::forward, 0, 0.0, true },
        { "8.5 is step 0 without the pulse", 8.5, 8, playDirection::forward, 0, 0.5, false },
        { "reverse", 9.25, 8, playDirection::reverse, 6, 0.25, false },
        { "pendulum going up", 2.5, 4, playDirection::pendulum, 2, 0.5, false },
        { "pendulum going down", 4.5, 4, playDirection::pendulum, 2, 0.5, false },
        { "pendulum at the turn", 3.0, 4, playDirection::pendulum, 3, 0.0, false },
        { "a negative position", -1.5, 4, playDirection::forward, 2, 0.5, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case needs a new clock, since only a first tick, a restart or a start after a stop
        // places the step from the position. A clock already running would just move on by one.
        SequencerClock clock;
        EXPECT_TRUE (tickAt (clock, c.position, c.n, c.direction));
        EXPECT_EQ (clock.step, c.step);
        EXPECT_NEAR (clock.phase, c.phase, 1e-9);
        EXPECT_EQ (clock.cycleTriggerSamples > 0, c.pulse);
    }

    // Pendulum from the grid: 4.5 steps over four lie on the way down, so the next step is 1.
    SequencerClock down;
    tickAt (down, 4.5, 4, playDirection::pendulum);
    EXPECT_EQ (down.pendulumDirection, -1);
    tickAt (down, 5.0, 4, playDirection::pendulum);
    EXPECT_EQ (down.step, 1);
}

TEST (SequencerClock, PositionStepsOnWholeStepsAndResyncsOnRestart)
{
    SequencerClock clock;
    std::vector<int> steps;
    // The positions run from 0 to 3.9 and cross four whole steps. Multiplying by i instead of
    // adding 0.1 each time keeps rounding errors from building up and shifting a crossing.
    for (int i = 0; i < 40; ++i)
        if (tickAt (clock, 0.1 * i, 8, playDirection::forward))
            steps.push_back (clock.step);
    EXPECT_EQ (steps, (std::vector<int> { 0, 1, 2, 3 }));

    // The host jumped to 13.5: the step is placed there.
    EXPECT_TRUE (tickAt (clock, 13.5, 8, playDirection::forward, true, true));
    EXPECT_EQ (clock.step, 5);
    // Without the restart flag, a new whole step moves on from the present one.
    EXPECT_TRUE (tickAt (clock, 20.0, 8, playDirection::forward));
    EXPECT_EQ (clock.step, 6);
}

TEST (SequencerClock, StoppingClearsTheOutputsAndKeepsTheStep)
{
    SequencerClock clock;
    // The loop stops early in step 2, well within the gate width of 0.5, so the gate is still high
    // when the clock is stopped.
    for (double p = 0.0; p < 2.2; p += 0.1)
        tickAt (clock, p, 8, playDirection::forward);
    ASSERT_EQ (clock.step, 2);
    ASSERT_TRUE (clock.gate);
    tickAt (clock, 2.3, 8, playDirection::forward, false);
    EXPECT_FALSE (clock.gate);
    EXPECT_FALSE (clock.clockOut);
    EXPECT_EQ (clock.step, 2);
    // The position passes 3, 4 and 5 while the clock is stopped, and none of them may enter a
    // step.
    for (double p = 2.4; p < 6.0; p += 0.1)
        EXPECT_FALSE (tickAt (clock, p, 8, playDirection::forward, false));
    EXPECT_EQ (clock.step, 2);
    // Starting again re-places the step from the position.
    EXPECT_TRUE (tickAt (clock, 6.5, 8, playDirection::forward));
    EXPECT_EQ (clock.step, 6);
}

TEST (SequencerClock, ExternalGateAndClockFollowTheInput)
{
    SequencerClock clock;
    // The input rises twice, at the third and the sixth level, so the clock enters step 0 and then
    // step 1. With an external clock the gate lasts as long as the input is high; the width of
    // 0.95 must have no effect.
    const bool levels[] = { false, false, true, true, false, true, false, false };
    const bool before[] = { false, false };
    for (const bool level : before)
    {
        clock.tick (fs, 0.0, 4, playDirection::forward, 0.95f, true, true, level, false, nullptr);
        EXPECT_FALSE (clock.gate);
        EXPECT_FALSE (clock.clockOut);
    }
    for (const bool level : levels)
    {
        clock.tick (fs, 0.0, 4, playDirection::forward, 0.95f, true, true, level, false, nullptr);
        // Before the first edge no step has been entered, so the outputs are compared only once
        // the step is 0 or more.
        if (clock.step >= 0)
        {
            EXPECT_EQ (clock.gate, level);
            EXPECT_EQ (clock.clockOut, level);
        }
    }
    EXPECT_EQ (clock.step, 1);
}

TEST (SequencerClock, GateWidthAgainstTheClockPulse)
{
    struct Case
    {
        float width;
        int gateSamples;
    };
    // 1024 samples a step, so that every phase is exact.
    const Case cases[] = { { 0.9375f, 960 }, { 0.25f, 256 }, { 0.0625f, 64 }, { 0.5f, 512 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        SequencerClock clock;
        int gate = 0, pulse = 0;
        for (int i = 0; i < 1024; ++i)
        {
            // One step a second at a rate of 1024 adds 1/1024 a sample, a power of two that a
            // double holds without rounding. That allows exact counts: width 0.9375 gives 960 gate
            // samples, while the clock pulse stays at 512 for each width.
            clock.tick (1024.0, 1.0, 4, playDirection::forward, c.width, true, false, false, false, nullptr);
            gate += clock.gate;
            pulse += clock.clockOut;
        }
        EXPECT_EQ (gate, c.gateSamples);
        EXPECT_EQ (pulse, 512);
    }
}

TEST (SequencerClock, AShorterPatternFoldsTheStep)
{
    SequencerClock clock;
    // Setting the fields by hand puts the clock inside step 13 of a longer pattern. At one step a
    // second neither tick reaches the end of the step, so the changes come from folding alone: 13
    // mod 8 = 5.
    clock.step = 13;
    clock.phase = 0.2;
    clock.tick (fs, 1.0, 8, playDirection::forward, 0.5f, true, false, false, false, nullptr);
    EXPECT_EQ (clock.step, 5);
    clock.tick (fs, 1.0, 0, playDirection::forward, 0.5f, true, false, false, false, nullptr);
    EXPECT_EQ (clock.step, 0) << "a step count below 1 counts as 1";
}

TEST (SequencerClock, InvalidRatesAndPositionsStayFinite)
{
    SequencerClock clock;
    for (int i = 0; i < 100; ++i)
        clock.tick (fs, std::numeric_limits<double>::quiet_NaN(), 8, playDirection::forward, 0.5f, true,
                    false, false, false, nullptr);
    EXPECT_EQ (clock.step, 0) << "a NaN rate holds the first step";
    EXPECT_TRUE (std::isfinite (clock.phase));

    SequencerClock placed;
    ClockPosition p;
    // The NaN is written straight into the struct, past the checks of clockPositionAt, so tick
    // itself has to turn it into step 0 with phase 0.
    p.position = std::numeric_limits<double>::quiet_NaN();
    placed.tick (fs, 0.0, 8, playDirection::forward, 0.5f, true, false, false, false, &p);
    EXPECT_EQ (placed.step, 0);
    EXPECT_EQ (placed.phase, 0.0);

    // A step length of 0 counts as one beat, so 3 beats stay position 3. An infinite beat count
    // gives position 0, and the valid case divides: 3 / 0.75 = 4.
    const auto guarded = clockPositionAt (3.0, 0.0, false, true);
    EXPECT_EQ (guarded.stepBeats, 1.0);
    EXPECT_EQ (guarded.position, 3.0);
    EXPECT_EQ (clockPositionAt (std::numeric_limits<double>::infinity(), 0.25, true, false).position, 0.0);
    EXPECT_EQ (clockPositionAt (3.0, 0.75, true, false).position, 4.0);
}

// `advance` is `tick` with a shortcut between block starts: on the same inputs it must enter the same
// steps and give the same clock output.
TEST (SequencerClock, AdvanceStepsLikeTick)
{
    // The fixed seed repeats the same input on each run, so a failing sample index can be
    // reproduced. Mode 0 runs free, mode 1 follows the position and mode 2 the external clock.
    std::mt19937 random (7);
    for (int mode = 0; mode < 3; ++mode)
    {
        SCOPED_TRACE (mode);
        SequencerClock ticked, advanced;
        // A step lasts 37 samples, which shares no factor with the block length of 64, so steps
        // fall at changing places within a block.
        const double increment = 1.0 / 37.0;
        double beats = 0.0;
        bool clockLevel = false, resetLevel = false;
        for (int i = 0; i < 20000; ++i)
        {
            if (random() % 23 == 0)
                clockLevel = ! clockLevel;
            resetLevel = random() % 997 == 0 ? ! resetLevel : resetLevel;
            beats += 0.25 / 37.0;
            // Settings change only between blocks, as the engine hands them over.
            const int block = i / 64;
            const bool blockStart = i % 64 == 0;
            // This stops both clocks for blocks 141 to 187. The step count drops from 8 to 5 at
            // block 150, so that change arrives while they are stopped.
            const bool running = (block / 47) % 4 != 3;
            const bool external = mode == 2;
            const auto p = clockPositionAt (beats, 0.25, true, blockStart && block % 80 == 0);
            const auto* position = mode == 1 ? &p : nullptr;
            const int n = block < 150 ? 8 : 5;
            const int direction = (block / 110) % 3;
            // At a sample rate of 1 the rate equals the phase increment, so tick works with the
            // same number that advance receives directly.
            ticked.tick (1.0, increment, n, direction, 0.5f, running, external, clockLevel, resetLevel,
                         position);
            advanced.advance (increment, n, direction, running, external, clockLevel, resetLevel, position,
                              blockStart);
            ASSERT_EQ (advanced.step, ticked.step) << i;
            ASSERT_EQ (advanced.clockOut, ticked.clockOut) << i;
            // advance gives no gate and no pass pulse; both fields must keep their resting values.
            ASSERT_FALSE (advanced.gate);
            ASSERT_EQ (advanced.cycleTriggerSamples, 0);
        }
    }
}

TEST (TriggerPulse, MillisecondPulsesAndTheirCountdown)
{
    struct Case
    {
        double rate;
        int samples;
    };
    // Halves round away from zero: 500 gives 0.5 and so 1, 1500 gives 1.5 and so 2, 2500 gives 2.5
    // and so 3. A rate of 0 or below falls back to 44.
    const Case cases[] = { { 44100.0, 44 }, { 48000.0, 48 }, { 96000.0, 96 }, { 500.0, 1 },
                           { 1500.0, 2 },   { 0.0, 44 },     { -3.0, 44 },    { 2500.0, 3 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        EXPECT_EQ (millisecondPulseSamples (c.rate), c.samples);
    }

    // A count of 2 gives two high samples. The third call returns 0 and leaves the counter at 0,
    // not below it.
    int32_t counter = 2;
    EXPECT_EQ (countdownTrigger (counter), 1.0f);
    EXPECT_EQ (countdownTrigger (counter), 1.0f);
    EXPECT_EQ (countdownTrigger (counter), 0.0f);
    EXPECT_EQ (counter, 0);
}
