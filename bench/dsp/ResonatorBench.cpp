#include "dsp/Resonator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

// Per-sample cost of the resonator at 48 kHz on a two-channel signal that never falls silent, through its
// block entry point, in each material at the default settings, with Swirl off and on.
namespace
{
using namespace nodewharf;

constexpr int blockSize = 512;

/** Arguments: material (0..8) and Swirl (0 off, 1 on). */
void BM_Resonator (benchmark::State& state)
{
    auto resonator = std::make_unique<ResonatorState>();
    resonatorPrepare (*resonator, 48000.0);
    ResonatorParameters parameters;
    parameters.material = (int32_t) state.range (0);
    parameters.swirl = state.range (1) == 1;
    std::vector<float> source (blockSize), left (blockSize), right (blockSize);
    for (int n = 0; n < blockSize; ++n)
        source[(size_t) n] = 0.3f * (float) std::sin (0.057 * n) + 0.1f * (float) std::sin (0.31 * n);
    for (auto _ : state)
    {
        left = source;
        right = source;
        resonatorProcessBlock (*resonator, left.data(), right.data(), parameters, blockSize);
        benchmark::DoNotOptimize (left.data());
    }
    state.counters["ns per sample"] = benchmark::Counter (
        blockSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}
BENCHMARK (BM_Resonator)->ArgsProduct ({ { 0, 1, 2, 3, 4, 5, 6, 7, 8 }, { 0, 1 } });
} // namespace
