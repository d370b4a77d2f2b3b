/*
 * Decides how a cable looks, strokes it, and tests whether it touches or visibly covers an area.
 * The thickness from cableAppearance also sets the reach of the hit tests, so drawing and testing
 * should be given the same value. Modules that hide a cable are handled by narrowing the graphics
 * clip one module at a time, and cableCoversRect reuses that clipping on a small mask so that its
 * answer matches the drawing. isPointUnoccluded answers the same question for one point without a
 * clip.
 */
#include "canvas/CableDrawing.h"

#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/LevelOfDetail.h"

namespace nodewharf
{
namespace
{
const juce::Colour highlightBlend = ui::palette::brightText;
constexpr float polyWidth = 1.65f, highlightedWidth = 1.4f, highlightBlendAmount = 0.45f;
// How far the line segments used in the hit test may stray from the curve; a larger value means
// fewer segments and a rougher answer.
constexpr float flattening = 0.6f;
/** The stroke widths of a cable's rim and core, times its thickness. */
constexpr float edgeWidth = 4.8f, coreWidth = 3.4f;
const juce::PathStrokeType::JointStyle joints = juce::PathStrokeType::curved;
const juce::PathStrokeType::EndCapStyle caps = juce::PathStrokeType::rounded;

bool touchesSelection (const CableRecord& cable, const std::set<int32_t>& selection)
{
    return selection.count (cable.from.moduleId) != 0 || selection.count (cable.to.moduleId) != 0;
}

// A planned entry matches by its two ends, and only if it is marked to replace the original;
// without a plan nothing is replaced.
bool isReplaced (const CableRecord& cable, const std::vector<PlannedCable>* plan)
{
    return plan != nullptr
           && std::any_of (plan->begin(), plan->end(),
                           [&cable] (const PlannedCable& entry) {
                               return entry.replaceOriginal && entry.cable.from == cable.from
                                      && entry.cable.to == cable.to;
                           });
}

juce::Path roundedBody (const ModuleRecord& module)
{
    juce::Path body;
    body.addRoundedRectangle (getModuleRectangle (module), 8.0f * moduleScaleForKind (module.kind));
    return body;
}

} // namespace

// Index must be valid in patch.cables, and geometry must belong to the same cable. The width
// factors multiply: a style thickness of 2 on a highlighted cable with several voices gives 2 *
// 1.65 * 1.4 = 4.62.
CableAppearance cableAppearance (const Patch& patch, int index, const CableGeometry& geometry,
                                 const CableLook& look)
{
    const auto highlighted = index == look.highlighted;
    CableAppearance appearance;
    appearance.thickness = look.style.thickness * (geometry.voices > 1 ? polyWidth : 1.0f)
                           * (highlighted ? highlightedWidth : 1.0f);
    appearance.colour =
        highlighted
            ? juce::Colour (geometry.colour).interpolatedWith (highlightBlend, highlightBlendAmount).getARGB()
            : geometry.colour;

    const auto& cable = patch.cables[(size_t) index];
    // Uses the final thickness, so a highlighted cable is hit from further away. The whole hover
    // area may touch the cable, but only its centre is tested for being hidden.
    const auto underHover = look.hover && cableIntersectsRect (geometry, *look.hover, appearance.thickness)
                            && isPointUnoccluded (patch, geometry, look.hover->getCentre());
    // A list shorter than the cables counts as false for the rest.
    const auto overHostEditor = look.overHostEditor != nullptr && (size_t) index < look.overHostEditor->size()
                                && (*look.overHostEditor)[(size_t) index];
    const auto anySelected = look.selection != nullptr && ! look.selection->empty();
    // The first match wins, so the order is the priority. The picker's cable stays opaque even if
    // a plan replaces it, while a highlighted cable under the hover drops to 0.15 because that
    // test comes earlier.
    if (index == look.pickerCable)
        appearance.opacity = 1.0f;
    else if (isReplaced (cable, look.plan))
        appearance.opacity = 0.12f;
    else if (underHover || overHostEditor)
        appearance.opacity = 0.15f;
    else if (highlighted)
        appearance.opacity = 1.0f;
    else if (anySelected && touchesSelection (cable, *look.selection))
        appearance.opacity = 0.95f;
    else if (anySelected)
        appearance.opacity = 0.24f;
    else
        appearance.opacity = 0.66f;
    return appearance;
}

void paintCableStroke (juce::Graphics& g, const juce::Path& path, juce::uint32 colour, float opacity,
                       float thickness, bool flat)
{
    const juce::Colour c (colour);
    const auto stroke = [&] (juce::Colour strokeColour, float width, float dy)
    {
        g.setColour (strokeColour);
        g.strokePath (path, juce::PathStrokeType (width, joints, caps),
                      juce::AffineTransform::translation (0.0f, dy));
    };
    const auto edge = c.darker (0.45f);
    // In the single stroke the core's share is 3.4 / 4.8, so the colour is about 71 % core and 29
    // % edge.
    if (! ui::levelOfDetail::showsFineDetail (g))
    {
        // The dark edges, shadow and highlight are fractions of a pixel: one stroke of the core and edges'
        // mean colour.
        stroke (edge.interpolatedWith (c, coreWidth / edgeWidth).withAlpha (opacity), edgeWidth * thickness,
                0.0f);
        return;
    }
    // Strokes go from wide to narrow, each covering the middle of the one before; what stays
    // visible of the rim is 0.7 times the thickness on either side. A flat cable omits the shadow
    // and the highlight.
    if (! flat)
        stroke (juce::Colours::black.withAlpha (0.24f * opacity), 6.0f * thickness, 1.5f);
    stroke (edge.withAlpha (opacity), edgeWidth * thickness, 0.0f);
    stroke (c.withAlpha (opacity), coreWidth * thickness, 0.0f);
    if (! flat)
        stroke (c.brighter (0.35f).withAlpha (0.45f * opacity), thickness, -0.65f);
}

bool cableIntersectsRect (const CableGeometry& geometry, juce::Rectangle<float> area, float thickness)
{
    // Growing the area stands in for the cable's width, so the centre line alone can be tested. 3
    // times the thickness is a little more than half the rim's 4.8.
    const auto grown = area.expanded (3.0f * thickness);
    // A cheap rejection before the curve is flattened. The extra unit matters for a straight
    // horizontal or vertical cable, whose bounds have no height or width and would never
    // intersect.
    if (! grown.intersects (geometry.path.getBounds().expanded (1.0f)))
        return false;
    for (juce::PathFlatteningIterator it (geometry.path, {}, flattening); it.next();)
    {
        const juce::Line<float> segment (it.x1, it.y1, it.x2, it.y2);
        if (grown.contains (segment.getStart()) || grown.contains (segment.getEnd())
            || grown.intersects (segment))
            return true;
    }
    return false;
}

// Like cableIntersectsRect, but true only if a part of the cable inside the area is left uncovered
// by modules.
bool cableCoversRect (const Patch& patch, const CableGeometry& geometry, juce::Rectangle<float> area,
                      float thickness)
{
    if (! cableIntersectsRect (geometry, area, thickness))
        return false;
    // Nothing can hide this cable, so the first test already gives the answer and no mask is
    // needed.
    if (geometry.occlusionPieces.empty() && ! geometry.routedModuleIndex)
        return true;
    const auto crossing = area.getIntersection (geometry.path.getBounds().expanded (3.0f * thickness))
                              .getSmallestIntegerContainer();
    if (crossing.isEmpty())
        return false;
    // The clip of a small mask answers it: the same cuts the drawing makes, then the stroke's outline.
    juce::Image mask (juce::Image::SingleChannel, crossing.getWidth(), crossing.getHeight(), false,
                      juce::SoftwareImageType());
    juce::Graphics g (mask);
    // Moves canvas coordinates onto the mask: with crossing at (300, 200), the canvas point (310,
    // 205) lands on pixel (10, 5).
    g.setOrigin (-crossing.getPosition());
    if (! clipOutOccludingModules (g, patch, geometry, crossing.toFloat()))
        return false;
    juce::Path outline;
    juce::PathStrokeType (edgeWidth * thickness, joints, caps).createStrokedPath (outline, geometry.path);
    // Nothing is painted; whatever is left of the clip after this is the visible part of the
    // cable.
    g.reduceClipRegion (outline);
    return ! g.getClipBounds().isEmpty();
}

// A cable routed in a module counts only inside that module; after that, any single covering piece
// hides the point.
bool isPointUnoccluded (const Patch& patch, const CableGeometry& geometry, juce::Point<float> point)
{
    if (geometry.routedModuleIndex
        && ! moduleContainsCanvasPoint (patch.modules[*geometry.routedModuleIndex], point))
        return false;
    for (const auto& piece : geometry.occlusionPieces)
    {
        // An empty piece stands for the whole module; excludeModuleFromClip reads it the same way.
        const auto covered = piece.piece.isEmpty()
                                 ? moduleContainsCanvasPoint (patch.modules[piece.moduleIndex], point)
                                 : piece.piece.contains (point, 1.0f);
        if (covered)
            return false;
    }
    return true;
}

// Returns false as soon as nothing is left to draw, so a caller can skip the stroke. The clip
// stays narrowed on return, whatever the result, so a caller that goes on drawing elsewhere has to
// save and restore the graphics state.
bool clipOutOccludingModules (juce::Graphics& g, const Patch& patch, const CableGeometry& geometry,
                              juce::Rectangle<float> area)
{
    if (! g.reduceClipRegion (area.getSmallestIntegerContainer()))
        return false;
    if (geometry.routedModuleIndex)
    {
        // Keeps only the inside of the module the cable is routed in, the reverse of the cuts
        // below.
        g.reduceClipRegion (roundedBody (patch.modules[*geometry.routedModuleIndex]));
        if (g.getClipBounds().isEmpty())
            return false;
    }
    for (const auto& piece : geometry.occlusionPieces)
        if (! excludeModuleFromClip (g, area, patch.modules[piece.moduleIndex], piece.piece))
            return false;
    return true;
}

bool excludeModuleFromClip (juce::Graphics& g, juce::Rectangle<float> area, const ModuleRecord& module,
                            const juce::Path& piece)
{
    const auto shape = piece.isEmpty() ? roundedBody (module) : piece;
    const auto bounds = shape.getBounds();
    // A shape outside the area cannot hide anything there, so the clip is left alone.
    if (! bounds.intersects (area))
        return true;
    juce::Path cut;
    // A rectangle with the shape inside it, filled by the even-odd rule, is everything except the
    // shape. The rectangle has to enclose the entire shape, hence the union: a part sticking out
    // would be counted once and be added to the region instead of cut from it.
    cut.addRectangle (area.getUnion (bounds.expanded (1.0f)));
    cut.addPath (shape);
    cut.setUsingNonZeroWinding (false);
    g.reduceClipRegion (cut);
    return ! g.getClipBounds().isEmpty();
}
} // namespace nodewharf
