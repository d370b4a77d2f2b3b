/*
 * Drives a stereo feedback delay sample by sample and compares its output, delay length and level
 * with values worked out by hand. A helper ticks the state, which reads the memory, and only then
 * writes the new input, so a written sample is heard in the next cycle at the earliest. Parameters
 * travel as a four-float array, given to the constructor for the starting values and to
 * setDelayTime for later changes. A rate of 1024 Hz turns binary fractions of a second into whole
 * sample counts, which lets checks demand equality.
 */
#include "dsp/FeedbackDelay.h"

#include "catalogue/entries/DelayIndexes.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

using namespace nodewharf;

namespace
{
using Params = std::array<float, 4>;

constexpr float msUnit = 0.0f;
constexpr float samplesUnit = 1.0f;

// The order must match the indexes by which the module reads the array. The unit picks one of the
// two times: 0.125 s and 1 sample at 1024 Hz give 128 samples with msUnit and 1 with samplesUnit.
Params params (float timeSeconds, float level, float timeSamples, float unit)
{
    return { timeSeconds, level, timeSamples, unit };
}

/** One sample as the engine runs it: the tick for the module, then the write after every module. */
StereoFrame cycle (FeedbackDelayState& state, float inL, float inR, float timeCv = 0.0f, float levelCv = 1.0f)
{
    const auto out = feedbackDelayTick (state, timeCv, levelCv);
    FeedbackDelay::write (state, inL, inR);
    return out;
}
} // namespace

TEST (FeedbackDelay, AnImpulseReturnsAfterTheDelayTimesTheLevel)
{
    struct Case
    {
        const char* what;
        double rate;
        Params values;
        int arrival;
        float first, second;
    };
    // At 1024 Hz, 0.125 s is 128 samples. 0.12548828125 s is 128.5, so interpolation weighs
    // samples 128 and 129 by half each, and the level of 0.5 makes that 0.25 and 0.25.
    const Case cases[] = {
        { "one sample in the Samples unit, without interpolation", 48000.0,
          params (0.125f, 0.5f, 1.0f, samplesUnit), 1, 0.5f, 0.0f },
        { "whole samples from the time", 1024.0, params (0.125f, 0.5f, 1.0f, msUnit), 128, 0.5f, 0.0f },
        { "a fractional delay spreads over two samples", 1024.0, params (0.12548828125f, 0.5f, 1.0f, msUnit),
          128, 0.25f, 0.25f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FeedbackDelayState state (c.rate, c.values.data(), true, true);
        // The extra samples cover the second half of a split echo and the silence after it: the
        // module feeds nothing back by itself, so one impulse gives one echo.
        for (int n = 0; n < c.arrival + 4; ++n)
        {
            const float in = n == 0 ? 1.0f : 0.0f;
            // Opposite signs on the two inputs expose swapped or mixed channels, which equal
            // inputs would hide.
            const auto out = cycle (state, in, -in);
            const float expected = n == c.arrival ? c.first : (n == c.arrival + 1 ? c.second : 0.0f);
            ASSERT_EQ (out.left, expected) << "sample " << n;
            ASSERT_EQ (out.right, -expected) << "sample " << n;
        }
    }
}

TEST (FeedbackDelay, TimeInputScalesTheDelayWithinOneSampleAndTwoSeconds)
{
    // At 1024 Hz the memory holds 2048 samples.
    struct Case
    {
        const char* what;
        float time, timeCv;
        double samples;
    };
    // The input is an exponent: time * rate * 2^input, with the input held at -8 or above and the
    // result within 1 to 2048. At +8, 0.125 s asks for 128 * 256 = 32768 samples and gets 2048; at
    // -8 it asks for 0.5 and gets 1.
    const Case cases[] = {
        { "+1 doubles", 0.125f, 1.0f, 256.0 },
        { "-1 halves", 0.125f, -1.0f, 64.0 },
        { "-8 divides by 256", 1.0f, -8.0f, 4.0 },
        { "below -8 counts as -8", 1.0f, -20.0f, 4.0 },
        { "never below one sample", 0.125f, -8.0f, 1.0 },
        { "+8 multiplies by 256", 0.00390625f, 8.0f, 1024.0 },
        { "never beyond two seconds", 0.125f, 8.0f, 2048.0 },
        { "a NaN input counts as the shortest delay", 0.125f, std::numeric_limits<float>::quiet_NaN(), 1.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto values = params (c.time, 1.0f, 1.0f, msUnit);
        FeedbackDelayState state (1024.0, values.data(), true, false);
        cycle (state, 0.0f, 0.0f, c.timeCv);
        EXPECT_DOUBLE_EQ (feedbackDelaySamples (state), c.samples);
    }
}

TEST (FeedbackDelay, LevelInputScalesTheLevelAndSilencesAtZero)
{
    struct Case
    {
        const char* what;
        float levelCv, level;
    };
    const Case cases[] = {
        { "unpatched reads 1: the level alone", 1.0f, 0.5f },
        { "half", 0.5f, 0.25f },
        { "limited to 1", 3.0f, 0.5f },
        { "0 silences", 0.0f, 0.0f },
        { "negative silences", -1.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto values = params (0.0f, 0.5f, 1.0f, samplesUnit);
        FeedbackDelayState state (48000.0, values.data(), true, true);
        // This cycle stores 0.8 with the level input at its default of 1; the next one reads it
        // with the input under test. The level acts on reading, not on writing: an input of 0.5
        // gives 0.8 * 0.5 * 0.5 = 0.2.
        cycle (state, 0.8f, 0.8f);
        const auto out = cycle (state, 0.0f, 0.0f, 0.0f, c.levelCv);
        EXPECT_FLOAT_EQ (feedbackDelayLevel (state), c.level);
        EXPECT_FLOAT_EQ (out.left, 0.8f * c.level);
        EXPECT_FLOAT_EQ (out.right, 0.8f * c.level);
    }
}

TEST (FeedbackDelay, StoresValuesLimitedToPlusMinusOne)
{
    struct Case
    {
        const char* what;
        float written, stored;
    };
    // Non-finite values become 0 and not the nearest limit, so infinity is stored as 0 although
    // 3.5 is stored as 1. A stored NaN would otherwise keep circulating in a feedback patch.
    const Case cases[] = {
        { "within range", 0.25f, 0.25f },
        { "3.5 is stored as 1", 3.5f, 1.0f },
        { "-7 is stored as -1", -7.0f, -1.0f },
        { "NaN is stored as 0", std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { "infinity is stored as 0", std::numeric_limits<float>::infinity(), 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto values = params (0.0f, 1.0f, 1.0f, samplesUnit);
        FeedbackDelayState state (48000.0, values.data(), true, true);
        cycle (state, c.written, c.written);
        const auto out = cycle (state, 0.0f, 0.0f);
        EXPECT_EQ (out.left, c.stored);
        EXPECT_EQ (out.right, c.stored);
    }
}

TEST (FeedbackDelay, ARunawayLoopSaturatesInsteadOfGrowing)
{
    // A loop through a module with gain 4 back into the delay.
    const auto values = params (0.0f, 1.0f, 3.0f, samplesUnit);
    FeedbackDelayState state (48000.0, values.data(), true, true);
    float lastPeak = 0.0f;
    for (int n = 0; n < 2000; ++n)
    {
        // The kick comes back every 3 samples multiplied by 4: 0.04, 0.16, 0.64, then 2.56, which
        // is stored as 1. From there 4 * 1 is limited to 1 on each pass. The right loop inverts,
        // so its sign alternates while its size follows the left.
        const float kick = n == 0 ? 0.01f : 0.0f;
        const auto out = feedbackDelayTick (state, 0.0f, 1.0f);
        ASSERT_LE (std::abs (out.left), 1.0f);
        ASSERT_LE (std::abs (out.right), 1.0f);
        // Only one sample in three carries signal, so the peak is taken over a stretch of 100.
        if (n >= 1900)
            lastPeak = std::max (lastPeak, std::abs (out.left));
        FeedbackDelay::write (state, 4.0f * out.left + kick, -4.0f * out.right - kick);
    }
    EXPECT_EQ (lastPeak, 1.0f) << "the loop runs at its limit";
}

TEST (FeedbackDelay, AChannelWithoutACableOutputsSilence)
{
    const auto values = params (0.0f, 1.0f, 1.0f, samplesUnit);
    FeedbackDelayState onlyRight (48000.0, values.data(), false, true);
    cycle (onlyRight, 0.7f, 0.7f);
    const auto out = cycle (onlyRight, 0.0f, 0.0f);
    EXPECT_EQ (out.left, 0.0f);
    EXPECT_EQ (out.right, 0.7f);
    EXPECT_TRUE (onlyRight.left.empty()) << "no memory for the unpatched input";
}

TEST (FeedbackDelay, ParameterChangesGlideAndMorphsJump)
{
    const double rate = 48000.0;
    auto values = params (0.0f, 0.0f, 100.0f, samplesUnit);
    FeedbackDelayState state (rate, values.data(), true, true);
    values = params (0.0f, 1.0f, 400.0f, samplesUnit);

    // Pushed again at every block start, as the engine does; an unchanged target must not restart the ramp.
    const int delaySteps = (int) std::floor (0.01 * rate);
    const int levelSteps = (int) std::floor (0.005 * rate);
    for (int n = 1; n <= delaySteps; ++n)
    {
        if ((n - 1) % 64 == 0)
            FeedbackDelay::setDelayTime (state, values.data(), false);
        cycle (state, 0.0f, 0.0f);
        if (n == levelSteps / 2)
        {
            EXPECT_NEAR (feedbackDelayLevel (state), 0.5f, 1e-4f) << "linear level ramp";
        }
        if (n == delaySteps / 2)
        {
            // Halfway from 100 to 400 in equal ratios is 100 * sqrt(4) = 200; a linear ramp would
            // stand at 250.
            EXPECT_NEAR (feedbackDelaySamples (state), 200.0, 1e-6) << "constant ratio: the geometric mean";
        }
    }
    EXPECT_EQ (feedbackDelaySamples (state), 400.0);
    EXPECT_EQ (feedbackDelayLevel (state), 1.0f);

    values = params (0.0f, 0.25f, 50.0f, samplesUnit);
    // The last argument true makes delay and level jump together, in force at the next tick.
    FeedbackDelay::setDelayTime (state, values.data(), true);
    cycle (state, 0.0f, 0.0f);
    EXPECT_EQ (feedbackDelaySamples (state), 50.0);
    EXPECT_EQ (feedbackDelayLevel (state), 0.25f);
}

TEST (FeedbackDelay, AnInvalidRateCountsAs44100)
{
    // 2 s is the longest delay, so the fallback rate gives 2 * 44100 = 88200 samples, and the
    // buffer has one slot more.
    const auto values = params (2.0f, 1.0f, 1.0f, msUnit);
    for (const double rate : { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN() })
    {
        FeedbackDelayState state (rate, values.data(), true, true);
        EXPECT_EQ (state.maxDelay, 88200.0);
        EXPECT_EQ (state.left.size(), (size_t) 88201);
        cycle (state, 0.0f, 0.0f);
        EXPECT_EQ (feedbackDelaySamples (state), 88200.0);
    }
}

TEST (FeedbackDelay, TickingNeverAllocates)
{
    auto values = params (0.5f, 0.5f, 1.0f, msUnit);
    FeedbackDelayState state (96000.0, values.data(), true, true);
    // Counting starts once the state is built, since the constructor is where the delay memory is
    // allocated.
    test::AllocationCounter allocations;
    for (int n = 0; n < 4096; ++n)
    {
        if (n % 512 == 0)
        {
            values[feedbackDelayModule::time] = 0.1f + 0.0001f * (float) n;
            // Jumps and glides alternate (0 jumps, 512 glides, 1024 jumps), so both ways of
            // changing the time are covered.
            FeedbackDelay::setDelayTime (state, values.data(), n % 1024 == 0);
        }
        cycle (state, std::sin (0.01f * (float) n), 0.5f, 0.001f * (float) (n % 100), 0.9f);
    }
    EXPECT_EQ (allocations.count(), (size_t) 0);
}
