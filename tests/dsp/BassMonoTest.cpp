/*
 * Checks the bass mono kernel, which leaves the sum of the two channels alone and filters only
 * their difference. The helper bassMonoAt prepares a state, and sidePath wraps it so that a pure
 * difference signal can be measured like a one-channel filter. The tests cover the three modes,
 * the cutoff glide, bad input and the match between block and tick processing.
 */
#include "dsp/BassMono.h"
#include "dsp/KernelTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
BassMonoState bassMonoAt (double rate, float cutoff, BassMonoMode mode = bassMonoHighPass)
{
    // The order matters for the glide: the first cutoff after init is taken at once, while a
    // second call would start a 20 ms glide.
    BassMonoState state;
    bassMonoInit (state, rate);
    state.mode = mode;
    bassMonoSetCutoff (state, cutoff);
    return state;
}

/** The side signal through the kernel: L = x, R = -x, so mid is 0 and the output's L is the side. */
SignalPath sidePath (double rate, float cutoff, BassMonoMode mode)
{
    return [=] (const std::vector<float>& x)
    {
        // A new state per call lets each measurement start from cleared filters, whatever the
        // previous one left behind.
        auto state = bassMonoAt (rate, cutoff, mode);
        std::vector<float> out (x.size());
        for (size_t i = 0; i < x.size(); ++i)
            out[i] = bassMonoTick (state, x[i], -x[i]).left;
        return out;
    };
}
} // namespace

TEST (BassMono, MonoInputPassesBitForBit)
{
    auto state = bassMonoAt (48000.0, 120.0f);
    const auto input = seededNoise (5000, 1.0f, 2);
    for (const float x : input)
        ASSERT_EQ (bassMonoTick (state, x, x), (StereoFrame { x, x }));
    // With equal channels the side is 0, so the filters are not started, and the output can match
    // the input exactly instead of within a tolerance.
    EXPECT_FALSE (state.started);
}

TEST (BassMono, TheSideSignalIsShapedByTheMode)
{
    struct Case
    {
        const char* what;
        BassMonoMode mode;
        double hz, db, tolerance;
    };
    // The levels follow from two cascaded second-order sections. With r = hz / 120, the high-pass
    // gain is r^4 / (1 + r^4): 40 Hz gives 1/82, about -38.3 dB. The low-pass gain is 1 / (1 +
    // r^4): 81/82, about -0.107 dB.
    const Case cases[] = {
        { "40 Hz side under a 120 Hz high-pass", bassMonoHighPass, 40.0, -38.2, 0.5 },
        { "1 kHz side passes the high-pass", bassMonoHighPass, 1000.0, 0.0, 0.05 },
        { "at the cutoff two Butterworth sections give -6 dB", bassMonoHighPass, 120.0, -6.02, 0.1 },
        { "40 Hz side passes the low-pass", bassMonoLowPass, 40.0, -0.107, 0.01 },
        { "1 kHz side under the low-pass", bassMonoLowPass, 1000.0, -73.6, 1.5 },
        { "the all-pass keeps 40 Hz", bassMonoAllPass, 40.0, 0.0, 0.01 },
        { "the all-pass keeps 1 kHz", bassMonoAllPass, 1000.0, 0.0, 0.01 },
    };
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.what << " at " << rate);
            EXPECT_NEAR (gainDbAt (sidePath (rate, 120.0f, c.mode), c.hz, rate, 0.25f, 0.5, 0.5), c.db,
                         c.tolerance);
        }
}

TEST (BassMono, TheSumOfTheChannelsIsUntouched)
{
    auto state = bassMonoAt (48000.0, 120.0f);
    const auto left = seededNoise (4000, 1.0f, 3);
    const auto right = seededNoise (4000, 1.0f, 4);
    for (size_t i = 0; i < left.size(); ++i)
    {
        const auto out = bassMonoTick (state, left[i], right[i]);
        // The side enters left and right with opposite signs, so it cancels in the sum. The
        // tolerance only covers float rounding.
        ASSERT_NEAR (out.left + out.right, left[i] + right[i], 1e-6f) << i;
    }
    EXPECT_TRUE (state.started);
}

TEST (BassMono, TheCutoffGlidesOverTwentyMillisecondsAndStaysBelowTheLimit)
{
    auto state = bassMonoAt (48000.0, 100.0f);
    EXPECT_EQ (state.cutoff, 100.0) << "the first setting is taken at once";
    bassMonoSetCutoff (state, 300.0f);
    // 20 ms at 48 kHz is 960 ticks. After 480 the linear glide is at 100 + 200 / 2 = 200 Hz, and
    // it moves on even though the input is silent.
    for (int n = 0; n < 480; ++n)
        bassMonoTick (state, 0.0f, 0.0f);
    EXPECT_NEAR (state.cutoff, 200.0, 1e-9);
    for (int n = 0; n < 480; ++n)
        bassMonoTick (state, 0.0f, 0.0f);
    EXPECT_EQ (state.cutoff, 300.0);

    // 500 Hz is half the sample rate here, and the state holds 0.45 of the rate instead, 450 Hz.
    auto low = bassMonoAt (1000.0, 500.0f);
    EXPECT_EQ (low.cutoff, 450.0);
    EXPECT_TRUE (std::isfinite (low.g));
}

TEST (BassMono, NonFiniteInputIsSilenceThenPlayResumes)
{
    auto state = bassMonoAt (48000.0, 120.0f);
    // Unlike sidePath this keeps one state across calls, so the NaN run meets filters still filled
    // by the noise.
    const auto path = [&] (const std::vector<float>& x)
    {
        std::vector<float> out (x.size());
        for (size_t i = 0; i < x.size(); ++i)
            out[i] = bassMonoTick (state, x[i], -x[i]).left;
        return out;
    };
    path (seededNoise (1000, 1.0f, 9));
    const auto tail = path (std::vector<float> (4800, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_LT (peakFrom (tail, 2400), 1e-6f) << "the filters ring out as after silence";
    EXPECT_NEAR (gainDbAt (path, 1000.0, 48000.0), 0.0, 0.05);
}

TEST (BassMono, BlockEqualsTicks)
{
    auto ticked = bassMonoAt (44100.0, 150.0f);
    auto blocked = ticked;
    const auto left = seededNoise (512, 1.0f, 5);
    const auto right = seededNoise (512, 1.0f, 6);
    std::vector<float> outL (512), outR (512);
    // The second pass changes the cutoff. Its glide lasts 882 samples at 44.1 kHz, so the
    // 512-sample block ends in the middle of it.
    for (int pass = 0; pass < 2; ++pass)
    {
        if (pass == 1)
        {
            bassMonoSetCutoff (ticked, 400.0f);
            bassMonoSetCutoff (blocked, 400.0f);
        }
        bassMonoProcessBlock (blocked, left.data(), right.data(), outL.data(), outR.data(), 512);
        for (size_t n = 0; n < 512; ++n)
            ASSERT_EQ (bassMonoTick (ticked, left[n], right[n]), (StereoFrame { outL[n], outR[n] }))
                << pass << ", " << n;
    }
}
