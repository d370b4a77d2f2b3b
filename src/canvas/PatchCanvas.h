#pragma once

#include "canvas/BackgroundLayer.h"
#include "canvas/CableLayer.h"
#include "canvas/CanvasView.h"
#include "canvas/ControlAvailability.h"
#include "canvas/FlowFrame.h"
#include "canvas/ParameterHighlights.h"
#include "canvas/SocketImages.h"
#include "canvas/SocketLevels.h"
#include "canvas/VisibleModules.h"
#include "canvas/display/DisplayUpdate.h"
#include "canvas/display/HostStatusTexts.h"
#include "canvas/drawing/ModuleDrawingPass.h"
#include "canvas/drawing/SignalFlowDots.h"
#include "canvas/editing/CanvasInteraction.h"
#include "canvas/editing/ControlGesture.h"
#include "canvas/editing/FaceSurfaceGestures.h"
#include "canvas/editing/FileReadQueue.h"
#include "canvas/editing/HelpConnections.h"
#include "canvas/editing/ModuleClipboard.h"
#include "canvas/editing/ParameterGesture.h"
#include "canvas/editing/SavedGroupPreview.h"
#include "canvas/editing/WiringSuggestionOffer.h"
#include "document/CablePlans.h"
#include "document/PatchDocument.h"
#include "document/Suggestions.h"
#include "faces/FaceAnalysers.h"
#include "faces/FaceCaches.h"
#include "faces/FaceGrains.h"
#include "faces/PercussionFaces.h"
#include "faces/WavetableDisplays.h"
#include "kit/model/CableStyle.h"
#include "kit/model/RememberedChoices.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <set>

namespace nodewharf
{
class HostPanelSlot;
namespace ui
{
class ModuleHelpPanel;
class WavetableBrowser;
} // namespace ui
/** The component of the editor window that shows the patch. It draws from its own copy of the document
    state, taken after every change message, and publishes to the engine which modules are on screen. It
    never changes the patch itself: every change is a document operation. Message thread. */
class PatchCanvas : public juce::Component,
                    public juce::DragAndDropTarget,
                    public juce::FileDragAndDropTarget,
                    public juce::TooltipClient,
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
    /** `juce::Component`'s repaints, which also mark the area's layers under the signal-flow dots as
        changed: every repaint of the canvas goes through these but the dots' own, which leave the picture of
        the layers under them standing. */
    void repaint();
    void repaint (juce::Rectangle<int> area);
    void repaint (int x, int y, int width, int height);
    /** Drops the picture of the layers under the signal-flow dots: JUCE repaints a new look without the
        canvas's repaints. */
    void lookAndFeelChanged() override;
    /** The picture of the layers under the signal-flow dots, kept while they are shown. */
    const FlowFrame& getFlowFrame() const noexcept { return flowFrame; }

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
    /** Fits the live patch when its view showed every module in a canvas of `previousSize` but no longer
        does in this one: a panel opened over the canvas, a smaller window or a preset saved in a larger
        canvas keeps the whole patch in view. A view that left modules out stays as the user set it. */
    void keepPatchInView (juce::Point<int> previousSize);
    /** Adds a module of `kind` centred in the view below the reserved top band (moved as `freeSpotInView`
        says) and selects it; nothing is selected when refused. */
    void addModuleAtViewCentre (Kind kind);
    /** Where a new module of `kind` wanted at `near` (its top-left, canvas units) goes: `near` on the grid
        unless it would lie over another module there, else the nearest free place at which it lies inside
        the visible canvas below the reserved top band; `near` on the grid when there is none. */
    juce::Point<float> freeSpotInView (Kind kind, juce::Point<float> near) const;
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
    /** The cable a press at a screen point would pick, -1 for none and where a face element lies under the
        point (`hoverHighlightAt`); brings the cable geometry up to date. */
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
    /** The timer's signal-flow step: while the overlay is on and there are cables, brings the dots' pieces up
        to date with the view, moves the phase to the clock and repaints only the bands the dots cover;
        returns those screen areas. */
    juce::RectangleList<int> updateSignalFlow();
    /** 0..1: the dots stand this many spacings on from where they started. */
    float getSignalFlowPhase() const noexcept { return signalFlowPhase; }
    const FlowDotCache& getFlowDotCache() const noexcept { return flowDots; }
    /** `markChange` shows the change for 750 ms. */
    void setCablesLocked (bool locked, bool markChange);
    bool areCablesLocked() const noexcept { return cablesLocked; }
    double getLockChangeMarkMs() const noexcept { return lockChangeMarkMs; }

    /** The reserved top-left area of the window's navigation panel, 0 until the window lays it out. */
    void setReservedArea (int height, int width);
    int getReservedHeight() const noexcept { return reservedHeight; }
    int getReservedWidth() const noexcept { return reservedWidth; }

    /** Re-place the module help panel and the floating panels (the radar) after the window laid its panels
        out. */
    void layoutModuleHelpPanel();
    void layoutSidePanels();

    // Module help: the panel that explains one module and previews and applies its guided steps

    /** Opens the help panel on a module of the copy; nothing when the document holds another instance. */
    void openModuleHelp (int32_t moduleId);
    void closeModuleHelp();
    bool isModuleHelpShown() const noexcept;
    int32_t getHelpModuleId() const noexcept { return helpModuleId; }
    ui::ModuleHelpPanel& getModuleHelpPanel() noexcept { return *helpPanel; }
    /** The step's cables turned into sockets of the copy, around the help module. */
    std::optional<ConnectionSuggestion> resolveHelpConnection (const ui::HelpConnection& connection) const;
    /** Plans the step through the document and marks its sockets, moving the view when they are hidden. */
    void previewHelpConnection (const ui::HelpConnection& connection);
    /** Applies the previewed plan as one undo step, or drops it. */
    void endHelpConnection (bool apply);
    const std::optional<WiringPlan>& getHelpPreview() const noexcept { return helpPreview; }
    /** Hides the panel's steps already in the patch. */
    void refreshHelpConnections();
    /** Unlocks the cables in the processor and the window's lock button; skipped while empty. */
    std::function<void()> onUnlockCables;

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
        returns those screen areas. A module drawn at under `slowLiveScale` screen pixels per unit repaints
        its moved parts only on every `slowLiveTicks`-th step, the modules in turn by id: there a display is
        a few dozen pixels wide, and redrawing every one of a large patch's on each step misses the frame. */
    juce::RectangleList<int> updateLiveDisplays();
    static constexpr float slowLiveScale = 0.2f;
    static constexpr uint32_t slowLiveTicks = 3;
    /** Milliseconds of one slice of making stale module images sharp, one slice per frame: with the repaint
        of the modules it made sharp the frame stays within one of 60 Hz. */
    static constexpr double imageRefreshBudgetMs = 6.0;
    static constexpr int imageRefreshIntervalMs = 16;
    /** One slice of making the module images drawn stale since a zoom sharp, nearest the pointer (or the
        view's centre) first; repaints the modules it made sharp. Runs on its own timer while images wait. */
    ImageRefresh refreshModuleImages();

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;
    void handleAsyncUpdate() override;

    void takeStateCopy();
    /** After a change: closes the help of a module that left, else re-checks its steps. */
    void followModuleHelp();
    void paintHelpConnectionPreview (juce::Graphics&);
    void revealHelpPreview (const WiringPlan& plan);
    void repaintChangedRegions (const DocumentState& previous);
    void repaintArea (juce::Rectangle<int> area);
    bool isCanvasShowing() const;
    double now() const;

    /** Everything under the signal-flow dots: background, modules, sockets, a dragged-in module, cables. */
    void paintLayersUnderSignalFlow (juce::Graphics&);
    void paintBackgroundLayer (juce::Graphics&);
    void paintBackgroundContents (juce::Graphics&);
    void paintModules (juce::Graphics&);
    void paintCables (juce::Graphics&);
    /** The signal-flow dots, then the planned cables drawn over them. */
    void paintOverCables (juce::Graphics&);
    void paintSockets (juce::Graphics&);
    void drawCables (juce::Graphics&, const juce::RectangleList<float>* only);
    void updateSignalFlowGeometry();
    void paintSignalFlow (juce::Graphics&);
    void paintSignalFlowForCable (juce::Graphics&, size_t index);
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
    float signalFlowPhase = 0.0f;
    /** What the dots' pieces were last cut for. */
    struct SignalFlowView
    {
        float panX = 0.0f, panY = 0.0f, zoom = 0.0f;
        juce::Rectangle<int> bounds;
        std::optional<CableRecord> target;
        bool valid = false;
    };
    SignalFlowView signalFlowView;
    /** The screen bands the dots cover, from the last update. */
    juce::RectangleList<int> signalFlowDirty;
    /** Canvas units per device pixel of the last cable pass. */
    float signalFlowInverseScale = 1.0f;
    FlowDotCache flowDots;
    FlowFrame flowFrame;
    bool cablesLocked = false;
    double lockChangeMarkMs = 0.0;
    int workspaceTool = 0;
    bool temporarySelectionTool = false;
    int reservedHeight = 0, reservedWidth = 0;

    ModuleDrawingPass modulePass;
    /** Runs `refreshModuleImages` while the pass has stale images. */
    struct ImageRefreshTimer : juce::Timer
    {
        explicit ImageRefreshTimer (PatchCanvas& c)
            : canvas (c)
        {
        }
        void timerCallback() override { canvas.refreshModuleImages(); }
        PatchCanvas& canvas;
    };
    ImageRefreshTimer imageRefreshTimer { *this };

    /** Per module of the state copy and per patched socket: its screen rectangle meets the clip of the paint
        under way. */
    std::vector<bool> moduleMeetsClip, socketMeetsClip;
    /** Each module's screen pixels with its shadow, as the last paint of the modules found them. */
    std::vector<juce::Rectangle<int>> moduleScreenAreas;
    DisplayUpdate displayUpdate;
    /** The live steps taken, and the screen areas of small modules' moved parts waiting for their turn. */
    uint32_t liveTicks = 0;
    std::map<int32_t, juce::Rectangle<int>> waitingLiveAreas;
    HostStatusTexts hostStatusTexts;
    /** Mutable: the painters rebuild the paths cached with the levels. */
    mutable FaceAnalysers faceAnalysers;
    /** The images the faces keep between paints, by module id. */
    mutable std::map<int32_t, CachedFaceImage> faceImages;
    /** Mutable: a drum's picture renders again when its painter finds its parameters changed. */
    mutable DrumPreviews drumPreviews;
    /** Mutable: the painters rebuild what they keep per module. */
    mutable FaceCaches faceCaches;
    mutable FaceGrains faceGrains;
    mutable FaceWavetables faceWavetables;

    // Cable picker, module drops from the browser and auto-patching while a module is dragged in

public:
    /** The fan of one socket's cables that a press on the socket opens; always a child over the whole
        canvas, shown only while open. */
    class CablePicker;
    CablePicker& getCablePicker() noexcept { return *cablePicker; }
    const CablePicker& getCablePicker() const noexcept { return *cablePicker; }

    /** A module type's catalogue id, or a saved group: "nodewharf-saved-group:" and its file's path. */
    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    /** Adds the module at the drop point with the wiring the plan chose, inside the group under the point,
        and selects it alone: one undo step. A saved group is inserted centred on the drop point. */
    void itemDropped (const SourceDetails&) override;
    /** Only while a dragged saved group has no preview yet: the canvas draws a dragged module, and a
        group's preview, itself, snapped to the grid. */
    bool shouldDrawDragImageWhenOver() override;
    /** The keyboard shortcuts (PatchCanvasKeys.cpp). */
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
    void savedGroupDragMove (const juce::String& path, juce::Point<float> position);
    void endSavedGroupDrag();
    void discardSavedGroupPreview();
    /** Reads the dragged group's file on a background thread, one read at a time, and hands what it read
        to `applySavedGroupPreview`. */
    void loadSavedGroupPreview();
    void applySavedGroupPreview (const juce::String& path, const juce::String& error, Patch patch);
    void rebuildPreviewCableGeometry();
    /** The dragged group, translucent, centred on the pointer in whole grid steps: where a drop puts it. */
    void paintPatchPreview (juce::Graphics& g);
    void paintModuleDragImage (juce::Graphics& g);
    /** Over a dragged-in module sized by a count: the panel of its next count and how to reach it. */
    void paintResizeHint (juce::Graphics& g);
    /** The cable's geometry as drawn this frame: a fanned picker cable's, else the cache's. */
    const CableGeometry& drawnGeometry (size_t index) const;

    std::unique_ptr<CablePicker> cablePicker;
    std::unique_ptr<HostPanelSlot> hostPanels;
    std::unique_ptr<ui::ModuleHelpPanel> helpPanel;
    int32_t helpModuleId = 0;
    uint64_t helpModuleToken = 0;
    int64_t helpGeneration = 0;
    std::optional<WiringPlan> helpPreview;
    std::vector<PlannedCable> autoPatchPlan;
    ModuleRecord plannedModule;
    /** Set by Escape during a module drag, cleared when a drag enters and when a canvas module drag starts. */
    bool autoPatchSuppressed = false;
    Kind dragKind = 0;
    bool dragActive = false;
    /** The pointer of the latest drag event, component pixels. */
    juce::Point<float> dropPoint;
    juce::ScaledImage dragImage;
    /** The file of the saved group dragged over the canvas, empty when none. */
    juce::String savedGroupDragPath;
    bool savedGroupPreviewLoading = false;
    SavedGroupPreview savedGroupPreview;

    // Wiring suggestions (PatchCanvasSuggestions.cpp): the starter patch on an empty patch, else the cables
    // `suggestWiring` proposes, offered in a card, previewed over the canvas and applied through the
    // document; and the mod-wheel hint card once notes were played while MIDI In's MOD output is free.
public:
    class WiringSuggestionCard;
    /** Brings the offer and the mod-wheel hint up to date with the copy, then the cards. */
    void refreshWiringSuggestion();
    /** Shows at most one card: the mod-wheel hint while it is due, else the suggestion card. */
    void updateSuggestionCards();
    void setSuggestionPreview (bool on);
    bool isSuggestionPreviewOn() const noexcept { return offer.previewOn; }
    /** The suggestion card's primary button: previews the offer, or applies a previewed one. */
    void applyWiringSuggestion();
    /** The view in which the starter patch is previewed and applied: centred between the reserved top area
        and the card, 14 units inside, at zoom 0.1 to 1. */
    CanvasView starterPreviewFrame() const;
    /** The previewed starter patch (ghost modules and dashed cables), suggested cables or help connection
        (the modules it adds as ghosts, its cables dashed), in component coordinates. */
    void paintStarterPreview (juce::Graphics& g);
    const WiringSuggestionOffer& getSuggestionOffer() const noexcept { return offer; }
    WiringSuggestionCard& getSuggestionCard() noexcept { return *suggestionCard; }
    WiringSuggestionCard& getModWheelCard() noexcept { return *modWheelCard; }

private:
    void setUpSuggestionCards();
    /** The per-frame step: notes played while the hint waits for them show it. */
    void checkModWheelHint();
    /** One dashed cable between modules of `patch` or of `ghosts` (modules not added yet). */
    void drawPreviewCable (juce::Graphics& g, const Patch& patch, const std::vector<ModuleRecord>& ghosts,
                           const CableRecord& cable, float zoom, bool starter);

    WiringSuggestionOffer offer;
    std::unique_ptr<WiringSuggestionCard> suggestionCard, modWheelCard;

    // Samples and wavetables from files: drops on the canvas and the sample chooser (PatchCanvasFiles.cpp).
    // Samples are read on `fileReads`; the module is found again by id and instance token when a read is done.
    // Wavetable files go through the wavetable browser's import (PatchCanvasWavetableBrowser.cpp).
public:
    /** Exactly one file, with the extension "wav" or "wt" or one that a basic audio format reads. */
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    /** A wavetable file onto a wavetable module is imported into the library (the browser asks for the bank)
        and given to it, an audio file onto a sample module loads there (neither bypassed); anything else only
        says where such a file goes. */
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    /** Opens the wavetable browser over the editor for a wavetable module. */
    void openWavetableBrowser (int32_t moduleId);
    /** Opens the native chooser of one audio file for a sample module; the chosen file is loaded into it. */
    void openSampleChooser (int32_t moduleId);
    /** Decodes `file` off the message thread and gives it to the module while it still has `token`: one undo
        step. Announces "Loaded ..." or the refusal, which a warning box also shows; the patch stays as it
        was on a refusal. */
    void loadModuleSample (int32_t moduleId, uint64_t token, const juce::File& file);
    /** Announces the error, else the status, which the open wavetable browser also shows; an error also
        opens the "Wavetable Browser" box. */
    void showWavetableMessage (const juce::String& error, const juce::String& status);
    /** The open wavetable browser, or null. */
    ui::WavetableBrowser* getWavetableBrowser() const { return wavetableBrowser.get(); }
    /** Asks for the bank, then imports `file` into the library and gives it to the module (opening the
        browser for it first). */
    void importWavetableFile (int32_t moduleId, const juce::File& file, int importMode);

private:
    void finishSampleLoad (int32_t moduleId, uint64_t token, const juce::File& file,
                           const juce::String& title, juce::String error, SampleDataPtr sample);

    // The wavetable browser (PatchCanvasWavetableBrowser.cpp): bound to one module by id and token.
    void syncWavetableBrowser();
    void updateWavetableBrowserPosition();
    void chooseWavetableFile (int32_t moduleId, int importMode);
    void importWavetable (int32_t moduleId, uint64_t token, const juce::File& file, int importMode,
                          const juce::File& bank);
    void exportWavetable (int32_t moduleId);
    bool openLibraryWavetable (int32_t moduleId, uint64_t token, const juce::File& file);

    std::unique_ptr<juce::FileChooser> sampleFileChooser, wavetableFileChooser;
    /** Where a sample was last chosen: the next chooser of a module without a sample opens there. */
    juce::File lastSampleFolder;
    std::unique_ptr<ui::WavetableBrowser> wavetableBrowser;
    FileReadQueue fileReads;

    // Pointer editing: the press dispatcher, selection, moves and resizes, the view pan, the zoom tool and
    // cable drawing. Every change is a document operation; the JUCE overrides convert their events into
    // `CanvasPointerEvent`s, which tests hand to the handlers directly.
public:
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseMagnify (const juce::MouseEvent&, float scaleFactor) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    /** The press dispatcher: the first interaction, in a fixed order of hit tests, that takes the press. */
    void handleMouseDown (const CanvasPointerEvent& event);
    /** Routes a drag to the running interaction; edits made reach the patch listener once. */
    void handleMouseDrag (const CanvasPointerEvent& event);
    /** Completes the running interaction; edits made reach the patch listener once. */
    void handleMouseUp (const CanvasPointerEvent& event);
    /** A wheel turn steps the control or pad note under the pointer, else zooms around the pointer by
        exp(1.8 × deltaY), unless an interaction runs. `reversed`: the wheel reports reversed scrolling. */
    void handleMouseWheel (const CanvasPointerEvent& event, float deltaY, bool inertial = false,
                           bool reversed = false);
    /** A finite positive factor zooms around the pointer, except during a resize or a pinch. */
    void handleMouseMagnify (const CanvasPointerEvent& event, float scaleFactor);
    /** On the empty background opens the module picker at the point; nothing while the cable picker is
        open and idle. */
    void handleMouseDoubleClick (const CanvasPointerEvent& event);
    /** Follows the pointer between presses: the hovered module and socket, and the cursor that tells what
        a press there would do; repaints only what changed. */
    void handleMouseMove (const CanvasPointerEvent& event);
    void handleMouseExit (const CanvasPointerEvent& event);
    /** The cursor for the hover at the event's point, the hover members already up to date. */
    juce::MouseCursor hoverCursorAt (const CanvasPointerEvent& event);

    const CanvasInteraction& getInteraction() const noexcept { return interaction; }
    PatchDocument& getDocument() const noexcept { return document; }

    /** A guard for a late menu action over these modules of the state copy: the canvas while it, the
        document's generation and every module's instance are unchanged; null otherwise. */
    std::function<PatchCanvas*()> wrapGuardedAction (const std::vector<int32_t>& ids,
                                                     const DocumentState& copy);

    /** The topmost module under a screen point, its corners rounded by 8 units; 0 for none. */
    int32_t moduleIdAt (juce::Point<float> screen) const;
    /** The control under a screen point, -1 for none. */
    int parameterAt (const ModuleRecord& module, juce::Point<float> screen) const;
    /** The band handle of a 4-Band Parametric EQ under a module-local point while the hand tool is in use
        without a cable drag; -1 for none, other kinds and bypassed or minimised modules. */
    int parametricEqHitTest (const ModuleRecord& module, juce::Point<float> local) const;
    /** An MPE Controls module that is neither bypassed nor minimised shows its Enable MPE button: the window
        installed both MPE callbacks and MPE is off. */
    bool isMpeOffFor (const ModuleRecord& module) const;
    /** The `granularMarker` code of a Granular Oscillator's plots under a module-local point while the hand
        tool is in use without a cable drag; none for other kinds, bypassed or minimised modules and a
        missing sample. */
    int granularSurfaceHit (const ModuleRecord& module, juce::Point<float> local) const;
    /** The position a Granular Oscillator shows: live while its position input is patched and the engine
        runs, except while this module's position is being dragged; else its position parameter. */
    float currentGranularPosition (const ModuleRecord& module) const;
    /** The value a granular drag sets: the position within 0..1, the scatter or spread magnitude up to 1. */
    static float granularDragValue (const CanvasInteraction::GranularDrag& drag);
    /** The parameter a granular drag mode sets, -1 for none. */
    static int granularModeParameter (int mode);

    /** Selection of presses and gestures; none makes an undo entry. */
    void selectOnlyModule (int32_t moduleId);
    void selectModuleOnPress (int32_t moduleId);
    void toggleModuleSelection (int32_t moduleId);
    /** Selects the cable with these ends and announces it; a cable no longer in the copy is ignored. */
    void selectCable (const CableRecord& cable);
    void announceSelection();

    /** Runs a press's selection effect at once, or at the release of a touch press. */
    void runPressAction (std::function<void()> action);
    /** The document changed under the press: cancels the interaction and answers true. */
    bool isInteractionStale();
    /** Ends every interaction, closing an open transaction; held pads are released unless kept. */
    void cancelInteraction (bool keepHeldPads = false);
    /** From the timer: a touch press held 500 ms becomes a tool change on the empty background, a
        "Disconnect" menu on a socket or cable, the parameter menu on a control with the hand tool or the
        group menu on a group frame (each returned with its point), or a module menu at the release. */
    std::optional<std::pair<juce::Point<float>, juce::PopupMenu>> checkLongPress (double nowMs);
    /** No module, socket, cable or group under the point. */
    bool isEmptyBackgroundAt (juce::Point<float> point);
    /** Drops the held touch press, the pinch and the cable drag; held state of other gestures stays. */
    void resetTouchState();

    /** The socket a dragged cable would land on; may move the anchored end of a cable taken at its input. */
    std::optional<SocketRef> cableTargetAt (juce::Point<float> screen);
    /** Where the free end of the dragged cable is drawn, canvas units. */
    juce::Point<float> draggedPlugEndPoint() const;
    /** True when the cable was made or a feedback choice was started. */
    bool connectCable (SocketRef target);
    /** Completes a cable that closes a feedback loop with the placement chosen, or announces the skip. */
    void finishFeedbackConnect (const FeedbackConnectRequest& request, std::optional<FeedbackDelayPlacement>);
    /** Ends the cable drag; `keepPicker` leaves a picker opened by a press open. */
    void cancelCableDrag (bool keepPicker = false);
    /** Takes the plug of a cable picker item, or starts a new cable from the picker's socket for "+". */
    void beginPickerPlugDrag (int itemIndex);
    /** Opens the picker under the dragged cable when its target holds cables; closes one left behind. */
    void openPickerOnTargetSocket();
    /** The existing cable the current drag is moving; the cable drawing leaves it out. */
    std::optional<CableRecord> activeCableTarget() const;
    /** Brings a module that another module drawn above it overlaps to the front; true when it moved. */
    bool raiseModuleIfCovered (int32_t moduleId);
    /** One edge-scroll step of a started cable drag, from the canvas timer. */
    void autoScrollDuringDrag (double nowMs);
    /** A length in touch pixels in component pixels: divided by the display scale, at least 0.05. */
    float touchPixels (float length) const;

    /** Applies a counted module's count: inputs or pads; says so when locked cables stand in the way. */
    void setModuleCount (int32_t moduleId, int count);

    /** Asks the window where a cable that closes a feedback loop gets its delay; skipped while empty. */
    std::function<void (std::function<void (ui::FeedbackDecision)>)> onAskFeedbackPlacement;
    /** Whether MPE is on for this instance, and the action that switches it on (answering whether it is);
        the MPE Controls face offers its button only while both are installed. */
    std::function<bool()> isMpeEnabled;
    std::function<bool()> onEnableMpe;

    // Control gestures, pads, note learn and the module-control popups
public:
    const ControlGesture& getControlGesture() const noexcept { return controls; }
    /** The lock badge of a locked parameter is on the face: a shown control with a hit rectangle, neither the
        hidden half of a tempo-synced pair nor on pads whose notes are locked, on a module not minimised. */
    bool isLockBadgeShown (const ModuleRecord& module, int control) const;
    /** The first control whose shown lock badge, grown by 2 units, holds the module-local point; -1 for
        none. */
    int lockBadgeAt (const ModuleRecord& module, juce::Point<float> local) const;
    /** The value shown over the control a finger works, with its box on screen; none for mouse input and
        for the controls a drag does not set by its position. */
    std::optional<std::pair<juce::String, juce::Rectangle<float>>> touchValueBubble() const;

    /** Pad `pad` of a pads module or button `pad` of Gate Buttons pressed (true) or released, with the
        module's instance token; answers whether the engine took it. Skipped while empty. */
    std::function<bool (int32_t moduleId, int pad, bool pressed, uint64_t token)> onPadGate;
    /** Releases every held pad through `onPadGate`. */
    void releaseHeldPads();

    /** Note learn: a held step takes every played note, a clicked step the next note of the on-screen
        keyboard. */
    void applyLearnedNote (int note);
    /** Applies a note that reached the processor since the last look, while a step press lasts. */
    void pollLearnedNote();
    void cancelNoteLearn();
    bool isNoteLearnTarget (const ModuleRecord* module) const;
    /** The window calls this for every note-on of its on-screen keyboard. */
    void noteFromKeyboard (int note);

    /** The choice list of a choice control, item id = choice + 1, the current one ticked. */
    juce::PopupMenu buildChoiceMenu (const ModuleRecord& module, int parameter) const;
    /** Shows the choice list at the control's value box; a pick is set while the module is the same
        instance and not bypassed. */
    void showChoiceMenu (int32_t moduleId, int parameter);
    /** Twelve notes per submenu under "Pad n note", item id = note + 1, the pad's note ticked. */
    juce::PopupMenu buildPadNotePicker (const ModuleRecord& module, int pad) const;
    /** Shows the pad's note picker at the pointer; nothing for locked pad notes or a pad out of range. */
    void showPadNotePicker (int32_t moduleId, int pad);
    /** "Remove input" with one item per extra input of a mixer or switch; the module menu adds it. */
    juce::PopupMenu buildRemoveInputMenu (const ModuleRecord& module);

private:
    ControlConditions controlConditionsFor (const ModuleRecord& module) const;
    /** Lock badges and pads, before the other press steps: true when the press was taken. */
    bool pressLockBadgeOrPad (const CanvasPointerEvent& event, int32_t moduleId);
    /** The pad a plain press with the hand tool would play; a pad's note label is no pad. */
    int padUnder (const CanvasPointerEvent& event, const ModuleRecord& module) const;
    /** A finger on a pad while other pads are held and another finger is down: a pinch does not take it. */
    bool isPadPressDuringPinch (const CanvasPointerEvent& event, int32_t moduleId) const;
    void pressPad (const CanvasPointerEvent& event, const ModuleRecord& module, int pad);
    /** A finger holding a pad has not moved from it: a pinch ignores its drags. */
    bool isHeldPadFingerResting (const CanvasPointerEvent& event) const;
    /** A left press on a module's controls: true when a control, badge or choice took it. */
    bool pressControl (const CanvasPointerEvent& event, const ModuleRecord& module);
    void pressContinuousControl (const CanvasPointerEvent& event, const ModuleRecord& module, int control);
    void openControlTransaction();
    void dragControl (const CanvasPointerEvent& event);
    /** The release of a lock toggle or of a finger that holds a pad: true when that was all. */
    bool releaseLockOrPad (const CanvasPointerEvent& event);
    /** The general release's share: pressed choices complete, note learn stays or ends, the value editor
        click is decided. */
    void releaseControlPress (const CanvasPointerEvent& event);
    void completeChoicePress (const CanvasPointerEvent& event);
    /** Opens the value editor on a readout that was clicked, once the release is complete. */
    void openDecidedValueEditor();
    void setFeedbackDelayUnit (const ModuleRecord& module, int unit);
    /** The wheel over a module's pad note or control: true when it stepped one. */
    bool wheelOverModule (const CanvasPointerEvent& event, float deltaY, bool inertial, bool reversed);
    /** A double click on a control restores its default: true when it did. */
    bool doubleClickControl (const CanvasPointerEvent& event);
    void armNoteLearn (const ModuleRecord& module, int parameter);
    /** A finger held back on a sequencer step arms note learn for it. */
    void armNoteLearnAt (juce::Point<float> point);
    /** At the release of the arming press: a click keeps listening for one keyboard note. */
    void releaseNoteLearn (const CanvasPointerEvent& event);
    void paintTouchValueBubble (juce::Graphics& g);

    ControlGesture controls;

private:
    bool isHandTool() const noexcept { return workspaceTool == 0 && ! temporarySelectionTool; }
    bool isSelectionTool() const noexcept { return workspaceTool == 1 || temporarySelectionTool; }
    void dispatchPress (const CanvasPointerEvent& event, int32_t moduleId, std::optional<SocketRef> socket);
    /** A double click on a module's header edits its label; on its body, away from what takes clicks, it
        zooms onto the module. */
    bool doubleClickModule (const CanvasPointerEvent& event);
    bool pressFaceButtonsAndCorners (const CanvasPointerEvent& event, const ModuleRecord& module);
    void pressModule (const CanvasPointerEvent& event, const ModuleRecord& module, int cableIndex);
    void pressBackground (const CanvasPointerEvent& event);
    void pressCable (const CanvasPointerEvent& event, int cableIndex);
    void pressSocket (const CanvasPointerEvent& event, SocketRef socket);
    /** A press while the cable picker is open and idle: true when the picker took it. */
    bool pressCablePicker (const CanvasPointerEvent& event);
    /** The socket a press lands on: as `socketAt` with the drag's anchor, or the anchor itself nearby. */
    std::optional<SocketRef> pressedSocketAt (juce::Point<float> screen);
    void pressZoomTool (const CanvasPointerEvent& event);
    void beginLasso (const CanvasPointerEvent& event);
    void updateLasso (juce::Point<float> point, bool apply);
    void endLasso();
    void beginViewPan();
    void beginTouchHold (const CanvasPointerEvent& event);
    bool shouldDeferTouchPress (juce::Point<float> point);
    void replayDeferredPress();
    void routeDrag (const CanvasPointerEvent& event);
    void dragCable (const CanvasPointerEvent& event);
    void dragModules (const CanvasPointerEvent& event);
    bool startArmedMove (const CanvasPointerEvent& event);
    void dragResize (const CanvasPointerEvent& event);
    void dragGroup (const CanvasPointerEvent& event);
    void resizeBouncePad (juce::Point<float> point);
    void completeRelease (const CanvasPointerEvent& event);
    void releaseCable (const CanvasPointerEvent& event);
    bool releaseResize (const CanvasPointerEvent& event);
    void endInteraction();
    void repaintDraggedCableArea();
    /** The cable being drawn from its socket to its free end, with its plug while the end is free. */
    void paintDraggedCable (juce::Graphics& g);
    void releaseLongPress();
    void repaintHoverChange (int32_t previousModule, std::optional<SocketRef> previousSocket);
    float pointerScale() const;
    double displayScale() const;

    CanvasInteraction interaction;

    // Hover hints, the socket tooltip, the patch radar and the Text modules' notes editors
public:
    /** The card that shows the canvas's tooltip texts above (or below) the element they describe. */
    class SocketTooltip;
    /** The floating overview of the whole patch; shown while something lies outside the view. */
    class Radar;
    /** The notes field over a Text module's page. */
    class TextModuleEditor;

    /** The rounded frame, in canvas units, drawn around the clickable element under a component point. */
    std::optional<juce::Rectangle<float>> hoverHighlightAt (juce::Point<float> screenPoint);
    /** The hover frame at the last pointer position while a module is hovered with the hand tool. */
    std::optional<juce::Rectangle<float>> currentHoverHighlight();
    /** The tooltip text at the mouse position; sets the tooltip anchor. */
    juce::String getTooltip() override;
    /** The tooltip text at a component point; sets the tooltip anchor. */
    juce::String tooltipAt (juce::Point<float> screenPoint);
    /** The hint of a resize corner or a socket at a component point; sets the tooltip anchor. */
    juce::String resizeOrSocketHint (juce::Point<float> screenPoint);
    /** A socket's label (with its other-style label when that differs), a line break and its kind and
        direction, as "OUT\nAudio output"; empty when its module is missing. */
    juce::String socketDescription (const SocketRef& socket) const;
    /** The element the last tooltip text describes, component pixels. */
    juce::Rectangle<float> getTooltipAnchor() const noexcept { return tooltipAnchor; }
    SocketTooltip& getSocketTooltip() noexcept { return *socketTooltip; }
    Radar& getRadar() noexcept { return *radar; }

    /** Keeps one notes editor per Text module of the copy, made for its document generation and instance
        token, placed over its page at the current view and shown where no module drawn above covers it. */
    void syncTextModuleEditors();
    /** The notes editor of a Text module, null when it has none. */
    TextModuleEditor* getTextModuleEditor (int32_t moduleId) const;
    /** The part of `screenArea` (relative to its own origin) that no module after `moduleIndex` covers; the
        covering modules' rounded corners (8 × kind scale × zoom) stay uncovered. */
    static juce::RectangleList<int> editorVisibleRegion (const Patch& patch, int moduleIndex,
                                                         juce::Rectangle<int> screenArea,
                                                         const ViewTransform& view, float zoom);
    /** Some module lies at least partly outside the canvas. */
    bool isAnythingOutsideView() const;

private:
    /** Repaints the cables under the previous and the current hover frame. */
    void repaintHoverCables (std::optional<juce::Rectangle<float>> previous);

    juce::Rectangle<float> tooltipAnchor;
    std::unique_ptr<SocketTooltip> socketTooltip;
    std::unique_ptr<Radar> radar;
    std::map<int32_t, std::unique_ptr<TextModuleEditor>> textModuleEditors;

    // The hosted plug-ins' editors over their Host modules
public:
    /** The plug-in editor over a Host module's face. */
    class HostEditor;

    /** Keeps one plug-in editor per Host module with a plug-in, placed over the module's face at the current
        view, shown where no module drawn above covers it, ordered like the modules; hidden while the module
        is minimized or bypassed or a Host panel lies over the canvas. Native windows that move become still
        images until the view rests. */
    void syncHostEditors();
    /** The plug-in editor of a Host module, null when it has none. */
    HostEditor* getHostEditor (int32_t moduleId) const;

    /** Per frame while hosted editors or a coverage exist: records the visible part of the hosted editor under
        `pointer` (canvas component coordinates; none when the pointer is off the canvas), in canvas units,
        so that the cables over it dim. Nothing is recorded while cables, modules, groups or the view move. */
    void updateHostEditorCoverage (std::optional<juce::Point<int>> pointer);
    /** Before a paint: marks the cables whose visible stroke crosses the coverage, when the marks do not
        have one bit per cable. */
    void updateCablesOverHostEditors();
    const std::vector<juce::Rectangle<float>>& getHostEditorCoverage() const noexcept
    {
        return hostEditorCoverage;
    }

private:
    /** Per frame: brings the native windows back once the view has rested. */
    void refreshHostEditorsAfterNavigation();
    bool isHostPanelShowing() const;
    /** A window focused again gives the keys back to the component that had them, the canvas also while a
        Host panel covers it (a plug-in's own window had the focus when the panel opened): the panel takes
        them. */
    void focusGained (FocusChangeType) override;

    std::map<int32_t, std::unique_ptr<HostEditor>> hostEditors;
    /** Canvas units; empty while the pointer is over no hosted editor. */
    std::vector<juce::Rectangle<float>> hostEditorCoverage;
    /** One bit per cable once computed for the coverage; empty until then. */
    std::vector<bool> cablesOverHostEditor;

    // Zoom to module
public:
    /** Fits a module into the view below the reserved top band; the same module again, while the view has
        not moved since, returns to the view from before the first zoom. No undo step. */
    void zoomToModule (int32_t moduleId);

private:
    struct ModuleZoom
    {
        struct View
        {
            float panX = 0.0f, panY = 0.0f, zoom = 1.0f;
        };
        std::optional<View> previousView;
        juce::Point<float> zoomedPan;
        float zoomedZoom = 0.0f;
        int32_t zoomedModuleId = 0;
    };
    ModuleZoom moduleZoom;
    /** When the native windows show again after the view moved; 0 when none waits. */
    double hostRefreshTime = 0.0;
    bool hostEditorsUnderPanel = false;

    // Context menus: the module menu with its count sub-menu, the group and parameter menus and the sections
    // they share. Each is built from the state copy; every item acts through a guard over what it names.
public:
    /** Empty when the copy holds no such module. Commands act on the selection when the module is in it. */
    juce::PopupMenu showModuleMenu (int32_t moduleId);
    /** The counts the module's kind allows, the current one ticked; each item applies its count. */
    juce::PopupMenu buildCountMenu (const ModuleRecord& module);
    /** Empty when the copy holds no such group. */
    juce::PopupMenu showGroupMenu (int32_t groupId);
    /** The menu of the control under a screen point; empty without a module or a control there. */
    juce::PopupMenu showParameterMenu (juce::Point<float> point);
    /** MIDI learn and controller assignment of one parameter; nothing for a module not in the copy. */
    void addMidiLearnItems (juce::PopupMenu& menu, int32_t moduleId, int parameterIndex);
    /** "Group" unless all the modules lie in one group, "Ungroup" when any lies in one. */
    void addGroupingItems (juce::PopupMenu& menu, const std::vector<int32_t>& ids);
    /** "Rearrange Selection" for two or more modules. */
    void addRearrangeSelectionItem (juce::PopupMenu& menu, const std::vector<int32_t>& ids);

    /** MIDI learn of the window, each skipped while empty. */
    std::function<void (int32_t moduleId, int parameterIndex)> onBeginMidiLearn;
    std::function<void()> onCancelMidiLearn;
    std::function<bool (int32_t moduleId, int parameterIndex)> isMidiLearning;
    /** Puts a menu that a press opened on screen at a component point with its item height; while empty
        `showMenuAt` does. Tests record the menus here. */
    std::function<void (juce::Point<float>, juce::PopupMenu, int itemHeight)> menuPresenter;

private:
    void presentMenu (juce::Point<float> point, juce::PopupMenu menu, int itemHeight);
    /** A right press on a module: the parameter menu on a control, else the module menu. */
    void openModuleContextMenu (juce::Point<float> point, const ModuleRecord& module);
    /** A right click on the background at `point`, pressed at `canvasPoint`: with two or more modules
        selected a menu to rearrange them or add a module there, else the module picker there at once. */
    void openBackgroundMenu (juce::Point<float> point, juce::Point<float> canvasPoint);

    // Clipboard, removal, grouping and keyboard shortcuts: copy, cut and paste through the text clipboard,
    // duplicate and delete, the remove-all and reconnect questions, grouping the selection and inserting a
    // patch fragment. Each change is one document operation, so one undo step.
public:
    /** Puts the modules, the cables between them and their whole groups on the clipboard; false, saying so
        unless nothing was copied, when the clipboard does not read back what was put there. */
    bool copyModules (const std::vector<int32_t>& ids);
    /** Inserts the clipboard's modules centred below the top bar, or 32 units on from the last paste of the
        same text, and selects them. A text that holds no module clipboard does nothing. */
    void pasteModules();
    /** Removes the modules (copying them first for a cut) as one undo step. Removing a whole patch of two or
        more modules asks first; removing one module whose neighbours could be rejoined asks the window.
        Nothing while the remove-all question is open. */
    void removeModules (std::vector<int32_t> ids, bool cut);
    /** Removes the selected modules, else the selected cable unless cables are locked (then nothing at
        all changes), and clears the selection. */
    void deleteSelection();
    /** Copies the selected modules 32 units right and down, one undo step, and selects the copies. */
    void duplicateSelection();
    /** Makes the new modules the selection, the first primary; says so when there are none. */
    void selectAddedModules (const std::vector<int32_t>& ids);
    /** Appends Cut, Copy and Paste to a module menu. */
    void addClipboardItems (juce::PopupMenu& menu);
    /** Groups the selected modules and selects the group's members. */
    void groupSelectedModules();
    /** Appends "Save Group..." (`isGroup`) or "Save Selection..." (two or more modules) while the window
        takes saved groups (`onSaveGroup`). */
    void addSaveGroupItem (juce::PopupMenu& menu, const std::vector<int32_t>& ids, bool isGroup);
    /** Message thread. Reads a saved group, storing the samples it carries in the sample library, and
        inserts it centred on `point` (component pixels; the middle of the view below the top bar when
        none) in whole grid steps, with its macros: one undo step. A file that cannot be read is reported
        and inserts nothing. */
    void insertSavedGroup (const juce::File& file, std::optional<juce::Point<float>> point = std::nullopt);
    /** The preview of a saved group dragged over the canvas. */
    const SavedGroupPreview& getSavedGroupPreview() const noexcept { return savedGroupPreview; }
    /** Whether a dragged group's file is being read for its preview; a file that cannot be read shows none. */
    bool isReadingSavedGroupPreview() const noexcept { return savedGroupPreviewLoading; }
    /** Inserts a fragment moved by `offset` and selects it. When its macros do not fit the free macro
        slots, asks once whether to insert it without them. */
    void insertGroupCheckingMacroSlots (const Patch& fragment, juce::Point<float> offset,
                                        const juce::String& name, bool includeMacros);
    /** The question before a removal that empties the patch, while it is open; else null. */
    juce::AlertWindow* getRemoveAllConfirmation() const noexcept
    {
        return clipboard.removeAllConfirmation.get();
    }

    /** Asks whether to rejoin a removed module's neighbours and answers through the function given;
        skipped (never rejoining) while empty. */
    std::function<void (std::function<void (bool reconnect)>)> onAskRemovalReconnect;
    /** Opens the side panel on the macros tab; skipped while empty. */
    std::function<void()> onShowMacroPanel;
    /** Hands a fragment and a suggested name to the saved-group library; the save items are offered only
        while it is installed. */
    std::function<void (const Patch& fragment, const juce::String& name)> onSaveGroup;
    /** Shows a notice in the module browser; skipped while empty. */
    std::function<void (const juce::String&)> onRevealInBrowser;

private:
    /** The centre of the canvas below the window's top bar, component pixels. */
    juce::Point<float> centreBelowTopBar() const;
    void selectModules (const std::vector<int32_t>& ids);
    void clearSelection();
    /** Escape in the order of precedence; false when the key goes on. */
    bool pressEscape();
    /** Something that Escape would cancel is under way: the host lets such an Escape reach the canvas. */
    bool hasSomethingToCancel() const;
    bool runShortcut (const juce::KeyPress& key);

    CanvasClipboard clipboard;

    // Parameter gestures and the value flash; the group title and value editors; the module label editor
public:
    /** Sets a parameter inside a gesture: changes of one parameter less than 250 ms apart are one undo
        step, and a change of another parameter closes the previous step first. The copy follows at once. */
    void setParameterInGesture (int32_t moduleId, int parameterIndex, float value);
    /** Closes the open gesture's undo step, if any. */
    void endParameterGesture();
    /** Announces a parameter's name and value and marks it on its module for 1200 ms; a new flash replaces
        the previous one. */
    void flashParameterValue (int32_t moduleId, int parameterIndex);
    /** The same mark for a control that a drag or the wheel moved, announced with the value as the control
        shows it ("Cutoff: 2.4 kHz"): the segment hint belongs to the envelope curves. */
    void flashControlValue (int32_t moduleId, int control);
    /** From the timer: ends a gesture 250 ms after its last change and a flash whose time is up. */
    void expireParameterGestureAndFlash (double nowMs);
    const ParameterGestureState& getParameterGesture() const noexcept { return parameterGesture; }

    class ParameterValueEditor;
    struct TextEditors;
    /** Opens the title editor over a group of the document, applying a title being edited first. */
    void showGroupTitleEditor (int32_t groupId);
    /** Closes the title editor; `apply` stores its text as the group's title. */
    void closeGroupTitleEditor (bool apply);
    /** Opens the value editor over a control's value box, applying a value being edited first. */
    void showParameterValueEditor (const ModuleRecord& module, int controlIndex, int parameterIndex);
    /** Closes the value editor; `apply` stores a changed text's value, limited to the parameter's range,
        while the module and its control are still what the editor opened on. */
    void closeParameterValueEditor (bool apply);
    /** Places the editors over what they edit after a view or state change; closes, without applying, an
        editor whose module, control or group is gone. */
    void layoutOverlayEditors();
    /** The control whose value box, or with `includeKnobs` also whose knob, lies under a screen point; -1
        for none. */
    int controlAt (const ModuleRecord& module, juce::Point<float> screenPoint, bool includeKnobs) const;
    TextEditors& getTextEditors() noexcept { return *textEditors; }

    /** Opens the label prompt for a module of the document; its Save applies only to that module in that
        patch. Nothing while a prompt is open. */
    void showModuleLabelEditor (int32_t moduleId);
    /** A canvas that stops showing drops an open label prompt without a result. */
    void visibilityChanged() override;

private:
    void setUpTextEditors();
    /** The flash slot: the painter marks the parameter until the flash expires. */
    void markFlashedParameter (int32_t moduleId, int parameterIndex);
    /** From the timer: a value editor on a control that became unavailable closes without applying. */
    void guardValueEditor();

    ParameterGestureState parameterGesture;
    std::unique_ptr<TextEditors> textEditors;

    // Face surface gestures: the buttons, pads, plots and curves that module faces carry, and the live
    // gestures they send to the engine through the window's callbacks.
public:
    /** The puck held (velocity 0) or let go with its throw; answers whether a running bounce pad took it. */
    std::function<bool (int32_t moduleId, uint64_t token, const BouncePadGesture::Record& puck)>
        onBouncePadGesture;
    std::function<void (int32_t moduleId, bool secondPad, uint64_t token)> onDrumTrigger;
    /** A spring of a Spring Reverb excited at a position 0..1. */
    std::function<void (int32_t moduleId, int index, float position, uint64_t token)> onModuleSubValue;
    /** A Sample Player's preview on or off. */
    std::function<void (int32_t moduleId, bool on, uint64_t token)> onModuleSwitch;
    /** A Sample Player's playhead moved to a position 0..1. */
    std::function<void (int32_t moduleId, float position, uint64_t token)> onModuleValue;
    /** A clocked module's reset. */
    std::function<void (int32_t moduleId, uint64_t token)> onModuleTrigger;
    /** A Snapshot Switch row recalls snapshot `slot`. */
    std::function<void (int32_t moduleId, uint64_t token, int slot)> onSnapshotRequest;
    std::function<void()> onShowSnapshots;
    /** The Host module panel the canvas holds, opened from the Host faces' buttons. */
    HostPanelSlot& getHostPanels() noexcept { return *hostPanels; }

    const FaceSurfaceGestures& getFaceSurfaces() const noexcept { return surfaces; }
    /** The pointer holds this Bounce Pad's puck. */
    bool isBouncePadGrabbed (int32_t moduleId) const noexcept;
    /** The per-frame step of the surfaces: the lit reset button goes out, and a touch held still on an
        envelope stage turns the drag into curve bending. */
    void updateFaceSurfaces (double nowMs);

private:
    /** The MPE, snapshot, 10-Band EQ view and randomise buttons of a face. */
    bool pressFaceButtons (const ModuleRecord& module, juce::Point<float> local);
    bool pressMixerModeButton (const ModuleRecord& module, juce::Point<float> local);
    bool pressFaceSurface (const CanvasPointerEvent& event, const ModuleRecord& module,
                           juce::Point<float> local);
    /** The voice, randomise and reset buttons, drum pads and springs of a face. */
    bool pressBodyButtons (const ModuleRecord& module, juce::Point<float> local);
    /** A press on the curve of points a face edits adds or takes a point to drag. */
    bool pressFaceCurve (const CanvasPointerEvent& event, const ModuleRecord& module,
                         juce::Point<float> local);
    bool pressAdvancedLfo (const ModuleRecord& module, juce::Point<float> local);
    bool pressSampleWaveform (const CanvasPointerEvent& event, const ModuleRecord& module,
                              juce::Point<float> local);
    bool pressGranular (const CanvasPointerEvent& event, const ModuleRecord& module,
                        juce::Point<float> local);
    bool pressBouncePad (const CanvasPointerEvent& event, const ModuleRecord& module,
                         juce::Point<float> local);
    bool pressXyPad (const CanvasPointerEvent& event, const ModuleRecord& module, juce::Point<float> local);
    bool pressEnvelope (const CanvasPointerEvent& event, const ModuleRecord& module,
                        juce::Point<float> local);
    /** A right press on an inner point of a face's curve removes it. */
    bool removeFaceCurvePointAt (const CanvasPointerEvent& event, const ModuleRecord& module);
    void openSurfaceTransaction();
    /** The puck follows the pointer; at the release it is let go with its throw. */
    bool dragBouncePadPuck (const CanvasPointerEvent& event, bool release);
    void releaseBouncePadPuck (juce::Point<float> velocity);
    bool dragEnvelope (const CanvasPointerEvent& event);
    /** The value drags of the surfaces; true when one ran. */
    bool dragFaceSurfaces (const CanvasPointerEvent& event);
    void dragFaceCurvePoint (const CanvasPointerEvent& event, const ModuleRecord& module);
    void dragAdvancedLfo (const CanvasPointerEvent& event, const ModuleRecord& module);
    void dragGranular (const CanvasPointerEvent& event, const ModuleRecord& module);
    void scrubSamplePlayhead (const ModuleRecord& module, juce::Point<float> point);
    /** The pending Enable MPE press completes; true when there was one. */
    bool releaseMpeButton (const CanvasPointerEvent& event);
    bool doubleClickFaceSurface (const CanvasPointerEvent& event);
    bool wheelFaceSurface (const CanvasPointerEvent& event, float deltaY);
    /** A module-local movement of the pointer since `last`. */
    juce::Point<float> localDelta (const ModuleRecord& module, juce::Point<float> last,
                                   juce::Point<float> now) const;
    void repaintModuleArea (const ModuleRecord& module, juce::Rectangle<float> local);
    /** Clears every surface drag; a puck still held is let go without a throw. */
    void endFaceSurfaceGestures();

    FaceSurfaceGestures surfaces;

    // Parameter highlights: where a macro's or snapshot's parameters live (PatchCanvasHighlights.cpp)

public:
    /** Marks the parameters for about two seconds: a box around each control, or an arrow at the edge of
        the view for one that cannot be seen. References to missing modules or parameters are dropped; when
        none remains the marks shown stay. With `reveal` the modules are also restored, brought to the
        front and selected in one undo step, the view moves to show them, and the canvas takes the keyboard
        focus. */
    void highlightParameters (const std::vector<HighlightRef>& references, bool reveal);
    const std::vector<HighlightRef>& getHighlightRefs() const noexcept { return highlightRefs; }
    /** The mark of one reference in the current view. */
    HighlightPlacement placeHighlight (HighlightRef ref) const;

private:
    void paintParameterHighlights (juce::Graphics& g);
    /** Repaints where the marks were at the last update and where they are now. */
    void repaintParameterHighlights();
    /** The frame step: animates the marks, and clears them when they expired or the document changed. */
    void updateParameterHighlights();
    void revealModules (const std::vector<int32_t>& ids);

    std::vector<HighlightRef> highlightRefs;
    /** The document's state revision when the marks were set: any later change removes them. */
    int64_t highlightRevision = 0;
    double highlightStart = 0.0;
    bool highlightPulse = false;
    juce::RectangleList<int> highlightRegions;

    JUCE_DECLARE_NON_COPYABLE (PatchCanvas)
};
} // namespace nodewharf
