/*
 * Drives a stereo filter that applies the 64-tap kernel of a wavetable frame, with its response
 * moved along the frequency axis by the cutoff. The tests write kernels by hand into a silent
 * table, prepare the filter for a rate, load a frame and then tick, in that order. The first tick
 * divides two modes: before it, a loaded kernel or a set position takes hold at once, and after it
 * they ramp. Expected values come from the kernels themselves, from the warp formula, or from a
 * second filter run alongside.
 */
#include "dsp/KernelTestSignals.h"
#include "dsp/WavetableFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace nodewharf;
using namespace nodewharf::test;

namespace
{
constexpr double pi = 3.14159265358979323846;

/** A table of `frames` silent frames whose kernels the test sets. */
Wavetable tableWithKernels (const std::vector<WavetableFilterKernel>& kernels)
{
    Wavetable table ("test", std::vector<float> (kernels.size() * (size_t) wavetableFrameSize, 0.0f));
    // One kernel per frame, so a frame index is also a kernel index.
    table.filterKernels = kernels;
    return table;
}

WavetableFilterKernel kernelOf (std::initializer_list<std::pair<int, float>> taps)
{
    // The braces zero every tap, so those not listed stay 0. A tap listed twice would keep its
    // last value, not the sum.
    WavetableFilterKernel k {};
    for (const auto& [tap, value] : taps)
        k[(size_t) tap] = value;
    return k;
}

WavetableFilterKernel rampKernel()
{
    WavetableFilterKernel k {};
    // Tap n is (n + 1) / 64 with alternating sign, from 0.015625 to -1 at tap 63. No two taps are
    // equal, so a swapped, dropped or shifted tap changes the result.
    for (int n = 0; n < wavetableKernelSize; ++n)
        k[(size_t) n] = (float) (n + 1) / 64.0f * (n % 2 == 0 ? 1.0f : -1.0f);
    return k;
}

WavetableFilter preparedFilter (double rate, const Wavetable& table, FractionalIndex frame = {})
{
    WavetableFilter filter;
    // The rate comes first because the length of the kernel crossfade is derived from it.
    wavetableFilterPrepare (filter, rate);
    WavetableFilter::loadFrame (filter, table, frame);
    return filter;
}

// The filter is taken by reference and keeps its history, so successive calls act as one
// continuous signal.
std::vector<float> runLeft (WavetableFilter& filter, float cutoff, float mix, const std::vector<float>& input)
{
    std::vector<float> out (input.size());
    for (size_t i = 0; i < input.size(); ++i)
        out[i] = wavetableFilterTick (filter, input[i], input[i], cutoff, mix).left;
    return out;
}
} // namespace

TEST (WavetableFilter, AtAnEighthOfTheRateTheKernelIsTheImpulseResponse)
{
    const auto table = tableWithKernels ({ rampKernel() });
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        auto filter = preparedFilter (rate, table);
        // 32 samples more than the kernel has taps, to show that the response ends after the last
        // one.
        std::vector<float> impulse (96, 0.0f);
        impulse[0] = 1.0f;
        // At an eighth of the rate the warp maps each frequency onto itself, so the filter's
        // stages act as plain one-sample delays.
        const auto out = runLeft (filter, (float) (rate / 8.0), 1.0f, impulse);
        for (size_t n = 0; n < out.size(); ++n)
            ASSERT_NEAR (out[n], n < 64 ? table.filterKernels[0][n] : 0.0f, 1e-6f) << n;
    }
}

TEST (WavetableFilter, TheWarpMovesTheResponseAlongTheFrequencyAxis)
{
    // Taps 0 and 2 put a null at a quarter of the rate; warped to a cutoff c, the null lands where
    // tan(pi f / fs) = tan(pi c / fs) / tan(pi / 8).
    const auto table = tableWithKernels ({ kernelOf ({ { 0, 0.5f }, { 2, 0.5f } }) });
    struct Case
    {
        double rate;
        float cutoff;
    };
    const Case cases[] = { { 48000.0, 2000.0f }, { 44100.0, 1200.0f }, { 96000.0, 9000.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, cutoff " << c.cutoff);
        // For 48000 Hz and a cutoff of 2000 Hz the ratio of tangents is 0.1317 / 0.4142 = 0.318,
        // which puts the null near 4702 Hz. A cutoff of 6000 Hz would leave it at 12000 Hz, a
        // quarter of the rate.
        const double null = c.rate / pi * std::atan (std::tan (pi * c.cutoff / c.rate) / std::tan (pi / 8.0));
        const auto path = [&] (const std::vector<float>& x)
        {
            // Each probe gets a new filter, so the tail of one test tone can't fill the null
            // measured by the next.
            auto filter = preparedFilter (c.rate, table);
            return runLeft (filter, c.cutoff, 1.0f, x);
        };
        EXPECT_LT (gainDbAt (path, null, c.rate), -50.0);
        EXPECT_GT (gainDbAt (path, null / 4.0, c.rate), -3.0);
    }
}

TEST (WavetableFilter, CutoffsBeyondTheLimitsActAsTheLimits)
{
    const auto table = tableWithKernels ({ rampKernel() });
    const auto input = seededNoise (600, 1.0f, 5);
    struct Case
    {
        double rate;
        float beyond, limit;
    };
    // The upper limit is the lower of 16000 Hz and 0.45 times the rate: 14400 at 32000 Hz, but
    // 16000 at 48000 Hz, where 0.45 would give 21600. The lower limit is 40 Hz, and NaN ends there
    // too.
    const Case cases[] = { { 32000.0, 16000.0f, 14400.0f },
                           { 48000.0, 30000.0f, 16000.0f },
                           { 48000.0, 10.0f, 40.0f },
                           { 48000.0, std::numeric_limits<float>::quiet_NaN(), 40.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, cutoff " << c.beyond);
        auto a = preparedFilter (c.rate, table);
        auto b = preparedFilter (c.rate, table);
        const auto outA = runLeft (a, c.beyond, 1.0f, input);
        const auto outB = runLeft (b, c.limit, 1.0f, input);
        for (size_t n = 0; n < input.size(); ++n)
            ASSERT_NEAR (outA[n], outB[n], 1e-6f) << n;
        // A first-order allpass is stable only while its coefficient stays inside -1 to 1.
        EXPECT_LT (std::abs (a.warp.getCurrentValue()), 1.0f);
    }
}

TEST (WavetableFilter, MixZeroReturnsTheInputExactly)
{
    const auto table = tableWithKernels ({ rampKernel() });
    auto filter = preparedFilter (48000.0, table);
    const auto input = seededNoise (500, 1.0f, 9);
    const auto out = runLeft (filter, 700.0f, 0.0f, input);
    for (size_t n = 0; n < input.size(); ++n)
        ASSERT_EQ (out[n], input[n]) << n;
}

TEST (WavetableFilter, FramesAndFractionsPickTheKernel)
{
    const auto a = kernelOf ({ { 0, 1.0f } });
    const auto b = kernelOf ({ { 1, 1.0f } });
    const auto c = kernelOf ({ { 0, -1.0f }, { 5, 0.5f } });
    const auto three = tableWithKernels ({ a, b, c });
    const auto one = tableWithKernels ({ c });
    struct Case
    {
        const char* what;
        // Held by reference, so the tables must outlive the cases.
        const Wavetable& table;
        float position;
        WavetableFilterKernel expected;
    };
    // Three frames span two intervals: position 0.25 is 0.25 * 2 = 0.5, halfway from frame 0 to
    // frame 1. Position 1 has to give the last frame with fraction 0, so that no frame past the
    // end is blended in.
    const Case cases[] = {
        { "position 0 is the first frame", three, 0.0f, a },
        { "position 1 is the last frame with fraction 0", three, 1.0f, c },
        { "between frames the kernels blend", three, 0.25f, kernelOf ({ { 0, 0.5f }, { 1, 0.5f } }) },
        { "a one-frame table always gives its kernel", one, 0.7f, c },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.what);
        const auto frame = wavetableFramePosition (k.table, k.position);
        EXPECT_EQ (interpolateWavetableFrame (k.table, frame.index, frame.fraction), k.expected);
    }
}

TEST (WavetableFilter, ANewKernelCrossfadesWithinAMillisecond)
{
    const auto a = kernelOf ({ { 0, 1.0f } });
    const auto b = kernelOf ({ { 0, -1.0f }, { 3, 0.5f } });
    const auto table = tableWithKernels ({ a, b });
    auto filter = preparedFilter (48000.0, table);
    // These ticks set the filter running; without them the next load would replace the kernel at
    // once instead of starting a crossfade.
    runLeft (filter, 6000.0f, 1.0f, std::vector<float> (10, 0.1f));
    EXPECT_EQ (filter.current, a);

    WavetableFilter::loadFrame (filter, table, { 1, 0.0f });
    // One millisecond at 48000 Hz is 48 samples.
    ASSERT_EQ (filter.kernelCountdown, 48);
    wavetableFilterTick (filter, 0.0f, 0.0f, 6000.0f, 1.0f);
    // Tap 0 travels from 1 to -1, so one step is 2 / 48 and the first sample leaves it at about
    // 0.958.
    EXPECT_NEAR (filter.current[0], 1.0f - 2.0f / 48.0f, 1e-6f) << "one step of 48 along the way";
    // With the single tick above this makes 47 samples, one short of the end.
    runLeft (filter, 6000.0f, 1.0f, std::vector<float> (46, 0.0f));
    EXPECT_NE (filter.current, b);
    wavetableFilterTick (filter, 0.0f, 0.0f, 6000.0f, 1.0f);
    // Exact equality matters because 48 rounded steps added up need not meet the target.
    EXPECT_EQ (filter.current, b) << "the 48th sample lands on the target exactly";

    WavetableFilter::loadFrame (filter, table, { 1, 0.0f });
    EXPECT_EQ (filter.kernelCountdown, 0) << "the same kernel again starts no crossfade";
}

TEST (WavetableFilter, PositionAndFrequencyGlideOnceRunning)
{
    const auto table = tableWithKernels ({ rampKernel() });
    auto filter = preparedFilter (48000.0, table);
    WavetableFilter::setPosition (filter, 0.4, 1200.0, false);
    EXPECT_EQ (WavetableFilter::updateShape (filter).position, 0.4) << "before the first tick they jump";
    wavetableFilterTick (filter, 0.0f, 0.0f, 1200.0f, 1.0f);

    WavetableFilter::setPosition (filter, 1.0, 2400.0, false);
    const auto first = WavetableFilter::updateShape (filter);
    // The glide takes 1440 samples, 30 ms at this rate. Position moves linearly, while frequency
    // is multiplied by the same factor each time: one octave in 1440 steps takes 1200 Hz to about
    // 1200.58 Hz first.
    EXPECT_NEAR (first.position, 0.4 + 0.6 / 1440.0, 1e-12);
    EXPECT_NEAR (first.frequency, 1200.0 * std::exp2 (1.0 / 1440.0), 1e-9) << "a constant-ratio glide";
    // These 1439 updates and the one above complete the glide. The update in the check after the
    // loop is one more, and must stay on the target.
    for (int n = 1; n < 1440; ++n)
        WavetableFilter::updateShape (filter);
    EXPECT_EQ (WavetableFilter::updateShape (filter).position, 1.0);

    // The last argument forces a jump even though the filter is running.
    WavetableFilter::setPosition (filter, 0.0, 100.0, true);
    const auto jumped = WavetableFilter::updateShape (filter);
    EXPECT_EQ (jumped.position, 0.0);
    EXPECT_EQ (jumped.frequency, 100.0);
}

TEST (WavetableFilter, NonFiniteInputIsSilenceAndPlayRecovers)
{
    const auto table = tableWithKernels ({ rampKernel() });
    auto filter = preparedFilter (48000.0, table);
    std::vector<float> input (200, std::numeric_limits<float>::quiet_NaN());
    input[10] = std::numeric_limits<float>::infinity();
    // A single NaN let into the filter's memory could persist there, so the input has to be
    // replaced before it is stored. The same filter then plays a sine to show that its history is
    // still usable.
    const auto silent = runLeft (filter, 900.0f, 1.0f, input);
    for (const float v : silent)
        ASSERT_EQ (v, 0.0f);
    const auto after = runLeft (filter, 900.0f, 1.0f, sineWave (400, 500.0, 48000.0));
    EXPECT_GT (peakFrom (after, 100), 0.01f);
}

TEST (WavetableFilter, InvalidRatesPrepareFor44100)
{
    // NaN fails every ordered comparison, so a plain test for rate <= 0 would let it through.
    for (const double rate : { 0.0, -1.0, std::numeric_limits<double>::quiet_NaN() })
    {
        WavetableFilter filter;
        wavetableFilterPrepare (filter, rate);
        EXPECT_EQ (filter.sampleRate, 44100.0);
        // One millisecond is 44.1 samples, cut to 44.
        EXPECT_EQ (filter.kernelRampLength, 44);
    }
}

TEST (WavetableFilter, BlockEqualsTicks)
{
    const auto table = tableWithKernels ({ rampKernel(), kernelOf ({ { 2, 0.7f } }) });
    auto ticked = preparedFilter (44100.0, table);
    // Copied after the frame is loaded, so both filters start from identical state.
    auto blocked = ticked;
    auto left = seededNoise (256, 1.0f, 1);
    auto right = seededNoise (256, 1.0f, 2);
    // One bad sample in each channel, at different places, has to be handled alike by both forms.
    left[50] = std::numeric_limits<float>::quiet_NaN();
    right[77] = -std::numeric_limits<float>::infinity();
    std::vector<float> outL (256), outR (256);
    // State runs on through the passes: the first keeps 800 Hz, the second moves the cutoff, the
    // third starts a crossfade to a half-and-half kernel, and the last changes the mix. The
    // 44-sample crossfade outlasts the first piece of 37, so it ends inside the second.
    for (int pass = 0; pass < 4; ++pass)
    {
        if (pass == 2)
        {
            WavetableFilter::loadFrame (ticked, table, { 0, 0.5f });
            WavetableFilter::loadFrame (blocked, table, { 0, 0.5f });
        }
        const float cutoff = pass == 0 ? 800.0f : 3000.0f;
        const float mix = pass == 3 ? 0.3f : 1.0f;
        // Uneven pieces: the steady run takes whole groups of four, single ticks the rest.
        for (int from = 0; from < 256; from += 37)
            wavetableFilterProcessBlock (blocked, cutoff, mix, left.data() + from, right.data() + from,
                                         outL.data() + from, outR.data() + from, std::min (37, 256 - from));
        for (size_t n = 0; n < 256; ++n)
        {
            const auto out = wavetableFilterTick (ticked, left[n], right[n], cutoff, mix);
            ASSERT_EQ (out.left, outL[n]) << pass << ", " << n;
            ASSERT_EQ (out.right, outR[n]) << pass << ", " << n;
        }
    }
}
