#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/RecordHelpers.h"
#include "engine/graph/GraphEngine.h"

#include <benchmark/benchmark.h>

namespace nodewharf
{
namespace
{
/** The largest patch: 128 modules (oscillators, filters and VCAs in turn) and 256 cables, every module
    feeding the next two. */
Patch makeLargestPatch()
{
    Patch patch;
    const Kind kinds[] = { kind::oscillator, kind::filter, kind::vca };
    for (int i = 0; i < maxModules; ++i)
    {
        ModuleRecord module;
        module.kind = kinds[i % 3];
        module.id = i + 1;
        module.instanceToken = 5000 + (uint64_t) i;
        module.x = 400.0f * (float) (i % 16);
        module.y = 600.0f * (float) (i / 16);
        const auto& parameters = getModuleDescriptor (module)->parameters;
        for (size_t p = 0; p < parameters.size(); ++p)
            module.values[p] = parameters[p].defaultValue;
        patch.modules.push_back (module);
    }

    const auto connect = [&patch] (int from, int to, int input)
    {
        CableRecord cable;
        cable.from = { from + 1, 0, true };
        cable.to = { to + 1, input, false };
        patch.cables.push_back (cable);
    };
    // Oscillators take pitch and FM, filters and VCAs L and R; the rest of the cables go to a control input.
    const int firstInput[] = { oscillatorModule::pitch, multimodeFilterModule::left, vcaModule::left };
    const int secondInput[] = { oscillatorModule::fm, multimodeFilterModule::right, vcaModule::right };
    const int controlInput[] = { oscillatorModule::pwm, multimodeFilterModule::res, vcaModule::cv };
    for (int i = 0; i + 1 < maxModules && (int) patch.cables.size() < maxCables; ++i)
    {
        connect (i, i + 1, firstInput[(i + 1) % 3]);
        if (i + 2 < maxModules)
            connect (i, i + 2, secondInput[(i + 2) % 3]);
    }
    for (int i = 0; (int) patch.cables.size() < maxCables; ++i)
        connect (i, i + 3, controlInput[(i + 3) % 3]);
    return patch;
}

/** A knob turn: the whole patch compiles again, every unchanged module keeping its state. */
void recompileAfterAKnobTurn (benchmark::State& state)
{
    auto patch = makeLargestPatch();
    GraphEngine engine;
    engine.prepareLocked (48000.0, patch);
    if (engine.getLatestGraph() == nullptr)
        state.SkipWithError ("the largest patch does not compile");

    float cutoff = 1000.0f;
    for (auto _ : state)
    {
        cutoff = cutoff > 5000.0f ? 1000.0f : cutoff + 1.0f;
        patch.modules[1].values[multimodeFilterModule::cutoff] = cutoff;
        engine.applyPatch (patch, std::nullopt);
        engine.collectRetiredRuntimes();
    }
}
BENCHMARK (recompileAfterAKnobTurn)->Unit (benchmark::kMicrosecond);

/** The reference: a first compile, where every module gets a new state. */
void compileAfresh (benchmark::State& state)
{
    const auto patch = makeLargestPatch();
    GraphEngine engine;
    for (auto _ : state)
        engine.prepareLocked (48000.0, patch);
}
BENCHMARK (compileAfresh)->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace nodewharf
