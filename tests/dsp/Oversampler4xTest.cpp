#include "SpectrumMeasure.h"
#include "dsp/Oversampler4x.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace nodewharf;

namespace
{
/** The whole 8x chain around a core that passes its input: the resamplers alone. */
double throughChain (OversamplingChain& chain, double x)
{
    auto identity = [] (double v) noexcept { return v; };
    return oversample8x (chain, x, identity);
}
} // namespace

TEST (Oversampler4x, CoreRunsEightTimesPerSample)
{
    OversamplingChain chain;
    int calls = 0;
    auto counting = [&calls] (double v) noexcept
    {
        ++calls;
        return v;
    };
    oversample8x (chain, 1.0, counting);
    EXPECT_EQ (calls, 8);
}

TEST (Oversampler4x, PassesTheAudioBandAtUnity)
{
    constexpr double fs = 48000.0;
    for (const double hz : { 50.0, 1000.0, 10000.0, 18000.0 })
    {
        OversamplingChain chain;
        const double db = test::toneGainDb ([&chain] (float x) { return (float) throughChain (chain, x); },
                                            hz, fs, 4800, 48000);
        EXPECT_NEAR (db, 0.0, 0.05) << hz;
    }
}

TEST (Oversampler4x, RemovesWhatTheCoreAddsAboveNyquist)
{
    // A core that adds a tone at 3.3 times the base rate: the downsampling stages must take it away.
    OversamplingChain chain;
    long step = 0;
    auto adding = [&step] (double v) noexcept
    { return v + std::sin (2.0 * test::measurePi * 3.3 / 8.0 * (double) step++); };
    std::vector<float> out (48000);
    for (auto& y : out)
        y = (float) oversample8x (chain, 0.0, adding);
    EXPECT_LT (20.0 * std::log10 (test::rmsOf (out, 4800, out.size()) + 1e-30), -60.0);
}
