/*
 * Mirrors the document's pan and zoom in a local view and shows it, with the tool, cable lock and
 * selection count, as the panel's detail line. Change messages from the document refresh the copy,
 * and zooming writes the new view back through the document. The tool, lock and selection are kept
 * here alone, so the setters that alter something shown must finish with refreshDetail().
 */
#include "editor/placeholders/PatchCanvas.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/ModuleSizes.h"

namespace nodewharf
{
PatchCanvas::CableInsertionBadge::CableInsertionBadge()
    : ui::PlaceholderPanel ("Cable insertion")
{
}

PatchCanvas::PatchCanvas (PatchDocument& documentToShow, EngineDisplayExchange&, const juce::File&)
    : ui::PlaceholderPanel ("Patch canvas")
    , document (documentToShow)
{
    setWantsKeyboardFocus (true);
    document.addChangeListener (this);
    // Fills the view and the detail line at once, since a change message comes only after a later
    // change; the null source is fine because the parameter is ignored.
    changeListenerCallback (nullptr);
}

PatchCanvas::~PatchCanvas()
{
    // The document keeps a plain pointer to its listener, so the canvas must leave the list before
    // it is gone.
    document.removeChangeListener (this);
}

void PatchCanvas::changeListenerCallback (juce::ChangeBroadcaster*)
{
    const auto state = document.copyState();
    view = { state.panX, state.panY, state.zoom };
    refreshDetail();
}

void PatchCanvas::selectOnlyModule (int32_t moduleId)
{
    selectedModules.clear();
    if (moduleId > 0)
        selectedModules.insert (moduleId);
    refreshDetail();
}

juce::ScaledImage PatchCanvas::createModuleDragImage (Kind kind) const
{
    const auto size = scaledModuleSize (kind);
    // The 4 extra pixels become a 2 pixel rim around the card, so the 1.5 pixel outline is not cut
    // off: a 100 by 200 module gives a 104 by 204 image.
    juce::Image image (juce::Image::ARGB, juce::roundToInt (size.width) + 4,
                       juce::roundToInt (size.height) + 4, true);
    juce::Graphics g (image);
    auto card = image.getBounds().toFloat().reduced (2.0f);
    g.setColour (juce::Colour (0xff15191f).withAlpha (0.85f));
    g.fillRoundedRectangle (card, 6.0f);
    g.setColour (juce::Colour (findModuleDescriptor (kind)->colour));
    g.drawRoundedRectangle (card, 6.0f, 1.5f);
    // removeFromTop() shrinks the card itself, so the fill and outline have to be drawn before the
    // title strip is taken.
    g.drawText (findModuleDescriptor (kind)->name, card.removeFromTop (26.0f), juce::Justification::centred);
    return juce::ScaledImage (image, 1.0);
}

void PatchCanvas::refreshDetail()
{
    setDetail (
        "zoom " + juce::String (juce::roundToInt (view.zoom * 100.0f)) + "%, tool "
        + juce::String (workspaceTool) + (cablesLocked ? ", cables locked" : "")
        + (selectedModules.empty() ? "" : ", " + juce::String ((int) selectedModules.size()) + " selected"));
}

void PatchCanvas::setZoomAround (float zoom, juce::Point<float> screenPoint)
{
    const auto newZoom = juce::jlimit (minimumZoom, maximumZoom, zoom);
    // Taken from the clamped zoom: at a limit the ratio is 1 and the pan stays put. With pan 100,
    // point 300 and zoom 1 to 2, the new pan is 300 - 200 * 2 = -100, and canvas position 200
    // still lands on 300.
    const auto ratio = newZoom / view.zoom;
    const auto panX = screenPoint.x - (screenPoint.x - view.panX) * ratio;
    const auto panY = screenPoint.y - (screenPoint.y - view.panY) * ratio;
    view = { panX, panY, newZoom };
    document.setView (panX, panY, newZoom, false);
    refreshDetail();
}

void PatchCanvas::zoomToFit (bool notify)
{
    document.setView (view.panX, view.panY, view.zoom, notify);
}

void PatchCanvas::setWorkspaceTool (int tool)
{
    workspaceTool = juce::jlimit (0, 2, tool);
    refreshDetail();
}

void PatchCanvas::setTemporarySelectionTool (bool on)
{
    temporarySelectionTool = on;
}

void PatchCanvas::setCablesLocked (bool locked, bool)
{
    cablesLocked = locked;
    refreshDetail();
}

void PatchCanvas::setRenderQuality (int quality)
{
    renderQuality = juce::jlimit (0, 2, quality);
}

void PatchCanvas::setPatchLabels (int style)
{
    patchLabels = style;
}

void PatchCanvas::layoutModuleHelpPanel() {}

void PatchCanvas::layoutSidePanels() {}
} // namespace nodewharf
