#include "canvas/PatchRadar.h"
#include "document/DefaultPatches.h"
#include "document/ModuleGeometry.h"

#include <benchmark/benchmark.h>

namespace juce
{
// JUCE is built without modal loops; this is the step runDispatchLoopUntil would repeat.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace nodewharf
{
namespace
{
/** The fullest patch: 128 filters in 16 groups of 8, 256 cables, most of it outside the view. */
DocumentState makeFullGroupedState()
{
    DocumentState state;
    auto& patch = state.patch;
    for (int i = 0; i < maxModules; ++i)
        patch.modules.push_back (
            makeModuleRecord (kind::filter, i + 1, { 400.0f * (float) (i % 16), 360.0f * (float) (i / 16) }));
    for (int i = 0; i < maxModules; ++i)
        for (int port = 0; port < 2; ++port)
            patch.cables.push_back (
                { { (i + maxModules - 1) % maxModules + 1, port, true }, { i + 1, port, false } });
    for (int g = 0; g < 16; ++g)
    {
        ModuleGroup group;
        group.id = 1000 + g;
        group.colour = g % 8;
        group.x = 3200.0f * (float) (g % 2) - 20.0f;
        group.y = 360.0f * (float) (g / 2) - 40.0f;
        group.width = 3200.0f;
        group.height = 360.0f;
        patch.groups.push_back (group);
    }
    state.zoom = 1.0f;
    return state;
}

/** Budget: one 60 Hz frame, 16.7 ms, of which the radar should take a small share. It is repainted on every
    frame the view moves; here the fullest patch, panel body and shadow included (about half of the time),
    software renderer. */
void paintPatchRadar (benchmark::State& state)
{
    // Never destroyed: at exit it would outlive JUCE's own shut-down list and crash tearing it down.
    static const auto* const juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceRuntime);
    PatchDocument document;
    EngineDisplayExchange exchange;
    document.replaceState (makeFullGroupedState(), true);
    PatchCanvas canvas { document, exchange, juce::File() };
    canvas.setBounds (0, 0, 1102, 702);
    canvas.layoutSidePanels();
    auto& radar = canvas.getRadar();
    juce::Image image (juce::Image::ARGB, radar.getWidth(), radar.getHeight(), true,
                       juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        radar.paint (g);
    }
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}
BENCHMARK (paintPatchRadar)->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace nodewharf
