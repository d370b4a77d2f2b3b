/*
 * Times the multimode filter in three ways: one sample per iteration, 64-sample spans of one
 * voice, and spans of eight voices. All of them read the same fixed noise, and the moving cases
 * share one cutoff sweep, so their costs can be set against each other and against a bare stage.
 * Filters are prepared once before the loop and keep their memory through it. An item is one
 * sample of one voice, which makes rates comparable between the single-sample and span forms.
 */
#include "dsp/FilterCutoff.h"
#include "dsp/MultimodeFilter.h"
#include "dsp/MultimodeFilterVoices.h"

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

using namespace nodewharf;

// The multimode filter against a bare resonant stage, and against that stage with its coefficients
// recomputed on every sample (what the eight-sample refresh and the caches avoid).
namespace
{
constexpr double rate = 48000.0;

const std::vector<float>& noise()
{
    // Built on the first call and shared by later ones. The fixed seed gives each benchmark the
    // same 4096 values, from -1 up to 1.
    static const auto samples = []
    {
        std::mt19937 random (1);
        std::uniform_real_distribution<float> values (-1.0f, 1.0f);
        std::vector<float> v (4096);
        for (auto& x : v)
            x = values (random);
        return v;
    }();
    return samples;
}

/** A cutoff that moves on every sample, as under an envelope or LFO. */
float sweptCutoff (size_t i)
{
    // A sawtooth from 300 Hz up to 300 + 1023 * 4 = 4392 Hz that drops back every 1024 samples.
    // Four sweeps fit the 4096 noise samples exactly, so a table of that length wraps without an
    // extra jump.
    return 300.0f + (float) (i % 1024) * 4.0f;
}

// Runs one sample per iteration, so loop overhead and, when swept, the cutoff sum are part of the
// time. With crossfading, response must differ from highPass24, or the switch would pick the same
// mode again. The first switch comes at i = 0: samples 0 to 287 use highPass24, 288 to 575 use
// response, and so on.
void runFilter (benchmark::State& state, int response, bool swept, bool crossfading)
{
    MultimodeFilter filter;
    multimodeFilterPrepare (filter, rate);
    MultimodeFilterSettings settings;
    settings.mode = response;
    settings.cutoff = 1000.0f;
    settings.resonance = 0.5f;
    const auto& input = noise();
    size_t i = 0;
    for (auto _ : state)
    {
        if (swept)
            settings.cutoff = sweptCutoff (i);
        // A new response every 288 samples keeps the 576-sample crossfade running all the time.
        if (crossfading && i % 288 == 0)
            settings.mode = settings.mode == response ? multimodeResponse::highPass24 : response;
        benchmark::DoNotOptimize (multimodeFilterTick (filter, input[i % input.size()], settings));
        ++i;
    }
    state.SetItemsProcessed (state.iterations());
}

// The cutoff stays at 1000 Hz and the mode is held, so after the first sample the settings no
// longer change.
void BM_MultimodeFilterSteady (benchmark::State& state)
{
    runFilter (state, multimodeResponse::lowPass12, false, false);
}

void BM_MultimodeFilterSwept12 (benchmark::State& state)
{
    runFilter (state, multimodeResponse::lowPass12, true, false);
}

void BM_MultimodeFilterSwept24 (benchmark::State& state)
{
    runFilter (state, multimodeResponse::lowPass24, true, false);
}

void BM_MultimodeFilterSweptFormant (benchmark::State& state)
{
    runFilter (state, multimodeResponse::formant1, true, false);
}

void BM_MultimodeFilterSweptCrossfading (benchmark::State& state)
{
    runFilter (state, multimodeResponse::lowPass12, true, true);
}

/** 64-sample spans of a low-pass 12, swept or held at 1000 Hz, as the engine hands them over: argument 0
    ticks each sample, 1 calls the block entry point. */
void runSpans (benchmark::State& state, bool swept)
{
    constexpr int span = 64;
    MultimodeFilter filter;
    multimodeFilterPrepare (filter, rate);
    MultimodeFilterSettings settings;
    settings.mode = multimodeResponse::lowPass12;
    const auto& input = noise();
    std::vector<float> cutoff (input.size(), 1000.0f), resonance (input.size(), 0.5f), output (span);
    // The sweep is worked out before timing starts, unlike in runFilter. When swept is false the
    // loop ends at once and the 1000 Hz fill stays.
    for (size_t i = 0; swept && i < cutoff.size(); ++i)
        cutoff[i] = sweptCutoff (i);
    const bool block = state.range (0) != 0;
    size_t start = 0;
    for (auto _ : state)
    {
        if (block)
        {
            // Cutoff and resonance come from the per-sample buffers here; settings is passed for
            // its mode, and its own cutoff and resonance are not filled in on this path.
            multimodeFilterProcessBlock (filter, input.data() + start, cutoff.data() + start,
                                         resonance.data() + start, settings, output.data(), span);
        }
        else
        {
            for (size_t k = 0; k < (size_t) span; ++k)
            {
                // The tick takes its cutoff and resonance from settings, so both are copied in for
                // each sample to match what the block call receives.
                settings.cutoff = cutoff[start + k];
                settings.resonance = resonance[start + k];
                output[k] = multimodeFilterTick (filter, input[start + k], settings);
            }
        }
        benchmark::DoNotOptimize (output.data());
        benchmark::ClobberMemory();
        // 4096 is 64 spans of 64, so start wraps to exactly 0 and a span does not cross the end of
        // the buffers. Changing span to a size that does not divide 4096 would break this.
        start = (start + span) % input.size();
    }
    state.SetItemsProcessed (state.iterations() * span);
}

void BM_MultimodeFilterSweptSpans (benchmark::State& state)
{
    runSpans (state, true);
}

void BM_MultimodeFilterHeldSpans (benchmark::State& state)
{
    runSpans (state, false);
}

/** Eight voices of a swept, resonant low-pass 24 over 64-sample spans: argument 0 runs each voice's block
    alone, 1 runs their stages side by side in lanes. */
void BM_MultimodeFilterEightVoices (benchmark::State& state)
{
    constexpr int span = 64;
    constexpr int voices = 8;
    std::array<MultimodeFilter, voices> filters;
    // The lane call takes arrays of pointers. These point into filters, which must therefore stay
    // in place and outlive the loop.
    std::array<MultimodeFilter*, voices> pointers {};
    std::array<std::vector<float>, voices> cutoff, output;
    std::array<const float*, voices> in {}, hz {}, r {};
    std::array<float*, voices> out {};
    const std::vector<float> resonance (span, 0.5f);
    MultimodeFilterSettings settings;
    settings.mode = multimodeResponse::lowPass24;
    for (size_t v = 0; v < voices; ++v)
    {
        multimodeFilterPrepare (filters[v], rate);
        pointers[v] = &filters[v];
        output[v].resize (span);
        cutoff[v].resize (noise().size());
        // Each voice runs 100 samples ahead of the one before, so cutoffs differ at any moment: at
        // the start voice 0 is at 300 Hz, voice 1 at 700 Hz and voice 7 at 3100 Hz.
        for (size_t i = 0; i < cutoff[v].size(); ++i)
            cutoff[v][i] = sweptCutoff (i + 100 * v);
    }
    const bool lanes = state.range (0) != 0;
    size_t start = 0;
    for (auto _ : state)
    {
        for (size_t v = 0; v < voices; ++v)
        {
            // Voices read the noise 512 samples apart. Offsets stay multiples of 64 after the
            // wrap, so the span still fits: start 4032 with voice 7 gives 7616 % 4096 = 3520.
            in[v] = noise().data() + (start + 512 * v) % noise().size();
            hz[v] = cutoff[v].data() + start;
            r[v] = resonance.data();
            out[v] = output[v].data();
        }
        // The pointers above are set for both arguments, so that work weighs equally on either
        // side. All voices share one settings object, and with it one mode.
        if (lanes)
            multimodeFilterVoicesProcessBlock (pointers.data(), voices, in.data(), hz.data(), r.data(),
                                               settings, out.data(), span);
        else
            for (size_t v = 0; v < voices; ++v)
                multimodeFilterProcessBlock (filters[v], in[v], hz[v], r[v], settings, out[v], span);
        benchmark::DoNotOptimize (output[0].data());
        benchmark::ClobberMemory();
        start = (start + span) % noise().size();
    }
    state.SetItemsProcessed (state.iterations() * span * voices);
}

void BM_ResonantStageReference (benchmark::State& state)
{
    // Computed once outside the loop, so only the stage's own tick is timed.
    const auto c = computeResonantSvfCoefficients (rate, 1000.0f, 0.8f, 0.5f);
    SvfMemory memory;
    const auto& input = noise();
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize (resonantSvfTick (memory, c, input[i++ % input.size()]).low);
    state.SetItemsProcessed (state.iterations());
}

void BM_ResonantStageCoefficientsEverySample (benchmark::State& state)
{
    SvfMemory memory;
    const auto& input = noise();
    size_t i = 0;
    for (auto _ : state)
    {
        // The same resonance of 0.5 as in runFilter, with the gain and the coefficients worked out
        // afresh for each sample.
        const float q = 0.70710677f * filterResonanceGain (0.5f);
        const auto c =
            computeResonantSvfCoefficients (rate, clampFilterCutoff (sweptCutoff (i), rate), q, 0.5f);
        // i is advanced here, after sweptCutoff has used it, so cutoff and input belong to the
        // same sample.
        benchmark::DoNotOptimize (resonantSvfTick (memory, c, input[i++ % input.size()]).low);
    }
    state.SetItemsProcessed (state.iterations());
}
} // namespace

// The bare-stage references are registered first, so in a full run their figures come before those
// of the filter.
BENCHMARK (BM_ResonantStageReference);
BENCHMARK (BM_ResonantStageCoefficientsEverySample);
BENCHMARK (BM_MultimodeFilterSteady);
BENCHMARK (BM_MultimodeFilterSwept12);
BENCHMARK (BM_MultimodeFilterSwept24);
BENCHMARK (BM_MultimodeFilterSweptFormant);
BENCHMARK (BM_MultimodeFilterSweptCrossfading);
BENCHMARK (BM_MultimodeFilterSweptSpans)->Arg (0)->Arg (1);
BENCHMARK (BM_MultimodeFilterHeldSpans)->Arg (0)->Arg (1);
BENCHMARK (BM_MultimodeFilterEightVoices)->Arg (0)->Arg (1);
