#include "editor/NodewharfAudioProcessorEditor.h"
#include "engine/processor/NodewharfAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace nodewharf
{
namespace
{
// What a host waits for when it shows the editor: construction with the window and every panel, the layout,
// and the first paint of the whole editor, here into a software image of its size. It should stay well
// under 100 ms, so the window appears without a wait.
void openEditor (benchmark::State& state)
{
    // Never destroyed: at exit it would outlive JUCE's own shut-down list and crash tearing it down.
    static const auto* const juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceRuntime);
    NodewharfAudioProcessor processor;

    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true,
                           juce::SoftwareImageType());
        {
            juce::Graphics g (image);
            editor->paintEntireComponent (g, true);
        }
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
}
BENCHMARK (openEditor)->Unit (benchmark::kMillisecond);
} // namespace
} // namespace nodewharf
