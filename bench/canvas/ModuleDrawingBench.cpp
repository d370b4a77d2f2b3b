#include "canvas/PatchCanvas.h"
#include "canvas/display/DisplayUpdate.h"
#include "canvas/drawing/ModuleContents.h"
#include "document/DefaultPatches.h"
#include "document/ModuleGeometry.h"
#include "document/PatchLimits.h"
#include "kit/NodewharfLookAndFeel.h"

#include "../../tests/canvas/CanvasTestPatches.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>

namespace nodewharf
{
namespace
{
/** Milliseconds of processor time this thread has used: frames measured so, on a loaded machine, cost what
    they would on a core of their own. */
double threadMilliseconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
}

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

/** Each of 128 modules painted whole (frame, header, face, controls, marks, sockets) into its image at full
    size, as a cache rebuild paints one: the images alone, without the canvas. No budget: after a zoom the
    images are made sharp a slice per frame (`framesWhileImagesSharpen`). */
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

/** 128 modules of many kinds (every kind in turn but the Host and External modules, whose faces a plug-in or
    pack draws) on a 16 x 8 grid, 256 cables between them, shown on a canvas of the window's base size. */
struct CanvasOfManyKinds
{
    static constexpr int width = 1102, height = 702;
    static constexpr float columnPitch = 560.0f, rowPitch = 720.0f;
    /** Every module on screen. */
    static constexpr float fittedZoom = std::min (width / (16.0f * columnPitch), height / (8.0f * rowPitch));

    CanvasOfManyKinds()
    {
        DocumentState documentState;
        documentState.patch = test::makeManyKindsPatch (columnPitch, rowPitch);
        document.replaceState (documentState, true);
        // The window's look-and-feel, which the canvas inherits there: under JUCE's default one, the notes
        // editor's font would be a new system typeface at every zoom, loading each glyph afresh.
        canvas.setLookAndFeel (&lookAndFeel);
        canvas.setBounds (0, 0, width, height);
        canvas.setZoomAround (fittedZoom, {});

        exchange->blockRendered = true;
        for (int i = 0; i < maxModules; ++i)
        {
            const auto& module = canvas.getState().patch.modules[(size_t) i];
            auto& slot = exchange->slots[(size_t) i];
            slot.moduleId = module.id;
            slot.instanceToken = module.instanceToken;
            slot.kind = module.kind;
            slot.displayRequested = 1;
        }
    }

    /** Zoom `percent` (0 for the fitted view) about the canvas's top-left corner. */
    void zoomTo (int percent)
    {
        if (percent > 0)
            canvas.setZoomAround ((float) percent / 100.0f, {});
    }

    void paint (juce::Image& image, const juce::RectangleList<int>* only = nullptr)
    {
        juce::Graphics g (image);
        if (only != nullptr)
            g.reduceClipRegion (*only);
        canvas.paintEntireComponent (g, false);
    }

    /** One engine frame: playheads one step on, meters at a new level. */
    void feedFrame (int frame)
    {
        exchange->beginFrameWrite();
        for (int i = 0; i < maxModules; ++i)
        {
            auto& slot = exchange->slots[(size_t) i];
            slot.statusValue = frame % 16;
            slot.phaseValue = (float) (frame % 32) / 32.0f;
            slot.peakLeft = slot.peakRight = 0.25f + 0.5f * (float) (frame % 8) / 8.0f;
        }
        exchange->endFrameWrite();
    }

    // Never destroyed: at exit it would outlive JUCE's own shut-down list and crash tearing it down.
    const juce::ScopedJuceInitialiser_GUI* const juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    NodewharfLookAndFeel lookAndFeel;
    PatchDocument document;
    std::unique_ptr<EngineDisplayExchange> exchange = std::make_unique<EngineDisplayExchange>();
    double now = 0.0;
    // The image refresh's slices are timed by the processor time they take.
    PatchCanvas canvas { document, *exchange, juce::File(), [this] { return now + threadMilliseconds(); } };
};

/** Budget: one 60 Hz frame, 16.7 ms. The whole canvas repainted (background, modules, sockets, cables) with
    every module image already made. Argument: zoom percent, 0 for the fitted view of all 128 modules. */
void fullRepaintWithWarmModuleImages (benchmark::State& state)
{
    CanvasOfManyKinds rig;
    rig.zoomTo ((int) state.range (0));
    juce::Image image (juce::Image::ARGB, rig.width, rig.height, true, juce::SoftwareImageType());
    rig.paint (image);
    for (auto _ : state)
        rig.paint (image);
    state.counters["renders"] = rig.canvas.getModuleDrawingPass().getCounters().renders;
}
BENCHMARK (fullRepaintWithWarmModuleImages)->Arg (0)->Arg (50)->Arg (100)->Unit (benchmark::kMillisecond);

/** Zooms `rig` to a level it was not drawn at before (up to 5 % in about the centre), as turning the wheel
    does; steps of the golden ratio's fraction never come back to a level. */
struct ZoomSteps
{
    explicit ZoomSteps (CanvasOfManyKinds& r)
        : rig (r)
        , zoom (r.canvas.getZoom())
    {
    }

    void step()
    {
        constexpr double goldenFraction = 0.6180339887498949;
        level = std::fmod (level + goldenFraction, 1.0);
        rig.canvas.setZoomAround (zoom * (1.0f + 0.05f * (float) level),
                                  { CanvasOfManyKinds::width / 2.0f, CanvasOfManyKinds::height / 2.0f });
    }

    CanvasOfManyKinds& rig;
    const float zoom;
    double level = 0.0;
};

/** One frame of making images sharp: a refresh slice, then the repaint of the modules it made sharp. */
ImageRefresh sharpeningFrame (CanvasOfManyKinds& rig, juce::Image& image)
{
    const auto refresh = rig.canvas.refreshModuleImages();
    juce::RectangleList<int> areas;
    for (const auto id : refresh.rendered)
        areas.add (rig.canvas.moduleScreenBounds (id).expanded (4.0f).getSmallestIntegerContainer());
    if (! areas.isEmpty())
        rig.paint (image, &areas);
    return refresh;
}

void sharpenEverything (CanvasOfManyKinds& rig, juce::Image& image)
{
    while (rig.canvas.getModuleDrawingPass().hasStaleImages())
        sharpeningFrame (rig, image);
}

/** Budget: one 60 Hz frame, 16.7 ms. The first paint after a zoom change: each visible module drawn at once
    from its image of the level before, scaled; background, sockets and cables at the new level. The images
    are made sharp between steps, outside the timing. */
void firstFrameAfterAZoomChange (benchmark::State& state)
{
    CanvasOfManyKinds rig;
    rig.zoomTo ((int) state.range (0));
    ZoomSteps zoom (rig);
    juce::Image image (juce::Image::ARGB, rig.width, rig.height, true, juce::SoftwareImageType());
    rig.paint (image);
    rig.canvas.resetModuleDrawingCounters();
    for (auto _ : state)
    {
        state.PauseTiming();
        sharpenEverything (rig, image);
        zoom.step();
        state.ResumeTiming();
        rig.paint (image);
    }
    const auto& counters = rig.canvas.getModuleDrawingPass().getCounters();
    state.counters["scaled"] = counters.staleDraws / (double) state.iterations();
    state.counters["renders"] = counters.renders / (double) state.iterations();
}
BENCHMARK (firstFrameAfterAZoomChange)->Arg (0)->Arg (100)->Unit (benchmark::kMillisecond);

/** Budget: 16.7 ms a frame, and every visible image sharp within 0.5 s of the zoom step. The frames after a
    zoom step that make the images sharp, each a refresh slice and the repaint of the modules it made sharp,
    one per refresh interval. An iteration is all of them; `longestFrame` is the costliest frame seen and
    `sharpAfter` the time from the step to the last sharp image, in processor milliseconds: the slices come
    one interval apart, the first one interval after the first frame. */
void framesWhileImagesSharpen (benchmark::State& state)
{
    CanvasOfManyKinds rig;
    rig.zoomTo ((int) state.range (0));
    ZoomSteps zoom (rig);
    juce::Image image (juce::Image::ARGB, rig.width, rig.height, true, juce::SoftwareImageType());
    rig.paint (image);
    double longest = 0.0, latest = 0.0, frames = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        zoom.step();
        rig.paint (image);
        state.ResumeTiming();
        int count = 0;
        double lastFrame = 0.0;
        while (rig.canvas.getModuleDrawingPass().hasStaleImages())
        {
            const auto start = threadMilliseconds();
            sharpeningFrame (rig, image);
            lastFrame = threadMilliseconds() - start;
            longest = std::max (longest, lastFrame);
            ++count;
        }
        frames = std::max (frames, (double) count);
        latest = std::max (latest, count * (double) PatchCanvas::imageRefreshIntervalMs + lastFrame);
    }
    state.counters["longestFrame"] = longest;
    state.counters["frames"] = frames;
    state.counters["sharpAfter"] = latest;
}
BENCHMARK (framesWhileImagesSharpen)->Arg (0)->Arg (100)->Unit (benchmark::kMillisecond);

/** Budget: 4 ms. One frame with every module live, playheads and meters moving: the display update's tick,
    then the repaint of the areas it asked for. */
void frameWithOnlyLiveAreasChanging (benchmark::State& state)
{
    CanvasOfManyKinds rig;
    rig.zoomTo ((int) state.range (0));
    juce::Image image (juce::Image::ARGB, rig.width, rig.height, true, juce::SoftwareImageType());
    int frame = 0;
    size_t areaCount = 0;
    for (int warm = 0; warm < 3; ++warm)
    {
        rig.feedFrame (frame++);
        rig.now += 33.0;
        rig.canvas.updateLiveDisplays();
        rig.paint (image);
    }
    for (auto _ : state)
    {
        rig.feedFrame (frame++);
        rig.now += 33.0;
        const auto areas = rig.canvas.updateLiveDisplays();
        areaCount = (size_t) areas.getNumRectangles();
        if (! areas.isEmpty())
            rig.paint (image, &areas);
    }
    state.counters["renders"] = rig.canvas.getModuleDrawingPass().getCounters().renders;
    state.counters["areas"] = (double) areaCount;
    state.counters["pending"] =
        rig.canvas.getModuleDrawingPass().getCounters().pendingRedraws / (double) state.iterations();
    state.counters["overdrawn"] =
        rig.canvas.getModuleDrawingPass().getCounters().liveAreaRedraws / (double) state.iterations();
}
BENCHMARK (frameWithOnlyLiveAreasChanging)->Arg (0)->Arg (50)->Arg (100)->Unit (benchmark::kMillisecond);
/** Budget: one 60 Hz frame, 16.7 ms. The whole canvas repainted with the signal flow overlay on: the cables'
    dots over the warm module images. Argument: zoom percent, 0 for the fitted view. */
void fullRepaintWithSignalFlow (benchmark::State& state)
{
    CanvasOfManyKinds rig;
    rig.zoomTo ((int) state.range (0));
    rig.canvas.setSignalFlowEnabled (true);
    juce::Image image (juce::Image::ARGB, rig.width, rig.height, true, juce::SoftwareImageType());
    rig.paint (image);
    for (auto _ : state)
        rig.paint (image);
    state.counters["dotPictures"] = (double) rig.canvas.getFlowDotCache().size();
}
BENCHMARK (fullRepaintWithSignalFlow)->Arg (0)->Arg (50)->Arg (100)->Unit (benchmark::kMillisecond);

/** Budget: 4 ms, as a frame of live areas. One timer frame with the overlay on and every module live: the
    display update's and the flow's ticks, then the repaint of the areas both asked for. `areas` counts the
    flow's bands. */
void frameWithSignalFlowMoving (benchmark::State& state)
{
    CanvasOfManyKinds rig;
    rig.zoomTo ((int) state.range (0));
    rig.canvas.setSignalFlowEnabled (true);
    juce::Image image (juce::Image::ARGB, rig.width, rig.height, true, juce::SoftwareImageType());
    int frame = 0;
    const auto tick = [&]
    {
        rig.feedFrame (frame++);
        rig.now += 33.0;
        auto areas = rig.canvas.updateLiveDisplays();
        const auto flow = rig.canvas.updateSignalFlow();
        areas.add (flow);
        if (! areas.isEmpty())
            rig.paint (image, &areas);
        return flow.getNumRectangles();
    };
    for (int warm = 0; warm < 3; ++warm)
        tick();
    int bands = 0;
    for (auto _ : state)
        bands = tick();
    state.counters["areas"] = (double) bands;
}
BENCHMARK (frameWithSignalFlowMoving)->Arg (0)->Arg (50)->Arg (100)->Unit (benchmark::kMillisecond);
} // namespace
} // namespace nodewharf
