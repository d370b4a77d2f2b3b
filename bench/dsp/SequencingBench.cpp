#include "dsp/SequencerClock.h"

#include <benchmark/benchmark.h>

using namespace nodewharf;

// Per-sample cost of the sequencing kernels, one module voice each.
namespace
{
constexpr double fs = 48000.0;

void BM_SequencerClockFree (benchmark::State& state)
{
    SequencerClock clock;
    for (auto _ : state)
        benchmark::DoNotOptimize (
            clock.tick (fs, 8.0, 16, playDirection::forward, 0.5f, true, false, false, false, nullptr));
    state.SetItemsProcessed (state.iterations());
}

void BM_SequencerClockPosition (benchmark::State& state)
{
    SequencerClock clock;
    double beats = 0.0;
    for (auto _ : state)
    {
        beats += 120.0 / (60.0 * fs);
        const auto p = clockPositionAt (beats, 0.25, true, false);
        benchmark::DoNotOptimize (
            clock.tick (fs, 0.0, 16, playDirection::pendulum, 0.5f, true, false, false, false, &p));
    }
    state.SetItemsProcessed (state.iterations());
}

void BM_SequencerClockAdvance (benchmark::State& state)
{
    SequencerClock clock;
    int i = 0;
    for (auto _ : state)
    {
        clock.advance (8.0 / fs, 16, playDirection::forward, true, false, false, false, nullptr,
                       (i++ & 63) == 0);
        benchmark::DoNotOptimize (clock.step);
    }
    state.SetItemsProcessed (state.iterations());
}
} // namespace

BENCHMARK (BM_SequencerClockFree);
BENCHMARK (BM_SequencerClockPosition);
BENCHMARK (BM_SequencerClockAdvance);
