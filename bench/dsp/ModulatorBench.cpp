/*
 * Times control-signal kernels with one voice each, either by one tick per iteration or by blocks
 * of 64 samples. Block runs multiply their item count by 64, so both forms report samples per
 * second and can be compared. Voices are set up before the loop and keep their state through it.
 * Inputs that must move are generated inside the loop, which adds the same kind of small cost to
 * the forms being compared.
 */
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/PadsMotionIndexes.h"
#include "dsp/AdsrEnvelope.h"
#include "dsp/AdvancedLfo.h"
#include "dsp/CvShaper.h"
#include "dsp/RandomModule.h"
#include "dsp/Slew.h"
#include "dsp/SlopePair.h"
#include "dsp/Waveforms.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace nodewharf;

// Per-sample cost of the modulator kernels, one module voice each, at 48 kHz; the block forms over 64
// samples beside the ticks where a kind has one.
namespace
{
constexpr double fs = 48000.0;
constexpr int block = 64;

void BM_RandomModuleGlide (benchmark::State& state)
{
    RandomModuleState voice;
    RandomModuleSettings settings;
    settings.rate = 6.0f;
    settings.loop = 8;
    settings.mutation = 0.2f;
    for (auto _ : state)
        benchmark::DoNotOptimize (
            randomModuleTick (voice, fs, settings, false, false, false, false, nullptr));
    state.SetItemsProcessed (state.iterations());
}

void BM_AdvancedLfo (benchmark::State& state)
{
    std::array<float, AdvancedLfo::pointCount> points {};
    for (int i = 0; i < AdvancedLfo::pointCount; ++i)
        points[(size_t) i] = (float) std::sin (0.05 * i);
    AdvancedLfoVoice voice;
    advancedLfoVoicePrepare (voice, fs, 1);
    AdvancedLfoVoiceSettings settings;
    // At 48 kHz the registered rates give 24000 samples per cycle for 2 Hz and only 96 for 500 Hz,
    // so the second run meets cycle boundaries 250 times as often.
    settings.rateHz = (double) state.range (0);
    // Only a pointer is handed over, so the points array has to stay alive for the whole loop.
    settings.points = points.data();
    for (auto _ : state)
        benchmark::DoNotOptimize (advancedLfoVoiceTick (voice, settings, false, false, nullptr, 0.0));
    state.SetItemsProcessed (state.iterations());
}

void BM_AdvancedLfoRandomShape (benchmark::State& state)
{
    AdvancedLfoVoice voice;
    advancedLfoVoicePrepare (voice, fs, 1);
    AdvancedLfoVoiceSettings settings;
    settings.rateHz = 5.0;
    settings.randomShape = true;
    for (auto _ : state)
        benchmark::DoNotOptimize (advancedLfoVoiceTick (voice, settings, false, false, nullptr, 0.0));
    state.SetItemsProcessed (state.iterations());
}

void BM_SlopePairCascade (benchmark::State& state)
{
    // Entries not set below stay at zero, and the tick reads the whole array through a bare
    // pointer, so it must be paramCount long.
    std::array<float, slopePairModule::paramCount> v {};
    v[slopePairModule::rate] = 3.0f;
    v[slopePairModule::riseA] = 0.3f;
    v[slopePairModule::curveA] = 0.4f;
    v[slopePairModule::levelA] = 1.0f;
    v[slopePairModule::ratioB] = 2.0f;
    v[slopePairModule::riseB] = 0.6f;
    v[slopePairModule::levelB] = 0.8f;
    v[slopePairModule::link] = 1.0f;
    v[slopePairModule::combine] = 3.0f;
    SlopePairState voice;
    slopePairPrepare (voice, fs);
    for (auto _ : state)
        benchmark::DoNotOptimize (slopePairTick (voice, v.data(), {}, {}, false, false, false, nullptr));
    state.SetItemsProcessed (state.iterations());
}

void BM_Slew (benchmark::State& state)
{
    SlewState voice;
    slewInit (voice, fs);
    int i = 0;
    // The target is 5 for 512 samples and then -5 for 512, so the slew keeps being sent in a new
    // direction instead of resting at its goal.
    for (auto _ : state)
        benchmark::DoNotOptimize (slewTick (voice, (i++ & 1023) < 512 ? 5.0f : -5.0f, 0.05f, 0.2f));
    state.SetItemsProcessed (state.iterations());
}

void BM_SlewBlock (benchmark::State& state)
{
    SlewState voice;
    slewInit (voice, fs);
    std::vector<float> in (block), out (block);
    int k = 0;
    for (auto _ : state)
    {
        // Bit 3 of k flips every 8 blocks, and 8 * 64 = 512 samples, the same half period as in
        // the per-sample run. It starts on the low half, and the fill is timed with the slew.
        for (int i = 0; i < block; ++i)
            in[(size_t) i] = (k & 8) != 0 ? 5.0f : -5.0f;
        ++k;
        slewProcessBlock (voice, in.data(), 0.05f, 0.2f, out.data(), block);
        benchmark::DoNotOptimize (out.data());
    }
    state.SetItemsProcessed (state.iterations() * block);
}

/** The LFO's and the oscillator's shapes over 64 phases: the first argument is the shape, the second 0 for
    one `lfoWaveSample` per sample, 1 for the block form. */
void BM_LfoWave (benchmark::State& state)
{
    std::vector<double> phase (block), dt (block, 5.0 / fs);
    const std::vector<float> width (block, 0.5f);
    std::vector<float> out (block);
    double p = 0.0;
    const int shape = (int) state.range (0);
    const bool blockForm = state.range (1) != 0;
    for (auto _ : state)
    {
        // Advances the phase by 0.0137, about 73 samples per cycle, and wraps it into 0 to 1: 0.99
        // becomes 0.0037. Both forms pay for this walk, so their difference comes from the wave
        // code.
        for (auto& x : phase)
            x = p = p + 0.0137 < 1.0 ? p + 0.0137 : p + 0.0137 - 1.0;
        if (blockForm)
            lfoWaveBlock (phase.data(), shape, dt.data(), width.data(), out.data(), block);
        else
            for (int i = 0; i < block; ++i)
                out[(size_t) i] = lfoWaveSample (phase[(size_t) i], shape, dt[(size_t) i], 0.5f);
        benchmark::DoNotOptimize (out.data());
        // Makes the compiler treat the buffer as read from outside, so the writes to out have to
        // happen in each iteration.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * block);
}

/** An ADSR played by a gate 2048 samples high, 2048 low, in 64-sample spans: argument 0 ticks each sample
    with the render arm's edge handling, 1 calls the block form. */
void BM_AdsrSpans (benchmark::State& state)
{
    AdsrState adsr;
    adsrPrepare (adsr, fs);
    adsrSetParameters (adsr, 0.005f, 0.01f, 0.6f, 0.02f);
    std::vector<float> gate (block), out (block);
    const bool blockForm = state.range (0) != 0;
    int span = 0;
    for (auto _ : state)
    {
        // Bit 5 of the counter is clear for 32 spans and set for the next 32, and 32 * 64 gives
        // the 2048 samples of each half.
        std::fill (gate.begin(), gate.end(), (span++ & 32) == 0 ? 1.0f : 0.0f);
        if (blockForm)
        {
            adsrProcessBlock (adsr, nullptr, nullptr, gate.data(), out.data(), block);
        }
        else
        {
            for (int i = 0; i < block; ++i)
            {
                const bool high = gate[(size_t) i] > 0.5f;
                // Gate edges are handled before the tick, so the sample that brings the edge
                // already runs in the new stage. The previous level lives in adsr, which lets an
                // edge on the first sample of a span be seen.
                if (high && ! adsr.gateWasHigh)
                    adsrGateOn (adsr);
                else if (! high && adsr.gateWasHigh)
                    adsrGateOff (adsr);
                adsr.gateWasHigh = high;
                out[(size_t) i] = adsrTick (adsr, nullptr, nullptr);
            }
        }
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * block);
}

CvShaperCurve sCurve()
{
    std::array<float, cvShaperModule::paramCount> v {};
    v[cvShaperModule::range] = 1.0f;
    v[cvShaperModule::preset] = 3.0f;
    return buildCvShaperCurve (v.data());
}

void BM_CvShaper (benchmark::State& state)
{
    // The curve is built once, so its construction is not part of the per-sample figure.
    const auto curve = sCurve();
    float x = -1.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (cvShaperTick (curve, false, true, x));
        // Sweeps the input up from -1 in steps of 0.001, about 2000 samples, and then jumps back,
        // so the lookups cover the full range.
        x = x < 1.0f ? x + 0.001f : -1.0f;
    }
    state.SetItemsProcessed (state.iterations());
}

void BM_CvShaperBlock (benchmark::State& state)
{
    const auto curve = sCurve();
    std::vector<float> in (block), out (block);
    for (int i = 0; i < block; ++i)
        in[(size_t) i] = -1.0f + 2.0f * (float) i / block;
    for (auto _ : state)
    {
        cvShaperProcessBlock (curve, false, true, in.data(), out.data(), block);
        benchmark::DoNotOptimize (out.data());
    }
    state.SetItemsProcessed (state.iterations() * block);
}
} // namespace

BENCHMARK (BM_RandomModuleGlide);
BENCHMARK (BM_AdvancedLfo)->Arg (2)->Arg (500);
BENCHMARK (BM_AdvancedLfoRandomShape);
BENCHMARK (BM_SlopePairCascade);
BENCHMARK (BM_Slew);
BENCHMARK (BM_SlewBlock);
BENCHMARK (BM_CvShaper);
BENCHMARK (BM_CvShaperBlock);
// Four shapes times two forms make eight runs, giving each shape a per-sample figure and a block
// figure.
BENCHMARK (BM_LfoWave)
    ->ArgsProduct ({ { lfoShape::sine, lfoShape::triangle, lfoShape::saw, lfoShape::pulse }, { 0, 1 } });
BENCHMARK (BM_AdsrSpans)->Arg (0)->Arg (1);
