#include "canvas/CanvasView.h"
#include "catalogue/Kind.h"
#include "document/ModuleGeometry.h"
#include "editor/model/EditorSizeRules.h"
#include "editor/model/WindowLayout.h"
#include "engine/processor/NodewharfAudioProcessor.h"
#include "faces/model/FaceAreas.h"

#include <algorithm>
#include <iostream>

// Prints where the standalone program draws the "Plugins..." tab of its first Host module, as "x y" in the
// pixels of its full-screen window of the given size: from the state the program last saved in its settings
// file and the window's layout, as the editor lays itself out. Run it in the program's environment (its home
// and settings folders), which holds the text and toolbox sizes and the window scale. Exits 1 while the file
// holds no saved state or the patch no Host module. For bench/standalone/idle-cpu.sh.
//   nodewharf_host_tab_place <settings file> <window width> <window height>
int main (int argc, char* argv[])
{
    using namespace nodewharf;
    if (argc != 4)
    {
        std::cerr << "Usage: " << argv[0] << " SETTINGS-FILE WIDTH HEIGHT\n";
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    juce::PropertiesFile settings (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]),
                                   juce::PropertiesFile::Options());
    juce::MemoryBlock state;
    if (! state.fromBase64Encoding (settings.getValue ("filterState")) || state.getSize() == 0)
    {
        std::cerr << "no saved state in " << argv[1] << "\n";
        return 1;
    }
    NodewharfAudioProcessor processor;
    processor.setStateInformation (state.getData(), (int) state.getSize());
    const auto document = processor.getDocument().copyState();
    const ModuleRecord* host = nullptr;
    for (const auto& module : document.patch.modules)
        if (module.kind == kind::host && host == nullptr)
            host = &module;
    if (host == nullptr || host->minimized)
    {
        std::cerr << "the saved patch has no open Host module\n";
        return 1;
    }

    // The tab's middle in the module's own units, as the face tells a press on it.
    const auto size = getModuleSize (*host);
    float left = size.width, top = size.height, right = -1.0f, bottom = -1.0f;
    for (float y = 0.5f; y < size.height; y += 1.0f)
        for (float x = 0.5f; x < size.width; x += 1.0f)
            if (hitTestHostTab (*host, { x, y }) == 0)
            {
                left = std::min (left, x);
                right = std::max (right, x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            }
    if (right < 0.0f)
    {
        std::cerr << "the Host module has no tab\n";
        return 1;
    }
    const juce::Point<float> tab ((left + right) / 2.0f, (top + bottom) / 2.0f);

    const auto placement = ui::placeWindow (true, processor.getWindowScale(), processor.getTextSize(),
                                            { std::atoi (argv[2]), std::atoi (argv[3]) });
    const auto layout =
        ui::layoutWindow (placement.windowSize.x, placement.windowSize.y, processor.getUiFlags(),
                          ui::toolboxFactor (processor.getToolboxSize()));
    const auto inCanvas = ViewTransform::of (document).canvasToScreen (modulePointToCanvas (tab, *host));
    const auto inWindow = (inCanvas + layout.canvas.getPosition().toFloat()) * (float) placement.scale;
    std::cout << juce::roundToInt (inWindow.x) << " " << juce::roundToInt (inWindow.y) << "\n";
    return 0;
}
