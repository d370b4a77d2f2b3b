#include "dsp/TapEcho.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

// Per-sample cost of the Tap Echo at 48 kHz, per module (both channels), with the default pattern (five
// audible taps) and with all sixteen taps in pendulum mode. One frame per call, as the engine calls it; each
// iteration is one block of 512 frames.
namespace
{
using namespace nodewharf;

constexpr double rate = 48000.0;
constexpr int blockSize = 512;

void BM_TapEchoTick (benchmark::State& state)
{
    TapEchoSettings settings;
    settings.levels = { 0.8f, 0, 0, 0.5f, 0, 0, 0.35f, 0, 0.6f, 0, 0, 0, 0.3f, 0, 0, 0 };
    const bool everyTap = state.range (0) != 0;
    if (everyTap)
    {
        settings.levels.fill (0.5f);
        settings.pendulum = 1;
    }
    auto echo = std::make_unique<TapEchoState>();
    tapEchoPrepare (*echo, rate, settings);
    std::vector<float> signal (blockSize);
    for (int n = 0; n < blockSize; ++n)
        signal[(size_t) n] = 0.5f * (float) std::sin (0.05 * n);
    for (auto _ : state)
    {
        TapEcho::beginBlock (*echo, true, false);
        for (const float x : signal)
        {
            float l = x, r = -x;
            tapEchoTick (*echo, l, r, settings, true);
            benchmark::DoNotOptimize (l);
            benchmark::DoNotOptimize (r);
        }
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_TapEchoTick)->Arg (0)->Arg (1);
} // namespace
