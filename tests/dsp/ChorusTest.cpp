/*
 * Tests a chorus built on a clocked delay line whose clock rate is swept by an LFO. A ChorusState
 * is made from a rate and a noise seed, and chorusTick advances its ramps, LFO, line and random
 * generator by one sample. Changes of mode and noise glide through ramps in the state, so the
 * tests run enough ticks for a ramp to arrive before they read it. Most checks look into the
 * state; the rest compare output samples, among them those of chorusProcessBlock.
 */
#include "dsp/Chorus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace nodewharf;

TEST (Chorus, ModesSweepTheDelayLaw)
{
    struct Case
    {
        const char* what;
        int mode;
        bool model;
        double hz, shortest, longest;
        bool opposite;
    };
    const Case cases[] = {
        { "I, J6: 0.4 Hz triangle in opposite phase", 0, false, 0.4, 0.00166, 0.00535, true },
        { "II, J60: 0.863 Hz", 1, true, 0.863, 0.00166, 0.00535, true },
        { "I+II, J60: 9.75 Hz raised cosine on both", 2, true, 9.75, 0.0033, 0.0037, false },
    };
    const double rate = 48000.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ChorusState s (rate, 7);
        double shortest = 1.0, longest = 0.0;
        // A whole LFO cycle plus ten samples, so both extremes of the sweep are met: at 0.4 Hz
        // that is 120010 ticks.
        const int n = (int) (rate / c.hz) + 10;
        for (int i = 0; i < n; ++i)
        {
            chorusTick (s, 0.0f, 0.0f, c.mode, c.model, 1.0f, 0.0f, 0.5f);
            // Turns the clock rate back into seconds of delay, 128 / clockRate. The shortest delay
            // of 1.66 ms is a clock of about 77.1 kHz and the longest, 5.35 ms, about 23.9 kHz.
            const double delay = 256.0 / (2.0 * s.line.clockRate);
            shortest = std::min (shortest, delay);
            longest = std::max (longest, delay);
        }
        EXPECT_NEAR (shortest, c.shortest, 2e-6);
        EXPECT_NEAR (longest, c.longest, 2e-6);
        EXPECT_NEAR (s.lfoRateRamp.getCurrentValue(), c.hz, 1e-5);
        // The right channel is read last: at phase 0 it sits half a cycle on (longest) unless in I+II.
        ChorusState fresh (rate, 7);
        chorusTick (fresh, 0.0f, 0.0f, c.mode, c.model, 1.0f, 0.0f, 0.5f);
        EXPECT_NEAR (256.0 / (2.0 * fresh.line.clockRate), c.opposite ? c.longest : c.shortest, 2e-6);
    }
}

TEST (Chorus, SwitchingModesCrossfadesTheDelayLawOverTenMilliseconds)
{
    ChorusState s (48000.0, 2);
    for (int i = 0; i < 100; ++i)
        chorusTick (s, 0.0f, 0.0f, 0, false, 1.0f, 0.0f, 0.5f);
    // 240 samples at 48 kHz are 5 ms, half of the crossfade. After the next 240 the ramp must
    // stand at exactly 1, not just near it.
    for (int i = 0; i < 240; ++i)
        chorusTick (s, 0.0f, 0.0f, 2, false, 1.0f, 0.0f, 0.5f);
    EXPECT_NEAR (s.crossRamp.getCurrentValue(), 0.5f, 1e-3f);
    for (int i = 0; i < 240; ++i)
        chorusTick (s, 0.0f, 0.0f, 2, false, 1.0f, 0.0f, 0.5f);
    EXPECT_EQ (s.crossRamp.getCurrentValue(), 1.0f);
    EXPECT_NEAR (s.lfoRateRamp.getCurrentValue(), 8.06f, 1e-4f);
}

TEST (Chorus, MixGainsAndHissLevel)
{
    const double rate = 48000.0;
    // Mix 0 is the dry input exactly; with no hiss the wet path of silence stays silent.
    ChorusState dry (rate, 1);
    for (int i = 0; i < 500; ++i)
    {
        const float x = std::sin (0.01f * (float) i);
        const auto out = chorusTick (dry, x, -x, 0, false, 1.0f, 0.0f, 0.0f);
        ASSERT_EQ (out.left, x);
        ASSERT_EQ (out.right, -x);
    }
    ChorusState silent (rate, 1);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ (chorusTick (silent, 0.0f, 0.0f, 0, false, 1.0f, 0.0f, 0.5f).left, 0.0f);

    // Noise 1 adds hiss of a level (not a sequence) fixed by the pink filter and the +3 dB wet gain.
    ChorusState hiss (rate, 99);
    double sum = 0.0;
    // One second of silence at full noise and full mix, so the output is hiss alone. The bounds
    // are wide because the level matters here, not the exact sequence.
    const int n = 48000;
    for (int i = 0; i < n; ++i)
    {
        const auto out = chorusTick (hiss, 0.0f, 0.0f, 0, false, 1.0f, 1.0f, 1.0f);
        sum += (double) out.left * out.left;
    }
    const double rms = std::sqrt (sum / n);
    EXPECT_GT (rms, 0.005);
    EXPECT_LT (rms, 0.1);
}

// Both states share a seed and draw equally for 100 ticks. If b went on drawing at noise 0, its
// generator would move on with every silent tick and the final integers would differ.
TEST (Chorus, NoiseZeroLeavesTheGeneratorWhereItWas)
{
    ChorusState a (48000.0, 5), b (48000.0, 5);
    for (int i = 0; i < 100; ++i)
    {
        chorusTick (a, 0.0f, 0.0f, 0, false, 1.0f, 0.5f, 0.5f);
        chorusTick (b, 0.0f, 0.0f, 0, false, 1.0f, 0.5f, 0.5f);
    }
    // b's noise ramps down to exactly 0 and rests; a's generator stays in step with b's afterwards.
    for (int i = 0; i < 2000; ++i)
        chorusTick (b, 0.0f, 0.0f, 0, false, 1.0f, 0.0f, 0.5f);
    const int drawnByB = 480; // the 10 ms ramp: draws until the level reached 0
    // 479 draws: the 480th tick of the ramp already has a level of 0 and takes none. Each tick
    // with noise uses one number, which a.random.nextFloat() makes up for here.
    for (int i = 0; i < drawnByB - 1; ++i)
        a.random.nextFloat();
    EXPECT_EQ (a.random.nextInt(), b.random.nextInt());
}

TEST (Chorus, InvalidRateGuardedAndBlockEqualsTicks)
{
    ChorusState guarded (std::numeric_limits<double>::quiet_NaN(), 1);
    EXPECT_EQ (guarded.sampleRate, 44100.0);

    for (const double rate : { 44100.0, 96000.0 })
    {
        // Both states use the same seed, so the noise must match as well. Left carries a sine and
        // right a constant, which would expose swapped channels.
        ChorusState a (rate, 3), b (rate, 3);
        std::vector<float> inL (2000), inR (2000), outL (2000), outR (2000);
        for (size_t i = 0; i < inL.size(); ++i)
        {
            inL[i] = std::sin (0.02f * (float) i);
            inR[i] = 0.2f;
        }
        chorusProcessBlock (b, 2, true, 1.5f, 0.3f, 0.6f, inL.data(), inR.data(), outL.data(), outR.data(),
                            2000);
        for (size_t i = 0; i < inL.size(); ++i)
        {
            const auto out = chorusTick (a, inL[i], inR[i], 2, true, 1.5f, 0.3f, 0.6f);
            ASSERT_EQ (out.left, outL[i]);
            ASSERT_EQ (out.right, outR[i]);
        }
    }
}
