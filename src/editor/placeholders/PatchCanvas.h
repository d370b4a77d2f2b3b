#pragma once

#include "document/PatchDocument.h"
#include "editor/placeholders/PlaceholderPanel.h"
#include "engine/graph/EngineDisplayExchange.h"

#include <set>

namespace nodewharf
{
/** Stands in for the patch canvas until it is built: it frames its area, keeps the view in the document
    (zoom about a point, fit) and holds the fields and calls the window uses. It draws no patch and takes no
    keys. Message thread. */
class PatchCanvas : public ui::PlaceholderPanel, private juce::ChangeListener
{
public:
    /** The floating badge over the canvas that offers to insert a module into a cable; the window adds it to
        itself, hidden. */
    class CableInsertionBadge : public ui::PlaceholderPanel
    {
    public:
        CableInsertionBadge();
    };

    static constexpr float minimumZoom = 0.1f, maximumZoom = 2.0f;

    PatchCanvas (PatchDocument& document, EngineDisplayExchange& displayExchange,
                 const juce::File& wavetableFolder);
    ~PatchCanvas() override;

    /** The view of the canvas's copy of the document state. */
    float getZoom() const noexcept { return view.zoom; }
    /** Sets the zoom (clamped to 0.1..2.0) keeping `screenPoint` over the same canvas point; stores the view
        through the document. */
    void setZoomAround (float zoom, juce::Point<float> screenPoint);
    /** Stores the view through the document, telling its view-change callback when `notify`. The stand-in
        has no patch geometry to fit, so the view stays as it is. */
    void zoomToFit (bool notify);
    /** 0 hand, 1 selection, 2 zoom. */
    void setWorkspaceTool (int tool);
    int getWorkspaceTool() const noexcept { return workspaceTool; }
    void setTemporarySelectionTool (bool on);
    bool isTemporarySelectionTool() const noexcept { return temporarySelectionTool; }
    /** Locks or unlocks the cables; `animate` would show it. */
    void setCablesLocked (bool locked, bool animate);
    bool areCablesLocked() const noexcept { return cablesLocked; }
    /** 0..2 */
    void setRenderQuality (int quality);
    int getRenderQuality() const noexcept { return renderQuality; }
    /** 1 descriptive, 2 hardware convention, 0 none chosen. */
    void setPatchLabels (int style);
    int getPatchLabels() const noexcept { return patchLabels; }
    /** Re-place the module help panel and the floating panels after the window changed. */
    void layoutModuleHelpPanel();
    void layoutSidePanels();

    /** Selects the module alone; an id below 1 leaves the selection empty. */
    void selectOnlyModule (int32_t moduleId);
    const std::set<int>& getSelectedModules() const noexcept { return selectedModules; }
    /** The picture of a module of the kind while it is dragged from the browser: its card at the scaled
        panel size plus 4 units, at scale 1. */
    juce::ScaledImage createModuleDragImage (Kind kind) const;
    /** Re-reads the document's state. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** The module the window added last, 0 for none. */
    int32_t lastAddedModule = 0;
    /** Set while a module waits to be inserted at the next click. */
    bool pendingInsert = false;

    bool standalone = false;
    /** Set while the zoom readout is dragged. */
    bool readoutDragging = false;
    /** What the floating panels and zoom-to-fit keep clear of the navigation panel. */
    int toolboxInsetHeight = 0, toolboxInsetWidth = 0;
    /** The signal-flow display and its animation. */
    bool signalFlowShown = false;
    double signalFlowStartMs = 0.0;
    /** The patch radar, and until when it shows after being switched on (0: no limit). */
    bool radarShown = true;
    double radarShowUntilMs = 0.0;

    CableInsertionBadge cableInsertionBadge;

private:
    void refreshDetail();

    struct View
    {
        float panX = 0.0f, panY = 0.0f, zoom = 1.0f;
    };

    PatchDocument& document;
    View view;
    int workspaceTool = 0;
    int renderQuality = 1;
    int patchLabels = 0;
    bool temporarySelectionTool = false;
    bool cablesLocked = false;
    std::set<int> selectedModules;
};
} // namespace nodewharf
