/*
 * Paints the advanced LFO's face: the curve with its loop handles and playheads, and the row of
 * preset buttons. `paintAdvancedLfoFace` picks the points, amount and offset to show, then hands
 * them to the drawing area, which has an `AdvancedLfoDisplay` rebuild its paths only when an input
 * differs. Curve and playheads apply the same amount, offset and limit, so that the dots sit on
 * the line. `hitTestAdvancedLfoArea` places the loop handles with the same `pointX` as the
 * painting, so pointer and picture agree.
 */
#include "faces/AdvancedLfoDisplay.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "document/ShapeTable.h"
#include "faces/FacePalette.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/PanelGeometry.h"
#include "kit/painting/EditorPalette.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

using namespace ui::facePalette::advancedLfoDisplay;
const juce::Colour& buttonOutline = ui::palette::outline;

// 128 points span 127 steps, so index 0 falls on the left edge and index 127 on the right edge.
constexpr int lastPoint = 127;
constexpr int randomPreset = (int) shape::randomSteps;
/** The drawing area is 110 high: a value of 1 lies 0.45 of it above the centre line. */
constexpr float drawHeight = 110.0f, valueScale = 0.45f * drawHeight, centreDrop = drawHeight / 2.0f;
/** The loop handles answer in a strip along the top of the area, this near their line. */
constexpr float stripSides = 6.0f, stripAbove = 2.0f, stripBelow = 15.0f, handleReach = 7.0f;

juce::Colour accentOf (const ModuleRecord& module)
{
    // The descriptor is used without a null check, so `module.kind` must be a kind the catalogue
    // holds.
    return juce::Colour (findModuleDescriptor (module.kind)->colour);
}

float pointX (Rect area, int index)
{
    return area.getX() + (float) index * area.getWidth() / (float) lastPoint;
}

void paintPlayhead (juce::Graphics& g, Rect area, float position, float value, float amount, float offset,
                    float brightness)
{
    const auto px = area.getX() + area.getWidth() * position;
    // The limit applies after amount and offset. With amount 0.5, value 1 and offset 0.75 the sum
    // 1.25 becomes 1, which puts the dot 55 - 49.5 = 5.5 below the top.
    const auto py = area.getY() + centreDrop - std::clamp (amount * value + offset, -1.0f, 1.0f) * valueScale;
    g.setColour (juce::Colours::white.withAlpha (0.17f * brightness));
    g.fillEllipse (px - 6.5f, py - 6.5f, 13.0f, 13.0f);
    g.setColour (juce::Colours::white.withAlpha (brightness));
    g.fillEllipse (px - 2.5f, py - 2.5f, 5.0f, 5.0f);
}

void paintDrawingArea (juce::Graphics& g, const ModuleRecord& module, const ModuleDisplaySnapshot& snapshot,
                       AdvancedLfoDisplay& cache, const std::array<float, 128>& points, float amount,
                       float offset)
{
    const auto a = getAdvancedLfoDrawBounds();
    const auto c = accentOf (module);
    // Restores the clip region on every way out, including the early returns below.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (a.withHeight (drawHeight).toNearestInt());
    g.setColour (drawingFill);
    g.fillRect (a);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x14));
    for (int k = 1; k <= 3; ++k)
        g.fillRect (
            Rect (std::round (a.getX() + (float) k * a.getWidth() / 4.0f), a.getY(), 1.0f, drawHeight));
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x29));
    g.fillRect (Rect (a.getX(), std::round (a.getY() + centreDrop), a.getWidth(), 1.0f));

    // The physical pixel scale goes along so that the stroke outline is rebuilt at the right
    // precision when the zoom or the display changes.
    cache.updatePath (points, a, g.getInternalContext().getPhysicalPixelScaleFactor(), amount, offset);
    g.setColour (c.withAlpha ((juce::uint8) 0x29));
    g.fillPath (cache.fillPath);
    g.setColour (c.brighter (0.18f));
    g.fillPath (cache.strokePath);

    // What lies outside the loop is shaded, left of the start and right of the end. The widths
    // stop at 0, so a handle on the edge leaves no shade on its side.
    const auto xs = pointX (a, module.lfoLoopStart), xe = pointX (a, module.lfoLoopEnd);
    g.setColour (loopShade);
    g.fillRect (Rect (std::min (xs, a.getX()), a.getY(), std::max (xs - a.getX(), 0.0f), drawHeight));
    g.fillRect (Rect (xe, a.getY(), std::max (a.getRight() - xe, 0.0f), drawHeight));

    g.setColour (c.withAlpha ((juce::uint8) 0xCC));
    for (const auto x : { xs, xe })
    {
        g.fillRect (Rect (std::round (x) - 0.5f, a.getY() + 8.0f, 1.0f, a.getBottom() - a.getY() - 8.0f));
        g.fillRoundedRectangle (x - 3.5f, a.getY() + 1.0f, 7.0f, 7.0f, 2.0f);
    }

    // Without a snapshot or a voice the curve and handles stand alone, with no playhead.
    if (snapshot.moduleId == 0 || snapshot.voiceCount <= 0)
        return;
    if (snapshot.voiceCount == 1)
    {
        paintPlayhead (g, a, snapshot.position, snapshot.curveValue, amount, offset, 0.95f);
        return;
    }
    // At most 16 voices are drawn. State 0 is skipped, and bit 1 picks the brightness: state 1 is
    // dim, states 2 and 3 are bright.
    for (int v = 0; v < std::min (snapshot.voiceCount, 16); ++v)
    {
        const auto state = snapshot.voiceState[(size_t) v];
        if (state == 0)
            continue;
        paintPlayhead (g, a, snapshot.voicePosition[(size_t) v], snapshot.voiceValue[(size_t) v], amount,
                       offset, (state & 2) != 0 ? 0.95f : 0.35f);
    }
}

// Draws in whatever colour the caller has set. The die is 8 high from 133.5, so its centre is at
// 137.5, the centre line of the icons. Its horizontal insets repeat those of the staircase in
// `buildAdvancedLfoShapeIcons`; changing one alone shifts the gap between the two.
void paintDie (juce::Graphics& g, Rect button)
{
    const auto d = getDisplayBounds (kind::advancedLfo);
    const auto dx = button.getX() + 7.0f + std::max (button.getWidth() - 14.0f, 0.0f) - 8.5f;
    const auto dy = d.getY() + 133.5f;
    g.drawRoundedRectangle (dx, dy, 8.0f, 8.0f, 1.5f, 1.0f);
    for (const auto& [px, py] :
         { std::pair { 1.2f, 1.2f }, { 1.2f, 5.1f }, { 5.1f, 1.2f }, { 5.1f, 5.1f }, { 3.15f, 3.15f } })
        g.fillEllipse (dx + px, dy + py, 1.7f, 1.7f);
}

void paintPresetButtons (juce::Graphics& g, const ModuleRecord& module)
{
    const auto c = accentOf (module);
    // The icon paths already hold face coordinates, so they are stroked without a transform and
    // must be paired with the button of the same index.
    const auto& icons = buildAdvancedLfoShapeIcons();
    for (int n = 0; n < (int) icons.size(); ++n)
    {
        const auto b = getAdvancedLfoShapeButtonBounds (n);
        // A button outside the region being repainted is skipped, with a margin of 1 around it.
        if (! g.clipRegionIntersects (b.expanded (1.0f).getSmallestIntegerContainer()))
            continue;
        const bool selected = n == module.lfoPreset;
        g.setColour (selected ? c.darker (0.55f) : drawingFill);
        g.fillRoundedRectangle (b, 3.0f);
        g.setColour (selected ? c : buttonOutline);
        g.drawRoundedRectangle (b.getX() + 0.5f, b.getY() + 0.5f, std::max (b.getWidth() - 1.0f, 0.0f), 20.0f,
                                3.0f, 1.0f);
        g.setColour (selected ? c.brighter (0.32f) : c.withAlpha ((juce::uint8) 0xA8));
        g.strokePath (icons[(size_t) n], juce::PathStrokeType (n == randomPreset ? 1.15f : 1.2f));
        if (n == randomPreset)
            paintDie (g, b);
    }
}
} // namespace

void AdvancedLfoDisplay::updatePath (const std::array<float, 128>& points, Rect bounds, float scale,
                                     float amount, float offset)
{
    // Two levels of caching: the curve and its fill depend on the points, bounds, amount and
    // offset, while the stroke depends on the curve and the pixel scale.
    if (! valid || points != cachedPoints || bounds != cachedBounds || amount != cachedAmount
        || offset != cachedOffset)
    {
        const auto y0 = bounds.getY() + bounds.getHeight() / 2.0f;
        const auto s = 0.45f * bounds.getHeight();
        const auto step = bounds.getWidth() / (float) lastPoint;
        // `f` is the limit that the offset pushes the curve towards, and `e` the value before the
        // offset at which the curve reaches it. Offset 0.5 gives f = 1 and e = 0.5; offset -0.5
        // gives -1 and -0.5.
        const auto f = offset > 0.0f ? 1.0f : -1.0f;
        const auto e = f - offset;
        curvePath.clear();
        float previous = 0.0f;
        for (int i = 0; i <= lastPoint; ++i)
        {
            const auto l = amount * points[(size_t) i];
            const auto x = bounds.getX() + (float) i * step;
            const auto y = y0 - std::clamp (l + offset, -1.0f, 1.0f) * s;
            if (i == 0)
            {
                curvePath.startNewSubPath (x, y);
            }
            else
            {
                // The clipped curve meets the limit at an exact corner.
                if (offset != 0.0f && (previous - e) * (l - e) < 0.0f)
                    curvePath.lineTo (x - (l - e) * step / (l - previous), y0 - f * s);
                curvePath.lineTo (x, y);
            }
            previous = l;
        }
        // The copy is closed along the centre line, so the fill covers the area between the curve
        // and zero; `curvePath` itself stays open for the stroke.
        fillPath = curvePath;
        fillPath.lineTo (bounds.getRight(), y0);
        fillPath.lineTo (bounds.getX(), y0);
        fillPath.closeSubPath();
        cachedPoints = points;
        cachedBounds = bounds;
        cachedAmount = amount;
        cachedOffset = offset;
        // No real scale is 0, so this makes the test below rebuild the stroke from the new curve.
        strokeScale = 0.0f;
        valid = true;
    }
    if (scale != strokeScale)
    {
        strokePath.clear();
        juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (strokePath, curvePath, {}, scale);
        strokeScale = scale;
    }
}

// Returns 1 for the loop start, 2 for the loop end and 0 for neither. Only a strip from 2 above to
// 15 below the top edge answers, so points lower in the area are left to other uses.
int hitTestAdvancedLfoArea (const ModuleRecord& module, juce::Point<float> point)
{
    const auto a = getAdvancedLfoDrawBounds();
    const auto w = a.getWidth();
    const Rect strip (a.getX() - stripSides, a.getY() - stripAbove, std::max (w + 2.0f * stripSides, 0.0f),
                      stripAbove + stripBelow);
    if (! strip.contains (point))
        return 0;
    const auto ds = std::abs (point.x - pointX (a, module.lfoLoopStart));
    const auto de = std::abs (point.x - pointX (a, module.lfoLoopEnd));
    if (std::min (ds, de) > handleReach)
        return 0;
    // The nearer handle wins and a tie goes to the start. With handles at 100 and 106, a point at
    // 103 returns 1 and one at 104 returns 2.
    return de < ds ? 2 : 1;
}

const std::array<juce::Path, 7>& buildAdvancedLfoShapeIcons()
{
    // Built once, on the first call, and kept for the life of the program, so the button bounds
    // are read only then.
    static const std::array<juce::Path, 7> icons = []
    {
        std::array<juce::Path, 7> out;
        const auto yc = getDisplayBounds (kind::advancedLfo).getY() + 137.5f;
        // The preset number doubles as the shape number given to `fillShapeTable`, so the buttons
        // follow the order of the shapes.
        for (int n = 0; n < randomPreset; ++n)
        {
            const auto b = getAdvancedLfoShapeButtonBounds (n);
            std::array<float, shapeTablePoints> values {};
            fillShapeTable (values, (uint32_t) n);
            const auto width = std::max (b.getWidth() - 12.0f, 0.0f);
            for (int j = 0; j <= lastPoint; ++j)
            {
                const auto x = b.getX() + 6.0f + (float) j * width / (float) lastPoint;
                const auto y = yc - values[(size_t) j] * 5.85f;
                if (j == 0)
                    out[(size_t) n].startNewSubPath (x, y);
                else
                    out[(size_t) n].lineTo (x, y);
            }
        }
        // The random preset: a staircase of five levels beside a die.
        const auto b = getAdvancedLfoShapeButtonBounds (randomPreset);
        const float levels[] = { -0.75f, 0.4f, -0.15f, 0.85f, -0.45f };
        const auto left = b.getX() + 7.0f;
        // Leaves 12 at the right for the die. A button 40 wide has 26 inside its margins, so the
        // stairs take 14, 2.8 a step, and end 3.5 before the die.
        const auto span = std::max (std::max (b.getWidth() - 14.0f, 0.0f) - 12.0f, 0.0f);
        auto& stairs = out[(size_t) randomPreset];
        for (int j = 0; j < 5; ++j)
        {
            const auto y = yc - levels[j] * 6.5f;
            const auto x0 = left + (float) j * span / 5.0f, x1 = left + (float) (j + 1) * span / 5.0f;
            if (j == 0)
                stairs.startNewSubPath (x0, y);
            else
                stairs.lineTo (x0, y);
            // The line to `x0` draws the vertical riser and this one the flat tread.
            stairs.lineTo (x1, y);
        }
        return out;
    }();
    return icons;
}

void paintAdvancedLfoFace (juce::Graphics& g, const ModuleRecord& module,
                           const ModuleDisplaySnapshot& snapshot, AdvancedLfoDisplay* cache,
                           uint32_t patchedInputs, bool beingDrawn)
{
    using namespace advancedLfoModule;
    const bool present = snapshot.moduleId != 0;
    const auto patched = [patchedInputs] (int input) { return ((patchedInputs >> input) & 1u) != 0; };
    // While the user draws, the curve is shown unscaled, so it matches the stored points.
    // Otherwise a patched control input shows the value reported by the snapshot, and an unpatched
    // one the module's own parameter.
    const auto amountShownNow =
        beingDrawn ? 1.0f : (patched (amountCv) ? snapshot.stepValues[amountShown] : module.values[amount]);
    const auto offsetShownNow =
        beingDrawn ? 0.0f : (patched (offsetCv) ? snapshot.stepValues[offsetShown] : module.values[offset]);
    // The random preset shows the curve from the snapshot; with no snapshot it falls back to the
    // stored points, as the other presets do.
    const auto& points = module.lfoPreset == randomPreset && present ? snapshot.curve : module.lfoPoints;

    const auto a = getAdvancedLfoDrawBounds();
    if (g.clipRegionIntersects (
            Rect (a.getX() - 2.0f, a.getY() - 2.0f, a.getWidth() + 4.0f, drawHeight + 4.0f)
                .getSmallestIntegerContainer()))
    {
        // With no cache passed in, an empty one serves this paint alone and its paths are built
        // afresh.
        AdvancedLfoDisplay temporary;
        paintDrawingArea (g, module, snapshot, cache != nullptr ? *cache : temporary, points, amountShownNow,
                          offsetShownNow);
    }
    // The border comes after the drawing area has restored the clip, which would otherwise cut off
    // the outer half of the line.
    g.setColour (accentOf (module).withAlpha ((juce::uint8) 0x40));
    g.drawRoundedRectangle (a.withHeight (drawHeight), 3.0f, 1.0f);
    paintPresetButtons (g, module);
}
} // namespace nodewharf
