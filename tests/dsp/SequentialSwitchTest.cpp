/*
 * Feeds clock, reset and select levels into a sequential switch and checks which step it connects,
 * the position value it reports and when its trigger fires. SwitchState carries the step and the
 * running trigger from one tick to the next, so each test builds its own state and sends pulses as
 * a high tick followed by a low one. The last test runs the block version against single ticks
 * from a second state, which ties the block results to the tick behaviour checked before.
 */
#include "dsp/SequencerClock.h"
#include "dsp/SequentialSwitch.h"

#include <gtest/gtest.h>

#include <vector>

using namespace nodewharf;

namespace
{
constexpr double fs = 48000.0;

/** The step after each of `clocks` clock pulses (a reset first when `resetFirst`). */
std::vector<int> clockedSteps (int steps, int direction, int clocks, bool resetFirst)
{
    SwitchState s;
    std::vector<int> visited;
    // The low tick after the reset releases it, so that the first clock pulse arrives alone.
    if (resetFirst)
    {
        sequentialSwitchTick (s, false, true, false, 0.0f, steps, direction, fs);
        sequentialSwitchTick (s, false, false, false, 0.0f, steps, direction, fs);
    }
    for (int k = 0; k < clocks; ++k)
    {
        // The step is read on the high tick, when the clock acts. The low tick after it lets the
        // next pulse rise again.
        visited.push_back (sequentialSwitchTick (s, true, false, false, 0.0f, steps, direction, fs).step);
        sequentialSwitchTick (s, false, false, false, 0.0f, steps, direction, fs);
    }
    return visited;
}
} // namespace

TEST (SequentialSwitch, DirectionsAfterAReset)
{
    struct Case
    {
        const char* what;
        int steps, direction;
        std::vector<int> expect;
    };
    // The first clock enters the pattern instead of moving on from A: forward therefore shows 0
    // first and reverse shows 3. A pendulum over four steps repeats after six clocks.
    const Case cases[] = {
        { "forward: the first clock stays on A", 4, playDirection::forward, { 0, 1, 2, 3, 0 } },
        { "reverse: the first clock goes to D", 4, playDirection::reverse, { 3, 2, 1, 0, 3 } },
        { "pendulum", 4, playDirection::pendulum, { 0, 1, 2, 3, 2, 1, 0, 1 } },
        { "pendulum over one step", 1, playDirection::pendulum, { 0, 0, 0 } },
        { "steps beyond 16 count as 16", 40, playDirection::forward, { 0, 1 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new state must behave like one that was just reset, so both runs share one expected
        // list.
        EXPECT_EQ (clockedSteps (c.steps, c.direction, (int) c.expect.size(), true), c.expect);
        EXPECT_EQ (clockedSteps (c.steps, c.direction, (int) c.expect.size(), false), c.expect);
    }
}

TEST (SequentialSwitch, TriggerAndPosition)
{
    SwitchState s;
    auto out = sequentialSwitchTick (s, true, false, false, 0.0f, 4, playDirection::forward, fs);
    EXPECT_EQ (out.position, 0.0f);
    EXPECT_EQ (out.trigger, 1.0f) << "the first clock fires although A stays";
    // 100 samples at 48 kHz are about 2 ms, enough for the trigger to run out.
    for (int i = 0; i < 100; ++i)
        out = sequentialSwitchTick (s, false, false, false, 0.0f, 4, playDirection::forward, fs);
    EXPECT_EQ (out.trigger, 0.0f);
    out = sequentialSwitchTick (s, true, false, false, 0.0f, 4, playDirection::forward, fs);
    // The position output is the step divided by steps - 1, so step 1 of four gives 1/3 and the
    // last step gives 1. With a single step that divisor would be 0, and the output must be 0.
    EXPECT_FLOAT_EQ (out.position, 1.0f / 3.0f);
    out = sequentialSwitchTick (s, false, true, false, 0.0f, 4, playDirection::forward, fs);
    EXPECT_EQ (out.step, 0);
    EXPECT_EQ (out.trigger, 0.0f) << "a reset stops the trigger";

    SwitchState one;
    EXPECT_EQ (sequentialSwitchTick (one, true, false, false, 0.0f, 1, 0, fs).position, 0.0f);

    // A shrinking step count folds the step back.
    SwitchState shrink;
    // The step is held at the last one, not wrapped: 9 over four steps gives 3, where 9 mod 4
    // would give 1.
    shrink.position = 9;
    shrink.started = true;
    EXPECT_EQ (sequentialSwitchTick (shrink, false, false, false, 0.0f, 4, 0, fs).step, 3);
}

TEST (SequentialSwitch, SelectPicksTheStep)
{
    struct Case
    {
        float select;
        int step;
    };
    // The step is select x 4 rounded down and held within 0 to 3: 0.2499 gives 0.9996 and so 0,
    // 0.99 gives 3.96 and so 3, and 1.0 would give 4 but stays on 3. NaN selects step 0.
    const Case cases[] = { { 0.0f, 0 },  { 0.2499f, 0 },
                           { 0.25f, 1 }, { 0.99f, 3 },
                           { 1.0f, 3 },  { 2.0f, 3 },
                           { -1.0f, 0 }, { std::numeric_limits<float>::quiet_NaN(), 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.select);
        SwitchState s;
        // In the state, position is a step number; in the output it is a value from 0 to 1.
        s.position = 2;
        const auto out =
            sequentialSwitchTick (s, false, false, true, c.select, 4, playDirection::forward, fs);
        EXPECT_EQ (out.step, c.step);
        EXPECT_EQ (out.trigger > 0.0f, c.step != 2) << "a trigger only on a change";
    }

    SwitchState clocked;
    // 0.5 selects step 2, which is a change and starts a trigger. The loop lets it run out, so a
    // trigger on the later clock could come only from that clock.
    sequentialSwitchTick (clocked, false, false, true, 0.5f, 4, 0, fs);
    for (int i = 0; i < 100; ++i)
        sequentialSwitchTick (clocked, false, false, true, 0.5f, 4, 0, fs);
    EXPECT_EQ (sequentialSwitchTick (clocked, true, false, true, 0.5f, 4, 0, fs).trigger, 0.0f)
        << "with SELECT patched a clock does not fire";
}

TEST (SequentialSwitch, OutputSocketsAndBlock)
{
    EXPECT_EQ (sequentialSwitchOutputSocket (0), 0);
    EXPECT_EQ (sequentialSwitchOutputSocket (3), 3);
    // The three inputs take sockets 4 to 6, so outputs from the fifth on move up by 3: 4 becomes 7
    // and 15 becomes 18.
    EXPECT_EQ (sequentialSwitchOutputSocket (4), 7) << "E follows CLOCK, RESET and SELECT";
    EXPECT_EQ (sequentialSwitchOutputSocket (15), 18);

    std::vector<float> clock (400), reset (400), select (400), position (400), trigger (400);
    std::vector<int32_t> step (400);
    for (size_t i = 0; i < clock.size(); ++i)
    {
        // The clock changes level every five samples, the reset is high for one sample in 97, and
        // select climbs from 0 to just under 1. Resets thus meet the clock both high and low.
        clock[i] = (i / 5) % 2 ? 1.0f : 0.0f;
        reset[i] = i % 97 == 3 ? 1.0f : 0.0f;
        select[i] = (float) i / 400.0f;
    }
    for (const bool selectPatched : { false, true })
    {
        SwitchState block, single;
        sequentialSwitchProcessBlock (block, clock.data(), reset.data(), select.data(), selectPatched, 6,
                                      playDirection::pendulum, fs, step.data(), position.data(),
                                      trigger.data(), (int) clock.size());
        for (size_t i = 0; i < clock.size(); ++i)
        {
            // The block version takes raw floats, and a value above 0.5 counts as high. The
            // comparison is exact because both paths must do the same arithmetic.
            const auto out = sequentialSwitchTick (single, clock[i] > 0.5f, reset[i] > 0.5f, selectPatched,
                                                   select[i], 6, playDirection::pendulum, fs);
            ASSERT_EQ (step[i], out.step);
            ASSERT_EQ (position[i], out.position);
            ASSERT_EQ (trigger[i], out.trigger);
        }
    }
}
