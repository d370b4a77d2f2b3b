#include "faces/HostFace.h"

#include "document/ModuleGeometry.h"
#include "framework/lookandfeel/TorvelTypefaces.h"
#include "hosting/HostedPlugin.h"

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

const juce::Colour text { 0xFFECE8DF };
const juce::Colour muted { 0xFFA2AAB3 };
const juce::Colour dark { 0xFF15191F };
constexpr float margin = 16.0f, panelTop = 47.0f;
constexpr int statusLines = 3;
} // namespace

void paintHostFace (juce::Graphics& g, const ModuleRecord& module)
{
    const auto size = getModuleSize (module);
    const float w = size.width, h = size.height;
    g.setColour (dark);
    g.fillRoundedRectangle (Rect (margin, panelTop, w - 2.0f * margin, h - 197.0f), 6.0f);

    const auto* plugin = module.hostedPlugin.get();
    Rect status;
    g.setColour (text);
    g.setFont (torvel::makeEmbeddedFont (16.0f, juce::Font::bold));
    if (plugin != nullptr)
    {
        g.drawText (plugin->getDescription().name, Rect (margin, panelTop, w - 2.0f * margin, 32.0f),
                    juce::Justification::centred, true);
        status = { 26.0f, 85.0f, std::max (w - 52.0f, 0.0f),
                   std::max (std::max (h - 217.0f, 0.0f) - 28.0f, 0.0f) };
    }
    else
    {
        const float t = (h - 249.0f) / 2.0f + panelTop;
        g.drawText ("Load an external plugin", Rect (margin, t, w - 2.0f * margin, 30.0f),
                    juce::Justification::centred, true);
        status = { 26.0f, t + 30.0f, std::max (w - 52.0f, 0.0f), 22.0f };
    }
    g.setColour (muted);
    g.setFont (torvel::makeEmbeddedFont (14.0f, juce::Font::plain));
    g.drawFittedText (plugin != nullptr ? plugin->getStatusText()
                                        : "Instruments and effects | AU / VST2 / VST3",
                      status.toNearestInt(), juce::Justification::centred, statusLines);
}
} // namespace nodewharf
