/*
 * Tests a random voltage source that draws a value per step and outputs it stepped, glided and
 * with a trigger pulse. Steps come from its own rate, an external clock or a synced clock
 * position, while reset and hold act on the same state. The state holds the position and sequence,
 * so a second run on it continues unless a reset is given. Fixed seeds make the sequences
 * repeatable, which the exact comparisons rely on.
 */
#include "dsp/RandomModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

using namespace nodewharf;

namespace
{
constexpr double fs = 48000.0;

// At this rate of 100 Hz a step is 480 samples at 48 kHz. Full amount and no offset leave the
// drawn values unscaled.
RandomModuleSettings settingsFor (int motion, int loop, float mutation, float glide = 0.0f)
{
    RandomModuleSettings s;
    s.rate = 100.0f;
    s.glide = glide;
    s.amount = 1.0f;
    s.offset = 0.0f;
    s.motion = motion;
    s.loop = loop;
    s.mutation = mutation;
    s.seed = 7;
    return s;
}

/** STEP in the middle of each of `steps` free-running steps of 480 samples (100 Hz, the highest rate). */
std::vector<float> steps (RandomModuleState& s, const RandomModuleSettings& settings, int count,
                          int resetAt = -1)
{
    std::vector<float> values;
    for (int i = 0; i < count * 480; ++i)
    {
        const auto out = randomModuleTick (s, fs, settings, false, false, i == resetAt, false, nullptr);
        // Reading at sample 240 of 480 keeps the sample well away from the step edges.
        if (i % 480 == 240)
            values.push_back (out.step);
    }
    return values;
}
} // namespace

TEST (RandomModule, LoopsRepeatUnlessMutated)
{
    RandomModuleState looped;
    const auto a = steps (looped, settingsFor (randomMotion::jump, 4, 0.0f), 12);
    // With mutation 0 the first pass through the loop draws four values, and later passes replay
    // them.
    for (size_t i = 4; i < a.size(); ++i)
        EXPECT_EQ (a[i], a[i - 4]) << i;
    EXPECT_EQ (std::set<float> (a.begin(), a.end()).size(), 4u);

    RandomModuleState mutated;
    const auto m = steps (mutated, settingsFor (randomMotion::jump, 4, 1.0f), 12);
    EXPECT_EQ (std::set<float> (m.begin(), m.end()).size(), 12u) << "mutation 1 draws on every step";

    RandomModuleState free;
    const auto f = steps (free, settingsFor (randomMotion::jump, 0, 0.0f), 40);
    EXPECT_EQ (std::set<float> (f.begin(), f.end()).size(), 40u);
}

TEST (RandomModule, MotionsAndRange)
{
    // The two levels are -0.5 + 0.75 = 0.25 and 0.5 + 0.75 = 1.25, the latter clamped to 1.
    auto binary = settingsFor (randomMotion::binary, 0, 0.0f);
    binary.amount = 0.5f;
    binary.offset = 0.75f;
    RandomModuleState b;
    for (const auto v : steps (b, binary, 50))
        EXPECT_TRUE (v == 0.25f || v == 1.0f) << v << ": -amount + offset, or +amount + offset clamped";

    RandomModuleState w;
    const auto walk = steps (w, settingsFor (randomMotion::walk, 0, 0.0f), 200);
    for (size_t i = 1; i < walk.size(); ++i)
    {
        // A walk moves by at most 0.35 per step; the small margin allows for float rounding.
        EXPECT_LE (std::abs (walk[i] - walk[i - 1]), 0.35f + 1e-6f);
        EXPECT_LE (std::abs (walk[i]), 1.0f);
    }
}

TEST (RandomModule, ResetAndSeedReplayTheSequence)
{
    const auto settings = settingsFor (randomMotion::jump, 0, 0.0f);
    RandomModuleState s;
    const auto first = steps (s, settings, 10);
    // The state has already run ten steps, so without the reset at sample 0 it would carry on with
    // new values.
    EXPECT_EQ (steps (s, settings, 10, 0), first) << "a RESET edge starts over from the seed";

    RandomModuleState same;
    EXPECT_EQ (steps (same, settings, 10), first);
    auto other = settings;
    other.seed = 8;
    RandomModuleState different;
    EXPECT_NE (steps (different, other, 10), first);
    // Voice 1 adds 61 to the seed, wrapped into 1..999 so that it does not become 0: 950 + 61 =
    // 1011 gives 12.
    EXPECT_EQ (randomModuleVoiceSeed (1, 1), 62);
    EXPECT_EQ (randomModuleVoiceSeed (999, 1), 61);
    EXPECT_EQ (randomModuleVoiceSeed (950, 1), 12);
}

TEST (RandomModule, GlideSpreadsTheMove)
{
    RandomModuleState none;
    const auto jump = settingsFor (randomMotion::jump, 0, 0.0f, 0.0f);
    for (int i = 0; i < 1000; ++i)
    {
        const auto out = randomModuleTick (none, fs, jump, false, false, false, false, nullptr);
        ASSERT_EQ (out.flow, out.step);
    }

    RandomModuleState glide;
    const auto full = settingsFor (randomMotion::jump, 0, 0.0f, 1.0f);
    std::vector<float> flow, step;
    for (int i = 0; i < 1500; ++i)
    {
        const auto out = randomModuleTick (glide, fs, full, false, false, false, false, nullptr);
        flow.push_back (out.flow);
        step.push_back (out.step);
    }
    // Each move takes the whole step of 480 samples, smoothly: halfway at half the step.
    EXPECT_NE (flow[720], step[720]);
    EXPECT_FLOAT_EQ (flow[959], step[959]);
    EXPECT_NEAR (flow[720], (step[480] + flow[479]) * 0.5f, 0.01f);
}

TEST (RandomModule, TriggerPulsesAndHold)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        RandomModuleState s;
        auto settings = settingsFor (randomMotion::jump, 0, 0.0f);
        // At 10 Hz a step lasts 100 ms and the loop runs for 50 ms, so only the pulse of the first
        // step is counted.
        settings.rate = 10.0f;
        int high = 0;
        for (int i = 0; i < (int) rate / 20; ++i)
            high += randomModuleTick (s, rate, settings, false, false, false, false, nullptr).trigger > 0.0f;
        EXPECT_EQ (high, (int) std::lround (rate * 0.001));

        RandomModuleState held;
        // One second would hold ten steps at this rate; the position stays at -1, its value before
        // the first step.
        for (int i = 0; i < (int) rate; ++i)
            ASSERT_EQ (randomModuleTick (held, rate, settings, false, false, false, true, nullptr).trigger,
                       0.0f);
        EXPECT_EQ (held.position, -1) << "HOLD keeps it from stepping";
    }
}

TEST (RandomModule, ExternalClockAndSync)
{
    RandomModuleState clocked;
    const auto settings = settingsFor (randomMotion::jump, 0, 0.0f, 1.0f);
    std::vector<int> stepsAt;
    for (int i = 0; i < 1000; ++i)
    {
        randomModuleTick (clocked, fs, settings, true, i % 250 < 10, false, false, nullptr);
        // The last recorded step index is size - 1, so a sample is added only when the position
        // moves on. The 10 high samples of each clock pulse count as one step.
        if (clocked.display.position != (stepsAt.empty() ? -1 : (int) stepsAt.size() - 1))
            stepsAt.push_back (i);
        if (i == 874)
        {
            // Sample 874 is the 125th of the step that began at 750, and 125 / 250 = 0.5. The
            // measured period is used, not the 480 samples that the rate setting would give.
            EXPECT_NEAR (randomModuleDisplayPhase (clocked, fs, settings.rate), 0.5, 1e-9);
        }
    }
    EXPECT_EQ (stepsAt, (std::vector<int> { 0, 250, 500, 750 }));
    EXPECT_EQ (clocked.clockPeriod, 250.0);
    EXPECT_EQ (clocked.glideSamples, 250.0) << "the glide spans the measured period";

    RandomModuleState synced;
    std::vector<int> syncSteps;
    for (int i = 0; i < 1000; ++i)
    {
        // The position starts at 0.3 and gains 0.01 per sample, so it reaches 1.0 at sample 70 and
        // another whole step every 100 samples.
        const auto p = clockPositionAt (0.3 + i * 0.01, 1.0, true, false);
        if (randomModuleTick (synced, fs, settings, false, false, false, false, &p).trigger > 0.0f
            && (syncSteps.empty() || i - syncSteps.back() > 60))
            syncSteps.push_back (i);
    }
    EXPECT_EQ (syncSteps, (std::vector<int> { 70, 170, 270, 370, 470, 570, 670, 770, 870, 970 }))
        << "a fresh sync waits for the next whole step";
}

TEST (RandomModule, BlockEqualsSamples)
{
    std::vector<float> clock (700), reset (700), hold (700), step (700), flow (700), trigger (700);
    for (size_t i = 0; i < clock.size(); ++i)
    {
        // The clock rises at 30, 90, 150 and so on. The edge at 510 falls within the hold and the
        // reset at 400 comes while the clock is high, so the two paths must also agree where the
        // inputs interact.
        clock[i] = (i / 30) % 2 ? 1.0f : 0.0f;
        reset[i] = i == 400 ? 1.0f : 0.0f;
        hold[i] = i > 500 && i < 550 ? 1.0f : 0.0f;
    }
    const auto settings = settingsFor (randomMotion::walk, 3, 0.3f, 0.5f);
    RandomModuleState block, single;
    randomModuleProcessBlock (block, fs, settings, true, clock.data(), reset.data(), hold.data(), step.data(),
                              flow.data(), trigger.data(), (int) clock.size());
    for (size_t i = 0; i < clock.size(); ++i)
    {
        // Inputs above 0.5 count as high, the threshold the block call has to apply to its
        // buffers.
        const auto out = randomModuleTick (single, fs, settings, true, clock[i] > 0.5f, reset[i] > 0.5f,
                                           hold[i] > 0.5f, nullptr);
        ASSERT_EQ (step[i], out.step);
        ASSERT_EQ (flow[i], out.flow);
        ASSERT_EQ (trigger[i], out.trigger);
    }
}
