/*
 * Paints a side piece inside a rounded clip: a left-to-right gradient for the body, then metal,
 * rubber or wood detail, then a white outline. The kind picks both the default colour and the
 * detail, and a kind that is neither metal nor rubber is treated as wood. Positions are worked out
 * from the bounds and nothing is random, so repainting at the same size gives the same picture.
 */
#include "performance/PerformanceElementPainters.h"

#include "document/PerformanceElements.h"
#include "kit/painting/EditorPalette.h"
#include "performance/ElementPalette.h"

#include <cmath>

namespace nodewharf::ui
{
namespace
{
constexpr float woodOutlineAlpha = 0.13f, metalOutlineAlpha = 0.3f, rubberOutlineAlpha = 0.13f;

// clang-format off
juce::Colour defaultSideColour (PerformanceElementKind kind)
{
    switch (kind)
    {
        case elementKind::oakSide:        return elementPalette::oakSide;
        case elementKind::mapleSide:      return elementPalette::mapleSide;
        case elementKind::rosewoodSide:   return elementPalette::rosewoodSide;
        case elementKind::ebonySide:      return elementPalette::ebonySide;
        case elementKind::aluminiumSide:  return elementPalette::aluminiumSide;
        case elementKind::blackMetalSide: return elementPalette::blackMetalSide;
        case elementKind::rubberSide:     return elementPalette::rubberSide;
        default:                          return elementPalette::walnutSide;
    }
}
// clang-format on

void paintMetalSide (juce::Graphics& g, PerformanceElementKind kind, juce::Rectangle<float> bounds)
{
    const auto stripHeight = bounds.getHeight() - 12.0f;
    if (stripHeight > 0.0f)
    {
        g.setColour (palette::white.withAlpha ((juce::uint8) 0x2e));
        g.fillRect (std::floor (bounds.getX()) + 3.0f, bounds.getY() + 6.0f, 1.0f, stripHeight);
    }
    // Screws need room: at the smallest height, 60 px, their centres are 12 px from the ends and
    // 36 px apart.
    if (bounds.getWidth() >= 20.0f && bounds.getHeight() >= 60.0f)
    {
        const auto bright = kind == elementKind::aluminiumSide;
        drawPanelScrew (g, { bounds.getCentreX(), bounds.getY() + 12.0f }, bright);
        drawPanelScrew (g, { bounds.getCentreX(), bounds.getBottom() - 12.0f }, bright);
    }
}

void paintRubberRibs (juce::Graphics& g, juce::Rectangle<float> bounds)
{
    const auto left = bounds.getX() + 5.0f, width = bounds.getWidth() - 10.0f;
    // A side 60 px high from y 0 gets ribs at 14, 20, 26, 32, 38 and 44; the next, at 50, is past
    // the limit of 48. Flooring puts a rib's dark line and the light line below it on whole
    // pixels.
    for (auto y = bounds.getY() + 14.0f; y < bounds.getBottom() - 12.0f; y += 6.0f)
    {
        const auto row = std::floor (y);
        g.setColour (palette::black.withAlpha ((juce::uint8) 0x47));
        g.fillRect (left, row, width, 1.0f);
        g.setColour (palette::white.withAlpha ((juce::uint8) 0x0d));
        g.fillRect (left, row + 1.0f, width, 1.0f);
    }
}

void paintWoodGrain (juce::Graphics& g, juce::Rectangle<float> bounds)
{
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    // About one line per 1.8 px: 40 px gives 22 lines, 10 px is raised to 8, and 200 px is capped
    // at 64, which bounds the cost of a wide side.
    const auto lines = juce::jlimit (8, 64, (int) std::floor (w / 1.8f));
    for (int i = 0; i < lines; ++i)
    {
        const auto sx = x + ((float) i + 0.5f) * w / (float) lines;
        // The sine of the index varies the bends without a random source, so the grain does not
        // flicker between repaints. The control points move by up to 11% of the width, in opposite
        // directions, which gives a line its S shape.
        const auto sway = std::sin (2.7f * (float) i) * w * 0.11f;
        juce::Path grain;
        grain.startNewSubPath (sx, y);
        grain.cubicTo (sx + sway, y + 0.25f * h, sx - sway, y + 0.7f * h, sx + 0.3f * sway, y + h);
        g.setColour (i % 4 != 0 ? palette::black.withAlpha (0.19f) : palette::white.withAlpha (0.1f));
        g.strokePath (grain, juce::PathStrokeType (i % 3 == 0 ? 1.1f : 0.55f));
    }
}
} // namespace

void paintPerformanceSide (juce::Graphics& g, PerformanceElementKind kind, juce::Rectangle<float> bounds,
                           const PerformanceAppearance& appearance)
{
    const auto base =
        appearance.uiColour != 0 ? juce::Colour (appearance.uiColour) : defaultSideColour (kind);
    const auto rubber = kind == elementKind::rubberSide;
    const auto metal = kind == elementKind::aluminiumSide || kind == elementKind::blackMetalSide;

    juce::Graphics::ScopedSaveState saved (g);
    juce::Path shape;
    shape.addRoundedRectangle (bounds.reduced (0.5f), rubber ? 7.0f : 3.5f);
    g.reduceClipRegion (shape);

    // Both end points have y 0, so the shading runs purely across. Dark edges with the lightest
    // stop at 15% make the flat piece look rounded.
    juce::ColourGradient body (base.darker (0.65f), bounds.getX(), 0.0f, base.darker (0.45f),
                               bounds.getRight(), 0.0f, false);
    body.addColour (0.15, base.brighter (0.15f));
    body.addColour (0.35, base);
    body.addColour (0.85, base.darker (0.12f));
    g.setGradientFill (body);
    g.fillRect (bounds);

    if (metal)
        paintMetalSide (g, kind, bounds);
    else if (rubber)
        paintRubberRibs (g, bounds);
    else
        paintWoodGrain (g, bounds);

    g.setColour (palette::white.withAlpha (metal    ? metalOutlineAlpha
                                           : rubber ? rubberOutlineAlpha
                                                    : woodOutlineAlpha));
    g.strokePath (shape, juce::PathStrokeType (1.0f));
}
} // namespace nodewharf::ui
