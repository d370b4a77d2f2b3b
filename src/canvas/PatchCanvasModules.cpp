#include "canvas/PatchCanvas.h"

#include "canvas/display/FaceRepaintRegions.h"
#include "catalogue/KindTraits.h"

#include <algorithm>

namespace nodewharf
{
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
    inputs.snapshots = &displayUpdate.front();
    inputs.patchedInputMask = [this] (int32_t id) { return cableCache.patchedInputMask (id); };
    inputs.moduleScreenBounds = [this] (int32_t id) { return moduleScreenBounds (id); };
    inputs.snapshotNames = &state.snapshotNames;
    inputs.externalModules = &document.getExternalModuleRegistry();
    inputs.flashingValueModule = parameterGesture.flashModule;
    inputs.flashingValueIndex = parameterGesture.flashParameter;
    return inputs;
}

void PatchCanvas::paintModule (juce::Graphics& g, const ModuleRecord& module)
{
    modulePass.paintModule (g, module, moduleDrawingInputs());
}

juce::RectangleList<int> PatchCanvas::updateLiveDisplays()
{
    juce::RectangleList<int> asked;
    const auto& modules = state.patch.modules;
    const auto tick = displayUpdate.tick (exchange, modules);
    if (! tick.ran || tick.idle)
        return asked;
    const auto view = getView();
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
        const auto regions =
            faceRepaintRegions (module, findModuleDisplayBlock (displayUpdate.previous(), module),
                                findModuleDisplayBlock (displayUpdate.front(), module), context);
        const auto toScreen = juce::AffineTransform::scale (moduleScaleForKind (module.kind))
                                  .translated (module.x, module.y)
                                  .followedBy (view.toScreen());
        for (int i = 0; i < regions.count; ++i)
        {
            const auto area = regions.areas[(size_t) i];
            modulePass.markLiveChange (module.id, area);
            const auto screen = area.expanded (1.0f).transformedBy (toScreen).getSmallestIntegerContainer();
            if (screen.intersects (getLocalBounds()))
            {
                asked.add (screen);
                repaint (screen);
            }
        }
    }
    return asked;
}
} // namespace nodewharf
