#include "dsp/FilterCutoff.h"
#include "dsp/MultimodeFilter.h"

#include <benchmark/benchmark.h>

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
    return 300.0f + (float) (i % 1024) * 4.0f;
}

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

void BM_ResonantStageReference (benchmark::State& state)
{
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
        const float q = 0.70710677f * filterResonanceGain (0.5f);
        const auto c =
            computeResonantSvfCoefficients (rate, clampFilterCutoff (sweptCutoff (i), rate), q, 0.5f);
        benchmark::DoNotOptimize (resonantSvfTick (memory, c, input[i++ % input.size()]).low);
    }
    state.SetItemsProcessed (state.iterations());
}
} // namespace

BENCHMARK (BM_ResonantStageReference);
BENCHMARK (BM_ResonantStageCoefficientsEverySample);
BENCHMARK (BM_MultimodeFilterSteady);
BENCHMARK (BM_MultimodeFilterSwept12);
BENCHMARK (BM_MultimodeFilterSwept24);
BENCHMARK (BM_MultimodeFilterSweptFormant);
BENCHMARK (BM_MultimodeFilterSweptCrossfading);
