/*
 * Draws a scaled map of the patch and turns presses and drags on it into pans of the canvas. Each
 * paint computes a transform, builds a scene of plain boxes and paths through it, and redraws the
 * cached picture only if that scene, the pixel scale or the bounds differ; the view marker goes on
 * top afresh. A press inside freezes the transform until the button is released, and navigateTo
 * writes the new view to the document. layoutSidePanels decides where the panel sits and whether
 * it shows.
 */
#include "canvas/PatchRadar.h"

#include "canvas/CableGeometry.h"
#include "canvas/CanvasColours.h"
#include "canvas/drawing/DevicePixels.h"
#include "document/ModuleGeometry.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>

namespace nodewharf
{
namespace
{
const juce::Colour radarBackground = ui::palette::radarBackground, moduleBody = ui::palette::controlBase,
                   bypassedModule = ui::palette::disabledCross, unresolvedCable = ui::palette::dimText,
                   viewMarker = ui::palette::brightText, selectedOutline { canvascolours::accent };
constexpr juce::uint8 groupFillAlpha = 0x1F, groupOutlineAlpha = 0x66, cableAlpha = 0x66, stripeAlpha = 0xD9,
                      moduleOutlineAlpha = 0x99, markerFillAlpha = 0x0F, markerOutlineAlpha = 0xCC;
constexpr float groupCorner = 2.0f, moduleCorner = 1.5f, thinLine = 0.7f, selectedLine = 1.3f,
                markerLine = 1.2f, stripeHeight = 3.0f, bodyMix = 0.25f;

/** The radar shows itself on canvases at least this much larger in both directions. */
constexpr int smallestSide = 40, widestPanel = 190, tallestPanel = 140;

// The signal at the cable's source end decides the colour. A source module or port that can't be
// found gives the dim fallback.
juce::Colour cableColour (const Patch& patch, const CableRecord& cable)
{
    const auto* module = findModuleById (patch, cable.from.moduleId);
    const auto* port = module != nullptr ? module->getPortSpec (cable.from) : nullptr;
    return (port != nullptr ? juce::Colour (cablecolours::forSignal (port->signal)) : unresolvedCable)
        .withAlpha (cableAlpha);
}
} // namespace

PatchCanvas::Radar::Radar (PatchCanvas& owner)
    : ui::WorkspacePanel (panelMargin, radarBackground)
    , canvas (owner)
{
    setComponentID ("patchRadar");
    setTitle ("Patch radar");
    setTooltip ("Patch overview. Drag the border to move; click or drag inside to navigate.");
    setWantsKeyboardFocus (false);
}

juce::Rectangle<float> PatchCanvas::Radar::getContentBox() const
{
    const auto inset = (float) (panelMargin + contentInset);
    return { inset, inset, std::max ((float) getWidth() - 2.0f * inset, 0.0f),
             std::max ((float) getHeight() - 2.0f * inset, 0.0f) };
}

juce::AffineTransform PatchCanvas::Radar::worldToRadar() const
{
    const auto& patch = canvas.state.patch;
    auto world = canvas.visibleWorldRect();
    // Boxes without area are left out, so an empty group can't stretch the map towards its
    // position.
    const auto include = [&world] (juce::Rectangle<float> r)
    {
        if (r.getWidth() > 0.0f && r.getHeight() > 0.0f)
            world = world.isEmpty() ? r : world.getUnion (r);
    };
    include (world);
    for (const auto& group : patch.groups)
        include ({ group.x, group.y, group.width, group.height });
    for (const auto& module : patch.modules)
        include (getModuleRectangle (module));

    const auto content = getContentBox();
    const auto cw = content.getWidth(), ch = content.getHeight();
    // The smaller ratio fits both directions. A world of 1460 by 480 in a content box of 146 by 96
    // gives 0.1 and 0.2, so 0.1 is used and the map is 146 by 48, centred. The lower limit of 1
    // prevents a division by zero.
    const auto m = std::min (ch / std::max (world.getHeight(), 1.0f), cw / std::max (world.getWidth(), 1.0f));
    const auto tx = cw / 2.0f + content.getX() - (world.getWidth() / 2.0f + world.getX()) * m;
    const auto ty = ch / 2.0f + content.getY() - (world.getHeight() / 2.0f + world.getY()) * m;
    return juce::AffineTransform::scale (m).translated (tx, ty);
}

PatchCanvas::Radar::Scene PatchCanvas::Radar::sceneThrough (const juce::AffineTransform& t) const
{
    const auto& patch = canvas.state.patch;
    Scene scene;
    for (const auto& group : patch.groups)
    {
        // The stored colour index is clamped, so a value outside the table takes its first or last
        // entry.
        const auto groupColour = juce::Colour (canvascolours::groupColours[(size_t) juce::jlimit (
            0, (int) canvascolours::groupColours.size() - 1, (int) group.colour)]);
        scene.groups.push_back (
            { juce::Rectangle<float> (group.x, group.y, group.width, group.height).transformedBy (t),
              groupCorner,
              thinLine,
              groupColour.withAlpha (groupFillAlpha),
              {},
              groupColour.withAlpha (groupOutlineAlpha) });
    }
    // One stroke per signal colour: a line per cable would cost a stroke each.
    for (const auto& cable : patch.cables)
    {
        auto& path = scene.cables[cableColour (patch, cable).getARGB()];
        path.startNewSubPath (socketCanvasPosition (patch, cable.from).transformedBy (t));
        path.lineTo (socketCanvasPosition (patch, cable.to).transformedBy (t));
    }
    for (const auto& module : patch.modules)
    {
        const auto base =
            module.bypassed ? bypassedModule : juce::Colour (getModuleDescriptor (module)->colour);
        const auto selected = canvas.selection.count (module.id) != 0;
        scene.modules.push_back ({ getModuleRectangle (module).transformedBy (t), moduleCorner,
                                   selected ? selectedLine : thinLine,
                                   moduleBody.interpolatedWith (base, bodyMix), base.withAlpha (stripeAlpha),
                                   selected ? selectedOutline : base.withAlpha (moduleOutlineAlpha) });
    }
    return scene;
}

void PatchCanvas::Radar::paintPanelAndScene (juce::Graphics& g, const Scene& scene)
{
    ui::WorkspacePanel::paint (g);
    const juce::Graphics::ScopedSaveState saved (g);
    // Boxes and cable lines that reach past the content box end here, short of the panel's border.
    g.reduceClipRegion (getLocalBounds().reduced (panelMargin + clipInset));
    const auto paintBox = [&g] (const Scene::Box& box)
    {
        g.setColour (box.fill);
        g.fillRoundedRectangle (box.area, box.corner);
        if (! box.stripe.isTransparent())
        {
            g.setColour (box.stripe);
            // A box lower than the stripe is filled to its own height and no further.
            g.fillRect (box.area.withHeight (std::max (std::min (box.area.getHeight(), stripeHeight), 0.0f)));
        }
        g.setColour (box.outline);
        ui::fillRoundedRectangleOutline (g, box.area, box.corner, box.line);
    };
    for (const auto& group : scene.groups)
        paintBox (group);
    for (const auto& [argb, path] : scene.cables)
    {
        g.setColour (juce::Colour (argb));
        g.strokePath (path, juce::PathStrokeType (thinLine));
    }
    for (const auto& module : scene.modules)
        paintBox (module);
}

// Kept out of the cached picture, so that a pan which leaves the scene as it was costs just these
// two rectangles.
void PatchCanvas::Radar::paintViewMarker (juce::Graphics& g, const juce::AffineTransform& t)
{
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (getLocalBounds().reduced (panelMargin + clipInset));
    const auto marker = canvas.visibleWorldRect().transformedBy (t);
    g.setColour (viewMarker.withAlpha (markerFillAlpha));
    g.fillRect (marker);
    g.setColour (viewMarker.withAlpha (markerOutlineAlpha));
    g.drawRect (marker, markerLine);
}

void PatchCanvas::Radar::paint (juce::Graphics& g)
{
    // The frozen transform keeps the scene equal from one drag step to the next, so the picture
    // can be reused while navigating.
    const auto t = navigating ? frozenTransform : worldToRadar();
    auto scene = sceneThrough (t);
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (! picture.isValid() || scale != picturedScale || getLocalBounds() != picturedBounds
        || ! (scene == pictured))
    {
        // Sized in device pixels and rounded up: a width of 190 at scale 1.5 gives 285. The
        // minimum of 1 keeps the image valid for an empty panel.
        picture = juce::Image (juce::Image::ARGB, std::max (1, (int) std::ceil ((float) getWidth() * scale)),
                               std::max (1, (int) std::ceil ((float) getHeight() * scale)), true,
                               juce::SoftwareImageType());
        juce::Graphics target (picture);
        target.addTransform (juce::AffineTransform::scale (scale));
        paintPanelAndScene (target, scene);
        // The scene, scale and bounds are stored together with the picture they describe; the test
        // above relies on all of them matching it.
        pictured = std::move (scene);
        picturedScale = scale;
        picturedBounds = getLocalBounds();
    }
    g.setOpacity (1.0f);
    drawImageOnWholePixels (g, picture, juce::AffineTransform::scale (1.0f / scale));
    paintViewMarker (g, t);
}

void PatchCanvas::Radar::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;
    if (isOnFrame (e.getPosition()))
    {
        ui::WorkspacePanel::mouseDown (e);
        if (isDragging())
            setMouseCursor (juce::MouseCursor::DraggingHandCursor);
        return;
    }
    const auto content = getContentBox();
    if (content.isEmpty() || ! content.contains (e.position))
        return;
    // Panning changes the visible area, which is part of what worldToRadar fits. A live transform
    // would shift the map under the pointer during the drag.
    frozenTransform = worldToRadar();
    const auto world = e.position.transformedBy (frozenTransform.inverted());
    const auto visible = canvas.visibleWorldRect();
    // A press inside the marker keeps its distance from the view's centre: with the centre at x
    // 500 and a press at 520 the offset is 20, so dragging to 620 centres the view on 600. A press
    // outside centres the view on the point itself.
    grabOffset = visible.contains (world) ? world - visible.getCentre() : juce::Point<float>();
    navigating = true;
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    navigateTo (e.position);
}

void PatchCanvas::Radar::mouseDrag (const juce::MouseEvent& e)
{
    if (isDragging())
    {
        const auto before = getPosition();
        ui::WorkspacePanel::mouseDrag (e);
        // Set only by a real change of position, so a mere click on the frame leaves the automatic
        // placement in force.
        movedByUser = movedByUser || getPosition() != before;
        return;
    }
    if (navigating)
        navigateTo (e.position);
}

void PatchCanvas::Radar::navigateTo (juce::Point<float> p)
{
    const auto content = getContentBox();
    p = { juce::jlimit (content.getX(), content.getRight(), p.x),
          juce::jlimit (content.getY(), content.getBottom(), p.y) };
    const auto world = p.transformedBy (frozenTransform.inverted());
    const auto zoom = canvas.state.zoom;
    // Puts the wanted centre in the middle of the canvas: width 800, zoom 2 and centre x 300 give
    // a pan of 400 - 600 = -200.
    canvas.document.setView ((float) canvas.getWidth() / 2.0f - (world.x - grabOffset.x) * zoom,
                             (float) canvas.getHeight() / 2.0f - (world.y - grabOffset.y) * zoom, zoom, true);
    // The canvas's copy has to take in the new view before the editors are laid out from it.
    canvas.takeStateCopy();
    canvas.layoutOverlayEditors();
    canvas.repaint();
}

void PatchCanvas::Radar::mouseUp (const juce::MouseEvent& e)
{
    // Cleared before the layout below, which keeps the panel visible as long as it is navigating.
    navigating = false;
    ui::WorkspacePanel::mouseUp (e);
    canvas.layoutSidePanels();
}

bool PatchCanvas::isAnythingOutsideView() const
{
    return ! showsEveryModule (state.patch, getView(), getLocalBounds().toFloat());
}

void PatchCanvas::layoutSidePanels()
{
    const auto width = getWidth(), height = getHeight();
    const auto r = std::min (width - 24, widestPanel);
    // Unless the user has moved it, the panel goes below the reserved area when its left edge
    // would fall within reservedWidth. For a canvas 800 wide that edge is at 800 - 190 - 24 = 586.
    const auto y0 = ! radar->wasMovedByUser() && width - r - 24 < reservedWidth ? reservedHeight + 12 : 12;
    const auto q = std::min (height - y0 - 12, tallestPanel);
    radar->setClampedBounds ({ 12, 12, std::max (0, width - 24), std::max (0, height - 24) },
                             { std::max (0, r), std::max (0, q) });
    // Puts the panel back at the right edge on every layout until the user moves it; from then on
    // only the clamping above applies.
    if (! radar->wasMovedByUser())
        radar->setBounds (width - r - 24, y0 - 12, radar->getWidth(), radar->getHeight());

    // Navigating or dragging keeps the panel up even when the pan has just brought every module
    // into view; otherwise it would vanish under the pointer.
    const auto shown = radarEnabled && r > smallestSide && q > smallestSide
                       && (radarShowUntilMs > now() || isAnythingOutsideView() || radar->isNavigating()
                           || radar->isDragging());
    radar->setVisible (shown);
    if (shown)
    {
        radar->toFront (false);
        radar->repaint();
    }
}
} // namespace nodewharf
