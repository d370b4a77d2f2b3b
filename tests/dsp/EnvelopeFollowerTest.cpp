/*
 * Feeds an envelope follower steady levels, a sine, silence and bursts, and checks its envelope,
 * inverted envelope, gate and trigger. The state carries the detector from one tick to the next
 * while the parameters go in with each tick, so a test shapes its run by what it feeds and for how
 * long. The gate follows the envelope with hysteresis, and its rise starts the trigger.
 */
#include "dsp/EnvelopeFollower.h"

#include "catalogue/entries/ModulationIndexes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace nodewharf;
using namespace envelopeFollowerModule;

namespace
{
WorkingParameters follower (float gainDb, float thresholdDb, float amountValue, float modeValue)
{
    return { 0.001f, 0.005f, gainDb, thresholdDb, amountValue, modeValue };
}
} // namespace

TEST (EnvelopeFollower, GateRisesAtTheThresholdAndFallsThreeDecibelsBelow)
{
    EnvelopeFollowerState state;
    envelopeFollowerPrepare (state, 44100.0);
    const auto p = follower (0.0f, -18.0f, 1.0f, 0.0f);
    // Hold levels long enough for the envelope to settle, and watch the gate.
    struct Step
    {
        const char* what;
        float level;
        float gate;
    };
    // The order matters, as the state carries over from step to step. -18 dB is 0.1259 and -21 dB
    // is 0.0891, so 0.095 keeps a gate that is already high, while 0.12 can't raise one that is
    // low.
    const Step steps[] = {
        { "below the threshold", 0.12f, 0.0f },
        { "at 0.13, above 0.1259", 0.13f, 1.0f },
        { "0.095 stays above the hysteresis", 0.095f, 1.0f },
        { "0.085 falls below 0.0891", 0.085f, 0.0f },
        { "0.12 does not rise again", 0.12f, 0.0f },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.what);
        EnvelopeFollowerOutputs out;
        // The channels have opposite signs, so a detector that added them before taking the
        // magnitude would read 0.
        for (int i = 0; i < 4410; ++i)
            out = envelopeFollowerTick (state, s.level, -s.level, p);
        EXPECT_EQ (out.gate, s.gate);
        EXPECT_NEAR (out.envelope, s.level, 1e-3f);
        EXPECT_EQ (out.inverted, -out.envelope);
    }
}

TEST (EnvelopeFollower, TriggerLastsOneMillisecondOnEachRise)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        EnvelopeFollowerState state;
        envelopeFollowerPrepare (state, rate);
        const auto p = follower (0.0f, -18.0f, 1.0f, 0.0f);
        int high = 0;
        // The level stays above the threshold for 0.1 s, so the gate rises once and the count is
        // the length of a single trigger: 44, 48 or 96 samples.
        for (int i = 0; i < (int) rate / 10; ++i)
            high += envelopeFollowerTick (state, 0.5f, 0.5f, p).trigger > 0.0f ? 1 : 0;
        EXPECT_EQ (high, (int) std::lround (0.001 * rate));
    }
}

TEST (EnvelopeFollower, DetectorLimitAndAmount)
{
    EnvelopeFollowerState state;
    envelopeFollowerPrepare (state, 48000.0);
    const auto p = follower (24.0f, -60.0f, 0.6f, 0.0f);
    EnvelopeFollowerOutputs out;
    for (int i = 0; i < 48000; ++i)
        out = envelopeFollowerTick (state, 2.0f, 0.0f, p);
    // 24 dB is a gain of 15.85, which takes 2.0 to 31.7; the detector holds that to 16. The output
    // is then held to 1 before the amount scales it to 0.6.
    EXPECT_NEAR (state.envelope, 16.0f, 1e-3f);
    EXPECT_FLOAT_EQ (out.envelope, 0.6f);
}

TEST (EnvelopeFollower, RmsModeReadsTheRootMeanSquare)
{
    EnvelopeFollowerState state;
    envelopeFollowerPrepare (state, 48000.0);
    const auto p = follower (0.0f, -60.0f, 1.0f, 1.0f);
    EnvelopeFollowerOutputs out;
    // 48 samples to a cycle. A sine of peak 1 has a root mean square of 0.707, so a peak reading
    // would miss the tolerance.
    for (int i = 0; i < 48000; ++i)
        out = envelopeFollowerTick (state, (float) std::sin (2.0 * M_PI * 1000.0 * i / 48000.0), 0.0f, p);
    EXPECT_NEAR (out.envelope, std::sqrt (0.5f), 0.02f);
}

TEST (EnvelopeFollower, SilenceDecaysToExactZeroAndInvalidRatesAreGuarded)
{
    for (const double rate : { 0.0, std::numeric_limits<double>::quiet_NaN() })
    {
        EnvelopeFollowerState state;
        envelopeFollowerPrepare (state, rate);
        EXPECT_EQ (state.sampleRate, 44100.0);
        const auto p = follower (0.0f, -18.0f, 1.0f, 1.0f);
        for (int i = 0; i < 100; ++i)
            envelopeFollowerTick (state, 1.0f, 1.0f, p);
        EnvelopeFollowerOutputs out;
        // Exact zero is a real demand: a decay that just multiplies can stall at a subnormal,
        // where rounding returns the same value again and again.
        for (int i = 0; i < 44100 * 3; ++i)
            out = envelopeFollowerTick (state, 0.0f, 0.0f, p);
        EXPECT_EQ (state.envelope, 0.0f);
        EXPECT_EQ (state.meanSquare, 0.0f);
        EXPECT_EQ (out.gate, 0.0f);
    }
}

TEST (EnvelopeFollower, BlockEqualsTicks)
{
    EnvelopeFollowerState a, b;
    envelopeFollowerPrepare (a, 48000.0);
    envelopeFollowerPrepare (b, 48000.0);
    const auto p = follower (6.0f, -20.0f, 0.8f, 0.0f);
    const int n = 2000;
    std::vector<float> inL (n), inR (n), env (n), inv (n), gate (n), trig (n);
    for (int i = 0; i < n; ++i)
    {
        // Stretches of 500 samples alternate between quiet and loud. With 6 dB of gain they lie
        // below and above the threshold of 0.1, so the gate and trigger change inside the block.
        inL[(size_t) i] = (i / 500) % 2 ? 0.5f * std::sin (0.05f * (float) i) : 0.01f;
        inR[(size_t) i] = 0.0f;
    }
    envelopeFollowerProcessBlock (b, p, inL.data(), inR.data(), env.data(), inv.data(), gate.data(),
                                  trig.data(), n);
    for (int i = 0; i < n; ++i)
    {
        const auto out = envelopeFollowerTick (a, inL[(size_t) i], inR[(size_t) i], p);
        ASSERT_EQ (out.envelope, env[(size_t) i]);
        ASSERT_EQ (out.inverted, inv[(size_t) i]);
        ASSERT_EQ (out.gate, gate[(size_t) i]);
        ASSERT_EQ (out.trigger, trig[(size_t) i]);
    }
}
