#pragma once

#include "canvas/BackgroundLayer.h"
#include "canvas/CableLayer.h"
#include "canvas/CanvasView.h"
#include "canvas/SocketImages.h"
#include "canvas/SocketLevels.h"
#include "canvas/VisibleModules.h"
#include "canvas/display/DisplayUpdate.h"
#include "canvas/drawing/ModuleDrawingPass.h"
#include "document/CablePlans.h"
#include "document/PatchDocument.h"
#include "editor/model/CableStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <set>

namespace nodewharf
{
/** The component of the editor window that shows the patch. It draws from its own copy of the document
    state, taken after every change message, and publishes to the engine which modules are on screen. It
    never changes the patch itself: every change is a document operation. Message thread. */
class PatchCanvas : public juce::Component,
                    public juce::DragAndDropTarget,
                    private juce::ChangeListener,
                    private juce::Timer,
                    private juce::AsyncUpdater
{
public:
    /** The floating badge that offers to insert a module into a cable; the window adds it to itself. */
    class CableInsertionBadge : public juce::Component
    {
    public:
        explicit CableInsertionBadge (PatchCanvas& canvas);
        void paint (juce::Graphics&) override;

    private:
        PatchCanvas& canvas;
    };

    /** The group menu's colour palette. */
    class GroupColourPalette;

    /** Milliseconds of a monotonic clock. */
    using Clock = std::function<double()>;

    static constexpr float minimumZoom = nodewharf::minimumZoom, maximumZoom = nodewharf::maximumZoom;
    /** The frame timer at render qualities 0 and 1. */
    static constexpr int frameIntervalMs = 33;

    /** `clock` replaces the high-resolution millisecond counter (tests inject one). */
    PatchCanvas (PatchDocument& document, EngineDisplayExchange& displayExchange, juce::File wavetableFolder,
                 Clock clock = {});
    ~PatchCanvas() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // State copy and change handling

    /** The canvas's copy of the document state: the document's, less the cables into hidden inputs. */
    const DocumentState& getState() const noexcept { return state; }
    /** The visible-module table as last published. */
    const VisibleModuleTable& getPublishedVisibleModules() const noexcept { return publishedVisibleModules; }
    /** Recomputes the visible-module table and writes it into the exchange when it changed. */
    void publishVisibleModules();

    /** True while the background with its groups is held as an image. */
    bool hasBackgroundImage() const noexcept { return backgroundLayer.hasImage(); }

    /** Selected module ids; the canvas drops vanished ones after a change. */
    const std::set<int32_t>& getSelection() const noexcept { return selection; }
    int32_t getPrimarySelection() const noexcept { return primarySelection; }
    void setSelection (std::set<int32_t> ids, int32_t primary);

    // View

    ViewTransform getView() const noexcept { return ViewTransform::of (state); }
    float getZoom() const noexcept { return state.zoom; }
    juce::Point<float> canvasToScreen (juce::Point<float> p) const { return getView().canvasToScreen (p); }
    juce::Point<float> screenToCanvas (juce::Point<float> p) const { return getView().screenToCanvas (p); }
    /** The canvas bounds in world units. */
    juce::Rectangle<float> visibleWorldRect() const;
    /** A module's rectangle on screen; empty when the id is not in the copy. */
    juce::Rectangle<float> moduleScreenBounds (int32_t moduleId) const;
    /** A group's rectangle on screen; empty when the id is not in the copy. */
    juce::Rectangle<float> groupScreenBounds (int32_t groupId) const;

    /** Sets the zoom (clamped to 0.1..2.0) keeping the world point under `anchor` still; stores the view in
        the document and takes a new copy at once. */
    void setZoomAround (float zoom, juce::Point<float> anchor);
    /** Zooms about the canvas centre by `factor`. */
    void zoomBy (float factor);
    /** Fits the document's live patch below the reserved top band; the copy follows with the change
        message. */
    void zoomToFit (bool notify);
    /** Adds a module of `kind` centred in the view and selects it; nothing is selected when refused. */
    void addModuleAtViewCentre (Kind kind);
    /** The picture of a module of the kind while it is dragged from the browser: the module with its
        default values, at 0.65 opacity, shown at the canvas's zoom. */
    juce::ScaledImage createModuleDragImage (Kind kind) const;
    /** The module added last from the browser or at the view centre, 0 for none. */
    int32_t lastAddedModule = 0;
    /** Set while a module waits to be inserted at the next click. */
    bool pendingInsert = false;

    /** 0 hand, 1 selection, 2 zoom. */
    void setWorkspaceTool (int tool);
    int getWorkspaceTool() const noexcept { return workspaceTool; }
    void setTemporarySelectionTool (bool on);
    bool isTemporarySelectionTool() const noexcept { return temporarySelectionTool; }

    /** The topmost module, group or cable under a screen point: 0 (or -1 for a cable) for none. */
    int32_t moduleAt (juce::Point<float> screen) const;
    int32_t groupAt (juce::Point<float> screen) const;
    /** A screen point in a module's own units. */
    juce::Point<float> toModuleLocal (juce::Point<float> screen, const ModuleRecord& module) const;
    /** The edge zone of a group's frame under a screen point. */
    juce::ResizableBorderComponent::Zone groupResizeZoneAt (int32_t groupId, juce::Point<float> screen) const;
    /** The snapshot slot and row rectangle of a Snapshot Switch list row under a module-local point. */
    std::optional<std::pair<int, juce::Rectangle<float>>> snapshotRowAt (juce::Point<float> local,
                                                                         int rowCount) const;
    /** The cable a press at a screen point would pick, -1 for none; brings the cable geometry up to date. */
    int cableAt (juce::Point<float> screen);
    /** The socket under a screen point, within 12 pixels; with an `anchor`, only one that a cable from or to
        it may end on. Without an anchor and with the hand tool, the resize corner of a Bounce Pad or CV
        Shaper wins over its sockets. */
    std::optional<SocketRef> socketAt (juce::Point<float> screen, std::optional<SocketRef> anchor) const;

    // Cables

    /** Brings the cable geometry up to date with the copy; `force` rebuilds the curves anyway. */
    void updateCableGeometry (bool force);
    const CableGeometryCache& getCableGeometry() const noexcept { return cableCache; }
    const CableLayer& getCableLayer() const noexcept { return cableLayer; }
    /** The selected cable, -1 none; it is drawn brighter, wider and on top. */
    void setSelectedCable (int index);
    int getSelectedCable() const noexcept { return selectedCable; }
    /** The element under the pointer, in canvas units: cables under it dim. */
    void setHoverRectangle (std::optional<juce::Rectangle<float>> area);
    /** What cable `index` is drawn with in this frame. */
    CableAppearance getCableAppearance (int index) const;

    // Socket levels

    /** Follows the engine's levels on the patched sockets; repaints only the sockets whose glow changed. */
    void updateSocketLevels();
    /** The glow step 0..32 of a patched socket, 0 for any other. */
    int socketLevelOf (const SocketRef& socket) const { return socketLevels.levelOf (socket); }
    /** The cached pictures the patched sockets are drawn from. */
    const SocketImages& getSocketImages() const noexcept { return socketImages; }

    // Settings from the window

    void setCableStyle (const CableStyle& style);
    const CableStyle& getCableStyle() const noexcept { return cableStyle; }
    /** 0, 1 or 2; quality 2 runs the frame timer at 22 ms. */
    void setRenderQuality (int quality);
    int getRenderQuality() const noexcept { return renderQuality; }
    /** 1 descriptive, 2 hardware convention; 0 not chosen yet. */
    void setPatchLabels (int style);
    int getPatchLabels() const noexcept { return patchLabels; }
    void setRadarEnabled (bool on);
    bool isRadarEnabled() const noexcept { return radarEnabled; }
    double getRadarShowUntilMs() const noexcept { return radarShowUntilMs; }
    void setWiringSuggestionsEnabled (bool on);
    bool areWiringSuggestionsEnabled() const noexcept { return wiringSuggestionsEnabled; }
    void setSignalFlowEnabled (bool on);
    bool isSignalFlowEnabled() const noexcept { return signalFlowEnabled; }
    double getSignalFlowStartMs() const noexcept { return signalFlowStartMs; }
    /** `markChange` shows the change for 750 ms. */
    void setCablesLocked (bool locked, bool markChange);
    bool areCablesLocked() const noexcept { return cablesLocked; }
    double getLockChangeMarkMs() const noexcept { return lockChangeMarkMs; }

    /** The reserved top-left area of the window's navigation panel, 0 until the window lays it out. */
    void setReservedArea (int height, int width);
    int getReservedHeight() const noexcept { return reservedHeight; }
    int getReservedWidth() const noexcept { return reservedWidth; }

    /** Re-place the module help panel and the floating panels (the radar) after the window laid its panels
        out; the canvas has neither panel yet, so both do nothing for now. */
    void layoutModuleHelpPanel();
    void layoutSidePanels();

    /** Hands a status or hint sentence to `onStatusText`. */
    void announce (const juce::String& text);

    /** Told of every area the canvas asks to repaint after a document change (the whole canvas: its bounds);
        skipped while empty. */
    std::function<void (juce::Rectangle<int>)> onRepaintArea;

    /** Status and hint texts for the window; skipped while empty. */
    std::function<void (const juce::String&)> onStatusText;

    /** True when the canvas runs inside the standalone program. */
    bool isStandaloneHost = false;
    /** Set while the window's zoom readout is dragged. */
    bool readoutDragging = false;

    CableInsertionBadge cableInsertionBadge { *this };

    // Module drawing and live displays

    /** Draws one module of the copy into `g`, whose transform maps canvas units to the screen: culled, drawn
        directly or through its cached image, with its live parts and marks. */
    void paintModule (juce::Graphics& g, const ModuleRecord& module);
    const ModuleDrawingPass& getModuleDrawingPass() const noexcept { return modulePass; }
    void resetModuleDrawingCounters() { modulePass.resetCounters(); }
    const DisplayUpdate& getDisplayUpdate() const noexcept { return displayUpdate; }
    /** The timer's live-display step: takes in the exchange and asks to repaint the face parts that moved;
        returns those screen areas. */
    juce::RectangleList<int> updateLiveDisplays();

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;
    void handleAsyncUpdate() override;

    void takeStateCopy();
    void repaintChangedRegions (const DocumentState& previous);
    void repaintArea (juce::Rectangle<int> area);
    bool isCanvasShowing() const;
    double now() const;

    void paintBackgroundLayer (juce::Graphics&);
    void paintBackgroundContents (juce::Graphics&);
    void paintModules (juce::Graphics&);
    void paintCables (juce::Graphics&);
    void paintSockets (juce::Graphics&);
    void drawCables (juce::Graphics&, const juce::RectangleList<float>* only);
    void drawCable (juce::Graphics&, size_t index, const juce::RectangleList<float>* only,
                    bool pickerOverlay = false);
    CableLook currentLook() const;
    void paintGroupFrame (juce::Graphics&, const ModuleGroup&, bool selected);
    ModuleDrawingInputs moduleDrawingInputs() const;
    void paintModuleOutline (juce::Graphics&, const ModuleRecord&) const;

    PatchDocument& document;
    EngineDisplayExchange& exchange;
    const juce::File wavetableFolder;
    const Clock clock;

    DocumentState state;
    VisibleModuleTable publishedVisibleModules {};
    BackgroundLayer backgroundLayer;
    CableGeometryCache cableCache;
    CableLayer cableLayer;
    SocketLevels socketLevels;
    SocketImages socketImages;
    int selectedCable = -1;
    std::optional<juce::Rectangle<float>> hoverRectangle;

    std::set<int32_t> selection;
    int32_t primarySelection = 0;

    CableStyle cableStyle;
    int renderQuality = 1;
    int patchLabels = 2;
    bool radarEnabled = true;
    double radarShowUntilMs = 0.0;
    bool wiringSuggestionsEnabled = true;
    bool signalFlowEnabled = false;
    double signalFlowStartMs = 0.0;
    bool cablesLocked = false;
    double lockChangeMarkMs = 0.0;
    int workspaceTool = 0;
    bool temporarySelectionTool = false;
    int reservedHeight = 0, reservedWidth = 0;

    ModuleDrawingPass modulePass;

    /** Per module of the state copy and per patched socket: its screen rectangle meets the clip of the paint
        under way. */
    std::vector<bool> moduleMeetsClip, socketMeetsClip;
    DisplayUpdate displayUpdate;

    // Cable picker, module drops from the browser and auto-patching while a module is dragged in

public:
    /** The fan of one socket's cables that a press on the socket opens; always a child over the whole
        canvas, shown only while open. */
    class CablePicker;
    CablePicker& getCablePicker() noexcept { return *cablePicker; }
    const CablePicker& getCablePicker() const noexcept { return *cablePicker; }

    /** A module type's catalogue id. */
    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    /** Adds the module at the drop point with the wiring the plan chose, inside the group under the point,
        and selects it alone: one undo step. */
    void itemDropped (const SourceDetails&) override;
    /** Never: the canvas draws the dragged module itself, snapped to the grid. */
    bool shouldDrawDragImageWhenOver() override;
    /** Escape: closes an idle cable picker, else, while a module is dragged in, plans nothing until the next
        drag enters. */
    bool keyPressed (const juce::KeyPress&) override;
    bool isModuleDragActive() const noexcept { return dragActive; }
    /** The top-left in canvas units of a module of `kind` dropped at a component point. */
    juce::Point<float> dropPositionForKind (Kind kind, juce::Point<float> point) const;
    /** Opens the module picker at a canvas point; its choice is added there, joined to its neighbours unless
        cables are locked or Alt is held, and selected alone. */
    void openModulePickerAt (juce::Point<float> canvasPoint);

    /** Plans how the dragged `module` would be wired at its position (nothing when `skip`, cables are locked
        or Escape suppressed it), says so and shows the insertion badge while there is a plan. */
    void planAutoPatch (const ModuleRecord& module, bool skip);
    /** Empties the plan and hides the badge. */
    void clearAutoPatchPlan();
    const std::vector<PlannedCable>& getAutoPatchPlan() const noexcept { return autoPatchPlan; }
    const ModuleRecord& getPlannedModule() const noexcept { return plannedModule; }
    /** The planned cables in canvas units: their sockets on the planned module (`cablesPass` false, before
        the patch's cables), or the replaced cables dashed, the planned cables and the module's outline. */
    void paintPlannedCables (juce::Graphics& g, bool cablesPass);

private:
    void drawPlannedCable (juce::Graphics& g, const CableRecord& cable, bool cablesPass);
    void endModuleDrag();
    void paintModuleDragImage (juce::Graphics& g);
    /** Over a dragged-in module sized by a count: the panel of its next count and how to reach it. */
    void paintResizeHint (juce::Graphics& g);
    /** The cable's geometry as drawn this frame: a fanned picker cable's, else the cache's. */
    const CableGeometry& drawnGeometry (size_t index) const;

    std::unique_ptr<CablePicker> cablePicker;
    std::vector<PlannedCable> autoPatchPlan;
    ModuleRecord plannedModule;
    /** Set by Escape during a module drag, cleared when a drag enters and when a canvas module drag starts. */
    bool autoPatchSuppressed = false;
    Kind dragKind = 0;
    bool dragActive = false;
    /** The pointer of the latest drag event, component pixels. */
    juce::Point<float> dropPoint;
    juce::ScaledImage dragImage;

    JUCE_DECLARE_NON_COPYABLE (PatchCanvas)
};
} // namespace nodewharf
