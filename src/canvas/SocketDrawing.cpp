/*
 * Paints a patched socket in layers, in canvas units: the base, then the level glow over it, then
 * the optional rings. paintCanvasSocket leaves the glow to paintSocketLevel, which can also be
 * called alone to put a glow over a socket already drawn.
 */
#include "canvas/SocketDrawing.h"

#include "canvas/CableGeometry.h"
#include "faces/PanelPainters.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

namespace nodewharf
{
namespace
{
constexpr float glowDiameter = 13.4f, glowWhiteBlend = 0.16f;
constexpr float fullLevelStep = 32.0f;
} // namespace

void paintSocketLevel (juce::Graphics& g, juce::Point<float> centre, juce::uint32 colour, int levelStep)
{
    if (levelStep <= 0)
        return;
    // The step becomes a fraction that scales all three alphas: step 16 gives 0.5, so the glow has
    // alpha 0.33 at its centre, 0.17 at the 60 % stop and about 0.018 at its rim.
    const auto e = (float) levelStep / fullLevelStep;
    const auto tint = juce::Colour (colour).interpolatedWith (juce::Colours::white, glowWhiteBlend);
    juce::ColourGradient glow (tint.withAlpha (0.66f * e), centre, tint.withAlpha (0.035f * e),
                               centre + juce::Point (glowDiameter / 2.0f, 0.0f), true);
    glow.addColour (0.6, tint.withAlpha (0.34f * e));
    g.setGradientFill (glow);
    g.fillEllipse (juce::Rectangle<float> (glowDiameter, glowDiameter).withCentre (centre));
}

void paintCanvasSocket (juce::Graphics& g, juce::Point<float> centre, juce::uint32 colour, bool selected,
                        std::optional<int32_t> cableSignal, int levelStep)
{
    // The base hears of the selection only when no cable ring follows; otherwise the selection is
    // the 28-unit ring below, outside the 25-unit one.
    paintSocketBase (g, centre, juce::Colour (colour), selected && ! cableSignal, true);
    paintSocketLevel (g, centre, colour, levelStep);
    if (! cableSignal)
        return;
    g.setColour (juce::Colour (cablecolours::forSignal (*cableSignal)));
    ui::fillCircleOutline (g, juce::Rectangle<float> (25.0f, 25.0f).withCentre (centre), 1.3f);
    if (selected)
    {
        g.setColour (ui::palette::brightText.withAlpha ((juce::uint8) 0xE6));
        ui::fillCircleOutline (g, juce::Rectangle<float> (28.0f, 28.0f).withCentre (centre), 1.0f);
    }
}
} // namespace nodewharf
