#include "editor/NodewharfAudioProcessorEditor.h"
#include "editor/NodewharfPluginWindow.h"
#include "engine/processor/NodewharfAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace nodewharf
{
namespace
{
// The window's refresh runs every 55 ms on the message thread for as long as the editor is open; with
// nothing changed it should cost well under 50 us, so an idle editor takes no noticeable time.
void refreshIdleWindow (benchmark::State& state)
{
    // Never destroyed: at exit it would outlive JUCE's own shut-down list and crash tearing it down.
    static const auto* const juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceRuntime);
    NodewharfAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto& window = *dynamic_cast<NodewharfAudioProcessorEditor&> (*editor).getWindow();
    window.timerCallback (NodewharfPluginWindow::refreshTimerId);

    for (auto _ : state)
        window.timerCallback (NodewharfPluginWindow::refreshTimerId);
}
BENCHMARK (refreshIdleWindow)->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace nodewharf
