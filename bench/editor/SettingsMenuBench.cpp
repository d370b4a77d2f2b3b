#include "editor/NodewharfAudioProcessorEditor.h"
#include "editor/NodewharfPluginWindow.h"
#include "engine/processor/NodewharfAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace juce
{
// JUCE is built without modal loops here; this is the step runDispatchLoopUntil would repeat.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace nodewharf
{
namespace
{
// The settings menu is built afresh for every page the side panel shows, after every click that keeps it
// open; the whole build and the panel's rebuild of its rows must stay under 2 ms, so that a click answers
// at once.

NodewharfPluginWindow& benchWindow (std::unique_ptr<juce::AudioProcessorEditor>& editor,
                                    NodewharfAudioProcessor& processor)
{
    editor.reset (processor.createEditor());
    return *dynamic_cast<NodewharfAudioProcessorEditor&> (*editor).getWindow();
}

void buildSettingsMenu (benchmark::State& state)
{
    // Never destroyed: at exit it would outlive JUCE's own shut-down list and crash tearing it down.
    static const auto* const juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceRuntime);
    NodewharfAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    auto& window = benchWindow (editor, processor);

    for (auto _ : state)
        window.buildSettingsMenu();
}
BENCHMARK (buildSettingsMenu)->Unit (benchmark::kMicrosecond);

/** The panel's rebuild of a page from a fresh menu: the root page (0) or the tuning page (1), which lists
    the Scala folder. */
void rebuildSettingsPanel (benchmark::State& state)
{
    static const auto* const juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceRuntime);
    NodewharfAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    auto& window = benchWindow (editor, processor);
    window.toggleSettingsPanel();
    auto& panel = *window.getSettingsPanel();
    if (state.range (0) == 1)
    {
        panel.findRow ("Tuning")->triggerClick();
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
    }

    for (auto _ : state)
        panel.rebuildRows ({});
    state.SetLabel (panel.getPageTitles().isEmpty() ? "root" : panel.getPageTitles()[0].toStdString());
}
BENCHMARK (rebuildSettingsPanel)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace nodewharf
