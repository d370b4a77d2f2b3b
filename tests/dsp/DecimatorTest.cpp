/*
 * Drives the decimator sample by sample and checks its quantiser, its capture clock, its jitter
 * range, its dry path and its block version. The tests prepare a DecimatorState first and then
 * feed it through decimatorTick, because the held sample and the clock live in that state between
 * calls. Most start from plainQuantiser and change one or two settings, so a failure points at one
 * stage. A null clock pointer lets the decimator run at its own rate setting, while a clock
 * position hands the timing to the steps.
 */
#include "dsp/Decimator.h"

#include "catalogue/entries/EffectIndexes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace nodewharf;
using namespace decimatorModule;

namespace
{
/** Holding every sample, unfiltered and fully wet: only the quantiser is heard. */
WorkingParameters plainQuantiser (double rate, float bitCount)
{
    WorkingParameters p {};
    // The function's own argument hides the parameter index of the same name, so the index has to
    // be qualified here.
    p[decimatorModule::rate] = (float) rate;
    p[bits] = bitCount;
    p[jitter] = 0.0f;
    p[tone] = 1.0f;
    p[mix] = 1.0f;
    p[level] = 0.0f;
    return p;
}
} // namespace

TEST (Decimator, QuantisesToTheBitDepth)
{
    struct Case
    {
        const char* what;
        float bits, in, expected;
    };
    // At 2 bits the step is 0.5 and the codes run from -2 to 1. 0.3 is 0.6 steps and rounds to 1,
    // giving 0.5; -0.8 is -1.6 steps and rounds to -2, giving -1. Full scale would need code 2, so
    // it is held at code 1.
    const Case cases[] = {
        { "16 bits: full scale just below 1", 16.0f, 1.0f, 32767.0f / 32768.0f },
        { "16 bits: negative full scale", 16.0f, -1.0f, -1.0f },
        { "2 bits: 0.3 rounds to 0.5", 2.0f, 0.3f, 0.5f },
        { "2 bits: 0.2 rounds to 0", 2.0f, 0.2f, 0.0f },
        { "2 bits: full scale held at 0.5", 2.0f, 1.0f, 0.5f },
        { "2 bits: -0.8 goes to -1", 2.0f, -0.8f, -1.0f },
        { "2 bits: halves away from zero", 2.0f, -0.25f, -0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new state for each case makes its single tick a first capture, with nothing held from
        // the case before.
        DecimatorState state;
        decimatorPrepare (state, 48000.0);
        const auto out = decimatorTick (state, c.in, c.in, plainQuantiser (48000.0, c.bits), nullptr);
        EXPECT_FLOAT_EQ (out.left, c.expected);
        EXPECT_FLOAT_EQ (out.right, c.expected);
    }
}

TEST (Decimator, FreeClockHoldsBetweenCapturesAtEveryRate)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        DecimatorState state;
        decimatorPrepare (state, rate);
        // At a quarter of the sample rate the clock captures every fourth sample, so 400 samples
        // give 100 distinct values at each rate.
        auto p = plainQuantiser (rate / 4.0, 16.0f);
        int changes = 0;
        // NaN differs from every number, so the first output counts as a change even though the
        // ramp starts at 0.
        float previous = std::numeric_limits<float>::quiet_NaN();
        for (int i = 0; i < 400; ++i)
        {
            const float x = 0.001f * (float) i; // a ramp: every capture takes a new value
            const float y = decimatorTick (state, x, x, p, nullptr).left;
            changes += y != previous ? 1 : 0;
            previous = y;
        }
        EXPECT_EQ (changes, 100);
    }
}

TEST (Decimator, InvalidRatesFallBackTo44100)
{
    for (const double rate : { 0.0, -1.0, std::numeric_limits<double>::quiet_NaN() })
    {
        DecimatorState state;
        decimatorPrepare (state, rate);
        EXPECT_EQ (state.sampleRate, 44100.0);
    }
}

TEST (Decimator, SyncedClockCapturesOnceAtTheStartOfEveryStep)
{
    DecimatorState state;
    decimatorPrepare (state, 48000.0);
    // The free rate would capture every sample, so the sparse captures expected below show that
    // the clock position has taken over.
    const auto p = plainQuantiser (48000.0, 16.0f);
    // A step of 100 samples; switched on 30 samples into step 0.
    std::vector<int> captures;
    float previous = 0.0f;
    for (int i = 30; i < 430; ++i)
    {
        // The position grows by 0.25, one step, per 100 samples. Starting at sample 30 puts the
        // first step boundary at sample 100; until then the output stays at its initial 0.
        const auto clock = clockPositionAt ((double) i / 100.0 * 0.25, 0.25, true, false);
        const float x = 0.001f * (float) (i + 1);
        const float y = decimatorTick (state, x, x, p, &clock).left;
        if (y != previous)
            captures.push_back (i);
        previous = y;
    }
    EXPECT_EQ (captures, (std::vector<int> { 100, 200, 300, 400 }));
}

TEST (Decimator, JitterSpreadsTheClockBetween055And145)
{
    DecimatorState state;
    decimatorPrepare (state, 48000.0);
    // A clock near 1000 Hz gives about a thousand captures in 48000 ticks, enough for the extremes
    // to come within 0.05 of both limits.
    auto p = plainQuantiser (1000.0, 16.0f);
    p[jitter] = 1.0f;
    float lowest = 2.0f, highest = 0.0f;
    for (int i = 0; i < 48000; ++i)
    {
        decimatorTick (state, 0.5f, 0.5f, p, nullptr);
        lowest = std::min (lowest, state.jitterFactor);
        highest = std::max (highest, state.jitterFactor);
    }
    EXPECT_GE (lowest, 0.55f);
    EXPECT_LT (lowest, 0.6f);
    EXPECT_LE (highest, 1.45f);
    EXPECT_GT (highest, 1.4f);
}

TEST (Decimator, MixAndLevel)
{
    DecimatorState state;
    decimatorPrepare (state, 48000.0);
    // Two bits would turn 0.3 into 0.5, so getting 0.3 back, scaled by -6 dB (a factor of 0.501),
    // shows that the dry path skips the quantiser but not the level.
    auto p = plainQuantiser (48000.0, 2.0f);
    p[mix] = 0.0f;
    p[level] = -6.0f;
    const auto out = decimatorTick (state, 0.3f, -0.3f, p, nullptr);
    EXPECT_NEAR (out.left, 0.3f * 0.50118723f, 1e-6f);
    EXPECT_NEAR (out.right, -0.3f * 0.50118723f, 1e-6f);
}

TEST (Decimator, BlockEqualsTicks)
{
    DecimatorState a, b;
    decimatorPrepare (a, 44100.0);
    decimatorPrepare (b, 44100.0);
    // No setting is zero, so jitter takes part as well. Exact equality then also needs both states
    // to draw the same jitter sequence after the same preparation.
    WorkingParameters p { 3000.0f, 6.0f, 0.7f, 0.4f, 0.8f, -2.0f };
    std::vector<float> inL (777), inR (777), outL (777), outR (777);
    for (size_t i = 0; i < inL.size(); ++i)
    {
        inL[i] = std::sin (0.01f * (float) i);
        inR[i] = std::cos (0.013f * (float) i);
    }
    decimatorProcessBlock (b, p, inL.data(), inR.data(), outL.data(), outR.data(), (int) inL.size());
    for (size_t i = 0; i < inL.size(); ++i)
    {
        const auto out = decimatorTick (a, inL[i], inR[i], p, nullptr);
        ASSERT_EQ (out.left, outL[i]) << i;
        ASSERT_EQ (out.right, outR[i]) << i;
    }
}
