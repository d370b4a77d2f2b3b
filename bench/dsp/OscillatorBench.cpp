#include "assets/FactoryWavetables.h"
#include "dsp/ComplexOscillator.h"
#include "dsp/NoteIncrement.h"
#include "dsp/WavetableOscillator.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

// Per-sample cost of the complex and wavetable oscillators at 48 kHz. The references in the same run: the
// complex oscillator with only SIN read (morph, AM and SQR skipped), and the wavetable oscillator on its
// cached note, against one whose pitch moves every sample and one whose PM moves the level. Each iteration
// is one block of 512 samples. Then the carrier increments of a moving note, one by one and in lanes.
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

/** The carrier increments of a note that moves every sample (a vibrato of a semitone), one by one
    (argument 0) and through the block form over spans of 64 (argument 1). */
void BM_CarrierIncrementsOfAMovingNote (benchmark::State& state)
{
    constexpr int span = 64;
    std::array<float, blockSize> notes;
    for (int n = 0; n < blockSize; ++n)
        notes[(size_t) n] = 57.0f + std::sin ((float) n * 0.05f);
    std::array<double, blockSize> increments;
    const bool block = state.range (0) != 0;
    for (auto _ : state)
    {
        if (block)
            for (int start = 0; start < blockSize; start += span)
                carrierIncrementBlock (notes.data() + start, rate, increments.data() + start, span);
        else
            for (int n = 0; n < blockSize; ++n)
                increments[(size_t) n] = carrierIncrement (notes[(size_t) n], rate);
        benchmark::DoNotOptimize (increments.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}

BENCHMARK (BM_ComplexOscillatorAllOutputs);
BENCHMARK (BM_ComplexOscillatorSineOnly);
BENCHMARK (BM_WavetableOscillatorCachedNote);
BENCHMARK (BM_WavetableOscillatorMovingPitch);
BENCHMARK (BM_WavetableOscillatorMovingPhase);
BENCHMARK (BM_CarrierIncrementsOfAMovingNote)->Arg (0)->Arg (1);
