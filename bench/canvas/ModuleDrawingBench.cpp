#include "canvas/display/DisplayUpdate.h"
#include "canvas/drawing/ModuleContents.h"
#include "document/DefaultPatches.h"
#include "document/ModuleGeometry.h"
#include "document/PatchLimits.h"

#include <benchmark/benchmark.h>

namespace nodewharf
{
namespace
{
/** 128 modules running through every kind, each with its image at its size on screen at zoom 1. */
struct LargePatch
{
    LargePatch()
    {
        for (int i = 0; i < maxModules; ++i)
        {
            modules.push_back (makeModuleRecord ((Kind) (i % (kind::last + 1)), i + 1, {}));
            const auto size = getModuleScaledSize (modules.back());
            images.emplace_back (juce::Image::ARGB, (int) std::ceil (size.width),
                                 (int) std::ceil (size.height), true, juce::SoftwareImageType());
            states.push_back (makeModulePaintState (modules.back()));
        }
    }

    std::vector<ModuleRecord> modules;
    std::vector<juce::Image> images;
    std::vector<ModulePaintState> states;
};

/** Budget: a zoom change rebuilds every visible module image, within 50 ms for 128 modules. This paints each
    module whole (frame, header, face, controls, marks, sockets) into its image, as the cache rebuild does. */
void paintAllModulesOfALargePatch (benchmark::State& state)
{
    // Never destroyed: at exit it would outlive JUCE's own shut-down list and crash tearing it down.
    static const auto* const juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceRuntime);

    LargePatch patch;
    for (auto _ : state)
        for (size_t i = 0; i < patch.modules.size(); ++i)
        {
            patch.images[i].clear (patch.images[i].getBounds());
            juce::Graphics g (patch.images[i]);
            paintModuleContents (g, patch.modules[i], patch.states[i]);
        }
    state.counters["modules"] = (double) patch.modules.size();
}
BENCHMARK (paintAllModulesOfALargePatch)->Unit (benchmark::kMillisecond);

/** Budget: 0.5 ms. One tick of the per-frame display update with all 128 modules live and a fresh
    publication each time: the intake of every slot, the level smoothing and the swap. */
void displayUpdateTickWithEveryModuleLive (benchmark::State& state)
{
    LargePatch patch;
    auto exchange = std::make_unique<EngineDisplayExchange>();
    exchange->blockRendered = true;
    for (int i = 0; i < maxModules; ++i)
    {
        auto& slot = exchange->slots[(size_t) i];
        slot.moduleId = patch.modules[(size_t) i].id;
        slot.instanceToken = patch.modules[(size_t) i].instanceToken;
        slot.kind = patch.modules[(size_t) i].kind;
        slot.displayRequested = 1;
    }
    double now = 0.0;
    DisplayUpdate update ([&now] { return now; });
    for (auto _ : state)
    {
        exchange->beginFrameWrite();
        for (int i = 0; i < EngineDisplayExchange::slotCount; ++i)
            exchange->slots[(size_t) i].peakLeft = (float) std::fmod (now, 1.0);
        exchange->endFrameWrite();
        now += 33.0;
        benchmark::DoNotOptimize (update.tick (*exchange, patch.modules));
    }
}
BENCHMARK (displayUpdateTickWithEveryModuleLive)->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace nodewharf
