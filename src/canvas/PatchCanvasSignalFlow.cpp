/*
 * Runs dots along the cables in two steps that share state on the canvas. updateSignalFlow
 * refreshes the cable geometry and the dots' traces, sets the phase and asks for a repaint of the
 * dirty areas; paintSignalFlow later draws from those traces and that phase. A trace stays with
 * its cable's drawn geometry, while its visible pieces are worked out again when the view, the
 * size or the target cable changes. Painting builds no trace, so a cable without one shows no dots
 * until an update has run.
 */
#include "canvas/PatchCanvas.h"

#include "canvas/editing/CablePicker.h"
#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"

namespace nodewharf
{
namespace
{
/** Of the cable style's thickness: how far, in screen pixels, a dot may reach beside its cable. */
constexpr float dotReach = 6.1f;
/** The shapes around a cable reach past it far enough for a dot at the smallest zoom. */
constexpr float smallestZoom = 0.1f;
constexpr float moduleCorner = 8.0f;

juce::Path roundedBody (const ModuleRecord& module, float corner)
{
    juce::Path body;
    body.addRoundedRectangle (getModuleRectangle (module), corner);
    return body;
}

/** The trace of a cable with the modules over its ends as shapes that cut its dots, and the module it is
    routed out of as the shape that keeps them. */
CableTrace buildFlowTrace (const Patch& patch, const CableGeometry& geometry, float shapeMargin)
{
    const auto around = geometry.path.getBounds().expanded (shapeMargin);
    std::vector<TraceOccluder> occluders;
    for (const auto& piece : geometry.occlusionPieces)
    {
        const auto& module = patch.modules[piece.moduleIndex];
        TraceOccluder occluder;
        occluder.cornerSize = moduleCorner * moduleScaleForKind (module.kind);
        // An empty piece stands for the whole module, so the module's own rectangle and rounded
        // body are used.
        occluder.bounds = piece.piece.isEmpty() ? getModuleRectangle (module) : piece.piece.getBounds();
        const auto outer = occluder.bounds.isEmpty() ? around : occluder.bounds.getUnion (around);
        // Even-odd filling turns the module's shape into a hole in this rectangle, so the outline
        // covers the cable's surroundings except the module. The extra unit keeps the two edges
        // apart.
        occluder.outline.addRectangle (outer.expanded (1.0f));
        occluder.outline.addPath (piece.piece.isEmpty() ? roundedBody (module, occluder.cornerSize)
                                                        : piece.piece);
        occluder.outline.setUsingNonZeroWinding (false);
        occluders.push_back (std::move (occluder));
    }
    std::optional<TraceConfine> confine;
    if (geometry.routedModuleIndex)
    {
        const auto& module = patch.modules[*geometry.routedModuleIndex];
        confine = TraceConfine { getModuleRectangle (module), 0.0f,
                                 roundedBody (module, moduleCorner * moduleScaleForKind (module.kind)) };
    }
    return rebuildCableGeometry (geometry.path, std::move (occluders), std::move (confine));
}
} // namespace

juce::RectangleList<int> PatchCanvas::updateSignalFlow()
{
    if (! signalFlowEnabled || state.patch.cables.empty())
        return {};
    updateCableGeometry (false);
    // Reads the cable cache, so it follows the cable update. When it returns early,
    // signalFlowDirty keeps its areas and the dots go on moving in a still view.
    updateSignalFlowGeometry();
    if (signalFlowDirty.isEmpty())
        return {};
    // The member of the same name hides the function, hence the namespace.
    signalFlowPhase = nodewharf::signalFlowPhase (now(), signalFlowStartMs);
    // Only the dots moved: the picture of the layers under them stands.
    for (const auto& area : signalFlowDirty)
        juce::Component::repaint (area);
    return signalFlowDirty;
}

void PatchCanvas::updateSignalFlowGeometry()
{
    const auto view = getView();
    const auto target = activeCableTarget();
    // An open picker lays its fanned cables out again as it animates: they are followed on every update.
    if (signalFlowView.valid && ! cablePicker->isOpen() && signalFlowView.panX == view.panX
        && signalFlowView.panY == view.panY && signalFlowView.zoom == view.zoom
        && signalFlowView.bounds == getLocalBounds() && signalFlowView.target == target)
        return;
    signalFlowView = { view.panX, view.panY, view.zoom, getLocalBounds(), target, true };

    auto grid = initDirtyTileGrid (getLocalBounds());
    const auto visible = visibleWorldRect();
    const auto d = dotReach * cableStyle.thickness;
    // World units grow as the view zooms out: at thickness 1, d is 6.1, so zoom 0.5 gives 12.2 + 4
    // = 16.2 and zoom 2 gives 6.1 + 1 = 7.1.
    const auto reach = visible.expanded (d / juce::jmin (view.zoom, 1.0f) + 2.0f / view.zoom);
    // Equals the reach above at zoom 0.1, (6.1 + 2) / 0.1 = 81 at thickness 1, so a trace built
    // once serves every zoom from there up.
    const auto shapeMargin = (d + 2.0f) / smallestZoom;
    const auto count = juce::jmin (cableCache.geometries().size(), state.patch.cables.size());
    for (size_t i = 0; i < count; ++i)
    {
        const auto& geometry = drawnGeometry (i);
        // A straight level or upright cable has bounds without height or width, which intersects()
        // rejects; the small expansion lets it through. A skipped cable keeps its trace, but its
        // emptied bounds stop paintSignalFlowForCable from drawing it.
        if ((target && *target == state.patch.cables[i])
            || ! geometry.path.getBounds().expanded (0.01f).intersects (reach))
        {
            if (geometry.flowGeometry)
            {
                geometry.flowGeometry->pieces.clear();
                geometry.flowGeometry->visibleBounds = {};
            }
            continue;
        }
        if (! geometry.flowGeometry)
            geometry.flowGeometry = buildFlowTrace (state.patch, geometry, shapeMargin);
        geometry.flowGeometry->updateVisiblePieces (visible, view.zoom, { view.panX, view.panY }, grid, d);
    }
    grid.mergeDirtyRegions (signalFlowDirty);
}

void PatchCanvas::paintSignalFlow (juce::Graphics& g)
{
    const auto count = juce::jmin (cableCache.geometries().size(), state.patch.cables.size());
    const auto highlighted = currentLook().highlighted;
    for (size_t i = 0; i < count; ++i)
        if (static_cast<int> (i) != highlighted)
            paintSignalFlowForCable (g, i);
    // Painted last so that its dots lie over those of the other cables.
    if (highlighted >= 0 && static_cast<size_t> (highlighted) < count)
        paintSignalFlowForCable (g, (size_t) highlighted);
}

void PatchCanvas::paintSignalFlowForCable (juce::Graphics& g, size_t index)
{
    const auto& geometry = drawnGeometry (index);
    const auto visible = visibleWorldRect();
    if (! geometry.flowGeometry || ! geometry.flowGeometry->visibleBounds.intersects (visible))
        return;
    const auto appearance = cableAppearance (state.patch, static_cast<int> (index), geometry, currentLook());
    const auto dots = signalFlowDotAppearance (juce::Colour (appearance.colour), appearance.thickness,
                                               appearance.opacity, cableStyle.opacity, state.zoom);
    flowDots.setScale (signalFlowInverseScale);
    paintFlowDots (*geometry.flowGeometry, g, visible, flowDots, dots.colour.getARGB(), dots.diameter,
                   dots.alpha, signalFlowPhase);
}
} // namespace nodewharf
