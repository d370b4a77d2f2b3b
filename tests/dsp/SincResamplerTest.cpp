/*
 * Checks a resampler that reads a source at a fractional frame through a stretched sinc kernel,
 * mixed with linear interpolation near unit speed. Each test first configures it with a stretch
 * and a speed ratio, which set the taps, the table step and the blend, and then calls read with a
 * position and a region. A slow reference written out in double covers the general case, while
 * sines, constants and marked frames outside the region check pitch, level, alias removal and edge
 * handling. Passing the same pointer for both channels makes a mono read.
 */
#include "dsp/SincResampler.h"

#include "assets/SincTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace nodewharf
{
namespace
{
constexpr double twoPi = 2.0 * M_PI;
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// The stretch a widens the kernel; the ratio decides how much sinc is mixed in. They are separate
// so that a test can use an unstretched kernel without any linear part, as with 1.0 and 2.0.
SincResampler configured (double a, double ratio)
{
    SincResampler r;
    r.configure (a, ratio);
    return r;
}

std::vector<float> sine (int frames, double cyclesPerFrame, double phase = 0.0)
{
    std::vector<float> x ((size_t) frames);
    for (int n = 0; n < frames; ++n)
        x[(size_t) n] = (float) std::sin (twoPi * (cyclesPerFrame * n + phase));
    return x;
}

/** The general case as written out: frame n = i - N + 1 + m weighs the table entry at (base + m step) >> 15,
    frames outside the region held or wrapped one at a time, sums in double, then the linear blend. */
StereoFrame readPlainly (const SincResampler& r, const std::vector<float>& c0, const std::vector<float>& c1,
                         double p, int32_t start, int32_t end, int32_t loopStart)
{
    const auto* table = getSincTable();
    const auto i = (int32_t) std::floor (p);
    const auto f = p - i;
    // A negative loopStart means the region does not loop, and a frame outside it takes the
    // nearest edge frame. Otherwise the frame moves by whole loop lengths, end - loopStart, until
    // it lies inside.
    const auto frame = [&] (int32_t n)
    {
        if (loopStart < 0)
            return std::clamp (n, start, end - 1);
        while (n >= end)
            n -= end - loopStart;
        while (n < start)
            n += end - loopStart;
        return n;
    };
    // Table positions are fixed point with 15 fractional bits. Adding 16384, half a unit, makes
    // the later shift by 15 round to the nearest entry instead of rounding down.
    const auto base =
        (int64_t) (1 - r.taps) * r.step - std::llround ((double) r.step * f) + 30720ll * 32768 + 16384;
    double weights = 0.0, left = 0.0, right = 0.0;
    for (int32_t m = 0; m < 2 * r.taps; ++m)
    {
        const auto w = (double) table[(size_t) ((base + m * (int64_t) r.step) >> 15)];
        const auto n = (size_t) frame (i - r.taps + 1 + m);
        weights += w;
        left += w * c0[n];
        right += w * c1[n];
    }
    // Dividing by the sum of the weights keeps a constant signal at its level, whatever weights
    // the stretch happens to pick from the table.
    auto sincLeft = (float) (left / weights), sincRight = (float) (right / weights);
    // At the last frame the linear part needs a neighbour too: position 899.25 in the region 300
    // to 900 blends frame 899 with frame 300 when looping, and with itself when not.
    const auto j = (size_t) (i + 1 < end ? i + 1 : (loopStart >= 0 ? loopStart : i));
    const auto t = (float) f;
    const auto linearLeft = c0[(size_t) i] + (c0[j] - c0[(size_t) i]) * t;
    const auto linearRight = c1[(size_t) i] + (c1[j] - c1[(size_t) i]) * t;
    return { linearLeft + (sincLeft - linearLeft) * r.blend,
             linearRight + (sincRight - linearRight) * r.blend };
}

TEST (SincResampler, ConfigureTapsStepAndBlend)
{
    struct ConfigureCase
    {
        const char* what;
        double a, ratio;
        int32_t taps, step;
        float blend;
    };
    // Taps a side are 14 x a rounded up and held at 512: 1.5 gives 21, 1.005 gives 14.07 and so
    // 15, and 40 would give 560. The step is 67108864 / a rounded, so 1.5 gives 44739243. A
    // stretch below 1 or NaN is treated as 1.
    const ConfigureCase cases[] = {
        { "unit stretch at twice the speed", 1.0, 2.0, 14, 67108864, 1.0f },
        { "1.5 frames per sample", 1.5, 3.0, 21, 44739243, 1.0f },
        { "just above unit speed blends 32 % sinc", 1.005, 1.005, 15, 66774989, 0.32f },
        { "a wide kernel is held at 512 taps", 40.0, 40.0, 512, 1677722, 1.0f },
        { "below unit stretch counts as 1", 0.5, 0.5, 14, 67108864, 0.0f },
        { "NaN counts as 1, without sinc", (double) nan, (double) nan, 14, 67108864, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto r = configured (c.a, c.ratio);
        EXPECT_EQ (r.taps, c.taps);
        EXPECT_EQ (r.step, c.step);
        EXPECT_FLOAT_EQ (r.blend, c.blend);
    }
}

TEST (SincResampler, GeneralCaseMatchesTheWeightsWrittenOut)
{
    // Seeded noise, so that every tap's weight shows; positions in the middle and at both edges of a region
    // that is held or looped, on a stereo and a mono source.
    std::mt19937 random (3581);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    // The noise reaches beyond the region 300 to 900 on both sides. A read that fails to hold or
    // wrap would pick up other values there and miss the expected result.
    std::vector<float> left (1200), right (1200);
    for (size_t n = 0; n < left.size(); ++n)
    {
        left[n] = noise (random);
        right[n] = noise (random);
    }
    struct ReadCase
    {
        const char* what;
        double a, ratio;
    };
    const ReadCase cases[] = {
        { "unit stretch, blended just above unit speed", 1.0, 1.005 },
        { "1.3 frames per sample, 19 taps a side", 1.3, 2.0 },
        { "1.5 frames per sample, 21 taps a side", 1.5, 1.5 },
        { "2.7 frames per sample", 2.7, 2.7 },
        { "13 frames per sample, 182 taps a side", 13.0, 13.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto r = configured (c.a, c.ratio);
        for (const int32_t loopStart : { -1, 300 })
            for (const double p : { 300.0, 301.37, 640.5, 897.9, 899.25 })
            {
                SCOPED_TRACE (p);
                const auto expected = readPlainly (r, left, right, p, 300, 900, loopStart);
                const auto both = r.read (left.data(), right.data(), p, 300, 900, loopStart);
                EXPECT_NEAR (both.left, expected.left, 2e-5f);
                EXPECT_NEAR (both.right, expected.right, 2e-5f);
                EXPECT_NEAR (r.read (right.data(), right.data(), p, 300, 900, loopStart).left, expected.right,
                             2e-5f);
            }
    }
}

TEST (SincResampler, UnitSpeedReadsOneRowOfTheTable)
{
    const auto x = sine (300, 0.013);
    const auto r = configured (1.0, 2.0);
    // At stretch 1 the fraction 0.3 selects row 614, from 614.4 rounded, and the kernel starts 13
    // frames before frame 100. Unlike in readPlainly, the sum is not divided by its weights.
    const float* row = getSincTable() + sincPrototypeSize + 614 * sincTapsPerPhase; // round (2048 x 0.3)
    double expected = 0.0;
    for (int k = 0; k < sincTapsPerPhase; ++k)
        expected += (double) row[k] * x[(size_t) (100 - 13 + k)];
    EXPECT_NEAR (r.read (x.data(), x.data(), 100.3, 0, 300, -1).left, expected, 1e-6);
}

TEST (SincResampler, ReadsPassbandTonesAndKeepsDcAtEveryStretch)
{
    const auto tone = sine (2000, 0.02);
    const std::vector<float> dc (2000, 0.25f);
    // At ratio 2 the sinc alone reads (blend 1); at 1.005 a third of it.
    for (const double a : { 1.0, 1.005, 1.3, 1.99, 3.7 })
    {
        SCOPED_TRACE (a);
        // A ratio of 1.005 gives the blend of 0.32; the other stretches use ratio 2 and so read
        // the sinc alone.
        const auto r = configured (a, a == 1.005 ? a : 2.0);
        // The odd stride of 0.37 visits many different fractions between frames. The constant
        // signal gets a much tighter tolerance than the tone, since it depends only on the weights
        // being normalised.
        for (double p = 900.0; p < 960.0; p += 0.37)
        {
            EXPECT_NEAR (r.read (tone.data(), tone.data(), p, 0, 2000, -1).left, std::sin (twoPi * 0.02 * p),
                         2e-3);
            EXPECT_NEAR (r.read (dc.data(), dc.data(), p, 0, 2000, -1).left, 0.25f, 1e-6f);
        }
    }
}

TEST (SincResampler, StretchedKernelRemovesWhatWouldAlias)
{
    // At two frames per output sample the output's Nyquist is 0.25 cycles per frame: 0.4 must go.
    const auto high = sine (4000, 0.4);
    // Reading every second frame would turn the 0.4 tone into a false tone at 0.2 cycles per
    // output sample. An unfiltered sine has an RMS of about 0.7, so the limit of 1e-3 asks for
    // roughly 57 dB of rejection.
    const auto r = configured (2.0, 2.0);
    double energy = 0.0;
    int reads = 0;
    for (double p = 1500.0; p < 2500.0; p += 2.0, ++reads)
    {
        const auto v = r.read (high.data(), high.data(), p, 0, 4000, -1).left;
        energy += (double) v * v;
    }
    EXPECT_LT (std::sqrt (energy / reads), 1e-3);
}

TEST (SincResampler, NearUnitSpeedBlendsWithLinear)
{
    const auto x = sine (400, 0.11);
    auto r = configured (1.005, 1.005);
    ASSERT_FLOAT_EQ (r.blend, 0.32f);
    // A copy with its blend forced to 1 gives the pure sinc value. The expected result is then
    // mixed by hand from that and the linear value.
    auto sincOnly = r;
    sincOnly.blend = 1.0f;
    for (const double p : { 150.25, 151.5, 199.875 })
    {
        const auto i = (int) p;
        const auto f = (float) (p - i);
        const auto linear = x[(size_t) i] + (x[(size_t) i + 1] - x[(size_t) i]) * f;
        const auto sinc = sincOnly.read (x.data(), x.data(), p, 0, 400, -1).left;
        EXPECT_FLOAT_EQ (r.read (x.data(), x.data(), p, 0, 400, -1).left, linear + (sinc - linear) * 0.32f)
            << p;
    }
}

TEST (SincResampler, RegionEdgesHoldOrLoop)
{
    // Frames 50..113 hold four cycles of a sine; the frames around them must never be read.
    std::vector<float> x (164, 100.0f);
    // Four cycles in 64 frames make 16 frames a cycle, so frame 113 runs on into frame 50 without
    // a jump and the expected sine holds across the seam.
    const auto loop = sine (64, 4.0 / 64.0);
    std::copy (loop.begin(), loop.end(), x.begin() + 50);
    std::vector<float> held (164, 100.0f);
    std::fill (held.begin() + 50, held.begin() + 114, 0.5f);

    for (const double a : { 1.0, 1.4 })
    {
        SCOPED_TRACE (a);
        const auto r = configured (a, 2.0);
        // The region end is exclusive: 113.75 is still inside, between the last frame and either
        // the loop start or the held edge.
        for (const double p : { 50.0, 50.6, 52.25, 111.5, 113.0, 113.75 })
        {
            EXPECT_NEAR (r.read (x.data(), x.data(), p, 50, 114, 50).left,
                         std::sin (twoPi * (p - 50.0) / 16.0), 3e-3)
                << "the loop continues seamlessly at " << p;
            EXPECT_NEAR (r.read (held.data(), held.data(), p, 50, 114, -1).left, 0.5f, 1e-6f)
                << "without a loop the edge frames are held at " << p;
        }
    }
}

TEST (SincResampler, ALoopPassedInUnderTwoSamplesReadsAsItsMean)
{
    std::vector<float> x (300, 9.0f);
    double sum = 0.0;
    for (int n = 100; n < 200; ++n)
    {
        x[(size_t) n] = (float) std::sin (0.3 * n) + 0.125f;
        sum += x[(size_t) n];
    }
    // At a stretch of 100 the loop of 100 frames passes within a single output sample, so no part
    // of its waveform can be reproduced and only its mean is left. The 0.125 added to the sine
    // gives that mean a part that does not cancel.
    const auto r = configured (100.0, 100.0);
    EXPECT_NEAR (r.read (x.data(), x.data(), 150.5, 100, 200, 100).left, sum / 100.0, 1e-6);
    EXPECT_NE (r.read (x.data(), x.data(), 150.5, 100, 200, -1).left, (float) (sum / 100.0))
        << "a region that does not loop is filtered, not averaged";
}

TEST (SincResampler, StereoReadsEachChannelAndMonoReadsOnce)
{
    // The right channel has another frequency and starts a quarter cycle later, so swapped or
    // mixed channels would show.
    const auto left = sine (500, 0.01), right = sine (500, 0.03, 0.25);
    for (const double a : { 1.0, 1.6 })
    {
        SCOPED_TRACE (a);
        const auto r = configured (a, 2.0);
        const auto both = r.read (left.data(), right.data(), 250.4, 0, 500, -1);
        const auto mono = r.read (right.data(), right.data(), 250.4, 0, 500, -1);
        // Exact equality is intended: reading two channels together must not change either of
        // them, and a mono read returns the same value on both sides.
        EXPECT_EQ (both.left, r.read (left.data(), left.data(), 250.4, 0, 500, -1).left);
        EXPECT_EQ (both.right, mono.left);
        EXPECT_EQ (mono.right, mono.left);
    }
}
} // namespace
} // namespace nodewharf
