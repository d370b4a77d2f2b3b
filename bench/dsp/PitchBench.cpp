#include "dsp/FrequencyShifter.h"
#include "dsp/PitchRelay.h"
#include "dsp/PitchShifter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

// Per-sample cost of the pitch kernels at 48 kHz on a two-channel signal, through their block entry points.
// Each iteration is one block of 512 samples; the spectral modes do their frame work once per 384 samples, so
// their figure is an average over many hops.
namespace
{
using namespace nodewharf;

constexpr double rate = 48000.0;
constexpr int blockSize = 512;

struct TestSignal
{
    TestSignal()
        : left (blockSize)
        , right (blockSize)
        , outL (blockSize)
        , outR (blockSize)
    {
        for (int n = 0; n < blockSize; ++n)
        {
            left[(size_t) n] = 0.3f * (float) std::sin (0.057 * n) + 0.1f * (float) std::sin (0.31 * n);
            right[(size_t) n] = 0.3f * (float) std::sin (0.043 * n) + 0.1f * (float) std::sin (0.27 * n);
        }
    }
    std::vector<float> left, right, outL, outR;
};

void setPerSampleCounter (benchmark::State& state)
{
    state.counters["ns per sample"] = benchmark::Counter (
        blockSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}

/** Argument: regeneration off (0) or at 0.6 (1). */
void BM_FrequencyShifter (benchmark::State& state)
{
    FrequencyShifterState shifter;
    frequencyShifterPrepare (shifter, rate);
    TestSignal signal;
    const FrequencyShifterTargets targets { 50.0f, 0.6f * (float) state.range (0), 1.0f };
    for (auto _ : state)
    {
        frequencyShifterProcessBlock (shifter, signal.left.data(), signal.right.data(), targets, 0.0f, 0.0f,
                                      signal.outL.data(), signal.outR.data(), blockSize);
        benchmark::DoNotOptimize (signal.outL.data());
    }
    setPerSampleCounter (state);
}
BENCHMARK (BM_FrequencyShifter)->Arg (0)->Arg (1);

/** Arguments: mode (0 Live, 1 Quality, 2 Balanced) and formants (0 off, 1 preserved, 2 shifted by +3). */
void BM_PitchShifter (benchmark::State& state)
{
    auto shifter = std::make_unique<PitchShifterState>();
    pitchShifterPrepare (*shifter, rate, (uint32_t) state.range (0), nullptr);
    TestSignal signal;
    const bool preserve = state.range (1) == 1;
    const float formantShift = state.range (1) == 2 ? 3.0f : 0.0f;
    for (auto _ : state)
    {
        pitchShifterProcessBlock (*shifter, signal.left.data(), signal.right.data(), 7.0f, preserve, 1.0f,
                                  formantShift, signal.outL.data(), signal.outR.data(), blockSize);
        benchmark::DoNotOptimize (signal.outL.data());
    }
    setPerSampleCounter (state);
}
BENCHMARK (BM_PitchShifter)->ArgsProduct ({ { 0, 1, 2 }, { 0, 1, 2 } });

/** Argument: forward (0) or reverse (1), at the default settings otherwise. */
void BM_PitchRelay (benchmark::State& state)
{
    PitchRelayState relay;
    pitchRelayPrepare (relay, rate, 1u);
    TestSignal signal;
    PitchRelaySettings settings;
    settings.reverse = state.range (0) == 1;
    for (auto _ : state)
    {
        pitchRelayProcessBlock (relay, signal.left.data(), signal.right.data(), settings, signal.outL.data(),
                                signal.outR.data(), blockSize);
        benchmark::DoNotOptimize (signal.outL.data());
    }
    setPerSampleCounter (state);
}
BENCHMARK (BM_PitchRelay)->Arg (0)->Arg (1);
} // namespace
