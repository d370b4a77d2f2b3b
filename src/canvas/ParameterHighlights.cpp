/*
 * Points at a parameter's control on the canvas with a mark that pulses and then settles.
 * placeHighlight() chooses between two forms: a box round the control when some of it can be seen,
 * or an arrow inside the view aimed at it. An empty box in the placement means the arrow form;
 * highlightRepaintBounds() and paintHighlightMark() both branch on that, so the area repainted has
 * to cover what is drawn for the same form.
 */
#include "canvas/ParameterHighlights.h"

#include "canvas/ControlGeometry.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr float boxMargin = 4.0f, arrowSquare = 64.0f, boxRepaintMargin = 36.0f;
constexpr float arrowInsetLimit = 20.0f, arrowSlide = 14.0f;

juce::Rectangle<float> controlScreenBounds (const DocumentState& state, const ViewTransform& view,
                                            const ModuleRecord& module, int parameterIndex)
{
    const auto whole = view.canvasToScreen (getModuleRectangle (module));
    if (module.minimized || module.visualizerGraphOnly)
        return whole;
    MacroTarget target;
    target.moduleId = module.id;
    target.parameterIndex = parameterIndex;
    const auto control = target.resolveParameterIndex (module.kind, module.values);
    if (! isSignalMathControlActive (state, module, control))
        return whole;
    const auto hit = controlHitBounds (module, control);
    return hit.isEmpty() ? whole : view.canvasToScreen (moduleRectToCanvas (hit, module));
}
} // namespace

HighlightPlacement placeHighlight (const DocumentState& state, const ViewTransform& view, HighlightRef ref,
                                   juce::Rectangle<float> area, juce::Rectangle<float> reserved)
{
    HighlightPlacement placement;
    const auto* module = findModuleById (state.patch, ref.moduleId);
    if (module == nullptr || ref.parameterIndex < 0
        || ref.parameterIndex >= (int) getModuleDescriptor (*module)->parameters.size())
        return placement;

    const auto target = controlScreenBounds (state, view, *module, ref.parameterIndex);
    placement.colour = getModuleDescriptor (*module)->colour;
    placement.valid = true;

    const auto visible = target.getIntersection (area);
    // A control whose visible part lies wholly under `reserved` counts as out of view.
    if (! visible.isEmpty() && ! reserved.contains (visible))
    {
        placement.box = target.expanded (boxMargin);
        return placement;
    }

    const auto top = reserved.getBottom();
    auto shown = area.withTrimmedTop (top);
    if (shown.isEmpty())
        shown = area;
    const auto centre = shown.getCentre();
    const auto d = target.getCentre() - centre;
    // Twice the inset from the edges: a quarter of the shorter side, at most 20. For a 400 x 200
    // view m is 40.
    const auto m = 2.0f * std::min (0.25f * std::min (shown.getWidth(), shown.getHeight()), arrowInsetLimit);
    // The larger ratio belongs to the edge met first. In that view a target 600 to the right gives
    // s = 2 x 600 / 360 = 3.33, so the tip lies 180 from the centre, 20 short of the edge.
    const auto s = 2.0f
                   * std::max (std::abs (d.y) / std::max (shown.getHeight() - m, 0.0f),
                               std::abs (d.x) / std::max (shown.getWidth() - m, 0.0f));
    const auto length = d.getDistanceFromOrigin();
    // The target at the centre, or a view too small for the inset, has no direction to point in.
    if (! (length > 1.0e-4f) || ! std::isfinite (s) || ! (s > 0.0f))
    {
        placement.tip = centre;
        placement.direction = { 0.0f, -1.0f };
        return placement;
    }
    placement.tip = centre + d / s;
    placement.direction = d / length;
    return placement;
}

juce::Rectangle<int> highlightRepaintBounds (const HighlightPlacement& placement, juce::Rectangle<float> area)
{
    // The arrow reaches back at most 14 (slide) + 8 (length) + 2.5 (half the stroke) = 24.5 from
    // the tip, within the square's 32. Arrows beside a box reach 23 + 8 + 2.5 = 33.5, within its
    // 36.
    const auto bounds = placement.box.isEmpty()
                            ? juce::Rectangle<float> (arrowSquare, arrowSquare).withCentre (placement.tip)
                            : placement.box.getIntersection (area).expanded (boxRepaintMargin);
    return bounds.getIntersection (area).getSmallestIntegerContainer();
}

void drawHighlightArrow (juce::Graphics& g, juce::Point<float> tip, juce::Point<float> d, uint32_t colour,
                         float alpha)
{
    // At right angles to `d`, which must have length 1 for the sizes to hold.
    const juce::Point<float> n { -d.y, d.x };
    juce::Path chevron;
    chevron.startNewSubPath (tip - d * 8.0f + n * 6.0f);
    chevron.lineTo (tip);
    chevron.lineTo (tip - d * 8.0f - n * 6.0f);
    g.setColour (juce::Colours::black.withAlpha (juce::jlimit (0.0f, 1.0f, 0.85f * alpha)));
    g.strokePath (chevron,
                  juce::PathStrokeType (5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (juce::Colour (colour)
                     .interpolatedWith (juce::Colours::white, 0.55f)
                     .withAlpha (juce::jlimit (0.0f, 1.0f, alpha)));
    g.strokePath (chevron,
                  juce::PathStrokeType (2.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void paintHighlightMark (juce::Graphics& g, const HighlightPlacement& placement, double elapsedMs,
                         juce::Rectangle<float> area)
{
    const auto p = (float) juce::jlimit (0.0, 1.0, elapsedMs / highlightPulseMs);
    // `fade` stays at 1 until p = 0.75 and then falls to 0, for example 0.4 at p = 0.9; `ease`
    // falls from 1 through 0.25 at half time to 0.
    const auto fade = std::min (4.0f * (1.0f - p), 1.0f);
    const auto ease = (1.0f - p) * (1.0f - p);
    const juce::Colour colour (placement.colour);

    if (placement.box.isEmpty())
    {
        // The alpha ends at 0.65, so the arrow stays after the pulse.
        drawHighlightArrow (g, placement.tip - placement.direction * arrowSlide * ease, placement.direction,
                            placement.colour, 0.65f + 0.35f * fade);
        return;
    }

    const auto& box = placement.box;
    g.setColour (colour.withAlpha (0.08f + 0.12f * fade));
    g.fillRoundedRectangle (box, 6.0f);
    g.setColour (colour.withAlpha ((juce::uint8) 0xD9));
    ui::drawCornerBrackets (
        g, box, 6.0f, 5.0f, 4.0f,
        juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    // After the pulse the box and its brackets remain, without the side arrows.
    if (fade <= 0.0f)
        return;
    // Centred on the part in view, so the arrows of a tall box cut by the edge are not centred out
    // of sight.
    const auto shown = box.getIntersection (area);
    const auto y = shown.isEmpty() ? box.getCentreY() : shown.getCentreY();
    // 23 at the start, 8 at half time, 3 at the end.
    const auto distance = 3.0f + 20.0f * ease;
    drawHighlightArrow (g, { box.getX() - distance, y }, { 1.0f, 0.0f }, placement.colour, fade);
    drawHighlightArrow (g, { box.getRight() + distance, y }, { -1.0f, 0.0f }, placement.colour, fade);
}
} // namespace nodewharf
