/*
 * Plans and previews the cables that dropping a dragged module would create. planAutoPatch stores
 * the plan and a copy of the module, announces the outcome and shows or hides the badge; the
 * painters and the badge then read that stored pair. Splitting a cable under the module is tried
 * first, connecting to neighbours second. Painting is divided in two by a flag, one pass for
 * cables and the module outline, the other for the module's sockets. The plan and its module copy
 * belong together, so they must be updated together.
 */
#include "canvas/editing/AutoPatchPreview.h"

#include "browser/model/ModuleTexts.h"
#include "canvas/CableDrawing.h"
#include "canvas/CanvasColours.h"
#include "canvas/CanvasView.h"
#include "canvas/PatchCanvas.h"
#include "canvas/SocketDrawing.h"
#include "document/AutoPatchPlanning.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "faces/model/SocketLabels.h"
#include "faces/model/SocketLayout.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <limits>

namespace nodewharf
{
namespace
{
/** The part of a dragged module's body that must lie over a cable for the cable to be split. */
constexpr float splitMargin = 10.0f;
constexpr float nearestPointTolerance = 0.6f;
const juce::Colour replacedDashColour = ui::palette::brightText;

const juce::Colour badgeBody = ui::palette::controlBase;
const juce::Colour badgeBodyTowards = ui::palette::sidePanelBackground;
const juce::Colour badgeTitle = ui::palette::brightText;

bool isSplit (const std::vector<PlannedCable>& plan)
{
    // Looks at the first entry alone, so the entries of a plan are expected to agree on whether
    // they replace a cable.
    return ! plan.empty() && plan.front().replaceOriginal;
}

/** Each channel moved 30 % of the way to white: a planned cable reads lighter than a real one. */
juce::Colour lightened (juce::uint32 argb)
{
    const auto colour = juce::Colour (argb);
    // The distance to white is divided by 1.3 and the result truncated: 0 becomes 58, 100 becomes
    // 135 and 255 stays 255.
    const auto channel = [] (juce::uint8 c)
    { return (juce::uint8) (255.0f - (255.0f - (float) c) * 0.7692308f); };
    return juce::Colour (channel (colour.getRed()), channel (colour.getGreen()), channel (colour.getBlue()),
                         colour.getAlpha());
}
} // namespace

// Picks the splittable cable whose nearest visible point is closest to the module's centre.
// Geometry i must belong to cable i of the patch, as the two lists are matched by index.
std::vector<PlannedCable> planAutoPatchAt (const Patch& patch, const std::vector<CableGeometry>& geometries,
                                           const ModuleRecord& module)
{
    const auto size = getModuleScaledSize (module);
    // A module of 200 x 100 at (50, 50) gives a core from (60, 60) to (240, 140), so a cable that
    // merely grazes its edge is not split. Modules under 20 units in a direction get a core of
    // size 0 there.
    const juce::Rectangle<float> core (module.x + splitMargin, module.y + splitMargin,
                                       juce::jmax (size.width - 2.0f * splitMargin, 0.0f),
                                       juce::jmax (size.height - 2.0f * splitMargin, 0.0f));
    const auto centre = core.getCentre();

    std::vector<PlannedCable> plan;
    auto best = std::numeric_limits<float>::max();
    const auto count = juce::jmin (patch.cables.size(), geometries.size());
    for (size_t i = 0; i < count; ++i)
    {
        const auto& geometry = geometries[i];
        if (! cableIntersectsRect (geometry, core, 0.0f))
            continue;
        juce::Point<float> nearest;
        geometry.path.getNearestPoint (centre, nearest, juce::AffineTransform(), nearestPointTolerance);
        // The test applies to the nearest point alone: a cable hidden there is passed over even if
        // it shows elsewhere under the module.
        if (! isPointUnoccluded (patch, geometry, nearest))
            continue;
        // Squared distances suffice for comparing and save the root. On a tie the earlier cable
        // stays chosen.
        const auto distance = nearest.getDistanceSquaredFrom (centre);
        if (distance >= best)
            continue;
        // `best` changes only when a split was actually planned, so a near cable that cannot take
        // the module does not shut out a farther one that can.
        if (auto split = planInsertIntoCable (patch, module, patch.cables[i], true); ! split.empty())
        {
            plan = std::move (split);
            best = distance;
        }
    }
    return plan.empty() ? planConnectToNeighbours (patch, module) : plan;
}

// The module's kind must have a descriptor, because the lookup result is dereferenced directly.
juce::String plannedModuleName (const ModuleRecord& module, int labelStyle)
{
    return getModuleDisplayName (*getModuleDescriptor (module), labelStyle);
}

juce::String autoPatchStatusText (const std::vector<PlannedCable>& plan, const ModuleRecord& module,
                                  int labelStyle)
{
    jassert (! plan.empty());
    const auto& first = plan.front();
    juce::String detail;
    // A negative input index marks a plan without an insertion through the module, so no socket
    // pair is named.
    if (first.insertInput >= 0)
    {
        const auto& descriptor = *getModuleDescriptor (module);
        const auto label = [&] (const std::vector<PortSpec>& ports, int32_t index)
        {
            // An index past the end of the list yields an empty label instead of reading out of
            // range.
            return index < (int32_t) ports.size()
                       ? getShortSocketLabel (descriptor, ports[(size_t) index], labelStyle)
                       : juce::String();
        };
        // For sockets labelled In and Out, a plan of two entries adds " (In -> Out, stereo)" after
        // the module's name.
        detail = " (" + label (descriptor.inputs, first.insertInput) + " -> "
                 + label (descriptor.outputs, first.insertOutput) + (plan.size() > 1 ? ", stereo" : "") + ")";
    }
    return juce::String (first.replaceOriginal ? "Drop to insert " : "Drop to connect ")
           + plannedModuleName (module, labelStyle) + detail + ". Hold Alt/Option to move without patching.";
}

juce::String insertionBadgeCaption (const std::vector<PlannedCable>& plan, const ModuleRecord& module,
                                    int labelStyle)
{
    // Two split entries read "Insert stereo - " and one reads "Insert ", while a plan that
    // replaces nothing reads "Connect " whatever its size.
    const auto prefix = ! isSplit (plan) ? "Connect " : plan.size() > 1 ? "Insert stereo - " : "Insert ";
    return prefix + plannedModuleName (module, labelStyle);
}

// Replans for the module's current position. A locked canvas, `skip` or suppression leaves the
// plan empty, which also withdraws a preview already on screen.
void PatchCanvas::planAutoPatch (const ModuleRecord& module, bool skip)
{
    // Remembered before clearing, so that the cancel message appears just when a plan disappears
    // and not on each later call without one.
    const auto hadPlan = ! autoPatchPlan.empty();
    autoPatchPlan.clear();
    plannedModule = module;
    if (! cablesLocked && ! skip && ! autoPatchSuppressed)
    {
        // The cached curves must be brought up to date first, because planning measures against
        // them.
        updateCableGeometry (false);
        autoPatchPlan = planAutoPatchAt (state.patch, cableCache.geometries(), module);
    }

    if (! autoPatchPlan.empty())
        announce (autoPatchStatusText (autoPatchPlan, module, patchLabels));
    else if (hadPlan)
        announce ("Auto-patching cancelled. Drop to place the module.");

    cableInsertionBadge.setVisible (! autoPatchPlan.empty());
    if (cableInsertionBadge.isVisible())
    {
        // Raised without taking the keyboard focus. The explicit repaint is needed because the
        // caption can change while the badge stays visible.
        cableInsertionBadge.toFront (false);
        cableInsertionBadge.repaint();
    }
    // The whole canvas is redrawn, as both the former and the new preview may lie anywhere on it.
    repaint();
}

// Drops the preview silently: unlike a replan that finds nothing, it announces no cancellation and
// does not itself repaint the canvas.
void PatchCanvas::clearAutoPatchPlan()
{
    autoPatchPlan.clear();
    cableInsertionBadge.setVisible (false);
}

void PatchCanvas::paintPlannedCables (juce::Graphics& g, bool cablesPass)
{
    if (autoPatchPlan.empty())
        return;
    const auto z = state.zoom;
    for (const auto& entry : autoPatchPlan)
    {
        // The cable to be replaced is drawn dashed, in the cable pass, beneath the new cables of
        // the same entry.
        if (cablesPass && entry.replaceOriginal)
        {
            const auto geometry = buildCableGeometry (
                socketCanvasPosition (state.patch, entry.cable.from),
                socketCanvasPosition (state.patch, entry.cable.to), state.patch, entry.cable.from.moduleId,
                entry.cable.to.moduleId, cableStyle.slack, cableRoutingMargin, 0.0f);
            juce::Path dashes;
            // Dividing by the zoom keeps the pattern constant on screen: at zoom 2 the dashes are
            // 3 units and the gaps 2.5, still 6 and 5 pixels.
            const float pattern[] = { 6.0f / z, 5.0f / z };
            juce::PathStrokeType (2.0f * cableStyle.thickness / z, juce::PathStrokeType::mitered,
                                  juce::PathStrokeType::butt)
                .createDashedStroke (dashes, geometry.path, pattern, 2);
            // The clip set for this cable must not outlive it, or the cables drawn afterwards
            // would be cut as well.
            juce::Graphics::ScopedSaveState saved (g);
            if (clipOutOccludingModules (g, state.patch, geometry, dashes.getBounds().expanded (2.0f / z)))
            {
                g.setColour (replacedDashColour.withAlpha (juce::jmin (cableStyle.opacity * 0.6f, 1.0f)));
                g.fillPath (dashes);
            }
        }
        // With no insertion the entry's own cable is the one to be made, so it is previewed as it
        // stands.
        if (entry.insertInput < 0)
        {
            drawPlannedCable (g, entry.cable, cablesPass);
            continue;
        }
        // An insertion becomes two cables: source to the module's input, then the module's output
        // to the old target. A cable from A to B with the module M between them is shown as A to M
        // and M to B.
        drawPlannedCable (g, { entry.cable.from, { plannedModule.id, entry.insertInput, false }, false },
                          cablesPass);
        drawPlannedCable (g, { { plannedModule.id, entry.insertOutput, true }, entry.cable.to, false },
                          cablesPass);
    }

    if (cablesPass)
    {
        const auto size = getModuleScaledSize (plannedModule);
        g.setColour (juce::Colour (canvascolours::accent));
        g.drawRoundedRectangle (plannedModule.x - 3.0f / z, plannedModule.y - 3.0f / z, size.width + 6.0f / z,
                                size.height + 6.0f / z, 9.0f, 2.0f / z);
    }
}

// Draws one planned cable or, in the other pass, its sockets on the dragged module. Either end may
// be that module or one already in the patch.
void PatchCanvas::drawPlannedCable (juce::Graphics& g, const CableRecord& cable, bool cablesPass)
{
    struct End
    {
        const PortSpec* port = nullptr;
        juce::Point<float> position;
        bool planned = false;
    };
    const auto resolve = [this] (const SocketRef& socket)
    {
        End end;
        // The stored copy is checked before the patch, so the cable follows the dragged position
        // even if the patch holds a module of the same id.
        if (socket.moduleId == plannedModule.id)
        {
            end.planned = true;
            end.port = plannedModule.getPortSpec (socket);
            end.position = modulePointToCanvas (
                getSocketPosition (plannedModule, socket.port, socket.isOutput), plannedModule);
        }
        else if (const auto* module = findModuleById (state.patch, socket.moduleId))
        {
            end.port = module->getPortSpec (socket);
            end.position = socketCanvasPosition (state.patch, socket);
        }
        return end;
    };
    const auto source = resolve (cable.from), target = resolve (cable.to);
    // A socket that cannot be resolved leaves its port null, and the cable is then left out of
    // both passes.
    if (source.port == nullptr || target.port == nullptr)
        return;
    const auto sourceColour = cablecolours::forSignal (source.port->signal);

    if (! cablesPass)
    {
        // Sockets are drawn here for the dragged module only; ends on modules of the patch are not
        // painted again.
        if (source.planned)
            paintCanvasSocket (g, source.position, sourceColour, true, std::nullopt, 0);
        // When the signal kinds differ, the target socket is also given the source's kind; equal
        // kinds pass none.
        if (target.planned)
            paintCanvasSocket (g, target.position, cablecolours::forSignal (target.port->signal), true,
                               source.port->signal != target.port->signal
                                   ? std::optional<int32_t> (source.port->signal)
                                   : std::nullopt,
                               0);
        return;
    }

    const auto z = state.zoom;
    const auto geometry =
        buildCableGeometry (source.position, target.position, state.patch, cable.from.moduleId,
                            cable.to.moduleId, cableStyle.slack, cableRoutingMargin / z, 0.0f);
    // The glow below reaches 6 screen pixels to each side of the path, so the 9 pixel minimum
    // keeps it inside the clipped area at any zoom. Thick cables use the first term: thickness 3
    // gives 20 units.
    const auto pad = juce::jmax (cableStyle.thickness * 6.0f + 2.0f, 9.0f / z);
    juce::Graphics::ScopedSaveState saved (g);
    if (! clipOutOccludingModules (g, state.patch, geometry, geometry.path.getBounds().expanded (pad)))
        return;
    const auto colour = lightened (sourceColour);
    // A wide faint stroke goes down first as a glow, and the cable proper is drawn over it.
    g.setColour (colour.withAlpha (juce::jmin (cableStyle.opacity * 0.18f, 1.0f)));
    g.strokePath (geometry.path, juce::PathStrokeType (12.0f / z, juce::PathStrokeType::curved,
                                                       juce::PathStrokeType::rounded));
    paintCableStroke (g, geometry.path, colour.getARGB(), juce::jmin (cableStyle.opacity * 0.95f, 1.0f),
                      cableStyle.thickness * 1.3f, false);
}

PatchCanvas::CableInsertionBadge::CableInsertionBadge (PatchCanvas& owner)
    : canvas (owner)
{
    // Mouse events pass through to the canvas below, so the badge cannot interrupt the drag it
    // describes.
    setInterceptsMouseClicks (false, false);
    setAlwaysOnTop (true);
}

void PatchCanvas::CableInsertionBadge::paint (juce::Graphics& g)
{
    // The plan is read from the canvas at paint time and not copied, so the badge has no text of
    // its own to keep in step.
    const auto& plan = canvas.autoPatchPlan;
    if (plan.empty())
        return;
    constexpr float corner = 14.0f;
    // The body is 4 pixels shorter than the component to leave room for the shadow drawn 4 lower.
    // In a height of 90 the body spans 0 to 86 and the shadow 4 to 90.
    const auto w = (float) getWidth(), h = juce::jmax ((float) getHeight() - 4.0f, 0.0f);
    g.setColour (ui::palette::previewShadow);
    g.fillRoundedRectangle (0.0f, 4.0f, w, h, corner);
    g.setColour (badgeBody.interpolatedWith (badgeBodyTowards, 0.35f));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, corner);
    g.setColour (juce::Colour (canvascolours::accent).withAlpha ((juce::uint8) 0xD9));
    ui::drawCornerBrackets (
        g, { 1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f) }, corner, 5.0f, 7.0f,
        juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // Takes off the 18 pixel margin on both sides; text that is still too long ends in an
    // ellipsis.
    const auto textWidth = juce::jmax (w - 36.0f, 0.0f);
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), "Bold", 23.0f));
    g.setColour (badgeTitle);
    g.drawText ("Release to patch", juce::Rectangle<float> (18.0f, 13.0f, textWidth, 30.0f),
                juce::Justification::centred, true);
    // Changes the height alone, so the caption keeps the bold typeface set for the title.
    g.setFont (13.5f);
    g.setColour (juce::Colour (canvascolours::accent));
    g.drawText (insertionBadgeCaption (plan, canvas.plannedModule, canvas.patchLabels),
                juce::Rectangle<float> (18.0f, 49.0f, textWidth, 22.0f), juce::Justification::centred, true);
}
} // namespace nodewharf
