/*
 * Measures how long each test-equipment kernel takes to process one block, using Google Benchmark.
 * Each benchmark builds a voice, prepares it at the sample rate, fills a parameter array and its
 * input buffers, and only then enters the timed loop, so setup is not counted. The loop passes the
 * same buffers on every iteration, while the voice carries its state from one call to the next.
 * Items are counted in samples, so the reported rate is samples per second for one voice.
 */
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "dsp/Analyzer2107.h"
#include "dsp/Filter3550.h"
#include "dsp/LockInAmplifier.h"
#include "dsp/NoiseGenerator1405.h"
#include "dsp/SineRandom1024.h"
#include "dsp/TrioGenerator.h"
#include "dsp/VintageScope.h"
#include "dsp/WaveAnalyzer3581.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

using namespace nodewharf;

// Per-sample cost of the test-equipment kernels, one module voice each, at 48 kHz, in blocks of 64 on a
// 440 Hz input, with the settings that cost most: the square at 440 Hz (step table and additive crossfaded
// in), pink noise under the servo, a noise band, the 8x filters, a repeat sweep with AFC, the band-pass
// amplifier.
namespace
{
// Shared by the test tone and the prepare calls, so the tone has its stated frequency at the rate
// the voices run at.
constexpr double fs = 48000.0;
// Must stay a compile-time constant, because it also sizes the plain bool arrays below.
constexpr int block = 64;

// The phase is computed from the index alone, so each call returns the same samples, starting at 0
// and staying within 0.4 either way.
std::vector<float> toneBlock()
{
    std::vector<float> x (block);
    for (int i = 0; i < block; ++i)
        x[(size_t) i] = 0.4f * (float) std::sin (2.0 * 3.14159265358979323846 * 440.0 * i / fs);
    return x;
}

// The benchmark argument goes into the third parameter and picks the waveform. Pitch and
// modulation inputs are held constant, so the runs differ only in that choice.
void BM_TrioGenerator (benchmark::State& state)
{
    TrioGeneratorState voice;
    trioGeneratorPrepare (voice, fs);
    // The kernel receives only a pointer, so the array takes its length from paramCount. Values
    // are positional: too many would not compile, but too few would silently leave the last ones
    // at zero.
    std::array<float, trioAg203Module::paramCount> v { 330.0f, 0.0f, (float) state.range (0), 0.5f, 0.0f };
    const std::vector<float> note (block, 60.0f), fm (block, 0.0f);
    // A plain array, because std::vector<bool> packs its bits and cannot supply a bool pointer.
    // The empty braces set every sample to false.
    bool gate[block] {};
    std::vector<float> out (block);
    for (auto _ : state)
    {
        trioGeneratorProcessBlock (voice, v.data(), note.data(), fm.data(), gate, out.data(), block);
        // Passing the buffer's address makes its contents observable, so the compiler cannot drop
        // the kernel's writes as unused.
        benchmark::DoNotOptimize (out.data());
    }
    state.SetItemsProcessed (state.iterations() * block);
}

void BM_NoiseGenerator1405 (benchmark::State& state)
{
    // The state is held on the heap, so its size does not matter to the stack.
    auto voice = std::make_unique<NoiseGenerator1405State>();
    noiseGenerator1405Prepare (*voice, fs, 1405u);
    std::array<float, bk1405Module::paramCount> v { 2.0f, -12.0f, 3.0f, 0.7f, 0.0f };
    const auto ext = toneBlock();
    const std::vector<float> compr (block, 0.0f);
    bool stop[block] {};
    // The kernel writes three signals, and each needs its own full block of memory even though
    // only the first is handed to the benchmark library.
    std::vector<float> out (block), gen (block), gr (block);
    for (auto _ : state)
    {
        noiseGenerator1405ProcessBlock (*voice, ext.data(), compr.data(), false, stop, v.data(), out.data(),
                                        gen.data(), gr.data(), block);
        benchmark::DoNotOptimize (out.data());
    }
    state.SetItemsProcessed (state.iterations() * block);
}

// The argument is placed in the second parameter and selects the signal. The other values stay
// fixed, so the registered runs can be compared directly.
void BM_SineRandom1024 (benchmark::State& state)
{
    auto voice = std::make_unique<SineRandom1024State>();
    sineRandom1024Prepare (*voice, fs, 1024u);
    std::array<float, bk1024Module::paramCount> v {
        440.0f, (float) state.range (0), 0.0f, 0.5f, 0.0f, -12.0f, 3.0f, 0.0f
    };
    const std::vector<float> note (block, 60.0f), fm (block, 0.0f), compr (block, 0.0f);
    bool reset[block] {};
    std::vector<float> out (block), env (block);
    for (auto _ : state)
    {
        sineRandom1024ProcessBlock (*voice, note.data(), fm.data(), reset, compr.data(), false, v.data(),
                                    out.data(), env.data(), block);
        benchmark::DoNotOptimize (out.data());
    }
    state.SetItemsProcessed (state.iterations() * block);
}

void BM_Analyzer2107 (benchmark::State& state)
{
    auto voice = std::make_unique<Analyzer2107State>();
    analyzer2107Prepare (*voice, fs);
    std::array<float, bk2107Module::paramCount> v { 1000.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    const auto in = toneBlock();
    const std::vector<float> freq (block, 0.0f);
    std::vector<float> out (block);
    for (auto _ : state)
    {
        analyzer2107ProcessBlock (*voice, in.data(), v.data(), freq.data(), out.data(), block);
        benchmark::DoNotOptimize (out.data());
    }
    // One iteration is one call of 64 samples, so 1000 iterations count as 64000 items.
    state.SetItemsProcessed (state.iterations() * block);
}

void BM_Filter3550 (benchmark::State& state)
{
    auto voice = std::make_unique<Filter3550State>();
    filter3550Prepare (*voice, fs);
    std::array<float, krohnHite3550Module::paramCount> v { 200.0f, 2000.0f, 2.0f, 0.0f, 0.0f };
    const auto in = toneBlock();
    const std::vector<float> hp (block, 0.0f), lp (block, 0.0f);
    std::vector<float> out (block);
    for (auto _ : state)
    {
        filter3550ProcessBlock (*voice, in.data(), v.data(), hp.data(), lp.data(), out.data(), block);
        benchmark::DoNotOptimize (out.data());
    }
    state.SetItemsProcessed (state.iterations() * block);
}

void BM_VintageScope (benchmark::State& state)
{
    auto voice = std::make_unique<VintageScopeState>();
    vintageScopePrepare (*voice, fs);
    std::array<float, vintageScopeModule::paramCount> v { 0.001f, 1.0f, 0.75f, 0.0f, 0.0f, 0.0f, 0.0f };
    const auto y = toneBlock();
    const std::vector<float> x (block, 0.0f);
    bool trig[block] {};
    for (auto _ : state)
    {
        vintageScopeProcessBlock (*voice, y.data(), x.data(), false, trig, v.data(), block);
        // This kernel has no output buffer. Its result stays in the voice, so the trace inside the
        // state is what has to be kept observable.
        benchmark::DoNotOptimize (voice->traceY.data());
    }
    state.SetItemsProcessed (state.iterations() * block);
}

void BM_WaveAnalyzer3581 (benchmark::State& state)
{
    auto voice = std::make_unique<WaveAnalyzer3581State>();
    waveAnalyzer3581Prepare (*voice, fs);
    std::array<float, hp3581aModule::paramCount> v { 440.0f, 3.0f,    0.0f, 1.0f, 0.0f, 0.0f, 0.5f,
                                                     1.0f,   1000.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.25f };
    const auto in = toneBlock();
    const std::vector<float> note (block, 60.0f), fm (block, 0.0f);
    // One all-false array serves three separate inputs of the call below, which works as long as
    // the kernel only reads them.
    bool low[block] {};
    std::array<std::vector<float>, hp3581aModule::outputCount> outs;
    std::array<float*, hp3581aModule::outputCount> pointers {};
    for (size_t k = 0; k < outs.size(); ++k)
    {
        // Resize before taking the address: a later resize could reallocate the buffer and leave a
        // dangling pointer in the table.
        outs[k].resize (block);
        pointers[k] = outs[k].data();
    }
    for (auto _ : state)
    {
        waveAnalyzer3581ProcessBlock (*voice, in.data(), note.data(), fm.data(), v.data(), low, false, low,
                                      low, pointers.data(), block);
        // The table's address is enough, since every output buffer can be reached through it.
        benchmark::DoNotOptimize (pointers.data());
    }
    state.SetItemsProcessed (state.iterations() * block);
}

void BM_LockInAmplifier (benchmark::State& state)
{
    auto voice = std::make_unique<LockIn124State>();
    lockInAmplifierPrepare (*voice, fs);
    std::array<float, par124aModule::paramCount> v { 440.0f, 0.0f, 10.0f, 1.0f, 0.0f, 0.1f, 1.0f, -6.0f };
    const auto in = toneBlock();
    const std::vector<float> ref (block, 0.0f), freq (block, 0.0f);
    // Four separate outputs, so that no result overwrites another within a call.
    std::vector<float> mon (block), mix (block), dc (block), refOut (block);
    for (auto _ : state)
    {
        lockInAmplifierProcessBlock (*voice, in.data(), ref.data(), false, freq.data(), v.data(), mon.data(),
                                     mix.data(), dc.data(), refOut.data(), block);
        benchmark::DoNotOptimize (dc.data());
    }
    state.SetItemsProcessed (state.iterations() * block);
}
} // namespace

// Sine, then the square.
BENCHMARK (BM_TrioGenerator)->Arg (0)->Arg (1);
BENCHMARK (BM_NoiseGenerator1405);
// Sine, the 300 Hz band, wide noise.
BENCHMARK (BM_SineRandom1024)->Arg (0)->Arg (4)->Arg (5);
// The functions from here on never read state.range, so each is registered once without an
// argument.
BENCHMARK (BM_Analyzer2107);
BENCHMARK (BM_Filter3550);
BENCHMARK (BM_VintageScope);
BENCHMARK (BM_WaveAnalyzer3581);
BENCHMARK (BM_LockInAmplifier);
