/*
 * Times note and logic tools by ticking one persistent voice per benchmark with inputs that keep
 * changing, so that the kernels do not settle on one result. Cheap ramps, counters and a small
 * random generator run inside the timed loop and add slightly to the figures, while the sines for
 * the comparator are tabulated first. Most loops handle one sample per iteration; the block form
 * of the quantizer handles 64 and scales its item count to match.
 */
#include "catalogue/entries/NoteUtilityIndexes.h"
#include "dsp/LogicComparator.h"
#include "dsp/MidiRange.h"
#include "dsp/Quantizer.h"
#include "dsp/SampleHold.h"
#include "dsp/SequencerClock.h"
#include "dsp/SequentialSwitch.h"
#include "dsp/SnapshotSwitch.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

using namespace nodewharf;

// Per-sample cost of the note and logic tools, one module voice each, at 48 kHz, on inputs that keep them
// busy: a pitch sweep, a sine against a slower one, clocks every 100 samples.
namespace
{
constexpr double fs = 48000.0;
constexpr int block = 64;

void BM_QuantizerSweep (benchmark::State& state)
{
    QuantizerState voice;
    QuantizerSettings settings;
    settings.sampleRate = fs;
    float pitch = 36.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (quantizerTick (voice, settings, pitch, true));
        // A rise of 60 semitones in steps of 0.0007 takes about 86000 samples, 1.8 seconds, so
        // most ticks stay on the same note and only a few change it.
        pitch = pitch < 96.0f ? pitch + 0.0007f : 36.0f;
    }
    state.SetItemsProcessed (state.iterations());
}

void BM_QuantizerBlock (benchmark::State& state)
{
    QuantizerState voice;
    QuantizerSettings settings;
    settings.sampleRate = fs;
    std::vector<float> pitch (block), note (block), trigger (block);
    float p = 36.0f;
    for (auto _ : state)
    {
        // p lives outside the loop, so the sweep continues across block boundaries. Filling the
        // buffer is timed together with the kernel.
        for (auto& x : pitch)
            x = (p = p < 96.0f ? p + 0.0007f : 36.0f);
        quantizerProcessBlock (voice, settings, pitch.data(), true, note.data(), trigger.data(), block);
        benchmark::DoNotOptimize (note.data());
    }
    state.SetItemsProcessed (state.iterations() * block);
}

void BM_MidiRange (benchmark::State& state)
{
    std::array<float, midiRangeModule::paramCount> v {};
    v[midiRangeModule::noteMin] = 36.0f;
    v[midiRangeModule::noteMax] = 84.0f;
    v[midiRangeModule::velocityMin] = 20.0f;
    v[midiRangeModule::velocityMax] = 110.0f;
    v[midiRangeModule::mode] = 1.0f;
    MidiRangeState voice;
    float note = 20.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (midiRangeModuleTick (voice, v.data(), 0xAB5, { note, 1.0f, 0.7f }));
        // From 20 to 100 the sweep passes both limits: roughly 1600 samples below 36, 4800 within
        // the range and 1600 above 84.
        note = note < 100.0f ? note + 0.01f : 20.0f;
    }
    state.SetItemsProcessed (state.iterations());
}

void BM_LogicComparator (benchmark::State& state)
{
    // The inputs are made beforehand so that the sines are not timed with the kernel.
    constexpr int length = 4096;
    std::vector<float> a (length), b (length);
    for (int i = 0; i < length; ++i)
    {
        a[(size_t) i] = (float) std::sin (0.01 * i);
        b[(size_t) i] = (float) std::sin (0.0037 * i);
    }
    LogicState voice;
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (
            logicComparatorTick (voice, a[i], b[i], logicOperation::xorGate, 0.2f, 0.05f, fs));
        // Wraps without a division, which works only while length is a power of two: 4095 + 1 =
        // 4096, and 4096 & 4095 = 0.
        i = (i + 1) & (length - 1);
    }
    state.SetItemsProcessed (state.iterations());
}

void BM_SampleHold (benchmark::State& state)
{
    SampleHoldState voice;
    int i = 0;
    for (auto _ : state)
    {
        // Taken before i++ in the call below, so clock and value belong to the same sample. The
        // value is a ramp from 0 to 255, so successive clocks meet different values.
        const bool clock = (i % 100) < 50;
        benchmark::DoNotOptimize (sampleHoldTick (voice, monoCableSample ((float) (i++ & 255)), clock, false,
                                                  sampleHoldMode::sample, 0.0f, false, fs));
    }
    state.SetItemsProcessed (state.iterations());
}

void BM_SequentialSwitch (benchmark::State& state)
{
    SwitchState voice;
    int i = 0;
    for (auto _ : state)
    {
        // High for 50 samples and low for 50, so there is a rising edge, and with it a step to
        // take, once per 100 samples.
        const bool clock = (i++ % 100) < 50;
        benchmark::DoNotOptimize (
            sequentialSwitchTick (voice, clock, false, false, 0.0f, 8, playDirection::pendulum, fs));
    }
    state.SetItemsProcessed (state.iterations());
}

void BM_SnapshotSwitchTriggers (benchmark::State& state)
{
    SnapshotSwitchState voice;
    uint64_t levels = 0;
    for (auto _ : state)
    {
        // Unsigned arithmetic wraps modulo 2 to the 64th, giving a new pseudo-random word per
        // call.
        levels = levels * 6364136223846793005ull + 1442695040888963407ull;
        // The top 16 bits become 16 trigger levels; the low bits of such a generator repeat after
        // short periods. The first call passes 5125, which is bits 0, 2, 10 and 12.
        benchmark::DoNotOptimize (snapshotSwitchRisingTriggers (voice, levels >> 48));
    }
    state.SetItemsProcessed (state.iterations());
}
} // namespace

BENCHMARK (BM_QuantizerSweep);
BENCHMARK (BM_QuantizerBlock);
BENCHMARK (BM_MidiRange);
BENCHMARK (BM_LogicComparator);
BENCHMARK (BM_SampleHold);
BENCHMARK (BM_SequentialSwitch);
BENCHMARK (BM_SnapshotSwitchTriggers);
