/*
 * Shows a help panel for one module of the patch and turns the connections it lists into previews
 * and then into cables. Opening records the module's id, its instance token and the document
 * generation; following, resolving and previewing later check or pass on these, so help never
 * carries over to a replacement module with the same id. A preview runs from a ui::HelpConnection
 * to a WiringPlan held in helpPreview, which the paint method rings on the canvas and
 * endHelpConnection either drops or applies.
 */
#include "browser/ModuleHelpPanel.h"
#include "canvas/CableGeometry.h"
#include "canvas/PatchCanvas.h"
#include "canvas/editing/HelpConnections.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "kit/painting/EditorPalette.h"

namespace nodewharf
{
namespace
{
constexpr int helpPanelWidthLimit = 338;
// Total taken off each dimension of a free rectangle, which leaves 18 pixels clear on each side.
constexpr float revealMargin = 36.0f;
} // namespace

void PatchCanvas::openModuleHelp (int32_t moduleId)
{
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr)
        return;
    // The id alone does not prove identity: if the document's token differs from the one in state,
    // the id now stands for another instance and no help opens.
    const auto token = document.getModuleToken (moduleId);
    if (! token || *token != module->instanceToken)
        return;

    helpModuleId = moduleId;
    helpModuleToken = *token;
    helpGeneration = document.getGeneration();

    // Drops a preview left from an earlier module before the panel changes its content.
    endHelpConnection (false);
    helpPanel->showModule (module->kind, patchLabels);

    // Runs while the panel is still hidden. helpModuleId is already set, so the layout inside goes
    // ahead and the panel has its bounds before it appears.
    refreshHelpConnections();
    helpPanel->setVisible (true);
    helpPanel->toFront (false);
    syncHostEditors();
    repaint();
}

void PatchCanvas::closeModuleHelp()
{
    // Read before hiding, because a hidden component no longer holds the keyboard focus.
    const bool hadFocus = helpPanel->hasKeyboardFocus (true);
    helpPanel->setVisible (false);
    // Zero stands for no module; it stops followModuleHelp and the layout of the hidden panel.
    helpModuleId = 0;
    endHelpConnection (false);
    syncHostEditors();
    if (hadFocus && isShowing())
        grabKeyboardFocus();
    repaint();
}

bool PatchCanvas::isModuleHelpShown() const noexcept
{
    return helpPanel->isVisible();
}

void PatchCanvas::followModuleHelp()
{
    if (! helpPanel->isVisible() || helpModuleId == 0)
        return;
    // A module removed, or replaced by an undo or a loaded patch (another token), takes its help with it.
    const auto* module = findModuleById (state.patch, helpModuleId);
    const auto token = document.getModuleToken (helpModuleId);
    if (module == nullptr || ! token || *token != helpModuleToken)
        closeModuleHelp();
    else
        refreshHelpConnections();
}

std::optional<ConnectionSuggestion> PatchCanvas::resolveHelpConnection (
    const ui::HelpConnection& connection) const
{
    auto resolved = nodewharf::resolveHelpConnection (state.patch, helpModuleId, helpGeneration, connection);
    // A replacement module could match by id, so the anchor's token must also be the one the panel
    // was opened for.
    if (resolved && resolved->anchorToken != helpModuleToken)
        return std::nullopt;
    return resolved;
}

void PatchCanvas::previewHelpConnection (const ui::HelpConnection& connection)
{
    changeListenerCallback (nullptr);
    if (! isCanvasShowing())
        return;
    if (cablesLocked)
    {
        helpPanel->setStatus ("Your cables are locked.", "Unlock to preview");
        return;
    }

    SuggestionChoice request;
    // A whole voice is requested by the module's identity alone. A single connection must resolve
    // first, and one that is already in the patch ends the preview instead of starting one.
    if (connection.wholeVoice)
        request = VoiceSuggestion { helpModuleId, helpModuleToken, helpGeneration };
    else
    {
        const auto resolved = resolveHelpConnection (connection);
        if (! resolved || isHelpConnectionPresent (*resolved, state.patch))
        {
            endHelpConnection (false);
            return;
        }
        request = *resolved;
    }

    WiringPlan plan;
    const auto error = document.previewConnectionSuggestion (request, plan);
    if (error.isNotEmpty())
    {
        // Ending the preview also calls into the panel, so the error text is set after it.
        endHelpConnection (false);
        helpPanel->setStatus (error, {});
        announce (error);
        return;
    }
    if (plan.cablesToAdd.empty())
    {
        endHelpConnection (false);
        return;
    }

    setSuggestionPreview (false);
    helpPreview = std::move (plan);
    helpPanel->setStatus ({}, "Apply");
    // The view stays put during a cable drag, as moving it would shift the canvas under the
    // pointer.
    if (! interaction.dragSource)
        revealHelpPreview (*helpPreview);
    repaint();
}

void PatchCanvas::endHelpConnection (bool apply)
{
    if (apply && cablesLocked)
    {
        // The "Unlock to preview" confirmation: unlocking previews the step again.
        if (onUnlockCables)
            onUnlockCables();
        else
            setCablesLocked (false, true);
        return;
    }

    // The plan is taken out and helpPreview emptied before the document changes, so the change
    // callback below finds no preview. The reset is needed because a moved-from optional still
    // counts as holding a value.
    auto plan = std::move (helpPreview);
    helpPreview.reset();
    helpPanel->cancelConnectionPreview();

    if (apply && plan)
    {
        const auto error = document.applyConnectionSuggestion (*plan);
        changeListenerCallback (nullptr);
        if (error.isNotEmpty() && isCanvasShowing())
            helpPanel->setStatus (error, {});
        announce (error.isNotEmpty() ? error : juce::String ("Connected."));
    }
    repaint();
}

// Hands the panel a test for which of its connections already exist. A missing module or a
// connection that cannot be resolved counts as not connected. When the panel answers true, the
// running preview ends.
void PatchCanvas::refreshHelpConnections()
{
    const auto* help = findModuleById (state.patch, helpModuleId);
    const auto isConnected = [this, help] (const ui::HelpConnection& connection)
    {
        if (connection.wholeVoice)
            return help != nullptr && state.patch.isSuggestedWiringPresent (*help);
        const auto resolved = resolveHelpConnection (connection);
        return resolved && isHelpConnectionPresent (*resolved, state.patch);
    };
    if (helpPanel->handleCanvasChange (isConnected))
        endHelpConnection (false);
    layoutModuleHelpPanel();
}

void PatchCanvas::layoutModuleHelpPanel()
{
    // A closed panel is not placed: its first placement, at the right edge, waits for its first showing.
    if (helpModuleId == 0 && ! helpPanel->isVisible())
        return;
    // Keeps 12 pixels free at the edges and stays below the reserved strip. A canvas of 800 by 600
    // with 40 reserved gives width 776, h 576, top 52 and areaHeight 536, so the area ends at 588.
    const int width = std::max (0, getWidth() - 24);
    const int h = std::max (0, getHeight() - 24);
    const int top = std::min (reservedHeight, h) + 12;
    const int areaHeight = std::max (0, h - top + 12);
    if (width == 0 || areaHeight == 0)
        return;

    // Narrow areas give the panel half their width, wider ones all but 142 pixels, up to the
    // limit: 200 gives 100, while 776 gives 634 and is cut to 338. The height limit switches in
    // the same way, at an area height of 592.
    const int panelWidth = std::min (std::max (width / 2, width - 142), helpPanelWidthLimit);
    const int limit = std::max (areaHeight * 3 / 4, areaHeight - 148);
    const int panelHeight = std::min (limit, helpPanel->preferredHeight (panelWidth));
    if (panelWidth <= 0 || panelHeight <= 0)
        return;

    // Must be read before the bounds are set, since a size of zero is what marks a panel that was
    // never placed.
    const bool firstPlacement = helpPanel->getWidth() == 0 || helpPanel->getHeight() == 0;
    helpPanel->setClampedBounds ({ 12, top, width, areaHeight }, { panelWidth, panelHeight });
    // A newly shown panel opens at the right edge of its area; later layouts keep where the user put it.
    if (firstPlacement)
        helpPanel->setTopLeftPosition (helpPanel->getX() + width - panelWidth, helpPanel->getY());
}

void PatchCanvas::paintHelpConnectionPreview (juce::Graphics& g)
{
    if (! helpPreview)
        return;
    // The ring follows the zoom down to 0.6 and then stays at 18 pixels across, so it can still be
    // seen when zoomed out.
    const float diameter = 2.0f * std::max (15.0f * state.zoom, 9.0f);
    for (const auto& cable : helpPreview->cablesToAdd)
        for (const auto& socket : { cable.from, cable.to })
        {
            // Modules that are gone, replaced since the plan was made, or still to be added by it
            // get no ring.
            const auto token = helpPreview->touchedModules.find (socket.moduleId);
            const auto* module = findModuleById (state.patch, socket.moduleId);
            if (token == helpPreview->touchedModules.end() || module == nullptr
                || module->instanceToken != token->second)
                continue;
            const auto centre = canvasToScreen (socketCanvasPosition (state.patch, socket));
            if (moduleIdAt (centre) != socket.moduleId)
                continue; // another module covers the socket
            const auto ring = juce::Rectangle<float> (diameter, diameter).withCentre (centre);
            // The wider dark ring goes first and shows by one pixel on both sides of the accent
            // ring, which keeps it visible on light and dark faces.
            g.setColour (ui::palette::black.withAlpha ((juce::uint8) 0xBF));
            g.drawEllipse (ring, 4.0f);
            g.setColour (ui::palette::accent);
            g.drawEllipse (ring, 2.0f);
        }
}

// Moves the view only when part of the planned wiring is hidden, and never zooms in beyond the
// current zoom.
void PatchCanvas::revealHelpPreview (const WiringPlan& plan)
{
    juce::RectangleList<float> free;
    const auto below = getLocalBounds().withTrimmedTop (reservedHeight).toFloat();
    if (below.getWidth() >= 25.0f && below.getHeight() >= 25.0f)
        free.add (below.reduced (12.0f));
    if (helpPanel->isVisible())
        free.subtract (helpPanel->getBounds().toFloat().expanded (8.0f));

    std::vector<juce::Point<float>> sockets;
    juce::Rectangle<float> box;
    auto addToBox = [&box] (juce::Rectangle<float> r) { box = box.isEmpty() ? r : box.getUnion (r); };
    for (const auto& module : plan.modulesToAdd)
        addToBox (getModuleRectangle (module));
    // Sockets of modules the plan would add can only be located in a patch that already holds
    // them, so a copy gets them first.
    Patch planned = state.patch;
    planned.modules.insert (planned.modules.end(), plan.modulesToAdd.begin(), plan.modulesToAdd.end());
    for (const auto& cable : plan.cablesToAdd)
        for (const auto& socket : { cable.from, cable.to })
        {
            const auto p = socketCanvasPosition (planned, socket);
            sockets.push_back (p);
            addToBox (juce::Rectangle<float> (2.0f, 2.0f).withCentre (p));
        }
    if (box.isEmpty())
        return;

    const auto view = getView();
    // True when the free pieces together cover the rectangle; it may span several of them.
    auto inFree = [&free] (juce::Rectangle<float> r)
    {
        juce::RectangleList<float> rest (r);
        for (const auto& f : free)
            rest.subtract (f);
        return rest.isEmpty();
    };
    bool visible = inFree (view.canvasToScreen (box).expanded (8.0f));
    for (const auto& p : sockets)
        visible =
            visible && inFree (juce::Rectangle<float> (32.0f, 32.0f).withCentre (view.canvasToScreen (p)));
    if (visible)
        return;

    std::optional<juce::Rectangle<float>> chosen;
    float bestZoom = 0.0f;
    for (const auto& f : free)
    {
        if (f.getWidth() <= revealMargin || f.getHeight() <= revealMargin)
            continue;
        // Each free rectangle is rated by the zoom at which the box fits. With zoom 1, a box of
        // 400 by 300 and 336 by 636 free, the width gives 0.75 and the height 2, so it rates 0.75.
        // Equal ratings go to the larger area.
        const float z =
            std::min ({ state.zoom, (f.getWidth() - revealMargin) / std::max (box.getWidth(), 1.0e-6f),
                        (f.getHeight() - revealMargin) / std::max (box.getHeight(), 1.0e-6f) });
        if (! chosen || z > bestZoom
            || (z == bestZoom && f.getWidth() * f.getHeight() > chosen->getWidth() * chosen->getHeight()))
        {
            chosen = f;
            bestZoom = z;
        }
    }
    if (! chosen)
        return;

    const float zoom = std::max (bestZoom, 0.1f);
    // Puts the centre of the box on the centre of the chosen rectangle. With x 12, width 336, box
    // centre 500 and zoom 0.75, panX is 180 - 375 = -195.
    const float panX =
        chosen->getX() + revealMargin / 2 + (chosen->getWidth() - revealMargin) / 2 - box.getCentreX() * zoom;
    const float panY = chosen->getY() + revealMargin / 2 + (chosen->getHeight() - revealMargin) / 2
                       - box.getCentreY() * zoom;
    if (panX == state.panX && panY == state.panY && zoom == state.zoom)
        return;
    document.setView (panX, panY, zoom, false);
    changeListenerCallback (nullptr);
}
} // namespace nodewharf
