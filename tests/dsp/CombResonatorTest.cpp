/*
 * Feeds known signals to the comb resonator and checks its delay, tooth positions, mix, ping burst
 * and handling of NaN. A channel has to go through combResonatorPrepare before its first tick;
 * from then on it carries its buffer, burst and polarity from sample to sample. Settings are
 * passed anew with each call, so a polarity flip is simply a different argument on the next tick.
 * Every test prepares its own channels, so none depends on another having run.
 */
#include "dsp/CombResonator.h"
#include "dsp/KernelTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
// The third field stays at 18000 and the last at 0, so BlockEqualsTicks spells out its own
// settings to reach other values.
CombSettings settingsWith (float spacing, float feedback, float polarity = 0.0f, float mix = 0.7f)
{
    return { spacing, feedback, 18000.0f, polarity, mix, 0.0f };
}

CombChannel preparedChannel (double rate)
{
    CombChannel channel;
    combResonatorPrepare (channel, rate);
    return channel;
}

// Prepares a fresh channel per call, so the ringing of one measured frequency cannot leak into the
// next when gainDbAt calls it through a lambda.
std::vector<float> runWet (double rate, const CombSettings& s, const std::vector<float>& input)
{
    auto channel = preparedChannel (rate);
    std::vector<float> out (input.size());
    for (size_t i = 0; i < input.size(); ++i)
        out[i] = combResonatorTick (channel, input[i], false, s).wet;
    return out;
}
} // namespace

TEST (CombResonator, DelayFollowsTheSpacingInsideItsBuffer)
{
    struct Case
    {
        const char* what;
        double rate;
        float spacing;
        double delay;
        size_t buffer;
    };
    // The delay is rate / spacing, so 44100 / 2000 = 22.05 samples. The buffer is sized by the
    // rate alone: the delay at 20 Hz plus 4, which is 2404 at 48 kHz. A spacing of 5 Hz would need
    // 9600 samples, so the delay is held at 2402, two short of the buffer.
    const Case cases[] = {
        { "2000 Hz at 44.1 kHz", 44100.0, 2000.0f, 22.05, 2209 },
        { "20 Hz at 44.1 kHz", 44100.0, 20.0f, 2205.0, 2209 },
        { "20 Hz at 48 kHz", 48000.0, 20.0f, 2400.0, 2404 },
        { "20 Hz at 96 kHz", 96000.0, 20.0f, 4800.0, 4804 },
        { "an invalid rate counts as 44.1 kHz", 0.0, 20.0f, 2205.0, 2209 },
        { "below the spacing range the buffer holds the delay", 48000.0, 5.0f, 2402.0, 2404 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto channel = preparedChannel (c.rate);
        // A single tick must bring the delay to its target; a glide still under way would miss the
        // 1e-9 tolerance.
        combResonatorTick (channel, 0.0f, false, settingsWith (c.spacing, 0.5f));
        EXPECT_EQ (channel.buffer.size(), c.buffer);
        EXPECT_NEAR (channel.delay, c.delay, 1e-9);
    }
}

TEST (CombResonator, TeethSitAtTheSpacingAndMoveWithPolarity)
{
    const double rate = 48000.0;
    const float spacing = 400.0f;
    for (const float polarity : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (polarity);
        const auto path = [&] (const std::vector<float>& x)
        { return runWet (rate, settingsWith (spacing, 0.82f, polarity), x); };
        // At 48 kHz the loop is 120 samples long. 800 Hz comes back after two whole cycles and
        // builds up (about +14.9 dB), 1000 Hz after two and a half and cancels (about -5.2 dB).
        // Inverted feedback swaps the two.
        const double onTooth = gainDbAt (path, 2.0 * spacing, rate, 0.01f);
        const double between = gainDbAt (path, 2.5 * spacing, rate, 0.01f);
        // 1 / (1 - 0.82) and 1 / (1 + 0.82), nearly: the damping lets a little less through.
        if (polarity < 0.5f)
        {
            EXPECT_NEAR (onTooth, 20.0 * std::log10 (1.0 / 0.18), 1.0);
            EXPECT_NEAR (between, 20.0 * std::log10 (1.0 / 1.82), 0.5);
        }
        else
        {
            EXPECT_NEAR (between, 20.0 * std::log10 (1.0 / 0.18), 1.0);
            EXPECT_NEAR (onTooth, 20.0 * std::log10 (1.0 / 1.82), 0.5);
        }
    }
}

TEST (CombResonator, MixZeroPassesTheDryInputWhileWetCarriesTheComb)
{
    const auto input = seededNoise (2000, 0.8f, 2);
    auto channel = preparedChannel (44100.0);
    float wetPeak = 0.0f;
    for (const float x : input)
    {
        const auto out = combResonatorTick (channel, x, false, settingsWith (300.0f, 0.9f, 0.0f, 0.0f));
        // Compared exactly: at mix 0 not even a rounding error of the wet path may reach the
        // output.
        ASSERT_EQ (out.out, x);
        wetPeak = std::max (wetPeak, std::abs (out.wet));
    }
    EXPECT_GT (wetPeak, 0.1f);
}

TEST (CombResonator, PingIsAFadingNoiseBurstThatRisingEdgesRestart)
{
    const double rate = 48000.0;
    auto channel = preparedChannel (rate);
    const auto s = settingsWith (200.0f, 0.5f);
    // 48 samples are 1 ms at 48 kHz. The tick that sees the edge already spends one of them, hence
    // 47 below.
    EXPECT_EQ (channel.burstLength, 48);
    combResonatorTick (channel, 0.0f, true, s);
    EXPECT_EQ (channel.burstCountdown, 47);
    // 23 more ticks take 47 down to 24. The ping stays high for the first nine and then falls, and
    // neither may restart the burst.
    for (int i = 1; i < 24; ++i)
        combResonatorTick (channel, 0.0f, i < 10, s);
    EXPECT_EQ (channel.burstCountdown, 24);
    // A second rising edge 0.5 ms after the first starts the burst again at full length.
    combResonatorTick (channel, 0.0f, true, s);
    EXPECT_EQ (channel.burstCountdown, 47);

    // The input was silent, so anything in the buffer came from the burst. Only 25 ticks have run
    // in a 240-sample loop, so no feedback adds to this peak yet.
    float written = 0.0f;
    for (const double v : channel.buffer)
        written = std::max (written, (float) std::abs (v));
    EXPECT_GT (written, 0.0f);
    EXPECT_LE (written, 0.65f);
}

TEST (CombResonator, PolarityFlipGlidesWithoutAClick)
{
    const double rate = 48000.0;
    const auto tone = sineWave ((size_t) rate / 2, 330.0, rate, 0.3f);
    auto channel = preparedChannel (rate);
    std::vector<float> out;
    for (size_t i = 0; i < tone.size(); ++i)
        out.push_back (combResonatorTick (channel, tone[i], false,
                                          settingsWith (220.0f, 0.9f, i < tone.size() / 2 ? 0.0f : 1.0f))
                           .out);
    EXPECT_NEAR (channel.polaritySign, -1.0, 1e-6);
    // 330 Hz lies between the teeth before the flip and on one after it, so the comb swells; the step from
    // one sample to the next must stay within what either steady state has.
    const std::vector<float> before (out.begin() + 4800, out.begin() + (long) out.size() / 2);
    const std::vector<float> after (out.end() - 4800, out.end());
    EXPECT_LT (largestStep (out, 4800), 1.5f * std::max (largestStep (before), largestStep (after)));
}

TEST (CombResonator, NonFiniteInputCountsAsZero)
{
    // Both channels start from the same state. With feedback at 0.98, a NaN let into the loop
    // would keep circulating and break each later comparison.
    auto channel = preparedChannel (48000.0), reference = channel;
    const auto s = settingsWith (500.0f, 0.98f);
    for (int i = 0; i < 3000; ++i)
    {
        const bool bad = i % 200 == 17;
        const auto out =
            combResonatorTick (channel, bad ? std::numeric_limits<float>::quiet_NaN() : 0.4f, false, s);
        const auto expected = combResonatorTick (reference, bad ? 0.0f : 0.4f, false, s);
        ASSERT_EQ (out.out, expected.out);
        ASSERT_EQ (out.wet, expected.wet);
    }
}

TEST (CombResonator, BlockEqualsTicks)
{
    const auto input = seededNoise (1200, 1.0f, 8);
    auto ticked = preparedChannel (96000.0), blocked = ticked;
    const CombSettings s { 150.0f, 0.95f, 3000.0f, 1.0f, 0.5f, 0.7f };
    std::vector<float> expectOut, expectWet, out (input.size()), wet (input.size());
    for (size_t i = 0; i < input.size(); ++i)
    {
        const auto o = combResonatorTick (ticked, input[i], i >= 400 && i < 800, s);
        expectOut.push_back (o.out);
        expectWet.push_back (o.wet);
    }
    // Three blocks of 400, with the ping high for the whole middle one, match samples 400 to 799
    // above. Exact equality also requires the ping edge and all channel state to carry over
    // between blocks.
    for (size_t i = 0; i < input.size(); i += 400)
        combResonatorProcessBlock (blocked, s, i == 400, &input[i], &out[i], &wet[i], 400);
    EXPECT_EQ (out, expectOut);
    EXPECT_EQ (wet, expectWet);
}
