/*
 * Exercises the stage that makes the hum and hiss of a spring tank. Each test prepares a stage at
 * a rate and level, feeds it tank samples and checks either the returned noise or the fields the
 * calls leave behind. Level ramp, envelope, filters and noise source carry over from call to call,
 * so two stages can be compared sample by sample only after the same number of calls.
 */
#include "dsp/SpringReverbOutput.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace nodewharf;

namespace
{
std::unique_ptr<SpringReverbOutput> preparedStage (double rate, float level, bool followEnvelope)
{
    auto stage = std::make_unique<SpringReverbOutput>();
    stage->prepare (rate, level, followEnvelope);
    return stage;
}
} // namespace

TEST (SpringReverbOutput, DesignFollowsTheRate)
{
    struct Case
    {
        const char* what;
        double rate, designedRate;
        int activeBands;
    };
    const Case cases[] = {
        { "44.1 kHz: every band and a hiss gain of exactly 1", 44100.0, 44100.0, 9 },
        { "32 kHz: the 18 kHz band is silent", 32000.0, 32000.0, 8 },
        { "96 kHz", 96000.0, 96000.0, 9 },
        { "below 8 kHz counts as 8 kHz", 4000.0, 8000.0, 5 },
        { "above 192 kHz counts as 192 kHz", 400000.0, 192000.0, 9 },
        { "NaN counts as 48 kHz", std::numeric_limits<double>::quiet_NaN(), 48000.0, 9 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto stage = preparedStage (c.rate, 0.5f, false);
        // White noise spreads its power up to half the rate, so a gain growing with the square
        // root of the rate keeps the density per hertz constant: 96 kHz gives sqrt (96000 /
        // 44100), about 1.475.
        EXPECT_DOUBLE_EQ (stage->hissGain, std::sqrt (c.designedRate / 44100.0));
        // The step is in table positions per sample: at 48 kHz about 2.133, which runs through
        // 2048 entries 49.98 times a second.
        EXPECT_DOUBLE_EQ (stage->humStep, 102367.750144 / c.designedRate);
        int active = 0;
        for (const double gain : stage->bandGains)
            active += gain > 0.0 ? 1 : 0;
        // A band that does not fit below half the rate has gain 0: at 32 kHz that limit is 16 kHz,
        // so the 18 kHz band drops out and 8 of the 9 remain.
        EXPECT_EQ (active, c.activeBands);
        // The ramp holds the square of the level, 0.5 x 0.5, and preparing puts it there at once
        // instead of fading in from zero.
        EXPECT_EQ (stage->levelRamp.getCurrentValue(), 0.25f);
    }
    EXPECT_EQ (preparedStage (44100.0, 1.0f, false)->hissGain, 1.0);

    // The hum table with its guard points for the four-point read.
    const auto stage = preparedStage (48000.0, 0.5f, false);
    const auto& table = stage->humTable;
    // A four-point read that begins at the last entry reaches three entries past it, so the first
    // three are repeated there and the read needs no index wrapping.
    EXPECT_EQ (table[0], table[SpringReverbOutput::humTableSize]);
    EXPECT_EQ (table[SpringReverbOutput::humTableSize + 1], table[1]);
    EXPECT_EQ (table[SpringReverbOutput::humTableSize + 2], table[2]);
}

TEST (SpringReverbOutput, LevelZeroAddsExactlyNothing)
{
    auto stage = preparedStage (48000.0, 0.0f, false);
    for (int n = 0; n < 4800; ++n)
        ASSERT_EQ (stage->process (0.3f, -0.3f, 0.0f, false), 0.0f);
    EXPECT_FALSE (stage->running);

    // Turned down from a sounding level: silent 10 ms later, with its filters cleared.
    auto sounding = preparedStage (48000.0, 0.8f, false);
    float loudest = 0.0f;
    for (int n = 0; n < 4800; ++n)
        loudest = std::max (loudest, std::abs (sounding->process (0.0f, 0.0f, 0.8f, false)));
    EXPECT_GT (loudest, 0.001f);
    // 480 samples are the 10 ms fade at 48 kHz. The call after them must return exactly zero, and
    // cleared filter memories keep old sound from coming back when the level is raised again.
    for (int n = 0; n < 480; ++n)
        sounding->process (0.0f, 0.0f, 0.0f, false);
    EXPECT_EQ (sounding->process (0.0f, 0.0f, 0.0f, false), 0.0f);
    EXPECT_FALSE (sounding->running);
    EXPECT_EQ (sounding->highPass.s1, 0.0);
    EXPECT_EQ (sounding->bands[3].s1, 0.0);
}

TEST (SpringReverbOutput, TheEnvelopeLetsTheNoiseFollowTheTank)
{
    const double rate = 48000.0;
    struct Case
    {
        const char* what;
        float tank;
        double expectedGain;
    };
    // Against the same noise without the envelope: full level once the tank's envelope reaches 0.25.
    const Case cases[] = {
        { "a silent tank silences the noise", 0.0f, 0.0 },
        { "an envelope of 0.125 gives half the noise", 0.125f, 0.5 },
        { "0.25 gives all of it", 0.25f, 1.0 },
        { "louder gives no more", 0.9f, 1.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto following = preparedStage (rate, 0.7f, true);
        auto plain = preparedStage (rate, 0.7f, false);
        // A tank output that never falls, so the envelope settles at its level.
        for (int n = 0; n < (int) (0.1 * rate); ++n)
            following->process (c.tank, -c.tank, 0.7f, true);
        if (c.expectedGain == 0.0)
        {
            for (int n = 0; n < 1000; ++n)
                ASSERT_EQ (following->process (0.0f, 0.0f, 0.7f, true), 0.0f);
            continue;
        }
        // The plain stage gets the same 4800 calls as the following one, which keeps the two noise
        // sources in step for the comparison below.
        for (int n = 0; n < (int) (0.1 * rate); ++n)
            plain->process (0.0f, 0.0f, 0.7f, false);
        for (int n = 0; n < 1000; ++n)
        {
            // The warm-up fed the channels opposite signs and this loop feeds equal ones. The gain
            // must be right from the first sample, so the envelope cannot come from a plain sum,
            // which would have cancelled during the warm-up.
            const float a = following->process (c.tank, c.tank, 0.7f, true);
            const float b = plain->process (0.0f, 0.0f, 0.7f, false);
            // The relative part of the tolerance allows for an envelope that only approaches its
            // level; the absolute part covers samples near zero.
            ASSERT_NEAR (a, b * c.expectedGain, 1.0e-6 + 1.0e-4 * std::abs (b));
        }
    }
}

TEST (SpringReverbOutput, TheLevelFadesInOverTenMilliseconds)
{
    auto stage = preparedStage (48000.0, 0.0f, false);
    stage->process (0.0f, 0.0f, 0.5f, false);
    // The target is 0.5 squared, so one call moves the ramp by 0.25 / 480, about 0.00052. The loop
    // starts at 1 because this call was the first of the 480.
    EXPECT_NEAR (stage->levelRamp.getCurrentValue(), 0.25f / 480.0f, 1.0e-7);
    for (int n = 1; n < 480; ++n)
        stage->process (0.0f, 0.0f, 0.5f, false);
    EXPECT_EQ (stage->levelRamp.getCurrentValue(), 0.25f);
    EXPECT_TRUE (stage->running);
}

TEST (SpringReverbOutput, TheHumSitsOnItsHarmonicsOfAbout50Hz)
{
    // Without the envelope and at full level, the hum's table harmonics stand out of the hiss.
    const double rate = 48000.0, fundamental = 102367.750144 / 2048.0;
    auto stage = preparedStage (rate, 1.0f, false);
    for (int n = 0; n < (int) (0.5 * rate); ++n)
        stage->process (0.0f, 0.0f, 1.0f, false);
    std::vector<double> noise ((size_t) (4.0 * rate));
    for (auto& x : noise)
        x = stage->process (0.0f, 0.0f, 1.0f, false);

    struct Case
    {
        const char* what;
        int harmonic;
        double magnitude, tolerance;
    };
    const Case cases[] = {
        { "the fundamental", 1, 0.0154821, 0.0015 },
        { "the strongest, the second", 2, 0.0907688, 0.003 },
        { "the fourth", 4, 0.0198662, 0.0015 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const double w = 2.0 * M_PI * fundamental * c.harmonic / rate;
        double re = 0.0, im = 0.0;
        for (size_t n = 0; n < noise.size(); ++n)
        {
            re += noise[n] * std::cos (w * (double) n);
            im += noise[n] * std::sin (w * (double) n);
        }
        // Scaled by 2 / N, the correlation gives the amplitude of a sine whatever its phase. Four
        // seconds average the hiss down; what is left of it is why a tolerance is needed.
        EXPECT_NEAR (2.0 * std::hypot (re, im) / (double) noise.size(), c.magnitude, c.tolerance);
    }
}

TEST (SpringReverbOutput, UnpreparedIsSilent)
{
    SpringReverbOutput stage;
    for (int n = 0; n < 100; ++n)
        ASSERT_EQ (stage.process (0.5f, 0.5f, 1.0f, false), 0.0f);
}

TEST (SpringReverbOutput, BlockEqualsCallsAndNeverAllocates)
{
    auto single = preparedStage (44100.0, 0.3f, true);
    auto block = preparedStage (44100.0, 0.3f, true);
    std::vector<float> tankL (4096), tankR (4096), noise (4096);
    for (size_t n = 0; n < tankL.size(); ++n)
    {
        tankL[n] = n < 2000 ? 0.4f * std::sin (0.01f * (float) n) : 0.0f;
        // A NaN that reached the output would fail the comparison below, since NaN equals nothing,
        // itself included.
        tankR[n] = std::numeric_limits<float>::quiet_NaN();
    }
    test::AllocationCounter allocations;
    for (int start = 0; start < (int) tankL.size(); start += 256)
    {
        const float level = start < 2048 ? 0.3f : 0.9f;
        // The last block with the envelope starts at 2816 and the first without it at 3072, so the
        // switch comes after the level change at 2048 and while the left tank is silent.
        const bool follow = start < 3000;
        block->processBlock (tankL.data() + start, tankR.data() + start, level, follow, noise.data() + start,
                             256);
        for (int n = start; n < start + 256; ++n)
            ASSERT_EQ (noise[(size_t) n],
                       single->process (tankL[(size_t) n], tankR[(size_t) n], level, follow))
                << "sample " << n;
    }
    EXPECT_EQ (allocations.count(), (size_t) 0);
}
