/*
 * Feeds stereo sine tones to four effects, replaying the same 512 frames in each iteration while
 * the effect's state runs on. Items are frames rather than single channel samples, so a figure
 * covers left and right together. The phaser, echo and chorus are called once per block, the
 * flanger once per frame, and each benchmark's argument changes one setting between its two runs.
 */
#include "BenchSignals.h"

#include "dsp/BbdEcho.h"
#include "dsp/Chorus.h"
#include "dsp/Flanger.h"
#include "dsp/Phaser.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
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
    // At 48 kHz, 512 frames hold about 4.69 cycles of 440 Hz, so the waveform jumps where the
    // replayed block starts again.
    return bench::sineBlock (hz, 0.5f, rate, blockSize);
}

void BM_PhaserBlock (benchmark::State& state)
{
    PhaserState phaser;
    phaserPrepare (phaser, rate);
    // The argument fills the fifth setting, 8 or 16, which is the only difference between the two
    // runs.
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

void BM_FlangerTick (benchmark::State& state)
{
    auto flanger = std::make_unique<FlangerState>();
    flangerInit (*flanger);
    flangerPrepare (*flanger, rate);
    FlangerSettings settings;
    settings.sweep = (float) state.range (0) * 0.5f;
    // Not const, unlike the inputs of the other benchmarks: the tick gets pointers into these
    // buffers and there is no separate output. They are not refilled, so whatever it writes here
    // is the input of the next iteration.
    auto left = testSignal (440.0);
    auto right = testSignal (550.0);
    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
            flangerTick (*flanger, &left[(size_t) i], &right[(size_t) i], 1, settings, -1.0);
        benchmark::DoNotOptimize (left.data());
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_FlangerTick)->Arg (0)->Arg (1);

void BM_BbdEchoBlock (benchmark::State& state)
{
    BbdEchoState echo (rate);
    // The last setting is 0 in the first run and 0.15 in the second.
    const BbdEchoSettings settings { 300.0f, 0.4f, 0.6f, 0.35f, 0.7f, (float) state.range (0) * 0.15f };
    const auto left = testSignal (440.0);
    const auto right = testSignal (550.0);
    std::vector<float> outL (blockSize), outR (blockSize);
    for (auto _ : state)
    {
        bbdEchoProcessBlock (echo, settings, left.data(), right.data(), outL.data(), outR.data(), blockSize);
        benchmark::DoNotOptimize (outL.data());
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_BbdEchoBlock)->Arg (0)->Arg (1);

void BM_ChorusBlock (benchmark::State& state)
{
    ChorusState chorus (rate, 1);
    const int mode = (int) state.range (0);
    const auto left = testSignal (440.0);
    const auto right = testSignal (550.0);
    std::vector<float> outL (blockSize), outR (blockSize);
    for (auto _ : state)
    {
        chorusProcessBlock (chorus, mode, false, 1.0f, 0.05f, 0.5f, left.data(), right.data(), outL.data(),
                            outR.data(), blockSize);
        benchmark::DoNotOptimize (outL.data());
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_ChorusBlock)->Arg (0)->Arg (2);
} // namespace
