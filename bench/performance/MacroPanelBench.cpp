#include "document/RecordHelpers.h"
#include "engine/processor/NodewharfAudioProcessor.h"
#include "performance/MacroPanel.h"

#include <benchmark/benchmark.h>

namespace nodewharf
{
namespace
{
// A patch load with all 64 macros in use: the panel shows every row, and with the argument 1 each macro drives
// a parameter of its own filter, so the panel also builds a target row for each (the new generation voids the
// old ones). It should stay under 10 ms, so a preset change does not stall the interface.
void rebuildMacroPanelWith64Rows (benchmark::State& state)
{
    const auto withTargets = state.range (0) != 0;
    // Never destroyed: at exit it would outlive JUCE's own shut-down list and crash tearing it down.
    static const auto* const juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceRuntime);
    NodewharfAudioProcessor processor;

    DocumentState patchState;
    auto& patch = patchState.patch;
    for (int slot = 0; slot < macroSlotCount; ++slot)
    {
        ModuleRecord module;
        module.id = slot + 1;
        module.kind = kind::filter;
        module.x = (float) (slot % 8) * 400.0f;
        module.y = (float) (slot / 8) * 360.0f;
        patch.modules.push_back (module);
        MacroTarget target;
        target.moduleId = module.id;
        if (withTargets)
            patch.macros[(size_t) slot].targets.push_back (target);
        else
            patch.macros[(size_t) slot].name = "Macro";
    }
    patch.initialEmptyMacro = -1;

    MacroPanel panel (processor);
    // As in the editor window, whose look-and-feel gives the panel its embedded typeface.
    panel.setLookAndFeel (&processor.getLookAndFeel());
    panel.setBounds (0, 0, 320, 700);
    for (auto _ : state)
    {
        state.PauseTiming();
        processor.getDocument().replaceState (patchState, true);
        state.ResumeTiming();
        panel.refreshFromDocument();
        benchmark::DoNotOptimize (panel.getRowsContainer().getHeight());
    }
    panel.setLookAndFeel (nullptr);
}
BENCHMARK (rebuildMacroPanelWith64Rows)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
} // namespace
} // namespace nodewharf
