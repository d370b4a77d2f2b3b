/*
 * Feeds synthetic signals through a stereo lookahead limiter and compares the output with the
 * delayed input, the ceiling and the gain the limiter reports. One helper sets up a state from a
 * rate and settings, and another drives it frame by frame and records both channels and the gain.
 * The state carries its delayed frames and gain from one run to the next, which several tests use
 * to change settings midstream or to watch a recovery. Output index n belongs to input index n
 * minus the latency, so the spike and delay checks add or subtract that number.
 */
#include "dsp/KernelTestSignals.h"
#include "dsp/Limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
constexpr double pi = 3.14159265358979323846;

// Init takes the rate and must come before the settings. The braces the tests pass read as input
// gain in dB, ceiling in dB and release in milliseconds, so { 0.0f, -1.0f, 120.0f } means unity
// input into a ceiling of about 0.891.
LimiterState limiterWith (double rate, const LimiterSettings& settings)
{
    LimiterState state;
    limiterInit (state, rate);
    limiterSetSettings (state, settings);
    return state;
}

struct Rendered
{
    std::vector<float> left, right;
    std::vector<float> gain;
};

// The state is taken by reference and keeps its history, so a second call continues where the
// first stopped. Only the length of left bounds the loop, so right must be at least as long.
Rendered run (LimiterState& state, const std::vector<float>& left, const std::vector<float>& right)
{
    Rendered r { std::vector<float> (left.size()), std::vector<float> (left.size()),
                 std::vector<float> (left.size()) };
    for (size_t i = 0; i < left.size(); ++i)
    {
        const auto out = limiterTick (state, left[i], right[i]);
        r.left[i] = out.left;
        r.right[i] = out.right;
        // Read after the tick, so gain[i] is the gain as it stands once frame i has come out; 1.0
        // means no reduction.
        r.gain[i] = 1.0f - limiterGainReduction (state);
    }
    return r;
}

float dbToGain (float db)
{
    return (float) std::pow (10.0, db / 20.0);
}
} // namespace

TEST (Limiter, LatencyIsTheRoundedLookaheadPlusTheDetector)
{
    struct Case
    {
        double rate;
        int latency;
    };
    // The expected values fit a lookahead of 5 ms plus 24 samples for the detector: 240 + 24 at 48
    // kHz, 480 + 24 at 96 kHz. At 300 and 100 Hz both come to 2 + 24, so the lookahead does not
    // shrink to nothing, and a rate of zero or NaN gives the 44.1 kHz result.
    const Case cases[] = { { 48000.0, 264 },
                           { 44100.0, 244 },
                           { 96000.0, 504 },
                           { 300.0, 26 },
                           { 100.0, 26 },
                           { 0.0, 244 },
                           { std::numeric_limits<double>::quiet_NaN(), 244 } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (limiterLatency (c.rate), c.latency) << c.rate;
        LimiterState state;
        limiterInit (state, c.rate);
        // The delay line has to be exactly as long as the reported latency, or the host would
        // compensate by the wrong amount.
        EXPECT_EQ ((int) state.delay.size(), c.latency) << c.rate;
    }
}

TEST (Limiter, TheInterpolationTableHasItsBounds)
{
    const auto& table = limiterInterpolationTable();
    EXPECT_NEAR (table.armLevel, 0.3736, 5e-4);
    // The arm level is tied to the 1.02 detector margin: 0.98039 / 0.3736 is about 2.624. A change
    // to either number moves this quotient.
    EXPECT_NEAR ((1.0 / 1.02) / table.armLevel, 2.624, 5e-3);
    EXPECT_NEAR (table.slopeBound, 0.8121, 5e-4);
}

TEST (Limiter, ASineBelowTheCeilingPassesDelayedAndUntouched)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        auto state = limiterWith (rate, { 0.0f, -1.0f, 120.0f });
        const auto left = sineWave (4000, 997.0, rate, 0.8f);
        const auto right = sineWave (4000, 331.0, rate, 0.7f);
        const auto out = run (state, left, right);
        const auto d = (size_t) limiterLatency (rate);
        for (size_t i = 0; i < left.size(); ++i)
        {
            // Compared for exact equality: with peaks of 0.8 under a ceiling of 0.891 the gain
            // must be exactly 1, so the limiter is a pure delay that starts with d zeros.
            ASSERT_EQ (out.left[i], i < d ? 0.0f : left[i - d]) << i;
            ASSERT_EQ (out.right[i], i < d ? 0.0f : right[i - d]) << i;
        }
        EXPECT_EQ (limiterGainReduction (state), 0.0f);
    }
}

TEST (Limiter, ASpikeIsHeldUnderTheCeilingWithTheGainFallingAhead)
{
    const double rate = 48000.0;
    const float ceiling = dbToGain (-1.0f);
    auto state = limiterWith (rate, { 0.0f, -1.0f, 120.0f });
    std::vector<float> input (3000, 0.2f);
    const size_t spike = 1000;
    // Twice the ceiling, so with the 1.02 margin the gain has to drop to about 1 / 2.04 = 0.49 by
    // the time the spike leaves the delay.
    input[spike] = 2.0f * ceiling;
    const auto out = run (state, input, input);
    const size_t d = (size_t) limiterLatency (rate);
    EXPECT_LE (std::abs (out.left[spike + d]), ceiling);
    EXPECT_NEAR (std::abs (out.left[spike + d]), ceiling / 1.02f, 0.02f);
    EXPECT_LT (out.gain[spike + d - 40], 0.9f) << "the gain is already falling before the spike comes out";
    EXPECT_GT (out.gain[spike + d - 40], out.gain[spike + d]);
    // With d = 264 and a lookahead of 240 this index is 1000, the tick at which the spike goes in,
    // where the gain must still be exactly 1.
    EXPECT_EQ (out.gain[spike + d - (size_t) state.lookahead - 24], 1.0f) << "and not before the lookahead";
}

TEST (Limiter, LoudSignalsNeverExceedTheCeiling)
{
    struct Case
    {
        double rate;
        float input, ceiling, release;
    };
    const Case cases[] = { { 48000.0, 12.0f, -1.0f, 120.0f },
                           { 44100.0, 24.0f, -6.0f, 20.0f },
                           { 96000.0, 6.0f, 0.0f, 1000.0f },
                           { 48000.0, 18.0f, -24.0f, 50.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message()
                      << c.rate << " Hz, +" << c.input << " dB into " << c.ceiling << " dB");
        auto state = limiterWith (c.rate, { c.input, c.ceiling, c.release });
        auto left = seededNoise (20000, 1.0f, 11);
        const auto right = seededNoise (20000, 0.5f, 12);
        // The step of 997 is odd, so i changes parity each time and the full-scale samples
        // alternate in sign: +1 at 0, -1 at 997, +1 at 1994.
        for (size_t i = 0; i < left.size(); i += 997)
            left[i] = i % 2 == 0 ? 1.0f : -1.0f;
        const auto out = run (state, left, right);
        EXPECT_LE (std::max (peakFrom (out.left), peakFrom (out.right)), dbToGain (c.ceiling));
        // A lower bound as well, since an output of zeros would pass the ceiling check.
        EXPECT_GT (peakFrom (out.left), 0.5f * dbToGain (c.ceiling)) << "limited, not silenced";
    }
}

TEST (Limiter, IntersamplePeaksStayUnderTheCeiling)
{
    // A quarter-rate sine at 45 degrees: every sample is 0.707 of the true peak, which is 1.3 x the ceiling.
    const double rate = 48000.0;
    const float ceiling = dbToGain (-3.0f);
    auto state = limiterWith (rate, { 0.0f, -3.0f, 120.0f });
    std::vector<float> input (8000);
    for (size_t n = 0; n < input.size(); ++n)
        input[n] = 1.3f * ceiling * (float) std::sin (pi / 2.0 * (double) n + pi / 4.0);
    // Confirms the premise: the samples reach only 1.3 x 0.707 = 0.92 of the ceiling, so a limiter
    // that looked at samples alone would do nothing here.
    ASSERT_LT (peakFrom (input), ceiling);
    const auto out = run (state, input, input);
    EXPECT_LE (peakFrom (out.left), ceiling);
    for (size_t n = 4000; n + 1 < out.left.size(); ++n)
    {
        // Neighbouring samples of a quarter-rate sine lie 90 degrees apart, so they are sine and
        // cosine of one angle and their hypotenuse is the amplitude. The first 4000 samples are
        // left out to let the gain settle.
        const double truePeak = std::hypot ((double) out.left[n], (double) out.left[n + 1]);
        ASSERT_LE (truePeak, ceiling) << n;
        ASSERT_GT (truePeak, 0.95 * ceiling) << n;
    }
}

TEST (Limiter, QuietSignalsNeverRunTheInterpolation)
{
    // Below the arm level the detector's result is the centre sample, so the gain never moves even for a
    // signal whose interpolated peaks would be far above its samples.
    auto state = limiterWith (48000.0, { 0.0f, 0.0f, 120.0f });
    // 0.37 lies just under the arm level of about 0.3736; a slightly larger value would arm the
    // detector and void the test.
    std::vector<float> input (4000);
    for (size_t n = 0; n < input.size(); ++n)
        input[n] = n % 2 == 0 ? 0.37f : -0.37f;
    const auto out = run (state, input, input);
    EXPECT_EQ (*std::min_element (out.gain.begin(), out.gain.end()), 1.0f);
    EXPECT_EQ (state.armCountdown, 0);
}

TEST (Limiter, TwelveDecibelsMoreInputIsTwelveDecibelsMoreReduction)
{
    const double rate = 48000.0;
    const float ceiling = dbToGain (-1.0f);
    auto state = limiterWith (rate, { 0.0f, -1.0f, 120.0f });
    run (state, std::vector<float> (48000, ceiling), std::vector<float> (48000, ceiling));
    const float atCeiling = 1.0f - limiterGainReduction (state);
    EXPECT_NEAR (atCeiling, 1.0f / 1.02f, 1e-3f) << "a sample at the ceiling keeps the detector's margin";
    // The same state goes on with only the input gain changed, so both readings come from one
    // limiter after a second of steady input.
    limiterSetSettings (state, { 12.0f, -1.0f, 120.0f });
    run (state, std::vector<float> (48000, ceiling), std::vector<float> (48000, ceiling));
    // 12 dB more leaves a gain of 0.9804 x 0.2512 = 0.246, a reduction of about 0.754.
    EXPECT_NEAR (limiterGainReduction (state), 0.755f, 0.01f);
    EXPECT_NEAR (20.0f * std::log10 ((1.0f - limiterGainReduction (state)) / atCeiling), -12.0f, 0.05f);
}

TEST (Limiter, TheGainRecoversAtTheReleaseRate)
{
    struct Case
    {
        float release;
        size_t recovered;
    };
    // Counted in samples at 48 kHz: 4800 is 100 ms, five times the 20 ms release, and 96000 is 2
    // s, four times the 500 ms one.
    const Case cases[] = { { 20.0f, 4800 }, { 500.0f, 96000 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.release);
        auto state = limiterWith (48000.0, { 0.0f, -1.0f, c.release });
        std::vector<float> input (c.recovered + 2000, 0.1f);
        input[1000] = 3.0f;
        const auto out = run (state, input, input);
        EXPECT_LT (*std::min_element (out.gain.begin(), out.gain.end()), 0.4f);
        EXPECT_GT (out.gain.back(), 0.99f);
        // 1000 + 264 is where the spike comes out, and release x 48 turns milliseconds into
        // samples. For 20 ms that looks 288 samples later, at 1552, about a third of the release.
        EXPECT_LT (out.gain[1000 + 264 + (size_t) (c.release * 48.0f * 0.3f)], 0.99f)
            << "not recovered at once";
    }
}

TEST (Limiter, ALoweredCeilingAlsoHoldsForFramesAlreadyDelayed)
{
    auto state = limiterWith (48000.0, { 0.0f, 0.0f, 120.0f });
    // 200 frames are fewer than the latency of 264, so all of them are still in the delay when the
    // ceiling drops, and they went in under a ceiling they did not exceed.
    run (state, std::vector<float> (200, 0.9f), std::vector<float> (200, 0.9f));
    limiterSetSettings (state, { 0.0f, -12.0f, 120.0f });
    const auto out = run (state, std::vector<float> (600, 0.9f), std::vector<float> (600, 0.9f));
    EXPECT_LE (peakFrom (out.left), dbToGain (-12.0f));
}

TEST (Limiter, SilencedInputAndNonFiniteSamples)
{
    // An input gain of -100 dB has to mute completely: a plain conversion would leave about
    // 0.00001 of the signal and fail the exact comparison with zero.
    auto muted = limiterWith (48000.0, { -100.0f, -1.0f, 120.0f });
    EXPECT_EQ (peakFrom (run (muted, seededNoise (1000, 1.0f, 1), seededNoise (1000, 1.0f, 2)).left), 0.0f);

    auto state = limiterWith (48000.0, { 0.0f, -1.0f, 120.0f });
    const std::vector<float> nan (500, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (peakFrom (run (state, nan, nan).left), 0.0f);
    // Runs on the state that has just taken 500 NaN frames, so it shows that none of them stayed
    // behind in the delay or the gain.
    const auto tone = sineWave (2000, 440.0, 48000.0, 0.5f);
    EXPECT_NEAR (peakFrom (run (state, tone, tone).left, 1000), 0.5f, 1e-3f);

    auto hot = limiterWith (48000.0, { 24.0f, 0.0f, 120.0f });
    run (hot, std::vector<float> (400, 100.0f), std::vector<float> (400, 100.0f));
    // 100 raised by 24 dB would be about 1585, so the recorded input peak is held at 1000.
    EXPECT_EQ (limiterInputPeak (hot), 1000.0f);
}

TEST (Limiter, BlockEqualsTicks)
{
    auto ticked = limiterWith (44100.0, { 6.0f, -2.0f, 60.0f });
    // Copied before the first sample, so both states start out identical and each frame can be
    // compared for exact equality.
    auto blocked = ticked;
    auto left = seededNoise (1024, 1.0f, 21);
    const auto right = seededNoise (1024, 1.0f, 22);
    std::vector<float> outL (1024), outR (1024);
    limiterProcessBlock (blocked, left.data(), right.data(), outL.data(), outR.data(), 1024);
    for (size_t n = 0; n < 1024; ++n)
        ASSERT_EQ (limiterTick (ticked, left[n], right[n]), (StereoFrame { outL[n], outR[n] })) << n;
}
