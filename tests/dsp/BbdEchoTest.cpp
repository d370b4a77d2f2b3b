/*
 * Checks the bucket brigade echo through its tick, which overwrites the left and right samples in
 * place, and through the block call. Some tests read the state after a single tick to see how the
 * settings became clock, hold and filter values; others send in an impulse and compare the energy
 * of successive windows.
 */
#include "dsp/BbdEcho.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace nodewharf;

namespace
{
BbdEchoSettings echo (float timeMs, float feedback, float tone, float mix)
{
    return { timeMs, feedback, tone, mix, 0.7f, 0.0f };
}

/** Energy of the left output in windows of `window` samples after an impulse. */
std::vector<double> impulseEnergy (BbdEchoState& s, const BbdEchoSettings& settings, int window, int windows)
{
    // With the window as long as the echo time, entry 0 covers the time before the first repeat
    // and entry k the stretch that starts with repeat k. The caller's state is advanced by window
    // * windows ticks.
    std::vector<double> energy ((size_t) windows, 0.0);
    for (int i = 0; i < window * windows; ++i)
    {
        float l = i == 0 ? 1.0f : 0.0f, r = l;
        bbdEchoTick (s, l, r, settings);
        energy[(size_t) (i / window)] += (double) l * l;
    }
    return energy;
}
} // namespace

TEST (BbdEcho, ClockFollowsTheTime)
{
    struct Case
    {
        const char* what;
        double rate;
        float timeMs;
        double clock;
        int holdPeriod;
        float cutoff;
    };
    // The clock is 2048 / (2 * time): 1.2 s gives 853.33 Hz. The hold is the sample rate over the
    // clock, 48000 / 853.33 = 56.25, so 56 samples, and at least 1. The cutoff is half the clock,
    // but at most 0.49 of the rate, as in the 20 ms row, where 25600 Hz becomes 21609 Hz.
    const Case cases[] = {
        { "1200 ms at 48 kHz", 48000.0, 1200.0f, 853.33, 56, 426.67f },
        { "20 ms at 44.1 kHz", 44100.0, 20.0f, 51200.0, 1, 21609.0f },
        { "300 ms at 96 kHz", 96000.0, 300.0f, 3413.33, 28, 1706.67f },
        { "times beyond the range are held to 20 .. 1200 ms", 48000.0, 5000.0f, 853.33, 56, 426.67f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        BbdEchoState s (c.rate);
        float l = 0.0f, r = 0.0f;
        // One tick is enough for the settings to reach the line, so the values can be read
        // straight after it.
        bbdEchoTick (s, l, r, echo (c.timeMs, 0.4f, 0.6f, 0.5f));
        EXPECT_NEAR (s.line.clockRate, c.clock, 0.01);
        EXPECT_EQ (s.line.hold.holdPeriod, c.holdPeriod);
        EXPECT_NEAR (s.line.sections[0].cutoff, std::min (c.cutoff, (float) (0.49 * c.rate)), 0.5f);
    }
}

TEST (BbdEcho, RepeatsAtTheTimeInvertedAndDarkening)
{
    const double rate = 48000.0;
    BbdEchoState s (rate);
    const int period = (int) (0.1 * rate); // 100 ms
    // Mix 1 removes the dry impulse, which would otherwise put an energy of about 1 into the first
    // window.
    const auto energy = impulseEnergy (s, echo (100.0f, 0.7f, 0.5f, 1.0f), period, 5);
    // Nothing before the first echo; then each repeat arrives one period later, quieter.
    EXPECT_LT (energy[0], 1e-6);
    EXPECT_GT (energy[1], 1e-4);
    EXPECT_LT (energy[2], energy[1]);
    EXPECT_LT (energy[3], energy[2]);
    EXPECT_GT (energy[3], 1e-7);
}

TEST (BbdEcho, FeedbackZeroGivesOneRepeatAndMixBlends)
{
    BbdEchoState s (48000.0);
    const int period = 4800;
    const auto energy = impulseEnergy (s, echo (100.0f, 0.0f, 1.0f, 1.0f), period, 4);
    EXPECT_GT (energy[1], 1e-4);
    // The bound is relative to the first repeat, so it holds whatever level the filters leave.
    EXPECT_LT (energy[2], 1e-6 * energy[1]);

    BbdEchoState dry (48000.0);
    for (int i = 0; i < 1000; ++i)
    {
        float l = 0.3f * std::sin (0.01f * (float) i), r = -l;
        // The tick overwrites l and r, so the inputs are copied first. Mix 0 must return them
        // exactly, even with feedback running.
        const float inL = l, inR = r;
        bbdEchoTick (dry, l, r, echo (300.0f, 0.5f, 0.5f, 0.0f));
        ASSERT_EQ (l, inL);
        ASSERT_EQ (r, inR);
    }
}

TEST (BbdEcho, ToneSetsTheLowPass)
{
    struct Case
    {
        const char* what;
        double rate;
        float tone, hz;
    };
    // The last row hits the rate limit: 0.49 * 8000 = 3920 Hz, below the 7200 Hz that tone 1 gives
    // at 48 kHz.
    const Case cases[] = { { "tone 0: 350 Hz", 48000.0, 0.0f, 350.0f },
                           { "tone 1: 7200 Hz", 48000.0, 1.0f, 7200.0f },
                           { "tone 1 at a low rate: 0.49 fs", 8000.0, 1.0f, 3920.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        BbdEchoState s (c.rate);
        float l = 0.0f, r = 0.0f;
        bbdEchoTick (s, l, r, echo (300.0f, 0.5f, c.tone, 0.5f));
        EXPECT_NEAR (s.toneFilter.getCutoffFrequency(), c.hz, c.hz * 1e-4f);
    }
}

TEST (BbdEcho, InvalidRateGuardedAndBlockEqualsTicks)
{
    BbdEchoState guarded (0.0);
    EXPECT_EQ (guarded.sampleRate, 44100.0);

    // Two states with the same rate and history must give exactly the same samples. Sine and
    // cosine at different speeds make a mix-up of the channels show.
    BbdEchoState a (44100.0), b (44100.0);
    const BbdEchoSettings settings { 80.0f, 0.6f, 0.4f, 0.5f, 3.0f, 0.5f };
    std::vector<float> inL (3000), inR (3000), outL (3000), outR (3000);
    for (size_t i = 0; i < inL.size(); ++i)
    {
        inL[i] = std::sin (0.02f * (float) i);
        inR[i] = std::cos (0.03f * (float) i);
    }
    bbdEchoProcessBlock (b, settings, inL.data(), inR.data(), outL.data(), outR.data(), 3000);
    for (size_t i = 0; i < inL.size(); ++i)
    {
        float l = inL[i], r = inR[i];
        bbdEchoTick (a, l, r, settings);
        ASSERT_EQ (l, outL[i]);
        ASSERT_EQ (r, outR[i]);
    }
}
