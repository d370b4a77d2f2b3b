#include "editor/placeholders/PatchCanvas.h"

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
    changeListenerCallback (nullptr);
}

PatchCanvas::~PatchCanvas()
{
    document.removeChangeListener (this);
}

void PatchCanvas::changeListenerCallback (juce::ChangeBroadcaster*)
{
    const auto state = document.copyState();
    view = { state.panX, state.panY, state.zoom };
    refreshDetail();
}

void PatchCanvas::refreshDetail()
{
    setDetail ("zoom " + juce::String (juce::roundToInt (view.zoom * 100.0f)) + "%, tool "
               + juce::String (workspaceTool) + (cablesLocked ? ", cables locked" : ""));
}

void PatchCanvas::setZoomAround (float zoom, juce::Point<float> screenPoint)
{
    const auto newZoom = juce::jlimit (minimumZoom, maximumZoom, zoom);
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
