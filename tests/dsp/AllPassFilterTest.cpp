/*
 * Checks a stereo all-pass filter with a recirculating delay: flat magnitude, the plain-delay
 * case, gliding settings, non-finite input and block processing. Delay and coefficient are passed
 * with every tick, and the state either takes them at once, on the first tick after construction
 * or reset, or glides towards them. The state also keeps the delayed audio, so a test that needs a
 * fresh start builds or resets its own.
 */
#include "dsp/AllPassFilter.h"
#include "dsp/KernelTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
std::vector<float> runLeft (double rate, double delay, float coefficient, const std::vector<float>& input)
{
    // A new state per run takes the settings on its first tick, so no glide or leftover echo
    // colours the measurement.
    AllPassFilterState state (rate);
    std::vector<float> out (input.size());
    for (size_t i = 0; i < input.size(); ++i)
        out[i] = allPassFilterTick (state, input[i], input[i], delay, coefficient).left;
    return out;
}
} // namespace

TEST (AllPassFilter, SteadySettingsKeepEveryMagnitude)
{
    struct Case
    {
        double rate, delay;
        float coefficient;
    };
    // The last case decays slowest: 960 samples at 96 kHz are 10 ms, and at 0.9 per pass the echo
    // needs about 66 passes, 0.66 s, to fall by 60 dB.
    const Case cases[] = { { 48000.0, 336.0, 0.6f }, { 44100.0, 12.0, -0.9f }, { 96000.0, 960.0, 0.9f } };
    for (const auto& c : cases)
        for (const double hz : { 50.0, 440.0, 1234.5, 7000.0, 15000.0 })
        {
            SCOPED_TRACE (testing::Message() << c.rate << " Hz, delay " << c.delay << ", tone " << hz);
            const auto path = [&] (const std::vector<float>& x)
            { return runLeft (c.rate, c.delay, c.coefficient, x); };
            // Long enough for the recirculation to die away below the tolerance.
            EXPECT_NEAR (gainDbAt (path, hz, c.rate, 0.5f, 1.0, 0.2), 0.0, 0.01);
        }
}

TEST (AllPassFilter, CoefficientZeroIsAPlainDelay)
{
    const auto input = seededNoise (2000, 1.0f, 3);
    const auto out = runLeft (48000.0, 12.0, 0.0f, input);
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ (out[i], i < 12 ? 0.0f : input[i - 12]) << i;
}

TEST (AllPassFilter, FirstTickTakesTheSettingsThenRampsGlide)
{
    const double rate = 48000.0;
    AllPassFilterState state (rate);
    allPassFilterTick (state, 1.0f, 1.0f, 480.0, 0.5f);
    EXPECT_EQ (state.head.delay.getCurrentValue(), 480.0);
    EXPECT_EQ (state.head.feedback.getCurrentValue(), 0.5f);
    EXPECT_NEAR (state.m, std::sqrt (0.75f), 1e-7f);

    // A new delay takes 20 ms (960 samples), a new coefficient 5 ms (240).
    allPassFilterTick (state, 0.0f, 0.0f, 960.0, -0.5f);
    // Starting at 1 counts the tick above, which makes 240 in all: the coefficient has arrived,
    // while the delay is a quarter of the way, at 600.
    for (int i = 1; i < 240; ++i)
        allPassFilterTick (state, 0.0f, 0.0f, 960.0, -0.5f);
    EXPECT_EQ (state.head.feedback.getCurrentValue(), -0.5f);
    EXPECT_NEAR (state.head.delay.getCurrentValue(), 480.0 + 480.0 * 240.0 / 960.0, 1e-6);

    // A restarted voice takes its settings at once again.
    allPassFilterReset (state);
    allPassFilterTick (state, 0.0f, 0.0f, 100.0, 0.2f);
    EXPECT_EQ (state.head.delay.getCurrentValue(), 100.0);
    EXPECT_EQ (state.head.feedback.getCurrentValue(), 0.2f);
}

TEST (AllPassFilter, NonFiniteValuesAreHeldOff)
{
    AllPassFilterState state (44100.0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < 2000; ++i)
    {
        // One bad sample hits both inputs and both settings. The ticks after it matter as much,
        // since a NaN in the delay line would keep coming back.
        const bool bad = i == 100;
        const auto out =
            allPassFilterTick (state, bad ? nan : 0.5f, bad ? std::numeric_limits<float>::infinity() : -0.5f,
                               bad ? std::numeric_limits<double>::quiet_NaN() : 30.0, bad ? nan : 0.7f);
        ASSERT_TRUE (std::isfinite (out.left) && std::isfinite (out.right)) << i;
    }
    EXPECT_EQ (state.head.feedback.getTargetValue(), 0.7f);
    allPassFilterTick (state, 0.0f, 0.0f, 30.0, 3.0f);
    EXPECT_EQ (state.head.feedback.getTargetValue(), 0.9f) << "held to +-0.9";
}

TEST (AllPassFilter, BlockEqualsTicks)
{
    const auto inL = seededNoise (1000, 1.0f, 4), inR = seededNoise (1000, 1.0f, 5);
    AllPassFilterState ticked (48000.0), blocked (48000.0);
    std::vector<float> expectL, expectR, outL (inL.size()), outR (inL.size());
    for (size_t i = 0; i < inL.size(); ++i)
    {
        const auto out =
            allPassFilterTick (ticked, inL[i], inR[i], i < 500 ? 40.0 : 75.0, i < 500 ? 0.6f : -0.3f);
        expectL.push_back (out.left);
        expectR.push_back (out.right);
    }
    // One call takes one pair of settings, so the change at 500 falls on a block edge. The delay's
    // 960-sample glide outlasts a block and has to carry on into the next call.
    for (size_t i = 0; i < inL.size(); i += 250)
        allPassFilterProcessBlock (blocked, i < 500 ? 40.0 : 75.0, i < 500 ? 0.6f : -0.3f, &inL[i], &inR[i],
                                   &outL[i], &outR[i], 250);
    EXPECT_EQ (outL, expectL);
    EXPECT_EQ (outR, expectR);
}
