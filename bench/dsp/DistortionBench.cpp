/*
 * Times distortion, ring and level kernels on fixed sine blocks. Each benchmark prepares its state
 * once, before the loop, and keeps it across iterations, so the figures describe a kernel already
 * in motion and leave out its set-up. The decimator, follower and waveshaper are called frame by
 * frame, the ring modulator and diode once per block. An item is one frame, both channels
 * together.
 */
#include "BenchSignals.h"

#include "dsp/Decimator.h"
#include "dsp/Diode.h"
#include "dsp/EnvelopeFollower.h"
#include "dsp/RingModulator.h"
#include "dsp/Waveshaper.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

// Per-sample cost of the distortion, ring and level kernels at 48 kHz, per module (both channels). Each
// iteration is one block of 512 frames, through the per-sample tick and through the block entry point.
namespace
{
using namespace nodewharf;

constexpr double rate = 48000.0;
constexpr int blockSize = 512;

std::vector<float> testSignal (double hz)
{
    // The block is replayed on every iteration and need not hold whole periods: 440 Hz gives 440 *
    // 512 / 48000 = 4.69, so the wave jumps at each restart.
    return bench::sineBlock (hz, 0.7f, rate, blockSize);
}

void BM_DecimatorTick (benchmark::State& state)
{
    DecimatorState decimator;
    decimatorPrepare (decimator, rate);
    const WorkingParameters p { 8000.0f, 10.0f, 0.3f, 0.8f, 1.0f, 0.0f };
    const auto signal = testSignal (440.0);
    // The right channel gets the left one inverted, so the two carry different values.
    for (auto _ : state)
        for (const float x : signal)
            benchmark::DoNotOptimize (decimatorTick (decimator, x, -x, p, nullptr));
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_DecimatorTick);

void BM_RingModulatorBlock (benchmark::State& state)
{
    RingModulatorState ring;
    ringModulatorPrepare (ring, rate);
    const WorkingParameters p { 120.0f, 0.0f, 0.3f, 0.25f, 0.7f, 0.0f };
    const auto signal = testSignal (440.0);
    std::vector<float> outL (blockSize), outR (blockSize);
    for (auto _ : state)
    {
        // Both inputs may share one buffer because the results go to buffers of their own, which
        // leaves the signal unchanged for the next iteration.
        ringModulatorProcessBlock (ring, p, signal.data(), signal.data(), nullptr, outL.data(), outR.data(),
                                   blockSize);
        benchmark::DoNotOptimize (outL.data());
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_RingModulatorBlock);

void BM_EnvelopeFollowerTick (benchmark::State& state)
{
    EnvelopeFollowerState follower;
    envelopeFollowerPrepare (follower, rate);
    // The argument becomes the last value, 0 or 1, while the other five stay fixed.
    const WorkingParameters p { 0.01f, 0.12f, 0.0f, -18.0f, 1.0f, (float) state.range (0) };
    const auto signal = testSignal (110.0);
    for (auto _ : state)
        for (const float x : signal)
            benchmark::DoNotOptimize (envelopeFollowerTick (follower, x, x, p));
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_EnvelopeFollowerTick)->Arg (0)->Arg (1);

void BM_WaveshaperTick (benchmark::State& state)
{
    WaveshaperState shaper;
    waveshaperPrepare (shaper, rate);
    const WaveshaperSettings settings { 0.58f, 0.36f, 0.7f, 0.54f, state.range (0) != 0 };
    const auto left = testSignal (440.0);
    const auto right = testSignal (660.0);
    for (auto _ : state)
        for (int i = 0; i < blockSize; ++i)
        {
            // The tick works on l and r in place, so it gets copies; the source blocks must keep
            // their values for the next iteration.
            float l = left[(size_t) i], r = right[(size_t) i];
            waveshaperTick (shaper, l, r, settings, false);
            benchmark::DoNotOptimize (l);
            benchmark::DoNotOptimize (r);
        }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_WaveshaperTick)->Arg (0)->Arg (1);

// Per render quality (2x, 8x, 16x; the default is 1), with a stereo input (both channels run) and a mono
// one (only the left channel runs, copied right).
void BM_DiodeBlock (benchmark::State& state)
{
    auto diode = std::make_unique<DiodeState>();
    diodePrepare (*diode, rate, 0, 19000.0f, (int) state.range (0));
    const bool mono = state.range (1) != 0;
    const auto left = testSignal (440.0);
    // Mono here means equal samples, not a shared pointer: right is then a copy of left in its own
    // buffer.
    const auto right = mono ? left : testSignal (660.0);
    std::vector<float> outL (blockSize), outR (blockSize);
    for (auto _ : state)
    {
        diodeProcessBlock (*diode, 2.0f, true, left.data(), right.data(), outL.data(), outR.data(),
                           blockSize);
        benchmark::DoNotOptimize (outL.data());
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
// Six runs: each of the three qualities with stereo and with mono input.
BENCHMARK (BM_DiodeBlock)->ArgsProduct ({ { 0, 1, 2 }, { 0, 1 } });
} // namespace
