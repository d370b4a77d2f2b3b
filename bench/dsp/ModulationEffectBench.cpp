#include "dsp/Phaser.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// Per-sample cost of the swept modulation effects at 48 kHz, per module (both channels). Each iteration is
// one block of 512 frames.
namespace
{
using namespace nodewharf;

constexpr double rate = 48000.0;
constexpr int blockSize = 512;

std::vector<float> testSignal (double hz)
{
    std::vector<float> signal (blockSize);
    for (int n = 0; n < blockSize; ++n)
        signal[(size_t) n] = 0.5f * (float) std::sin (2.0 * 3.141592653589793 * hz * n / rate);
    return signal;
}

void BM_PhaserBlock (benchmark::State& state)
{
    PhaserState phaser;
    phaserPrepare (phaser, rate);
    const PhaserSettings settings { 0.4f, 0.75f, 0.25f, 0.5f, (int) state.range (0), true };
    const auto left = testSignal (440.0);
    const auto right = testSignal (550.0);
    std::vector<float> outL (blockSize), outR (blockSize);
    for (auto _ : state)
    {
        phaserProcessBlock (phaser, settings, left.data(), right.data(), outL.data(), outR.data(), blockSize);
        benchmark::DoNotOptimize (outL.data());
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_PhaserBlock)->Arg (8)->Arg (16);
} // namespace
