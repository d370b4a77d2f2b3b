#include "AnchorPatches.h"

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
    auto engine = std::make_unique<GraphEngine>();
    engine->prepareLocked (rate, makeParallelChainsPatch (anchorChainCount));
    juce::AudioBuffer<float> audio (2, block);
    juce::MidiBuffer midiIn, midiOut;
    midiOut.ensureSize (4096);
    const RenderTransport transport;
    const RenderIo io;
    const AuxiliaryOutputs auxiliary {};
    SnapshotSwitchIo snapshots;
    const auto render = [&] {
        engine->renderBlock (audio, midiIn, -1, nullptr, transport, io, auxiliary, &midiOut, true, snapshots);
    };
    midiIn.addEvent (juce::MidiMessage::noteOn (1, chainsNote, 0.8f), 0);
    render();
    midiIn.clear();

    const auto* graph = engine->getCurrentGraph();
    if (graph == nullptr || graph->moduleCount != 2 + 6 * anchorChainCount)
    {
        state.SkipWithError ("the chains do not compile");
        return;
    }
    for (auto _ : state)
    {
        render();
        benchmark::DoNotOptimize (audio.getReadPointer (0));
    }
    state.counters["realTimeFactor"] =
        benchmark::Counter ((double) block / rate, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK (renderParallelChains)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace nodewharf
