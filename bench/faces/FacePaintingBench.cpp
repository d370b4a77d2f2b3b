#include "catalogue/ModuleDescriptor.h"
#include "document/DefaultPatches.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "faces/FaceDispatch.h"
#include "faces/PanelPainters.h"
#include "faces/model/FaceValues.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SocketLabels.h"
#include "faces/model/SocketLayout.h"
#include "kit/painting/SharedPainters.h"

#include <benchmark/benchmark.h>

namespace nodewharf
{
namespace
{
const juce::Colour jackColour { 0xff6fc3df };
const juce::Colour captionInk { 0xffa2aab3 };

/** The faces' part of painting one module: the display body, the socket band with its captions and every
    jack, as the canvas's module painter calls them. */
void paintModuleFace (juce::Graphics& g, const ModuleRecord& module)
{
    const auto& d = *getModuleDescriptor (module);
    const auto layout = getSocketLayout (module);
    const auto display = getDisplayBounds (module.kind, layout.channelCount, module.buttons);
    if (! display.isEmpty())
    {
        juce::Graphics::ScopedSaveState clipped (g);
        g.reduceClipRegion (display.getSmallestIntegerContainer());
        paintFaceBody (g, { module, emptyModuleDisplaySnapshot() });
    }

    paintSocketPanel (g, layout, false);
    for (const auto isOutput : { false, true })
    {
        const auto& ports = isOutput ? d.outputs : d.inputs;
        for (int port = 0; port < (int) ports.size(); ++port)
        {
            paintSocketBase (g, getSocketPosition (module, port, isOutput), jackColour, false, true);
            const auto label = getSocketLabelBounds (module, port, isOutput);
            ui::drawFittedLabel (
                g, getCompactSocketLabel (d, ports[(size_t) port], labelStyle::descriptive, label.getWidth()),
                label, 10.5f, captionInk, juce::Justification::centred, juce::Font::plain);
        }
    }
}

/** Budget: a 60 Hz frame, 16.7 ms. A full repaint after a zoom or quality change paints every face anew into
    the canvas's per-module image, at the module's size on screen; here 128 modules running through every kind
    at zoom 1. The jacks' vector fills are the largest part; ordinary frames blit the canvas's images instead. */
void fullRepaintOfAPatchsFaces (benchmark::State& state)
{
    // Never destroyed: at exit it would outlive JUCE's own shut-down list and crash tearing it down.
    static const auto* const juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceRuntime);

    std::vector<ModuleRecord> modules;
    std::vector<juce::Image> images;
    for (int i = 0; i < maxModules; ++i)
    {
        modules.push_back (makeModuleRecord ((Kind) (i % (kind::last + 1)), i + 1, {}));
        const auto size = getModuleSize (modules.back());
        images.emplace_back (juce::Image::ARGB, (int) std::ceil (size.width), (int) std::ceil (size.height),
                             true, juce::SoftwareImageType());
    }

    // The images are painted over without clearing them, which is the canvas's cost rather than the faces'.
    for (auto _ : state)
        for (size_t i = 0; i < modules.size(); ++i)
        {
            juce::Graphics g (images[i]);
            paintModuleFace (g, modules[i]);
        }
    state.counters["modules"] = (double) modules.size();
}
BENCHMARK (fullRepaintOfAPatchsFaces)->Unit (benchmark::kMillisecond);
} // namespace
} // namespace nodewharf
