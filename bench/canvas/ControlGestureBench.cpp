#include "canvas/ControlGeometry.h"
#include "canvas/PatchCanvas.h"
#include "catalogue/KindTraits.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/DefaultPatches.h"
#include "engine/processor/NodewharfAudioProcessor.h"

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
void deliverMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/** One step of a knob drag in a full patch of 128 wired filters on a playing processor: the pointer event
    with its document edit merged into the drag's transaction, the patch change pushed to the engine once at
    the end of the event, and the change message that makes the canvas take its copy and mark the regions to
    repaint. */
void dragKnobOneStep (benchmark::State& state)
{
    // Never destroyed: at exit it would outlive JUCE's own shut-down list and crash tearing it down.
    static const auto* const juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceRuntime);
    NodewharfAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    DocumentState shown;
    for (int i = 0; i < maxModules; ++i)
        shown.patch.modules.push_back (
            makeModuleRecord (kind::filter, i + 1, { 400.0f * (float) (i % 16), 360.0f * (float) (i / 16) }));
    for (int i = 0; i < maxModules; ++i)
        for (int port = 0; port < 2; ++port)
            shown.patch.cables.push_back (
                { { (i + maxModules - 1) % maxModules + 1, port, true }, { i + 1, port, false } });
    shown.zoom = 1.0f;
    processor.getDocument().replaceState (shown, true);

    PatchCanvas canvas (processor.getDocument(), processor.getDisplayExchange(), juce::File());
    canvas.setBounds (0, 0, 1102, 702);
    deliverMessages();
    const auto& filter = canvas.getState().patch.modules.front();
    const auto knob = canvas.canvasToScreen (controlBounds (filter, multimodeFilterModule::cutoff).getCentre()
                                             * moduleScaleForKind (kind::filter));
    CanvasPointerEvent event;
    event.position = knob;
    event.mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    canvas.handleMouseDown (event);
    event.draggedSincePress = true;

    float step = 0.0f;
    for (auto _ : state)
    {
        step = step >= 40.0f ? 1.0f : step + 1.0f;
        event.position = knob + juce::Point<float> (step, 0.0f);
        canvas.handleMouseDrag (event);
        deliverMessages();
    }
    canvas.handleMouseUp (event);
    deliverMessages();
    processor.releaseResources();
}
BENCHMARK (dragKnobOneStep)->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace nodewharf
