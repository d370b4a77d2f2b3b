/*
 * Checks the ladder filter against closed formulas for its derived values and small-signal
 * response, and against itself for stereo, bad input and block processing. Settings go in with a
 * tick, which updates fields such as k, g and cutoff in the filter, so the tests tick first and
 * read afterwards. Signal tests use runMono, which starts from a fresh filter and feeds both
 * channels the same input. Resonance splits the behaviour in two: below the threshold silence
 * stays silence, above it the filter starts to ring on its own.
 */
#include "dsp/KernelTestSignals.h"
#include "dsp/LadderFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

LadderFilter preparedFilter (double rate)
{
    LadderFilter filter;
    ladderFilterPrepare (filter, rate);
    return filter;
}

/** The left output of a fresh filter for a mono input (R following L). */
std::vector<float> runMono (double rate, const LadderFilterSettings& settings,
                            const std::vector<float>& input)
{
    auto filter = preparedFilter (rate);
    std::vector<float> out (input.size());
    for (size_t i = 0; i < input.size(); ++i)
        out[i] = ladderFilterTick (filter, input[i], input[i], settings).left;
    return out;
}

/** Four one-pole trapezoidal low-passes at the oversampled rate: the ladder's small-signal response with no
    feedback. */
double fourPoleGainDb (double hz, double cutoff, double rate)
{
    // Both frequencies go through the tangent at four times the rate, as the trapezoidal rule
    // warps them. A stage then has the gain 1 / sqrt (1 + ratio^2), and four in a row give its
    // fourth power.
    const double ratio = std::tan (pi * hz / (4.0 * rate)) / std::tan (pi * cutoff / (4.0 * rate));
    return 20.0 * std::log10 (std::pow (std::abs (1.0 / std::complex<double> (1.0, ratio)), 4.0));
}
} // namespace

TEST (LadderFilter, DerivedValuesFollowResonanceAndDrive)
{
    struct Case
    {
        const char* what;
        float resonance, drive;
        double k, driveGain, makeup;
    };
    // The numbers follow k = 5.5 * resonance^3, so 0.9 gives 5.5 * 0.729 = 4.0095, just above the
    // threshold of 4. The drive gain is 0.75 * (1 + 5 * drive), and the makeup divides by 0.75 and
    // by the square root of the bracket only, so more drive still comes out louder for small
    // signals.
    const Case cases[] = {
        { "full resonance", 1.0f, 0.15f, 5.5, 0.75 * 1.75, 1.0 / (0.75 * std::sqrt (1.75)) },
        { "resonance 0.9 is above the threshold", 0.9f, 0.15f, 4.0095, 1.3125,
          1.0 / (0.75 * std::sqrt (1.75)) },
        { "resonance 0.85 is below it", 0.85f, 0.15f, 3.3776, 1.3125, 1.0 / (0.75 * std::sqrt (1.75)) },
        { "the default resonance", 0.35f, 0.15f, 0.2358, 1.3125, 1.0 / (0.75 * std::sqrt (1.75)) },
        { "drive 0", 0.35f, 0.0f, 0.2358, 0.75, 1.0 / 0.75 },
        { "drive 1", 0.35f, 1.0f, 0.2358, 4.5, 1.0 / (0.75 * std::sqrt (6.0)) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto filter = preparedFilter (48000.0);
        ladderFilterTick (filter, 0.1f, 0.1f, { 1000.0f, c.resonance, c.drive });
        EXPECT_NEAR (filter.k, c.k, 1e-4);
        EXPECT_NEAR (filter.driveGain, c.driveGain, 1e-7) << "from a float drive";
        EXPECT_NEAR (filter.makeup, c.makeup, 1e-7);
        // Only the part of k above 4 raises G. At full resonance d = 1.5 and the factor is 1 + 1.5
        // / 28.6 = 1.052; below the threshold G equals g.
        const double d = std::max (0.0, filter.k - 4.0);
        EXPECT_NEAR (filter.G, filter.g * (1.0 + d / (8.4 * d + 16.0)), 1e-15);
    }
}

TEST (LadderFilter, CutoffStaysWithinItsLimitsAtEveryRate)
{
    struct Case
    {
        const char* what;
        double rate;
        float cutoff, expected;
    };
    // The upper limit is 0.45 of the rate and at most 20 kHz: 0.45 * 44100 = 19845, while 0.45 *
    // 48000 = 21600 gives way to 20000. At a rate of 20 Hz it would be 9 Hz, so the lower limit of
    // 20 Hz wins.
    const Case cases[] = {
        { "20 kHz at 44.1 kHz", 44100.0, 20000.0f, 19845.0f },
        { "20 kHz at 48 kHz", 48000.0, 20000.0f, 20000.0f },
        { "30 kHz at 96 kHz", 96000.0, 30000.0f, 20000.0f },
        { "20 kHz at 32 kHz", 32000.0, 20000.0f, 14400.0f },
        { "below 20 Hz", 48000.0, 5.0f, 20.0f },
        { "NaN", 48000.0, notANumber, 20.0f },
        { "an invalid rate counts as 44.1 kHz", 0.0, 20000.0f, 19845.0f },
        { "a NaN rate too", std::numeric_limits<double>::quiet_NaN(), 20000.0f, 19845.0f },
        { "at 20 Hz the limit stays 20 Hz", 20.0, 1000.0f, 20.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto filter = preparedFilter (c.rate);
        ladderFilterTick (filter, 0.1f, 0.1f, { c.cutoff, 0.35f, 0.15f });
        EXPECT_EQ (filter.cutoff, c.expected);
        // Repeats the fallback for an invalid rate, because the expected g depends on the rate in
        // use and not on the one passed in.
        const double rate = std::isfinite (c.rate) && c.rate > 0.0 ? c.rate : 44100.0;
        EXPECT_NEAR (filter.g, std::tan (pi * c.expected / (4.0 * rate)), 1e-12);
    }
}

TEST (LadderFilter, SmallSignalsSeeAFourPoleLowPass)
{
    // Drive 0 and no resonance: the saturations stay linear, the drive and makeup gains cancel.
    struct Case
    {
        double rate, cutoff, hz;
    };
    const Case cases[] = {
        { 44100.0, 1000.0, 200.0 },   { 44100.0, 1000.0, 1000.0 }, { 44100.0, 1000.0, 4000.0 },
        { 48000.0, 5000.0, 5000.0 },  { 48000.0, 500.0, 8000.0 },  { 96000.0, 2000.0, 2000.0 },
        { 96000.0, 2000.0, 16000.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, cutoff " << c.cutoff << ", tone " << c.hz);
        const LadderFilterSettings settings { (float) c.cutoff, 0.0f, 0.0f };
        const auto path = [&] (const std::vector<float>& x) { return runMono (c.rate, settings, x); };
        // The tone is only 0.01 high to stay in the linear part of the curves. The deepest case,
        // 8000 Hz over a cutoff of 500 Hz, expects about -96.6 dB.
        EXPECT_NEAR (gainDbAt (path, c.hz, c.rate, 0.01f), fourPoleGainDb (c.hz, c.cutoff, c.rate), 0.1);
    }
    // Checks the reference formula itself: at the cutoff the ratio is 1, whatever the rate.
    EXPECT_NEAR (fourPoleGainDb (1000.0, 1000.0, 44100.0), -12.04, 0.01) << "four stages at -3 dB each";
}

TEST (LadderFilter, OscillatesAboveTheThresholdAndDecaysBelowIt)
{
    const double rate = 48000.0;
    const std::vector<float> silence ((size_t) rate * 2, 0.0f);
    for (const float resonance : { 1.0f, 0.9f })
    {
        SCOPED_TRACE (resonance);
        const auto out = runMono (rate, { 1000.0f, resonance, 0.15f }, silence);
        // The third and the fourth half second of the run. A ringing that slowly dies would leave
        // the later one weaker, which the 0.95 below would catch.
        const std::vector<float> before (out.end() - (long) rate, out.end() - (long) rate / 2);
        const std::vector<float> tail (out.end() - (long) rate / 2, out.end());
        EXPECT_GT (rms (tail), 0.01) << "seeded and ringing";
        EXPECT_GT (rms (tail), 0.95 * rms (before)) << "sustained";
        EXPECT_LT (peakFrom (tail), 2.0f);
        EXPECT_NEAR (crossingFrequency (tail, rate), 1000.0, 60.0) << "near the cutoff";
    }

    // Below the threshold nothing seeds the filter, and a kick dies away.
    std::vector<float> kick ((size_t) rate, 0.0f);
    kick[0] = 1.0f;
    // Resonance 0.85 gives k = 3.38, below 4, so the feedback cannot sustain the kick; the last
    // 4800 samples, a tenth of a second, must be practically empty.
    const auto out = runMono (rate, { 1000.0f, 0.85f, 0.15f }, kick);
    EXPECT_GT (peakFrom (out), 0.01f);
    EXPECT_LT (peakFrom (out, out.size() - 4800), 1e-5f);
    EXPECT_EQ (runMono (rate, { 1000.0f, 0.85f, 0.15f }, silence), silence);
}

TEST (LadderFilter, StartsSilentUntilSoundArrives)
{
    auto filter = preparedFilter (48000.0);
    // The resonance of 0.35 matters: above the threshold silence would be seeded and the outputs
    // would not stay 0.
    const LadderFilterSettings settings { 1200.0f, 0.35f, 0.15f };
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ (ladderFilterTick (filter, 0.0f, 0.0f, settings), StereoFrame {});
    EXPECT_TRUE (filter.silentStart);
    EXPECT_EQ (filter.left.stages, (std::array<double, 4> {})) << "nothing ran";

    ladderFilterTick (filter, 0.5f, 0.5f, settings);
    EXPECT_FALSE (filter.silentStart);
    float later = 0.0f;
    for (int i = 0; i < 64; ++i)
        later = std::max (later, std::abs (ladderFilterTick (filter, 0.0f, 0.0f, settings).left));
    EXPECT_GT (later, 0.0f) << "the filter rings on after the sound";
}

TEST (LadderFilter, RightChannelFollowsLeftUntilItsInputDiffers)
{
    const double rate = 48000.0;
    const auto left = sineWave (4800, 300.0, rate, 0.8f);
    auto filter = preparedFilter (rate);
    const LadderFilterSettings settings { 1500.0f, 0.6f, 0.4f };
    StereoFrame last;
    for (int i = 0; i < 2400; ++i)
    {
        last = ladderFilterTick (filter, left[(size_t) i], left[(size_t) i], settings);
        ASSERT_EQ (last.left, last.right);
    }
    EXPECT_TRUE (filter.rightFollowsLeft);
    // The right stages are still at their initial zeros after 2400 ticks, so the right output so
    // far is the left one handed on.
    EXPECT_EQ (filter.right.stages, (std::array<double, 4> {})) << "only one channel is computed";

    // R patched mid-stream with its own signal: it carries on from the left channel's state.
    const auto next = ladderFilterTick (filter, left[2400], left[2400] + 0.001f, settings);
    EXPECT_FALSE (filter.rightFollowsLeft);
    EXPECT_NEAR (next.right, next.left, 1e-3f);
    EXPECT_LT (std::abs (next.right - last.right), 0.05f) << "no jump";
}

TEST (LadderFilter, NonFiniteAndHugeInputsStayBounded)
{
    const double rate = 44100.0;
    const LadderFilterSettings settings { 800.0f, 1.0f, 1.0f };
    auto input = seededNoise (4410, 1.0f, 3);
    // Both copies are taken before the bad samples go in, so limited holds plain noise for the
    // second half of the test.
    auto zeroed = input, limited = input;
    for (size_t i = 100; i < input.size(); i += 500)
    {
        // The places are 100, 600, 1100 and so on: those with remainder 100 get NaN, the others
        // infinity.
        input[i] = i % 1000 == 100 ? notANumber : std::numeric_limits<float>::infinity();
        zeroed[i] = 0.0f;
    }
    EXPECT_EQ (runMono (rate, settings, input), runMono (rate, settings, zeroed)) << "non-finite counts as 0";

    auto huge = limited;
    for (size_t i = 0; i < huge.size(); i += 7)
    {
        // Multiples of 7 are even and odd in turn, so the spikes alternate in sign, the hardest
        // swing for the feedback at full resonance and drive.
        huge[i] = i % 2 == 0 ? 1e6f : -1e6f;
        limited[i] = i % 2 == 0 ? 16.0f : -16.0f;
    }
    const auto out = runMono (rate, settings, huge);
    EXPECT_EQ (out, runMono (rate, settings, limited)) << "inputs held to +-16";
    EXPECT_LT (peakFrom (out), 10.0f);
}

TEST (LadderFilter, BlockEqualsTicks)
{
    const double rate = 48000.0;
    const auto left = seededNoise (1000, 0.9f, 1);
    auto right = left;
    // The channels part at sample 600, inside the third block of 250, so the block call has to
    // notice the difference in mid-block and not only at its start.
    for (size_t i = 600; i < right.size(); ++i)
        right[i] = -right[i];
    const LadderFilterSettings settings { 2000.0f, 0.95f, 0.5f };

    auto ticked = preparedFilter (rate);
    std::vector<float> expectL (left.size()), expectR (left.size());
    for (size_t i = 0; i < left.size(); ++i)
    {
        const auto out = ladderFilterTick (ticked, left[i], right[i], settings);
        expectL[i] = out.left;
        expectR[i] = out.right;
    }

    // A second fresh filter, since the ticked one has already moved on. Its state has to carry
    // over the four calls for the outputs to match exactly.
    auto blocked = preparedFilter (rate);
    std::vector<float> outL (left.size()), outR (left.size());
    for (size_t i = 0; i < left.size(); i += 250)
        ladderFilterProcessBlock (blocked, settings, &left[i], &right[i], &outL[i], &outR[i], 250);
    EXPECT_EQ (outL, expectL);
    EXPECT_EQ (outR, expectR);
}
