/*
 * Draws a lamp as a stack of nested rounded shapes, from back to front: glow, shadow, bezel, dark
 * well, lens and reflection. Lens, well and bezel are each derived from the shape around them, so
 * the kind and the bounds settle the whole geometry. The meter level becomes one brightness from 0
 * to 1, which sets the glow's opacity, the lens colour and the strength of the reflection. Nothing
 * is kept between calls.
 */
#include "performance/PerformanceElementPainters.h"

#include "document/PerformanceElements.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/MeterPainters.h"
#include "performance/ElementPalette.h"

#include <cmath>

namespace nodewharf::ui
{
namespace
{
/** The lamp is fully lit this far above the meters' floor (at -6 dBFS). */
constexpr float fullyLitRangeDb = 54.0f;

struct LampShape
{
    juce::Rectangle<float> area;
    float corner;

    // The radius grows with the area, so the larger outline stays parallel to the old one: a 24 px
    // circle with radius 12, grown by 3, becomes a 30 px circle with radius 15.
    LampShape grown (float by) const { return { area.expanded (by), corner + by }; }
    void fill (juce::Graphics& g) const { g.fillRoundedRectangle (area, corner); }
    juce::Path path() const
    {
        juce::Path p;
        p.addRoundedRectangle (area, corner);
        return p;
    }
};

bool isRoundLamp (PerformanceElementKind kind)
{
    return kind == elementKind::roundLed || kind == elementKind::pilotLamp;
}

// clang-format off
juce::Colour defaultLampColour (PerformanceElementKind kind)
{
    switch (kind)
    {
        case elementKind::rectangularLed: return elementPalette::rectangularLed;
        case elementKind::ledBar:         return elementPalette::ledBar;
        case elementKind::pilotLamp:      return elementPalette::pilotLamp;
        // Round LEDs land here, and so does any kind without a case above.
        default:                          return elementPalette::roundLed;
    }
}
// clang-format on

/** A rounded rectangle whose corner is half its shorter side is drawn as a circle or a pill. */
LampShape lampShapeOf (PerformanceElementKind kind, juce::Rectangle<float> bounds)
{
    // The 3 px margin is the room the widest glow layer needs, so the glow ends at the bounds; the
    // shadow's shift of 1 px fits in it too.
    const auto inset = bounds.reduced (3.0f);
    if (isRoundLamp (kind))
    {
        // Round lamps use the largest centred square: bounds of 40 x 30 give a side of 24 and a
        // corner of 12. Bounds narrower or lower than 6 px give a side of 0, not a negative one.
        const auto side = juce::jmax (0.0f, juce::jmin (bounds.getWidth() - 6.0f, bounds.getHeight() - 6.0f));
        return { juce::Rectangle<float> (side, side).withCentre (inset.getCentre()), side * 0.5f };
    }
    if (kind == elementKind::ledBar)
        return { inset, inset.getHeight() * 0.5f };
    return { inset, 3.0f };
}

/** The dark well inside the bezel; the pilot lamp's bezel is a thick ring. */
LampShape wellOf (PerformanceElementKind kind, const LampShape& shape)
{
    // A pilot lamp 50 px wide gets a 6 px ring; below 25 px the minimum of 3 px takes over.
    const auto inset =
        kind == elementKind::pilotLamp ? juce::jmax (0.12f * shape.area.getWidth(), 3.0f) : 2.0f;
    return { shape.area.reduced (inset), juce::jmax (shape.corner - inset, 1.0f) };
}

// Leaves 1.5 px of the well visible as a dark rim. Round lamps and the LED strip take their corner
// anew from the lens's own size, which keeps them true circles and pills even where the well's
// corner was held at its minimum.
LampShape lensOf (PerformanceElementKind kind, const LampShape& well)
{
    const auto area = well.area.reduced (1.5f);
    if (isRoundLamp (kind))
        return { area, juce::jmin (area.getWidth(), area.getHeight()) * 0.5f };
    return { area, kind == elementKind::ledBar ? area.getHeight() * 0.5f : 1.5f };
}

// Eight faint spokes, 45 degrees apart, running from 12 % of the lens width off the centre out to
// the rim. The caller's clip trims their ends to the lens.
void paintFacets (juce::Graphics& g, const LampShape& lens)
{
    const auto centre = lens.area.getCentre();
    const auto inner = 0.12f * lens.area.getWidth(), outer = 0.5f * lens.area.getWidth();
    g.setColour (palette::black.withAlpha ((juce::uint8) 0x1f));
    for (int i = 0; i < 8; ++i)
    {
        const auto angle = (float) i * juce::MathConstants<float>::pi / 4.0f;
        const auto along = juce::Point<float> (std::cos (angle), std::sin (angle));
        g.drawLine ({ centre + along * inner, centre + along * outer }, 0.7f);
    }
}

void paintHighlight (juce::Graphics& g, PerformanceElementKind kind, const LampShape& lens,
                     juce::Colour lensColour, float brightness)
{
    const auto& a = lens.area;
    if (isRoundLamp (kind))
    {
        const auto strength = 0.13f + 0.18f * brightness;
        const auto shine = palette::white.interpolatedWith (lensColour, 0.15f);
        const juce::Point<float> centre (a.getX() + 0.375f * a.getWidth(), a.getY() + 0.23f * a.getHeight());
        const auto rx = 0.23f * a.getWidth(), ry = 0.14f * a.getHeight();
        // The gradient fades to nothing over the horizontal radius, while the ellipse is flatter
        // than that, so the glint ends more sharply above and below than at its sides.
        juce::ColourGradient glint (shine.withAlpha (strength), centre, shine.withAlpha (0.0f),
                                    centre.translated (rx, 0.0f), true);
        glint.addColour (0.35, shine.withAlpha (0.78f * strength));
        glint.addColour (0.7, shine.withAlpha (0.25f * strength));
        g.setGradientFill (glint);
        g.fillEllipse (centre.x - rx, centre.y - ry, 2.0f * rx, 2.0f * ry);
        return;
    }
    g.setColour (palette::white.withAlpha (0.12f + 0.3f * brightness));
    g.fillRoundedRectangle (a.getX() + 2.0f, a.getY(), a.getWidth() - 4.0f,
                            juce::jmax (0.2f * a.getHeight(), 1.0f), 1.0f);
}
} // namespace

void paintPerformanceLight (juce::Graphics& g, PerformanceElementKind kind, juce::Rectangle<float> bounds,
                            float level, const PerformanceAppearance& appearance)
{
    // A level of 0.1 is -20 dBFS, which is 40 dB above the floor: 40 / 54 gives a brightness of
    // about 0.74.
    const auto brightness =
        juce::jlimit (0.0f, 1.0f, (meterLevelToDb (level) - meterFloorDb) / fullyLitRangeDb);
    const auto base =
        appearance.uiColour != 0 ? juce::Colour (appearance.uiColour) : defaultLampColour (kind);
    const auto shape = lampShapeOf (kind, bounds);

    if (brightness > 0.0f)
    {
        g.setColour (base.withAlpha (0.06f * brightness));
        shape.grown (3.0f).fill (g);
        g.setColour (base.withAlpha (0.12f * brightness));
        shape.grown (1.5f).fill (g);
    }
    g.setColour (palette::black.withAlpha ((juce::uint8) 0x73));
    LampShape { shape.area.translated (0.0f, 1.0f), shape.corner }.fill (g);

    const auto pilot = kind == elementKind::pilotLamp;
    g.setGradientFill (juce::ColourGradient (
        pilot ? elementPalette::lampBezelLight : elementPalette::ledBezelLight, shape.area.getTopLeft(),
        pilot ? elementPalette::lampBezelDark : elementPalette::ledBezelDark, shape.area.getBottomRight(),
        false));
    shape.fill (g);

    const auto well = wellOf (kind, shape);
    g.setColour (elementPalette::lightWell);
    well.fill (g);

    const auto lens = lensOf (kind, well);
    // An unlit lens keeps 15 % of the lamp's colour, so its hue can still be told; at full
    // brightness nothing of the unlit colour is mixed in.
    const auto lensColour = base.interpolatedWith (elementPalette::unlitLens, (1.0f - brightness) * 0.85f);
    g.setGradientFill (juce::ColourGradient (lensColour.brighter (0.08f + 0.25f * brightness),
                                             lens.area.getCentre(), lensColour.darker (0.4f),
                                             lens.area.getBottomRight(), true));
    lens.fill (g);

    // The clip keeps facets and reflection off the bezel; the saved state takes it away again on
    // return, so the caller's later drawing is unaffected.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (lens.path());
    if (pilot)
        paintFacets (g, lens);
    paintHighlight (g, kind, lens, lensColour, brightness);
}
} // namespace nodewharf::ui
