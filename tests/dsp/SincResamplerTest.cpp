#include "dsp/SincResampler.h"

#include "assets/SincTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace nodewharf
{
namespace
{
constexpr double twoPi = 2.0 * M_PI;
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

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

TEST (SincResampler, ConfigureTapsStepAndBlend)
{
    struct ConfigureCase
    {
        const char* what;
        double a, ratio;
        int32_t taps, step;
        float blend;
    };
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

TEST (SincResampler, UnitSpeedReadsOneRowOfTheTable)
{
    const auto x = sine (300, 0.013);
    const auto r = configured (1.0, 2.0);
    const float* row = getSincTable() + sincPrototypeSize + 614 * sincTapsPerPhase; // round (2048 x 0.3)
    float expected = 0.0f;
    for (int k = 0; k < sincTapsPerPhase; ++k)
        expected += row[k] * x[(size_t) (100 - 13 + k)];
    EXPECT_EQ (r.read (x.data(), x.data(), 100.3, 0, 300, -1).left, expected);
}

TEST (SincResampler, ReadsPassbandTonesAndKeepsDcAtEveryStretch)
{
    const auto tone = sine (2000, 0.02);
    const std::vector<float> dc (2000, 0.25f);
    // At ratio 2 the sinc alone reads (blend 1); at 1.005 a third of it.
    for (const double a : { 1.0, 1.005, 1.3, 1.99, 3.7 })
    {
        SCOPED_TRACE (a);
        const auto r = configured (a, a == 1.005 ? a : 2.0);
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
    const auto loop = sine (64, 4.0 / 64.0);
    std::copy (loop.begin(), loop.end(), x.begin() + 50);
    std::vector<float> held (164, 100.0f);
    std::fill (held.begin() + 50, held.begin() + 114, 0.5f);

    for (const double a : { 1.0, 1.4 })
    {
        SCOPED_TRACE (a);
        const auto r = configured (a, 2.0);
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
    const auto r = configured (100.0, 100.0);
    EXPECT_NEAR (r.read (x.data(), x.data(), 150.5, 100, 200, 100).left, sum / 100.0, 1e-6);
    EXPECT_NE (r.read (x.data(), x.data(), 150.5, 100, 200, -1).left, (float) (sum / 100.0))
        << "a region that does not loop is filtered, not averaged";
}

TEST (SincResampler, StereoReadsEachChannelAndMonoReadsOnce)
{
    const auto left = sine (500, 0.01), right = sine (500, 0.03, 0.25);
    for (const double a : { 1.0, 1.6 })
    {
        SCOPED_TRACE (a);
        const auto r = configured (a, 2.0);
        const auto both = r.read (left.data(), right.data(), 250.4, 0, 500, -1);
        const auto mono = r.read (right.data(), right.data(), 250.4, 0, 500, -1);
        EXPECT_EQ (both.left, r.read (left.data(), left.data(), 250.4, 0, 500, -1).left);
        EXPECT_EQ (both.right, mono.left);
        EXPECT_EQ (mono.right, mono.left);
    }
}
} // namespace
} // namespace nodewharf
