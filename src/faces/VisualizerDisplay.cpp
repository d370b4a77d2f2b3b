#include "faces/VisualizerDisplay.h"

#include "catalogue/entries/ControllerIndexes.h"
#include "document/ModuleGeometry.h"
#include "dsp/Rounding.h"
#include "faces/ModulePaintState.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SocketLayout.h"

#include <cmath>

namespace nodewharf
{
namespace
{
const std::array<juce::Colour, visualizerModule::channelCount> defaultInputColours {
    juce::Colour (0xff80e5cf), juce::Colour (0xfff5b57e), juce::Colour (0xffb9a0ff),
    juce::Colour (0xffed83b6), juce::Colour (0xffe8dc70), juce::Colour (0xff70b6ff)
};

/** Each palette after the default turns the hue round from its own start. */
struct HuePalette
{
    float hueStart, saturation;
};
const std::array<HuePalette, 3> huePalettes { { { 0.48f, 0.72f }, { 0.02f, 0.72f }, { 0.54f, 0.5f } } };

constexpr float dotDiameter = 7.0f, dotRise = 12.0f, bypassedAlpha = 0.4f;

void paintDots (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState&)
{
    paintVisualizerInputDots (g, module);
}

KindFace makeVisualizerFace()
{
    KindFace face;
    face.paintElements = paintDots;
    return face;
}
} // namespace

juce::Colour getVisualizerInputColour (int input, int palette)
{
    const int i = juce::jlimit (0, visualizerModule::channelCount - 1, input);
    const int p = juce::jlimit (0, (int) huePalettes.size(), palette);
    if (p == 0)
        return defaultInputColours[(size_t) i];
    const auto& hues = huePalettes[(size_t) (p - 1)];
    const float hue = (float) i / 6.0f + hues.hueStart;
    return juce::Colour (hue - std::floor (hue), hues.saturation, 1.0f, 1.0f);
}

void paintVisualizerInputDots (juce::Graphics& g, const ModuleRecord& module)
{
    using namespace visualizerModule;
    if (module.minimized)
        return;
    const int palette = roundedValue (module.values[visualizerModule::palette]);
    const auto layout = getSocketLayout (module);
    const float y =
        getPanelContentHeight (module.kind, module.minimized, getModuleSize (module).height) - dotRise;
    for (int i = 0; i < channelCount; ++i)
    {
        auto colour = getVisualizerInputColour (i, palette);
        if (module.bypassed)
            colour = colour.withMultipliedAlpha (bypassedAlpha);
        g.setColour (colour);
        const float x = getSocketBoundsInRow (layout, channelInput (i), false).getCentreX();
        g.fillEllipse (juce::Rectangle<float> (dotDiameter, dotDiameter).withCentre ({ x, y }));
    }
}

const KindFace visualizerFaces::visualizer = makeVisualizerFace();
} // namespace nodewharf
