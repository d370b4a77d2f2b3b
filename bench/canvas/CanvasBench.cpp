#include "canvas/PatchCanvas.h"
#include "document/DefaultPatches.h"
#include "document/ModuleGeometry.h"
#include "document/PatchLimits.h"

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
// A full patch as the canvas meets it at its worst: 128 filters on a 16-column grid, each fed from the one
// before by two cables, 256 cables in all.
DocumentState makeFullWiredState()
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
    state.zoom = 0.15f;
    return state;
}

void rebuildAllCableGeometry (benchmark::State& state)
{
    const auto documentState = makeFullWiredState();
    for (auto _ : state)
    {
        CableGeometryCache cache;
        benchmark::DoNotOptimize (cache.update (documentState, 1.0f, false));
    }
}
BENCHMARK (rebuildAllCableGeometry)->Unit (benchmark::kMicrosecond);

void rebuildCableLayoutAfterOneMove (benchmark::State& state)
{
    auto documentState = makeFullWiredState();
    CableGeometryCache cache;
    cache.update (documentState, 1.0f, false);
    for (auto _ : state)
    {
        documentState.patch.modules[40].x += 16.0f;
        benchmark::DoNotOptimize (cache.update (documentState, 1.0f, false));
    }
}
BENCHMARK (rebuildCableLayoutAfterOneMove)->Unit (benchmark::kMicrosecond);

void deliverMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/** A canvas of the window's base size showing the full patch. */
struct CanvasRig
{
    explicit CanvasRig (const DocumentState& shown = makeFullWiredState())
    {
        document.replaceState (shown, true);
        deliverMessages(); // the canvas takes its copy of the patch with the change message
        canvas.setBounds (0, 0, 1102, 702);
        canvas.updateCableGeometry (false);
    }

    // Never destroyed: at exit it would outlive JUCE's own shut-down list and crash tearing it down.
    const juce::ScopedJuceInitialiser_GUI* const juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    PatchDocument document;
    EngineDisplayExchange exchange;
    PatchCanvas canvas { document, exchange, juce::File() };
};

// The whole cable layer redrawn (a new selected cable each time), software renderer.
void paintCableLayer (benchmark::State& state)
{
    CanvasRig rig;
    juce::Image image (juce::Image::ARGB, 1102, 702, true, juce::SoftwareImageType());
    int cable = 0;
    for (auto _ : state)
    {
        rig.canvas.setSelectedCable (cable++ % 256);
        juce::Graphics g (image);
        rig.canvas.paintEntireComponent (g, false);
    }
}
BENCHMARK (paintCableLayer)->Unit (benchmark::kMillisecond);

void hitTestCable (benchmark::State& state)
{
    CanvasRig rig;
    float x = 0.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (rig.canvas.cableAt ({ x, 351.0f }));
        x = x > 1100.0f ? 0.0f : x + 7.0f;
    }
}
BENCHMARK (hitTestCable)->Unit (benchmark::kMicrosecond);

void hitTestSocket (benchmark::State& state)
{
    CanvasRig rig;
    float x = 0.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (rig.canvas.socketAt ({ x, 351.0f }, std::nullopt));
        x = x > 1100.0f ? 0.0f : x + 7.0f;
    }
}
BENCHMARK (hitTestSocket)->Unit (benchmark::kMicrosecond);

void hitTestModule (benchmark::State& state)
{
    CanvasRig rig;
    float x = 0.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (rig.canvas.moduleAt ({ x, 351.0f }));
        x = x > 1100.0f ? 0.0f : x + 7.0f;
    }
}
BENCHMARK (hitTestModule)->Unit (benchmark::kMicrosecond);
/** One pointer move of a module dragged in over a cable: the filter's body centred on the middle of cable
    `cable`, planned against the whole patch. */
void planAutoPatchOverCable (benchmark::State& state, const DocumentState& shown, size_t cable)
{
    CanvasRig rig (shown);
    const auto& path = rig.canvas.getCableGeometry().geometries()[cable].path;
    const auto middle = path.getPointAlongPath (path.getLength() / 2.0f);
    auto module = makeModuleRecord (kind::filter, maxModules, {});
    const auto size = getModuleScaledSize (module);
    module.x = middle.x - size.width / 2.0f;
    module.y = middle.y - size.height / 2.0f;
    rig.canvas.planAutoPatch (module, false);
    state.counters["planned"] = (double) rig.canvas.getAutoPatchPlan().size();
    for (auto _ : state)
    {
        module.x += 1.0f;
        rig.canvas.planAutoPatch (module, false);
        benchmark::DoNotOptimize (rig.canvas.getAutoPatchPlan().data());
        module.x -= 1.0f;
    }
}

/** The full patch: no split can be added to it, so every candidate is refused. */
void planAutoPatchOverCableInFullPatch (benchmark::State& state)
{
    planAutoPatchOverCable (state, makeFullWiredState(), 81);
}
BENCHMARK (planAutoPatchOverCableInFullPatch)->Unit (benchmark::kMicrosecond);

/** One module short of full, the last module's two cables gone: the split validates the whole patch. */
void planAutoPatchOverCableInNearlyFullPatch (benchmark::State& state)
{
    auto shown = makeFullWiredState();
    shown.patch.modules.pop_back();
    auto& cables = shown.patch.cables;
    cables.erase (std::remove_if (cables.begin(), cables.end(),
                                  [] (const CableRecord& c)
                                  { return c.from.moduleId == maxModules || c.to.moduleId == maxModules; }),
                  cables.end());
    planAutoPatchOverCable (state, shown, 81);
}
BENCHMARK (planAutoPatchOverCableInNearlyFullPatch)->Unit (benchmark::kMicrosecond);

void hitTestModuleId (benchmark::State& state)
{
    CanvasRig rig;
    float x = 0.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (rig.canvas.moduleIdAt ({ x, 351.0f }));
        x = x > 1100.0f ? 0.0f : x + 7.0f;
    }
}
BENCHMARK (hitTestModuleId)->Unit (benchmark::kMicrosecond);

// The control under points sweeping across one filter's face.
void hitTestParameter (benchmark::State& state)
{
    CanvasRig rig;
    const auto module = rig.canvas.getState().patch.modules[40];
    const auto face = rig.canvas.moduleScreenBounds (module.id);
    float t = 0.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (rig.canvas.parameterAt (
            module, { face.getX() + t * face.getWidth(), face.getY() + (1.0f - t) * face.getHeight() }));
        t = t > 1.0f ? 0.0f : t + 0.013f;
    }
}
BENCHMARK (hitTestParameter)->Unit (benchmark::kMicrosecond);

// One drag event of a 16-module selection: the edit, the state copy and repaint regions of its change
// message, and the cable layout.
void dragSixteenModules (benchmark::State& state)
{
    CanvasRig rig;
    std::set<int32_t> sixteen;
    for (int32_t id = 41; id <= 56; ++id)
        sixteen.insert (id);
    rig.canvas.setSelection (sixteen, 41);
    const auto header = rig.canvas.moduleScreenBounds (41).getTopLeft() + juce::Point (5.0f, 3.0f);
    CanvasPointerEvent event;
    event.position = header;
    event.mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    rig.canvas.handleMouseDown (event);
    int step = 0;
    for (auto _ : state)
    {
        event.position = header + juce::Point (step++ % 2 == 0 ? 40.0f : 80.0f, 0.0f);
        rig.canvas.handleMouseDrag (event);
        deliverMessages();
        rig.canvas.updateCableGeometry (false);
    }
    rig.canvas.handleMouseUp (event);
}
BENCHMARK (dragSixteenModules)->Unit (benchmark::kMicrosecond);

// 120 Text modules, each holding one word of the longest notes (8192 characters), all of them on the canvas.
DocumentState makeLongWordNotesState()
{
    DocumentState state;
    const auto word = juce::String::repeatedString ("w", maxNotesLength);
    for (int i = 0; i < 120; ++i)
    {
        auto module =
            makeModuleRecord (kind::text, i + 1, { 400.0f * (float) (i % 12), 240.0f * (float) (i / 12) });
        module.notes = word;
        state.patch.modules.push_back (module);
    }
    state.zoom = 0.22f;
    return state;
}

// The patch loaded: a new generation, whose notes editors the canvas makes and places.
void loadLongWordNotes (benchmark::State& state)
{
    const auto shown = makeLongWordNotesState();
    CanvasRig rig (shown);
    for (auto _ : state)
    {
        rig.document.replaceState (shown, true);
        deliverMessages();
    }
}
BENCHMARK (loadLongWordNotes)->Unit (benchmark::kMillisecond);

// A zoom step over the patch: every page's font and size change, so each lays its notes out again.
void zoomOverLongWordNotes (benchmark::State& state)
{
    CanvasRig rig (makeLongWordNotesState());
    int step = 0;
    for (auto _ : state)
    {
        rig.document.setView (0.0f, 0.0f, step++ % 2 == 0 ? 0.21f : 0.22f, true);
        deliverMessages();
    }
}
BENCHMARK (zoomOverLongWordNotes)->Unit (benchmark::kMillisecond);
} // namespace
} // namespace nodewharf
