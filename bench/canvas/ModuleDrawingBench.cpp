#include "canvas/PatchCanvas.h"
#include "canvas/display/DisplayUpdate.h"
#include "canvas/drawing/ModuleContents.h"
#include "document/DefaultPatches.h"
#include "document/ModuleGeometry.h"
#include "document/PatchLimits.h"
#include "editor/NodewharfLookAndFeel.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace nodewharf
{
namespace
{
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
    size, as a cache rebuild paints one: the images alone, without the canvas. The rebuild's budget, 50 ms,
    holds for the modules a zoom change shows on the canvas (`repaintAfterAZoomChange`). */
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
        auto& patch = documentState.patch;
        Kind k = 0;
        for (int i = 0; i < maxModules; ++i, ++k)
        {
            while (k > kind::last || k == kind::host || k == kind::externalModule)
                k = k > kind::last ? 0 : k + 1;
            patch.modules.push_back (
                makeModuleRecord (k, i + 1, { columnPitch * (float) (i % 16), rowPitch * (float) (i / 16) }));
        }
        for (int offset = 1; patch.cables.size() < 256 && offset < maxModules; ++offset)
            for (int i = 0; i < maxModules && patch.cables.size() < 256; ++i)
            {
                const auto& from = patch.modules[(size_t) i];
                const auto& to = patch.modules[(size_t) ((i + offset) % maxModules)];
                const auto* fd = getModuleDescriptor (from);
                const auto* td = getModuleDescriptor (to);
                const int port = offset - 1;
                if (fd != nullptr && td != nullptr && ! fd->outputs.empty() && port < (int) td->inputs.size())
                    patch.cables.push_back ({ { from.id, 0, true }, { to.id, port, false } });
            }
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
    PatchCanvas canvas { document, *exchange, juce::File(), [this] { return now; } };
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

/** Budget: 50 ms. A zoom change: every visible module image rebuilt, then the canvas painted. Each step zooms
    to a level not drawn at before (up to 5 % in), as turning the wheel does: going back and forth between two
    levels would find glyphs and small pictures of the level before last ready made. */
void repaintAfterAZoomChange (benchmark::State& state)
{
    CanvasOfManyKinds rig;
    rig.zoomTo ((int) state.range (0));
    const auto zoom = rig.canvas.getZoom();
    juce::Image image (juce::Image::ARGB, rig.width, rig.height, true, juce::SoftwareImageType());
    // Steps of the golden ratio's fraction never come back to a level.
    constexpr double goldenFraction = 0.6180339887498949;
    double level = 0.0;
    for (auto _ : state)
    {
        level = std::fmod (level + goldenFraction, 1.0);
        rig.canvas.setZoomAround (zoom * (1.0f + 0.05f * (float) level),
                                  { rig.width / 2.0f, rig.height / 2.0f });
        rig.paint (image);
    }
}
BENCHMARK (repaintAfterAZoomChange)->Arg (0)->Arg (50)->Arg (100)->Unit (benchmark::kMillisecond);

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
} // namespace
} // namespace nodewharf
