#include "assets/FactoryWavetables.h"
#include "dsp/ComplexOscillator.h"
#include "dsp/WavetableOscillator.h"

#include <benchmark/benchmark.h>

#include <cmath>

// Per-sample cost of the complex and wavetable oscillators at 48 kHz. The references in the same run: the
// complex oscillator with only SIN read (morph, AM and SQR skipped), and the wavetable oscillator on its
// cached note, against one whose pitch moves every sample and one whose PM moves the level. Each iteration
// is one block of 512 samples.
namespace
{
using namespace nodewharf;
namespace co = complexOscillatorModule;
namespace wo = wavetableOscillatorModule;

constexpr double rate = 48000.0;
constexpr int blockSize = 512;

void runComplexOscillator (benchmark::State& state, uint32_t neededOutputs)
{
    ComplexOscillatorState voice;
    complexOscillatorPrepare (voice, rate);
    PhaseModulatorState phaseModulator;
    bool syncHigh = false;
    ComplexOscillatorCaches caches;
    ComplexOscillatorSettings settings;
    settings.fmDepth = 0.3f;
    settings.amDepth = 0.5f;
    ComplexOscillatorInputs inputs;
    inputs.neededOutputs = neededOutputs;
    for (auto _ : state)
        for (int n = 0; n < blockSize; ++n)
            benchmark::DoNotOptimize (
                complexOscillatorTick (voice, phaseModulator, syncHigh, caches, settings, inputs, rate));
    state.SetItemsProcessed (state.iterations() * blockSize);
}

void BM_ComplexOscillatorAllOutputs (benchmark::State& state)
{
    runComplexOscillator (state, ~0u);
}

void BM_ComplexOscillatorSineOnly (benchmark::State& state)
{
    runComplexOscillator (state, 1u << co::sine);
}

enum class WavetableLoad
{
    cachedNote,
    movingPitch,
    movingPhase
};

void runWavetableOscillator (benchmark::State& state, WavetableLoad load)
{
    const auto& table = getBuiltInWavetable (WavetableBank::formants);
    const float parameters[] = { 0.4f, 0.0f, 0.0f };
    WavetableOscillatorValues values;
    wavetableOscillatorPrepare (values, *table, rate, parameters, load == WavetableLoad::movingPitch);
    double phase = 0.0;
    PhaseModulatorState phaseModulator;
    bool syncHigh = false;
    WavetableOscillatorInputs inputs;
    inputs.position = 0.4f;
    if (load == WavetableLoad::movingPitch)
        inputs.patched |= 1u << wo::pitch;
    if (load == WavetableLoad::movingPhase)
        inputs.patched |= 1u << wo::pm;

    float sweep = 0.0f;
    for (auto _ : state)
        for (int n = 0; n < blockSize; ++n)
        {
            sweep = sweep < 1.0f ? sweep + 0.001f : 0.0f;
            inputs.values[wo::pitch] = 48.0f + 24.0f * sweep;
            inputs.values[wo::pm] = (n & 1) != 0 ? 0.6f * sweep : 0.0f;
            benchmark::DoNotOptimize (
                wavetableOscillatorTick (values, *table, phase, phaseModulator, syncHigh, inputs, rate));
        }
    state.SetItemsProcessed (state.iterations() * blockSize);
}

void BM_WavetableOscillatorCachedNote (benchmark::State& state)
{
    runWavetableOscillator (state, WavetableLoad::cachedNote);
}

void BM_WavetableOscillatorMovingPitch (benchmark::State& state)
{
    runWavetableOscillator (state, WavetableLoad::movingPitch);
}

void BM_WavetableOscillatorMovingPhase (benchmark::State& state)
{
    runWavetableOscillator (state, WavetableLoad::movingPhase);
}
} // namespace

BENCHMARK (BM_ComplexOscillatorAllOutputs);
BENCHMARK (BM_ComplexOscillatorSineOnly);
BENCHMARK (BM_WavetableOscillatorCachedNote);
BENCHMARK (BM_WavetableOscillatorMovingPitch);
BENCHMARK (BM_WavetableOscillatorMovingPhase);
