#include "AnchorPatches.h"
#include "BenchRender.h"

#include "engine/graph/CompiledGraph.h"
#include "engine/graph/GraphEngine.h"

#include <benchmark/benchmark.h>

namespace nodewharf
{
namespace
{
constexpr double rate = 48000.0;

/** The 16 chains of the anchor scale-16.pd (oscillator, LFO-swept filter, ADSR, VCA and tape echo each)
    with one held note, through the engine at blocks of `state.range (0)` samples. */
void renderParallelChains (benchmark::State& state)
{
    const auto block = (int) state.range (0);
    auto bench = std::make_unique<BenchRender> (rate, makeParallelChainsPatch (anchorChainCount), block);
    bench->startNotes ({ chainsNote });

    const auto* graph = bench->engine.getCurrentGraph();
    if (graph == nullptr || graph->moduleCount != 2 + 6 * anchorChainCount)
    {
        state.SkipWithError ("the chains do not compile");
        return;
    }
    for (auto _ : state)
    {
        bench->render();
        benchmark::DoNotOptimize (bench->audio.getReadPointer (0));
    }
    state.counters["realTimeFactor"] =
        benchmark::Counter ((double) block / rate, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK (renderParallelChains)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace nodewharf
