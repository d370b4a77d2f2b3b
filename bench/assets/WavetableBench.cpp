/*
 * Times one wavetable read per sample against a plain wrapping read, and times building a whole
 * table. Both read benchmarks sum a block of samples while stepping the phase by the same amount,
 * so their per-sample rates can be compared. The construction benchmark counts frames instead.
 */
#include "assets/FactoryWavetables.h"

#include <benchmark/benchmark.h>

using namespace nodewharf;

namespace
{
constexpr int blockSize = 512;

// The reference: the same Catmull-Rom read on a plain cycle, wrapping every index instead of using guards.
float wrappingRead (const float* cycle, int length, double phase)
{
    // Needs phase in [0, 1): p1 is read at i without wrapping, so a phase of 1 would index one
    // past the cycle.
    const double position = length * phase;
    const int i = (int) position;
    const float t = (float) (position - i);
    // Adding length first keeps the left side of % from going negative: with i = 0 and length 8,
    // p0 is cycle[7], where -1 % 8 would give -1.
    const float p0 = cycle[(i - 1 + length) % length], p1 = cycle[i], p2 = cycle[(i + 1) % length],
                p3 = cycle[(i + 2) % length];
    // The cubic passes through its middle points: t = 0 gives p1, and at t = 1 the terms cancel to
    // p2.
    return p1
           + 0.5f * t
                 * ((p2 - p0)
                    + t * ((2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) + t * (3.0f * (p1 - p2) + p3 - p0)));
}

void BM_WrappingReadReference (benchmark::State& state)
{
    const auto& table = *getBuiltInWavetable (WavetableBank::talkbox);
    const float* cycle = table.levels[3].samples.data() + 1;
    double phase = 0.0;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int n = 0; n < blockSize; ++n)
        {
            sum += wrappingRead (cycle, table.levels[3].length, phase);
            phase += 0.0137;
            // One subtraction is enough because the step is below 1: 0.9864 + 0.0137 becomes
            // 0.0001.
            phase -= phase >= 1.0 ? 1.0 : 0.0;
        }
        // Uses the sum, so the compiler cannot drop the reads being timed.
        benchmark::DoNotOptimize (sum);
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}

void BM_ReadWavetableSample (benchmark::State& state)
{
    const auto& table = *getBuiltInWavetable (WavetableBank::talkbox);
    // Argument 0: both fractions 0 (one level, one frame); 1: both blended (four reads of four points).
    const bool blended = state.range (0) != 0;
    const FractionalIndex frame { 7, blended ? 0.3f : 0.0f }, level { 3, blended ? 0.6f : 0.0f };
    double phase = 0.0;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int n = 0; n < blockSize; ++n)
        {
            sum += readWavetableSample (table, phase, frame, level);
            phase += 0.0137;
            phase -= phase >= 1.0 ? 1.0 : 0.0;
        }
        benchmark::DoNotOptimize (sum);
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}

void BM_ConstructWavetable (benchmark::State& state)
{
    const auto frames = (size_t) state.range (0);
    const auto& source = getBuiltInWavetable (WavetableBank::vowelOrbit)->samples;
    std::vector<float> samples (frames * wavetableFrameSize);
    // Repeats the source from its start when more samples are wanted than it holds.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = source[i % source.size()];
    for (auto _ : state)
        benchmark::DoNotOptimize (Wavetable ("bench", samples));
    // Counting frames makes the runs of 1 and 256 frames comparable per frame.
    state.SetItemsProcessed (state.iterations() * (int64_t) frames);
}
} // namespace

BENCHMARK (BM_WrappingReadReference);
BENCHMARK (BM_ReadWavetableSample)->Arg (0)->Arg (1);
BENCHMARK (BM_ConstructWavetable)->Arg (1)->Arg (256)->Unit (benchmark::kMillisecond);
