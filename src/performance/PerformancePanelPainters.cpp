/*
 * Paints a panel in layers from back to front inside a rounded clip: a vertical gradient, a metal
 * sheen or inner border for some kinds, the rim, and last the screws. A style picked from the kind
 * supplies the colour, corner radius and gradient strengths. Later layers cover earlier ones, so
 * the order of the calls decides what stays visible. Nothing is kept between calls. The screw
 * painter stands apart from the panel code and also serves the metal sides.
 */
#include "performance/PerformanceElementPainters.h"

#include "document/PerformanceElements.h"
#include "kit/painting/EditorPalette.h"
#include "performance/ElementPalette.h"

namespace nodewharf::ui
{
namespace
{
// What sets one kind's body apart. topBrighter and bottomDarker are the amounts by which the base
// is lightened at the upper edge and darkened at the lower one; plain kinds use 0.015 and 0.035,
// which leaves them almost flat. The plain flag itself just weakens the rim.
struct PanelStyle
{
    juce::Colour base;
    float corner, topBrighter, bottomDarker;
    bool plain;
};

// clang-format off
PanelStyle panelStyleOf (PerformanceElementKind kind)
{
    switch (kind)
    {
        case elementKind::vintagePanel:       return { elementPalette::vintagePanel,       4.0f,  0.12f,  0.17f,  false };
        case elementKind::brushedPanel:       return { elementPalette::brushedPanel,       4.0f,  0.12f,  0.17f,  false };
        case elementKind::modernPanel:        return { elementPalette::modernPanel,        7.0f,  0.03f,  0.17f,  false };
        case elementKind::bakelitePanel:      return { elementPalette::bakelitePanel,      12.0f, 0.12f,  0.4f,   false };
        case elementKind::plainGraphitePanel: return { elementPalette::plainGraphitePanel, 4.0f,  0.015f, 0.035f, true };
        case elementKind::plainIvoryPanel:    return { elementPalette::plainIvoryPanel,    4.0f,  0.015f, 0.035f, true };
        case elementKind::plainMetalPanel:    return { elementPalette::plainMetalPanel,    4.0f,  0.015f, 0.035f, true };
        case elementKind::plainBlackPanel:    return { elementPalette::plainBlackPanel,    4.0f,  0.015f, 0.035f, true };
        default:                              return { elementPalette::graphitePanel,      4.0f,  0.12f,  0.17f,  false };
    }
}
// clang-format on

void paintMetalSheen (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour base)
{
    juce::ColourGradient sheen (base.darker (0.16f), bounds.getTopLeft(), base.darker (0.22f),
                                bounds.getBottomRight(), false);
    sheen.addColour (0.18, base.brighter (0.12f));
    sheen.addColour (0.38, base.brighter (0.28f));
    sheen.addColour (0.6, base);
    sheen.addColour (0.82, base.brighter (0.08f));
    g.setGradientFill (sheen);
    g.fillRect (bounds);

    // The texture is anchored at the panel's own corner, so the grain moves with the panel. The
    // anchor takes whole pixels: an x of 10.7 becomes 10.
    g.setTiledImageFill (brushedMetalTexture(), (int) bounds.getX(), (int) bounds.getY(), 1.0f);
    g.fillRect (bounds);

    g.setColour (palette::black.withAlpha ((juce::uint8) 0x33));
    g.drawRoundedRectangle (bounds.reduced (1.5f), 3.0f, 1.0f);
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    g.setColour (palette::white.withAlpha ((juce::uint8) 0x80));
    g.drawLine (x + 4.0f, y + 1.5f, x + w - 4.0f, y + 1.5f, 0.7f);
    g.setColour (palette::black.withAlpha ((juce::uint8) 0x3d));
    g.drawLine (x + 4.0f, y + h - 1.5f, x + w - 4.0f, y + h - 1.5f, 0.7f);
}

void paintInnerBorder (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour border, float corner)
{
    g.setColour (border.withAlpha ((juce::uint8) 0x80));
    // The radius shrinks with the inset but not below 2: a corner of 12 gives 9, and a corner of 4
    // gives 2 rather than 1.
    g.drawRoundedRectangle (bounds.reduced (6.0f), juce::jmax (corner - 3.0f, 2.0f), 0.8f);
    g.setColour (palette::white.withAlpha ((juce::uint8) 0x14));
    g.drawLine (bounds.getX() + 12.0f, bounds.getY() + 8.0f, bounds.getRight() - 12.0f, bounds.getY() + 8.0f,
                1.0f);
}

void paintScrews (juce::Graphics& g, PerformanceElementKind kind, juce::Rectangle<float> bounds)
{
    const auto inset = kind == elementKind::vintagePanel    ? 14.0f
                       : kind == elementKind::bakelitePanel ? 18.0f
                                                            : 11.0f;
    // The extra 8 px keeps facing screws apart, as a screw's shadow is 7 px across. An inset of 18
    // needs 44 px; insets of 14 and 11 come to 36 and 30, so both need 36. A panel smaller than
    // that in either direction gets no screws.
    const auto needed = juce::jmax (2.0f * inset + 8.0f, 36.0f);
    if (bounds.getWidth() < needed || bounds.getHeight() < needed)
        return;
    const auto bright = kind == elementKind::vintagePanel || kind == elementKind::brushedPanel;
    const auto left = bounds.getX() + inset, right = bounds.getRight() - inset;
    const auto top = bounds.getY() + inset, bottom = bounds.getBottom() - inset;
    const juce::Point<float> corners[] { { left, top }, { right, top }, { left, bottom }, { right, bottom } };
    for (const auto centre : corners)
        drawPanelScrew (g, centre, bright);
}
} // namespace

void paintPerformancePanel (juce::Graphics& g, PerformanceElementKind kind, juce::Rectangle<float> bounds,
                            const PerformanceAppearance& appearance)
{
    const auto style = panelStyleOf (kind);
    // A uiColour of 0 means no colour was chosen, so fully transparent black cannot be picked. A
    // chosen colour also feeds the sheen and the rim, while inner borders and screws keep their
    // own colours.
    const auto base = appearance.uiColour != 0 ? juce::Colour (appearance.uiColour) : style.base;

    juce::Graphics::ScopedSaveState saved (g);
    juce::Path shape;
    shape.addRoundedRectangle (bounds.reduced (0.5f), style.corner);
    // The fills below are plain rectangles, and this clip rounds them off. The saved state gives
    // the caller its own clip back on return.
    g.reduceClipRegion (shape);

    g.setGradientFill (juce::ColourGradient::vertical (base.brighter (style.topBrighter), bounds.getY(),
                                                       base.darker (style.bottomDarker), bounds.getBottom()));
    g.fillRect (bounds);

    if (kind == elementKind::brushedPanel || kind == elementKind::plainMetalPanel)
        paintMetalSheen (g, bounds, base);
    if (kind == elementKind::vintagePanel)
        paintInnerBorder (g, bounds, elementPalette::vintageBorder, style.corner);
    if (kind == elementKind::bakelitePanel)
        paintInnerBorder (g, bounds, elementPalette::bakeliteBorder, style.corner);

    // The stroke is centred on the clip's edge, so its outer half is cut away and about half a
    // pixel shows. It has to follow the sheen, which fills the whole panel and would cover it.
    g.setColour (base.brighter (style.plain ? 0.12f : 0.35f).withAlpha (style.plain ? 0.45f : 0.6f));
    g.strokePath (shape, juce::PathStrokeType (1.0f));

    if (kind == elementKind::modernPanel)
    {
        g.setColour (palette::black.withAlpha ((juce::uint8) 0x40));
        g.drawRoundedRectangle (bounds.reduced (3.0f), 5.0f, 1.0f);
        g.setColour (palette::white.withAlpha ((juce::uint8) 0x09));
        g.drawLine (bounds.getX() + 8.0f, bounds.getY() + 4.0f, bounds.getRight() - 8.0f,
                    bounds.getY() + 4.0f, 1.0f);
    }
    // A kind missing from the style switch gets the graphite body, but unless it is named here it
    // gets no screws.
    if (kind == elementKind::panel || kind == elementKind::vintagePanel || kind == elementKind::brushedPanel
        || kind == elementKind::bakelitePanel)
        paintScrews (g, kind, bounds);
}

void drawPanelScrew (juce::Graphics& g, juce::Point<float> centre, bool bright)
{
    const auto cx = centre.x, cy = centre.y;
    g.setColour (palette::black.withAlpha ((juce::uint8) 0x73));
    // The shadow's centre lies 0.5 px below that of the 5 px head, so more of it shows underneath.
    g.fillEllipse (cx - 3.5f, cy - 3.0f, 7.0f, 7.0f);
    g.setColour (bright ? elementPalette::brightScrewHead : elementPalette::darkScrewHead);
    g.fillEllipse (cx - 2.5f, cy - 2.5f, 5.0f, 5.0f);
    g.setColour (palette::white.withAlpha ((juce::uint8) 0x40));
    g.drawEllipse (cx - 2.5f, cy - 2.5f, 5.0f, 5.0f, 0.6f);
    g.setColour (elementPalette::screwSlot);
    g.drawLine (cx - 1.5f, cy + 0.8f, cx + 1.5f, cy - 0.8f, 0.8f);
}
} // namespace nodewharf::ui
