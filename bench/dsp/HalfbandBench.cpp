/*
 * Runs the same noise through a two-stage upsampler and its matching downsampler, once in calls of
 * one sample and once in calls of 64. Both count base-rate samples as items, so their rates
 * compare directly and the gap is the overhead of short calls.
 */
#include "dsp/HalfbandOversampler.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace nodewharf;

// One channel raised to four times the rate and lowered again, per base-rate sample, as the ladder filter
// runs it: one sample at a time, and a block of 64 at once.
namespace
{
const std::vector<float>& noise()
{
    // Filled on the first call and then shared; the fixed seed gives both benchmarks the same
    // input on each run.
    static const auto samples = []
    {
        std::mt19937 random (1);
        std::uniform_real_distribution<float> values (-1.0f, 1.0f);
        std::vector<float> v (4096);
        for (auto& x : v)
            x = values (random);
        return v;
    }();
    return samples;
}

struct FourTimes
{
    const HalfbandDesigns& designs = halfbandDesigns();
    HalfbandStageState up1, up2, down2, down1;

    // For n input samples, twice needs room for 2n and fourTimes for 4n. The first downward stage
    // may overwrite twice because the second upward stage has already consumed it.
    void run (const float* in, float* out, int n, float* twice, float* fourTimes) noexcept
    {
        halfbandUp (designs[(size_t) halfbandUpDesign (0)], up1, in, twice, n);
        halfbandUp (designs[(size_t) halfbandUpDesign (1)], up2, twice, fourTimes, 2 * n);
        halfbandDown (designs[(size_t) halfbandDownDesign (2)], down2, fourTimes, twice, 2 * n);
        halfbandDown (designs[(size_t) halfbandDownDesign (1)], down1, twice, out, n);
    }
};

void BM_HalfbandFourTimesPerSample (benchmark::State& state)
{
    FourTimes chain;
    const auto& input = noise();
    float twice[2], fourTimes[4], out = 0.0f;
    size_t i = 0;
    for (auto _ : state)
    {
        chain.run (&input[i++ % input.size()], &out, 1, twice, fourTimes);
        benchmark::DoNotOptimize (out);
    }
    state.SetItemsProcessed (state.iterations());
}

void BM_HalfbandFourTimesBlock64 (benchmark::State& state)
{
    FourTimes chain;
    const auto& input = noise();
    float twice[128], fourTimes[256], out[64];
    size_t i = 0;
    for (auto _ : state)
    {
        chain.run (&input[i], out, 64, twice, fourTimes);
        benchmark::DoNotOptimize (out[63]);
        // Starts run 0, 64, up to 3968 and then wrap, as 4096 - 64 = 4032, so a read of 64 never
        // passes the end.
        i = (i + 64) % (input.size() - 64);
    }
    state.SetItemsProcessed (64 * state.iterations());
}
} // namespace

BENCHMARK (BM_HalfbandFourTimesPerSample);
BENCHMARK (BM_HalfbandFourTimesBlock64);
