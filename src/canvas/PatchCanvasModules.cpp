/*
 * Supplies module drawing with its inputs, renews stale module images within a time budget, and
 * turns live display data into repaint requests. A live tick first updates the shared display
 * data, then the analysers, grains and Visualizers that depend on it, and finally compares the
 * previous and current data module by module. Modules drawn small take turns: their changed areas
 * wait, merged, until their tick comes round.
 */
#include "canvas/PatchCanvas.h"

#include "canvas/display/FaceRepaintRegions.h"
#include "catalogue/KindTraits.h"
#include "document/RecordHelpers.h"
#include "faces/ControllerFaces.h"
#include "faces/VisualizerUpdate.h"
#include "faces/model/PanelGeometry.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
/** Screen pixels a module's drawing reaches past its rectangle: 3, and its shadow 6 units more. */
float moduleRepaintMargin (float zoom)
{
    // At zoom 0.5 the margin is 6 pixels, at zoom 2 it is 15.
    return 3.0f + 6.0f * zoom;
}
} // namespace

// The result holds pointers into the canvas and functions that capture it, so it must be used
// while the canvas and those members stay in place. It is built afresh for each paint or refresh
// and not kept.
ModuleDrawingInputs PatchCanvas::moduleDrawingInputs() const
{
    ModuleDrawingInputs inputs;
    inputs.zoom = state.zoom;
    inputs.panX = state.panX;
    inputs.panY = state.panY;
    inputs.canvasBounds = getLocalBounds();
    inputs.selection = &selection;
    inputs.labelStyle = patchLabels;
    inputs.liveDisplay = displayUpdate.isLive();
    inputs.transportRunning = displayUpdate.isTransportRunning();
    inputs.sampleRate = exchange.sampleRate.load (std::memory_order_relaxed);
    inputs.compensation = &displayUpdate.compensationStatus();
    inputs.latencyCompensation = state.patch.hostLatencyCompensation;
    inputs.snapshots = &displayUpdate.front();
    inputs.analysers = &faceAnalysers;
    inputs.faceImage = [this] (int32_t id) { return &faceImages[id]; };
    inputs.drumPreviews = &drumPreviews;
    inputs.caches = &faceCaches;
    inputs.grains = &faceGrains;
    inputs.wavetables = &faceWavetables;
    inputs.economy = renderQuality == 0;
    inputs.patchedInputMask = [this] (int32_t id) { return cableCache.patchedInputMask (id); };
    inputs.isMpeOff = [this] (const ModuleRecord& module) { return isMpeOffFor (module); };
    inputs.moduleScreenBounds = [this] (int32_t id) { return moduleScreenBounds (id); };
    inputs.snapshotNames = &state.snapshotNames;
    inputs.externalModules = &document.getExternalModuleRegistry();
    // The faces light what the pointer is over; the selection tool edits nothing, so it lights nothing.
    inputs.hoveredModule = interaction.hoveredModuleId;
    // The point is given in the hovered module's own units. A hovered id that is no longer in the
    // patch leaves it unset.
    if (const auto* hovered = findModuleById (state.patch, interaction.hoveredModuleId);
        hovered != nullptr && ! isSelectionTool())
        inputs.hoverPoint = toModuleLocal (interaction.lastPointerPosition, *hovered);
    inputs.flashingValueModule = parameterGesture.flashModule;
    inputs.flashingValueIndex = parameterGesture.flashParameter;
    if (surfaces.lfo.mode == 1)
        inputs.drawnCurveModule = interaction.pressModuleId;
    // A pressed control, marked by an index of 0 or more, takes precedence over a pressed option;
    // a module id of 0 means no option is down.
    if (controls.pressedControl >= 0)
    {
        inputs.activeControlModule = interaction.dragModuleId;
        inputs.pressedControl = controls.pressedControl;
    }
    else if (controls.optionPressModule != 0)
    {
        inputs.activeControlModule = controls.optionPressModule;
        inputs.pressedControl = controls.optionPressControl;
        inputs.pressedOption = controls.optionPressChoice;
    }
    // The flash ends by the clock: past resetFlashUntil the module is no longer passed on, even if
    // its id is still stored.
    if (surfaces.resetFlashModule != 0 && now() < surfaces.resetFlashUntil)
        inputs.pressedRunModule = surfaces.resetFlashModule;
    // A learn whose module has gone or stopped being a target is not shown.
    if (const auto& learn = controls.noteLearn;
        learn && isNoteLearnTarget (findModuleById (state.patch, learn->moduleId)))
    {
        inputs.noteLearnModule = learn->moduleId;
        inputs.noteLearnParameter = learn->parameter;
        inputs.noteLearnHeld = learn->listening;
    }
    inputs.drumPressModule = surfaces.drumPressModule;
    inputs.drumPressPad = surfaces.drumPressPad;
    if (! controls.heldPads.empty())
        inputs.heldPadMask = [this] (int32_t id)
        {
            // Pads 0 and 3 held give 1 + 8 = 9, and two sources on one pad set the same bit. The
            // range test is needed because shifting a 32-bit value by 32 or more is undefined.
            uint32_t mask = 0;
            for (const auto& [source, held] : controls.heldPads)
                if (held.moduleId == id && held.pad >= 0 && held.pad < 32)
                    mask |= 1u << held.pad;
            return mask;
        };
    if (surfaces.puck.grabbed)
    {
        inputs.grabbedPuckModule = surfaces.puck.moduleId;
        // Clamped for drawing; the stored position stays as it is.
        inputs.grabbedPuckValue = clampPointToUnit (surfaces.puck.position);
    }
    return inputs;
}

void PatchCanvas::paintModule (juce::Graphics& g, const ModuleRecord& module)
{
    modulePass.paintModule (g, module, moduleDrawingInputs());
}

// Renews images near the pointer, or near the centre when the pointer is off the canvas and its
// children, and stops at the time budget. What is left over waits for the next timer call.
ImageRefresh PatchCanvas::refreshModuleImages()
{
    const auto focus =
        isMouseOver (true) ? getMouseXYRelative().toFloat() : getLocalBounds().getCentre().toFloat();
    auto refresh = modulePass.refreshStaleImages (
        state.patch.modules, moduleDrawingInputs(), focus, [this] { return now(); }, imageRefreshBudgetMs);
    for (const auto id : refresh.rendered)
        repaint (moduleScreenBounds (id)
                     .expanded (moduleRepaintMargin (state.zoom))
                     .getSmallestIntegerContainer());
    // The timer stops once nothing is stale; paintModules starts it again when a paint leaves
    // stale images.
    if (! refresh.morePending && ! modulePass.hasStaleImages())
        imageRefreshTimer.stopTimer();
    return refresh;
}

// Returns the screen areas it asked to repaint, which is an empty list when the tick did not run.
juce::RectangleList<int> PatchCanvas::updateLiveDisplays()
{
    juce::RectangleList<int> asked;
    const auto& modules = state.patch.modules;
    const auto tick = displayUpdate.tick (exchange, modules);
    if (! tick.ran)
        return asked;
    drumPreviews.retain (modules);
    // Shown as the engine's table says, which it analyses and records grains for: the canvas's own
    // publication, or the table of whoever asked for the displays of a canvas off the desktop.
    faceAnalysers.update (exchange, modules, now(), tick.live,
                          [this] (const ModuleRecord& m)
                          { return showsAnalysedDisplay (exchange.visibleModules, m.id); });
    faceWavetables.keepOnly (modules);
    faceGrains.update (exchange, modules, tick.live, tick.fresh,
                       [this] (const ModuleRecord& m)
                       { return showsGrainDisplay (exchange.visibleModules, m.id); });
    const auto view = getView();
    // A Visualizer's animation and analysis move only while it plays on screen with an input patched.
    std::vector<int32_t> movedVisualizers;
    // The mask keeps the lowest six inputs: a cable in the seventh alone gives 0x40 & 0x3f = 0 and
    // does not count. The state update stands last in the condition because it changes the cached
    // state, and so runs just for Visualizers that pass the other tests.
    for (const auto& m : modules)
        if (m.kind == kind::visualizer && ! m.bypassed && ! m.minimized
            && (cableCache.patchedInputMask (m.id) & 0x3fu) != 0
            && view.canvasToScreen (moduleRectToCanvas (getDisplayBounds (m.kind), m))
                   .intersects (getLocalBounds().toFloat())
            && updateVisualizerState (faceCaches.of<VisualizerState> (m.id), exchange, m,
                                      (int) (cableCache.patchedInputMask (m.id) & 0x3fu), now(), tick.live))
            movedVisualizers.push_back (m.id);
    for (const auto id : hostStatusTexts.update (modules, displayUpdate.compensationStatus(),
                                                 exchange.sampleRate.load (std::memory_order_relaxed),
                                                 state.patch.hostLatencyCompensation))
    {
        const auto screen = moduleScreenBounds (id).getSmallestIntegerContainer();
        asked.add (screen);
        repaint (screen);
    }
    ++liveTicks;
    // Adding the id spreads the small modules over different ticks. If slowLiveTicks were 4,
    // module 5 would have its turn at ticks 3, 7 and 11, and module 6 at 2, 6 and 10.
    const auto hasTurn = [this, &view] (const ModuleRecord& module)
    {
        return view.zoom * moduleScaleForKind (module.kind) >= slowLiveScale
               || (liveTicks + (uint32_t) module.id) % slowLiveTicks == 0;
    };
    const auto askFor = [this, &asked] (juce::Rectangle<int> screen)
    {
        asked.add (screen);
        repaint (screen);
    };
    // An idle tick skips the comparison, yet the waiting areas further down are still served, so
    // the last change of a small module gets shown.
    if (! tick.idle || faceAnalysers.anyActive() || ! movedVisualizers.empty())
    {
        for (const auto& module : modules)
        {
            RepaintContext context;
            context.live = tick.live;
            context.wasLive = tick.wasLive;
            context.transportRunning = tick.transportRunning;
            context.wasTransportRunning = tick.wasTransportRunning;
            context.rateChanged = tick.rateChanged;
            context.envelopeChanged =
                std::find (tick.envelopeChanged.begin(), tick.envelopeChanged.end(), module.id)
                != tick.envelopeChanged.end();
            context.patchedInputs = cableCache.patchedInputMask (module.id);
            context.spectrumChanged =
                faceAnalysers.changed (module.id)
                || std::find (movedVisualizers.begin(), movedVisualizers.end(), module.id)
                       != movedVisualizers.end();
            context.grainsChanged = faceGrains.changed (module.id);
            // The regions come from the difference between the previous and the current display
            // block, in module units.
            const auto regions =
                faceRepaintRegions (module, findModuleDisplayBlock (displayUpdate.previous(), module),
                                    findModuleDisplayBlock (displayUpdate.front(), module), context);
            // The order matters: scale, then module position, then view. With a kind scale of 0.5,
            // a module at x 100, a zoom of 2 and a pan of 10, local 40 becomes 20, 120 and then
            // 250.
            const auto toScreen = juce::AffineTransform::scale (moduleScaleForKind (module.kind))
                                      .translated (module.x, module.y)
                                      .followedBy (view.toScreen());
            for (int i = 0; i < regions.count; ++i)
            {
                const auto area = regions.areas[(size_t) i];
                // Marked before the tests for visibility and turn, so the pass learns of changes
                // whose repaint is skipped or put off.
                modulePass.markLiveChange (module.id, area);
                const auto screen =
                    area.expanded (1.0f).transformedBy (toScreen).getSmallestIntegerContainer();
                if (! screen.intersects (getLocalBounds()))
                    continue;
                // Areas put off grow into one bounding rectangle per module.
                if (hasTurn (module))
                    askFor (screen);
                else if (auto& waiting = waitingLiveAreas[module.id]; waiting.isEmpty())
                    waiting = screen;
                else
                    waiting = waiting.getUnion (screen);
            }
        }
    }
    // The small modules whose turn it is show what moved since their last turn.
    for (auto it = waitingLiveAreas.begin(); it != waitingLiveAreas.end();)
    {
        const auto* module = findModuleById (state.patch, it->first);
        // liveTicks has not moved since the loop above, so hasTurn gives the same answer here.
        // Areas of a module that has been deleted are dropped without a repaint.
        if (module != nullptr && ! hasTurn (*module))
        {
            ++it;
            continue;
        }
        if (module != nullptr)
            askFor (it->second);
        it = waitingLiveAreas.erase (it);
    }
    return asked;
}
} // namespace nodewharf
