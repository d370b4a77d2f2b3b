#include "BenchModules.h"
#include "BenchRender.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "engine/graph/CompiledGraph.h"
#include "engine/graph/EngineDisplayExchange.h"
#include "engine/graph/GraphEngine.h"

#include <benchmark/benchmark.h>

namespace nodewharf
{
namespace
{
constexpr double rate = 48000.0;
constexpr int voices = 8;

/** 128 modules at 8 voices: an arpeggiator playing chords drives a chain of 126 oscillators, filters and
    VCAs in turn, each feeding the next, into one output. Everything the arpeggiator drives runs on every
    voice whether or not a key is held, so every record is evaluated on every sample. */
Patch makeEightVoicePatch()
{
    Patch patch;
    patch.voices = voices;
    auto arpeggiator = makeBenchModule (kind::arpeggiator, 1);
    arpeggiator.values[arpeggiatorModule::order] = 2.0f; // chord order: the arpeggiator is a voice source
    patch.modules.push_back (arpeggiator);

    const Kind chain[] = { kind::oscillator, kind::filter, kind::vca };
    for (int i = 0; i < maxModules - 2; ++i)
        patch.modules.push_back (makeBenchModule (chain[i % 3], i + 2));
    patch.modules.push_back (makeBenchModule (kind::output, maxModules));

    const auto connect = [&patch] (int from, int output, int to, int input)
    {
        CableRecord cable;
        cable.from = { from, output, true };
        cable.to = { to, input, false };
        patch.cables.push_back (cable);
    };
    connect (1, arpeggiatorModule::note, 2, oscillatorModule::pitch);
    for (int id = 2; id < maxModules; ++id)
        connect (id, 0, id + 1, 0);
    return patch;
}

/** Renders blocks of `state.range (0)` samples; with `state.range (1)` an open editor shows every module. */
void renderEightVoicePatch (benchmark::State& state)
{
    const auto block = (int) state.range (0);
    const bool displays = state.range (1) != 0;

    auto bench = std::make_unique<BenchRender> (rate, makeEightVoicePatch(), block);
    auto exchange = std::make_unique<EngineDisplayExchange>();
    exchange->editorOpen.store (false);
    const auto render = [&] { bench->render (displays ? exchange.get() : nullptr); };
    render();

    const auto* graph = bench->engine.getCurrentGraph();
    if (graph == nullptr || graph->moduleCount != maxModules)
    {
        state.SkipWithError ("the patch does not compile to 128 modules");
        return;
    }
    const auto records = (double) graph->entries.size();

    for (auto _ : state)
        render();

    state.counters["records"] = records;
    state.counters["ns per record and sample"] = benchmark::Counter (
        records * block, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
    state.counters["real-time factor"] =
        benchmark::Counter ((double) block / rate, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK (renderEightVoicePatch)
    ->ArgsProduct ({ { 64, 512 }, { 0, 1 } })
    ->ArgNames ({ "block", "displays" })
    ->Unit (benchmark::kMicrosecond);

/** The default patch at 8 voices with a chord of 8 notes held: every voice's MIDI In, oscillator, filter,
    ADSR and VCA sound, what a played voice patch spends its time on. */
void renderDefaultPatchAtEightVoices (benchmark::State& state)
{
    const auto block = (int) state.range (0);
    auto patch = makeDefaultInstrumentPatch();
    patch.voices = voices;
    auto bench = std::make_unique<BenchRender> (rate, patch, block);
    constexpr int lowestNote = 48, noteStep = 3;
    std::vector<int> chord;
    for (int v = 0; v < voices; ++v)
        chord.push_back (lowestNote + noteStep * v);
    bench->startNotes (chord);

    const auto* graph = bench->engine.getCurrentGraph();
    if (graph == nullptr)
    {
        state.SkipWithError ("the default patch does not compile");
        return;
    }
    const auto records = (double) graph->entries.size();
    for (auto _ : state)
        bench->render();

    state.counters["records"] = records;
    state.counters["real-time factor"] =
        benchmark::Counter ((double) block / rate, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK (renderDefaultPatchAtEightVoices)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);

/** The reference: the same blocks with no program, only the block's fixed work. */
void renderWithoutAProgram (benchmark::State& state)
{
    const auto block = (int) state.range (0);
    GraphEngine engine;
    juce::AudioBuffer<float> audio (2, block);
    juce::MidiBuffer midiOut;
    midiOut.ensureSize (4096);
    for (auto _ : state)
        engine.renderBlock (audio, midiOut);
}
BENCHMARK (renderWithoutAProgram)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace nodewharf
