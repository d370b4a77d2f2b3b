#include "browser/ModuleBrowser.h"

#include <benchmark/benchmark.h>

namespace nodewharf
{
namespace
{
// One letter typed into the side panel's search field: the ranking of every tile and the layout of the
// results, as the field's change message runs it. It must stay under 2 ms so typing never lags.
void searchRefreshAfterOneLetter (benchmark::State& state)
{
    // Never destroyed: at exit it would outlive JUCE's own shut-down list and crash tearing it down.
    static const auto* const juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceRuntime);
    ModuleBrowser browser (ModuleBrowser::windowMode);
    browser.setSize (280, 700);
    auto& field = browser.getSearchEditor();

    bool longer = false;
    for (auto _ : state)
    {
        // Alternate between "os" and "osc", so every pass re-ranks after a change of one letter.
        field.setText (longer ? "osc" : "os", false);
        browser.refresh (true);
        longer = ! longer;
        benchmark::DoNotOptimize (browser.getResults().size());
    }
}
BENCHMARK (searchRefreshAfterOneLetter)->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace nodewharf
