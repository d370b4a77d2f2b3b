#include "document/AutoPatchPlanning.h"
#include "document/DefaultPatches.h"
#include "document/PatchValidation.h"
#include "document/WiringSuggestions.h"

#include <benchmark/benchmark.h>

namespace nodewharf
{
namespace
{
/** A full patch of 128 unwired modules on a 16-column grid: voices of MIDI input, oscillator, filter,
    VCA, chorus, envelope, mixer and output, so that every candidate rule of the planners has work. */
Patch makeFullUnwiredPatch()
{
    const Kind kinds[] = { kind::midi,   kind::oscillator, kind::filter, kind::vca,
                           kind::chorus, kind::adsr,       kind::mixer,  kind::output };
    Patch patch;
    for (int i = 0; i < maxModules; ++i)
        patch.modules.push_back (
            makeModuleRecord (kinds[i % 8], i + 1, { 448.0f * (float) (i % 16), 640.0f * (float) (i / 16) }));
    return patch;
}

/** The reference: one validation of the same patch, which the planners run once per candidate plan. */
void validateFullPatch (benchmark::State& state)
{
    const auto patch = makeFullUnwiredPatch();
    for (auto _ : state)
        benchmark::DoNotOptimize (validatePatch (patch));
}
BENCHMARK (validateFullPatch);

void suggestWiringOnFullPatch (benchmark::State& state)
{
    const auto patch = makeFullUnwiredPatch();
    if (suggestWiring (patch).empty())
        state.SkipWithError ("nothing suggested");
    for (auto _ : state)
        benchmark::DoNotOptimize (suggestWiring (patch));
}
BENCHMARK (suggestWiringOnFullPatch);

/** A filter of the middle row planned between its neighbours, which every other module of the patch is
    weighed as. */
void connectToNeighboursOnFullPatch (benchmark::State& state)
{
    const auto patch = makeFullUnwiredPatch();
    const auto& module = patch.modules[(size_t) (maxModules / 2 + 2)];
    if (planConnectToNeighbours (patch, module).empty())
        state.SkipWithError ("no neighbour plan");
    for (auto _ : state)
        benchmark::DoNotOptimize (planConnectToNeighbours (patch, module));
}
BENCHMARK (connectToNeighboursOnFullPatch);
} // namespace
} // namespace nodewharf
