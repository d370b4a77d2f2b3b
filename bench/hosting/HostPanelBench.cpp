#include "hosting/panels/HostPanel.h"

#include <benchmark/benchmark.h>

namespace nodewharf
{
namespace
{
// A Host panel over a full-screen editor of 2048 x 1280, painted for one repainted band across it, as each
// frame of the canvas's signal flow under it asks (arg 0), or for the whole window (arg 1). The panel is
// painted once first, as when it opened. Its card's shadow was blurred again on every paint.
void paintHostPanel (benchmark::State& state)
{
    static const auto* const juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceRuntime);
    juce::Component editor;
    editor.setSize (2048, 1280);
    HostPanel panel ("Plugin Library", "Choose an instrument or effect for your Host module");
    panel.setPreferredSize ({ 1000, 640 });
    editor.addAndMakeVisible (panel);
    juce::Image frame (juce::Image::RGB, editor.getWidth(), editor.getHeight(), true,
                       juce::SoftwareImageType());
    const auto area =
        state.range (0) == 0 ? juce::Rectangle<int> (0, 600, 2048, 77) : editor.getLocalBounds();
    const auto paint = [&]
    {
        juce::Graphics g (frame);
        g.reduceClipRegion (area);
        panel.paintEntireComponent (g, false);
    };
    paint();
    for (auto _ : state)
        paint();
}
BENCHMARK (paintHostPanel)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace nodewharf
