/*
 * Paints the canvas from back to front: background, modules, sockets, drag image and cables, then
 * signal flow and the overlays. With signal flow on, the lower layers go through flowFrame, which
 * the repaint overloads keep informed of changed areas. Clip tests against separate repaint
 * rectangles are made in screen pixels before the view transform is applied; drawing after it is
 * in canvas units. Modules later in the list lie above earlier ones, and the culling and clipping
 * of modules, sockets and cables rest on that order.
 */
#include "canvas/CanvasColours.h"
#include "canvas/PatchCanvas.h"
#include "canvas/SocketDrawing.h"
#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"
#include "kit/painting/EditorPalette.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr float gridUnits = 16.0f, minimumGridSpacing = 8.0f;
constexpr float groupCorner = 14.0f, groupOutlineThickness = 1.5f, groupMargin = 6.0f;
/** The drag image's plain panel outline. */
constexpr float moduleCorner = 8.0f, moduleOutlineThickness = 1.5f;
} // namespace

void PatchCanvas::paint (juce::Graphics& g)
{
    // The geometry comes first: the step after it gives up unless there is one geometry per cable.
    updateCableGeometry (false);
    updateCablesOverHostEditors();
    if (signalFlowEnabled && ! state.patch.cables.empty())
    {
        flowFrame.paint (g, getLocalBounds(),
                         [this] (juce::Graphics& target) { paintLayersUnderSignalFlow (target); });
    }
    else
    {
        // With signal flow off nothing is painted through the frame, so it is given up and the
        // layers are drawn straight to the target.
        flowFrame.drop();
        paintLayersUnderSignalFlow (g);
    }
    paintOverCables (g);
    paintDraggedCable (g);
    paintResizeHint (g);
    paintPatchPreview (g);
    paintTouchValueBubble (g);
    paintStarterPreview (g);
    paintParameterHighlights (g);
    paintHelpConnectionPreview (g);
}

// These overloads hide the non-virtual ones of juce::Component. A repaint asked for through a
// Component pointer bypasses them, and the frame is then not told of the change.
void PatchCanvas::repaint()
{
    flowFrame.markChanged (getLocalBounds());
    juce::Component::repaint();
}

void PatchCanvas::repaint (juce::Rectangle<int> area)
{
    flowFrame.markChanged (area);
    juce::Component::repaint (area);
}

void PatchCanvas::repaint (int x, int y, int width, int height)
{
    // Goes through the rectangle overload so that the area is marked as well.
    repaint ({ x, y, width, height });
}

void PatchCanvas::lookAndFeelChanged()
{
    flowFrame.drop();
}

// The order is the stacking order. Sockets come after all the modules, so paintSockets itself has
// to cut away modules that lie over a socket.
void PatchCanvas::paintLayersUnderSignalFlow (juce::Graphics& g)
{
    paintBackgroundLayer (g);
    paintModules (g);
    paintSockets (g);
    paintModuleDragImage (g);
    paintCables (g);
}

void PatchCanvas::paintSockets (juce::Graphics& g)
{
    const auto view = getView();
    const auto& patched = cableCache.patchedSockets();
    // As for the modules: tested in screen pixels, the clip is the repainted rectangles themselves.
    socketMeetsClip.resize (patched.size());
    for (size_t index = 0; index < patched.size(); ++index)
    {
        const auto area = juce::Rectangle<float> (30.0f, 30.0f).withCentre (patched[index].position);
        socketMeetsClip[index] =
            g.clipRegionIntersects (view.canvasToScreen (area).getSmallestIntegerContainer());
    }
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (view.toScreen());
    // Read after the view transform is added, so the zoom counts in it. Above the largest picture
    // scale, sockets are drawn directly.
    const auto deviceScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto pictures = deviceScale > 0.0f && deviceScale <= SocketImages::largestScale;
    // The pan in canvas units: 30 pixels at zoom 2 are 15 units.
    const juce::Point panOverZoom (view.panX / view.zoom, view.panY / view.zoom);
    const auto& modules = state.patch.modules;
    for (size_t index = 0; index < patched.size(); ++index)
    {
        const auto& socket = patched[index];
        const auto area = juce::Rectangle<float> (30.0f, 30.0f).withCentre (socket.position);
        if (! socketMeetsClip[index] || ! g.clipRegionIntersects (area.getSmallestIntegerContainer()))
            continue;
        const auto colour = cablecolours::forSignal (socket.signal);
        const auto level = socketLevels.stepOf (index);
        // Pictures serve sockets that nothing can cover; the others are drawn under a clip that
        // leaves out the modules above them.
        if (pictures
            && ! isSocketPossiblyCovered (state.patch, cableCache, socket.moduleIndex, socket.position))
        {
            socketImages.paint (g, index, socket.position, colour, socket.cableSignal, level, deviceScale,
                                panOverZoom);
            continue;
        }
        juce::Graphics::ScopedSaveState socketState (g);
        g.reduceClipRegion (area.getSmallestIntegerContainer());
        auto visible = true;
        // Starts after the socket's own module, which lies beneath it. The loop ends as soon as a
        // module leaves nothing of the socket to see.
        for (auto i = socket.moduleIndex + 1; i < modules.size() && visible; ++i)
            visible = excludeModuleFromClip (g, area, modules[i], {});
        if (visible)
            paintCanvasSocket (g, socket.position, colour, false, socket.cableSignal, level);
    }
}

void PatchCanvas::paintCables (juce::Graphics& g)
{
    const auto& geometries = cableCache.geometries();
    const auto view = getView();
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (view.toScreen());
    // Planned cables are painted in two passes, this one below the cables and another from
    // paintOverCables. It precedes the early return, so a plan shows in a patch that has no cables
    // yet.
    paintPlannedCables (g, false);
    if (geometries.empty())
        return;
    const auto flat = renderQuality == 0;
    const auto physical = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Flat drawing takes the smaller of device scale and zoom, held between 0.1 and 4: a device
    // scale of 2 at zoom 0.5 gives 0.5. Otherwise the device scale is used, up to 4.
    const auto scale =
        flat ? juce::jlimit (0.1f, 4.0f, juce::jmin (physical, view.zoom)) : juce::jmin (physical, 4.0f);

    const auto look = currentLook();
    // Tells whether moving the hover rectangle changes a cable, and if so which area to redraw.
    // Equal opacity before and after means the cable looks the same.
    const auto hoverChange = [this, look] (size_t i, const std::optional<juce::Rectangle<float>>& before,
                                           const std::optional<juce::Rectangle<float>>& after,
                                           juce::Rectangle<float>& bounds)
    {
        auto oldLook = look, newLook = look;
        oldLook.hover = before;
        newLook.hover = after;
        const auto& geometry = drawnGeometry (i);
        const auto index = static_cast<int> (i);
        if (cableAppearance (state.patch, index, geometry, oldLook).opacity
            == cableAppearance (state.patch, index, geometry, newLook).opacity)
            return false;
        // At a style thickness of 1 this is 9 units, or 20 for a feedback cable, whose badge
        // reaches 17 units to either side of its middle.
        const auto margin =
            juce::jmax (9.0f * cableStyle.thickness, 6.0f, state.patch.cables[i].feedback ? 20.0f : 0.0f);
        bounds = geometry.path.getBounds().expanded (margin);
        return true;
    };
    const auto draw = [this] (juce::Graphics& target, const juce::RectangleList<float>* only)
    { drawCables (target, only); };

    // A shown plan dims the cables it splits: drawn directly, not through the layer.
    if (! autoPatchPlan.empty())
    {
        // Dropped so that the layer is drawn anew once the plan has gone.
        cableLayer.drop();
        drawCables (g, nullptr);
    }
    else if (! cableLayer.paint (g, { visibleWorldRect(), scale, look.highlighted, selection },
                                 hoverRectangle, geometries.size(), flat, draw, hoverChange))
        drawCables (g, nullptr);
}

void PatchCanvas::paintOverCables (juce::Graphics& g)
{
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (getView().toScreen());
    if (signalFlowEnabled && ! state.patch.cables.empty() && ! cableCache.geometries().empty())
    {
        // Must run before the test below, which reads the area it has to paint.
        updateSignalFlowGeometry();
        if (! signalFlowDirty.isEmpty())
        {
            juce::Graphics::ScopedSaveState flowState (g);
            g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
            // The size of one device pixel in the current units: 0.5 at a scale of 2.
            signalFlowInverseScale = 1.0f / g.getInternalContext().getPhysicalPixelScaleFactor();
            paintSignalFlow (g);
        }
    }
    paintPlannedCables (g, true);
}

// The highlighted cable is drawn last to lie over the others. An index of -1 or one past the end
// leaves just the plain loop.
void PatchCanvas::drawCables (juce::Graphics& g, const juce::RectangleList<float>* only)
{
    const auto count = cableCache.geometries().size();
    const auto highlighted = currentLook().highlighted;
    for (size_t i = 0; i < count; ++i)
        if (static_cast<int> (i) != highlighted)
            drawCable (g, i, only);
    if (highlighted >= 0 && static_cast<size_t> (highlighted) < count)
        drawCable (g, (size_t) highlighted, only);
}

void PatchCanvas::drawCable (juce::Graphics& g, size_t index, const juce::RectangleList<float>* only,
                             bool pickerOverlay)
{
    const auto& geometry = drawnGeometry (index);
    // Leaves room for the stroke around the path: 9 units at a style thickness of 1, and no less
    // than 6 for thin styles.
    const auto bounds = geometry.path.getBounds().expanded (juce::jmax (9.0f * cableStyle.thickness, 6.0f));
    // Two screen pixels more, in canvas units: 4 units at zoom 0.5. Without a list the cable is
    // tested against the clip alone.
    if (only != nullptr && ! only->intersects (bounds.expanded (2.0f / state.zoom)))
        return;
    if (! g.clipRegionIntersects (bounds.getSmallestIntegerContainer()))
        return;

    juce::Graphics::ScopedSaveState saved (g);
    // A cable normally passes behind modules that lie over it, and is skipped when none of it
    // remains. The picker's overlay is drawn over them.
    if (! pickerOverlay && ! clipOutOccludingModules (g, state.patch, geometry, bounds))
        return;
    const auto appearance = cableAppearance (state.patch, static_cast<int> (index), geometry, currentLook());
    // A style opacity above 1 can push the product past the limit: 0.8 * 1.5 = 1.2 becomes 1.
    const auto opacity = juce::jmin (appearance.opacity * cableStyle.opacity, 1.0f);
    paintCableStroke (g, geometry.path, appearance.colour, opacity, appearance.thickness, renderQuality == 0);

    // Below a zoom of 0.35 the badge is left out. It sits halfway along the path's length, not
    // midway between its ends.
    if (state.patch.cables[index].feedback && state.zoom >= 0.35f)
    {
        const auto middle = geometry.path.getPointAlongPath (geometry.path.getLength() / 2.0f);
        const juce::Rectangle<float> badge (middle.x - 17.0f, middle.y - 8.0f, 34.0f, 16.0f);
        const auto colour = juce::Colour (appearance.colour).withMultipliedAlpha (opacity);
        g.setColour (ui::palette::feedbackBadge.withMultipliedAlpha (opacity));
        g.fillRoundedRectangle (badge, 4.0f);
        g.setColour (colour);
        g.drawRoundedRectangle (badge, 4.0f, 1.0f);
        g.setFont (11.0f);
        g.drawText ("1 smp", badge, juce::Justification::centred, false);
    }
}

void PatchCanvas::paintBackgroundLayer (juce::Graphics& g)
{
    // The key must hold whatever paintBackgroundContents depends on: dots follow the view and
    // bounds, frames the groups and selection. Something new drawn there needs its place here too,
    // or a stale picture could be shown.
    BackgroundLayer::Key key { g.getInternalContext().getPhysicalPixelScaleFactor(), getLocalBounds(),
                               getView(), state.patch.groups, selection };
    backgroundLayer.paint (g, std::move (key),
                           [this] (juce::Graphics& target) { paintBackgroundContents (target); });
}

void PatchCanvas::paintModules (juce::Graphics& g)
{
    const auto view = getView();
    const auto& modules = state.patch.modules;
    // Under the view's scale a clip test sees only the clip's bounding box; in screen pixels it sees the
    // repainted rectangles themselves, so a module between them is culled here.
    moduleMeetsClip.resize (modules.size());
    moduleScreenAreas.resize (modules.size());
    for (size_t i = 0; i < modules.size(); ++i)
    {
        const auto r = getModuleRectangle (modules[i]);
        // The margin is 3 pixels plus 4 units: 5 pixels at zoom 0.5.
        moduleScreenAreas[i] =
            view.canvasToScreen (r).expanded (3.0f + 4.0f * view.zoom).getSmallestIntegerContainer();
        moduleMeetsClip[i] = g.clipRegionIntersects (moduleScreenAreas[i]);
    }

    // The clip in canvas units. The saved state ends with the lambda, so the loop below starts in
    // screen pixels again.
    const auto clip = [&g, &view]
    {
        juce::Graphics::ScopedSaveState canvasUnits (g);
        g.addTransform (view.toScreen());
        return g.getClipBounds().toFloat();
    }();
    const auto inputs = moduleDrawingInputs();
    for (size_t i = 0; i < modules.size(); ++i)
    {
        if (! moduleMeetsClip[i])
        {
            modulePass.countCulled();
            continue;
        }
        const auto r = getModuleRectangle (modules[i]);
        // Three screen pixels on all sides, with 4 units more on the right and 6 below. At zoom 1
        // a module of 100 by 50 gives 110 by 62.
        const auto bounds = juce::Rectangle<float> (r.getX() - 3.0f / view.zoom, r.getY() - 3.0f / view.zoom,
                                                    r.getWidth() + 4.0f + 6.0f / view.zoom,
                                                    r.getHeight() + 6.0f + 6.0f / view.zoom);
        // Each module under only the repainted rectangles that meet it: JUCE applies the whole clip list to
        // every fill, and a live frame's list holds dozens of small rectangles across the canvas.
        juce::Graphics::ScopedSaveState saved (g);
        // Reduced while still in screen pixels, before the transform. The union takes in both
        // margins, and the extra pixel allows for rounding.
        g.reduceClipRegion (moduleScreenAreas[i]
                                .getUnion (view.canvasToScreen (bounds).getSmallestIntegerContainer())
                                .expanded (1));
        g.addTransform (view.toScreen());
        // A module wholly under one drawn later is skipped; one outside the clip is culled by the pass.
        const auto shown = bounds.getIntersection (clip);
        // A module counts as hidden when one later module contains its whole visible part, with
        // two screen pixels of tolerance. One covered by two modules together is still painted.
        const auto hidden =
            ! shown.isEmpty()
            && std::any_of (
                modules.begin() + static_cast<long> (i) + 1, modules.end(),
                [&] (const ModuleRecord& above)
                { return getModuleRectangle (above).expanded (2.0f / view.zoom).contains (shown); });
        if (! hidden)
            modulePass.paintModule (g, modules[i], inputs);
    }
    // Starting a running timer would restart its interval, and frequent paints could then keep it
    // from firing.
    if (modulePass.hasStaleImages() && ! imageRefreshTimer.isTimerRunning())
        imageRefreshTimer.startTimer (imageRefreshIntervalMs);
}

void PatchCanvas::paintBackgroundContents (juce::Graphics& g)
{
    g.fillAll (juce::Colour (canvascolours::background));

    const auto view = getView();
    auto spacing = gridUnits * view.zoom;
    // At zoom 0.2 the spacing goes from 3.2 to 6.4 to 12.8 pixels. The zoom must be above zero, as
    // doubling zero would not end.
    while (spacing < minimumGridSpacing)
        spacing *= 2.0f;

    const auto clip = g.getClipBounds();
    const auto bottom = static_cast<float> (juce::jmin (clip.getBottom(), getHeight()));
    const auto right = static_cast<float> (juce::jmin (clip.getRight(), getWidth()));
    g.setColour (juce::Colour (canvascolours::gridDots));
    juce::RectangleList<int> dots;
    // The remainder keeps the dots fixed to the canvas while it pans: a pan of 37 with a spacing
    // of 16 starts at 5. A negative pan starts just above the view, and that row is skipped.
    for (auto y = std::fmod (view.panY, spacing); y < bottom; y += spacing)
    {
        const auto row = static_cast<int> (std::floor (y));
        if (y + 1.0f < static_cast<float> (clip.getY())
            || ! g.clipRegionIntersects ({ clip.getX(), row, clip.getWidth(), 1 }))
            continue;
        // Dots lie at least 8 pixels apart and cannot overlap, so the list needs no merging.
        for (auto x = std::fmod (view.panX, spacing); x < right; x += spacing)
            if (x + 1.0f >= static_cast<float> (clip.getX()))
                dots.addWithoutMerging ({ static_cast<int> (std::floor (x)), row, 1, 1 });
    }
    // One fill for all the dots: the clip is applied to the list once, not dot by dot.
    g.fillRectList (dots);

    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (view.toScreen());
    const auto worldClip = g.getClipBounds().toFloat();
    for (const auto& group : state.patch.groups)
    {
        const juce::Rectangle<float> frame (group.x, group.y, group.width, group.height);
        // The margin of 6 units takes in the shadow, which is offset by 3 and 5.
        if (frame.isEmpty() || ! frame.expanded (groupMargin).intersects (worldClip))
            continue;
        // One selected member is enough for the frame to be outlined as selected.
        const auto selected = std::any_of (group.members.begin(), group.members.end(),
                                           [this] (int32_t id) { return selection.count (id) != 0; });
        paintGroupFrame (g, group, selected);
    }
}

void PatchCanvas::paintGroupFrame (juce::Graphics& g, const ModuleGroup& group, bool selected)
{
    const juce::Rectangle<float> r (group.x, group.y, group.width, group.height);
    g.setColour (juce::Colour (canvascolours::groupShadow));
    g.fillRoundedRectangle (r.translated (3.0f, 5.0f), groupCorner);
    g.setColour (canvascolours::groupBodyColour (group.colour));
    g.fillRoundedRectangle (r, groupCorner);

    const auto outline = canvascolours::groupOutlineColour (group.colour, selected);
    g.setColour (outline);
    // Inset by half its thickness, the stroke stays inside the frame. The limits at zero keep tiny
    // frames from getting a negative size.
    const auto inset = groupOutlineThickness / 2.0f;
    g.drawRoundedRectangle (
        r.getX() + inset, r.getY() + inset, juce::jmax (0.0f, r.getWidth() - 2.0f * inset),
        juce::jmax (0.0f, r.getHeight() - 2.0f * inset), groupCorner, groupOutlineThickness);
    // Two diagonal strokes mark the bottom right corner. On a frame of 200 by 100 at the origin
    // the short one runs from (192, 95) to (195, 92).
    g.drawLine (r.getRight() - 8.0f, r.getBottom() - 5.0f, r.getRight() - 5.0f, r.getBottom() - 8.0f,
                groupOutlineThickness);
    g.drawLine (r.getRight() - 13.0f, r.getBottom() - 5.0f, r.getRight() - 5.0f, r.getBottom() - 13.0f,
                groupOutlineThickness);

    if (group.title.isNotEmpty())
    {
        g.setColour (juce::Colour (canvascolours::titleText));
        g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 20.0f, juce::Font::bold));
        // The title keeps 24 units free on either side, so a frame 200 wide leaves 152, and one
        // under 48 leaves none. Longer text is cut short with an ellipsis.
        g.drawText (group.title,
                    juce::Rectangle<float> (r.getX() + 24.0f, r.getY() + 8.0f,
                                            juce::jmax (0.0f, r.getWidth() - 48.0f), 32.0f),
                    juce::Justification::centred, true);
    }
}

void PatchCanvas::paintModuleOutline (juce::Graphics& g, const ModuleRecord& module) const
{
    // A module dragged in from the browser shows as its panel's outline until it lands.
    const auto r = getModuleRectangle (module);
    // The radius follows the kind's scale, while the outline keeps its thickness.
    const auto corner = moduleCorner * moduleScaleForKind (module.kind);
    g.setColour (juce::Colour (canvascolours::labelBox));
    g.fillRoundedRectangle (r, corner);
    g.setColour (selection.count (module.id) != 0 ? juce::Colour (canvascolours::accent)
                                                  : canvascolours::neutralGroupOutline());
    g.drawRoundedRectangle (r.reduced (moduleOutlineThickness / 2.0f), corner, moduleOutlineThickness);
}
} // namespace nodewharf
