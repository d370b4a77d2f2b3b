/*
 * Keeps the canvas's own copy of the document in step with it and turns view, setting and timer
 * events into repaints and a table of visible modules for the engine. A document change replaces
 * the copy, prunes selections and caches of vanished modules, finds the selected cable again and
 * repaints the changed regions, or everything when the view moved. The frame timer first updates
 * the cable geometry, then the live displays and overlays that depend on it. Drawing and hit tests
 * read the copy, while fitting the view and placing new modules read the live document, which may
 * be ahead of it.
 */
#include "canvas/PatchCanvas.h"

#include "catalogue/ModuleCatalogue.h"

#include "browser/ModuleHelpPanel.h"
#include "browser/wavetables/WavetableBrowser.h"
#include "canvas/CanvasHitTests.h"
#include "canvas/ChangedRegions.h"
#include "canvas/HiddenInputs.h"
#include "canvas/HostEditor.h"
#include "canvas/PatchRadar.h"
#include "canvas/SocketTooltip.h"
#include "canvas/TextModuleEditor.h"
#include "canvas/ZoomCursor.h"
#include "canvas/editing/CablePicker.h"
#include "canvas/editing/HostPanelSlot.h"
#include "canvas/editing/InlineEditors.h"
#include "canvas/editing/MenuPresentation.h"
#include "canvas/editing/WiringSuggestionCard.h"
#include "catalogue/KindTraits.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/ModuleSizes.h"
#include "document/DefaultPatches.h"
#include "document/ModuleGeometry.h"
#include "document/ModulePlacement.h"

namespace nodewharf
{
namespace
{
// 22 ms gives about 45 frames a second at render quality 2, against about 30 for the 33 ms of
// frameIntervalMs.
constexpr int fastFrameIntervalMs = 22;
constexpr double radarShowMs = 2000.0, lockChangeMarkDurationMs = 750.0;

// Compares exactly on purpose: even a tiny pan or zoom difference moves everything on screen, so
// the caller must then repaint the whole canvas.
bool sameView (const DocumentState& a, const DocumentState& b)
{
    return a.panX == b.panX && a.panY == b.panY && a.zoom == b.zoom;
}
} // namespace

PatchCanvas::PatchCanvas (PatchDocument& documentToShow, EngineDisplayExchange& displayExchange,
                          juce::File wavetableFolderToUse, Clock clockToUse)
    : document (documentToShow)
    , exchange (displayExchange)
    , wavetableFolder (std::move (wavetableFolderToUse))
    , clock (std::move (clockToUse))
    , displayUpdate ([this] { return now(); })
    , cablePicker (std::make_unique<CablePicker> (*this))
    , hostPanels (std::make_unique<HostPanelSlot> (*this, document, [this] { takeStateCopy(); }))
{
    // Fills the copy before the set-up below reads it.
    takeStateCopy();
    setName ("patchCanvas");
    setWantsKeyboardFocus (true);
    setOpaque (true);
    setUpTextEditors();
    addChildComponent (*cablePicker);
    setUpSuggestionCards();
    // Hover hints, the socket tooltip, the patch radar and the Text modules' notes editors
    socketTooltip = std::make_unique<SocketTooltip> (*this);
    radar = std::make_unique<Radar> (*this);
    addChildComponent (*radar);
    helpPanel = std::make_unique<ui::ModuleHelpPanel>();
    helpPanel->onPreviewConnection = [this] (const ui::HelpConnection& c) { previewHelpConnection (c); };
    helpPanel->onEndPreview = [this] (bool apply) { endHelpConnection (apply); };
    helpPanel->onClose = [this] { closeModuleHelp(); };
    helpPanel->onContentChanged = [this] { layoutModuleHelpPanel(); };
    helpPanel->onBoundsChanged = [this]
    {
        if (isCanvasShowing())
            syncHostEditors();
    };
    addChildComponent (*helpPanel);
    // Repeated because the first call, inside takeStateCopy, ran before the help panel and the
    // cards existed.
    syncHostEditors();
    refreshWiringSuggestion();
    // The listener and the timer start last, since both callbacks reach into the children created
    // above.
    document.addChangeListener (this);
    startTimer (frameIntervalMs);
}

PatchCanvas::~PatchCanvas()
{
    // Lets go of pads through onPadGate, so that none stays pressed in the engine after the canvas
    // is gone.
    releaseHeldPads();
    // Drops a queued handleAsyncUpdate, which would otherwise use members that are being
    // destroyed.
    cancelPendingUpdate();
    // An empty table tells the engine that no module is on screen any more; nothing is written
    // when the last published table was already empty.
    if (publishedVisibleModules != VisibleModuleTable {})
        exchange.writeVisibleModules (VisibleModuleTable {});
    textEditors->textEntryDialog.reset();
    // An editor that loses the focus while it is torn down would call back into the canvas, so
    // both handlers are cleared first.
    textEditors->groupTitleEditor.onFocusLost = textEditors->parameterValueEditor.onFocusLost = nullptr;
    stopTimer();
    document.removeChangeListener (this);
    // Closes an open undo step after the listener is gone, so that the canvas does not react to
    // it.
    endParameterGesture();
    hostEditors.clear();
}

double PatchCanvas::now() const
{
    // Deadlines such as radarShowUntilMs are set and compared on this one clock; mixing in another
    // time source would break them.
    return clock ? clock() : juce::Time::getMillisecondCounterHiRes();
}

void PatchCanvas::announce (const juce::String& text)
{
    if (onStatusText)
        onStatusText (text);
}

// Replaces the whole copy, so pointers into the old modules or cables are invalid afterwards and a
// cable index may mean another cable. Text and hosted editors lie over modules and are therefore
// synced at once.
void PatchCanvas::takeStateCopy()
{
    state = copyDocumentStateForCanvas (document);
    syncTextModuleEditors();
    syncHostEditors();
}

// The broadcaster is not used, so the canvas may also call this itself with null to catch up with
// the document at once.
void PatchCanvas::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Cables have no stable index: when the first of three goes, the selected one at index 2 moves
    // to 1. The record is remembered instead and looked up in the new copy below; if it is gone,
    // the selection stays at -1.
    std::optional<CableRecord> selectedRecord;
    if (selectedCable >= 0 && selectedCable < static_cast<int> (state.patch.cables.size()))
        selectedRecord = state.patch.cables[(size_t) selectedCable];

    // The old state is kept for the comparison at the end. Until takeStateCopy assigns a new one,
    // `state` is moved from and must not be read.
    const auto previous = std::move (state);
    takeStateCopy();
    faceCaches.retain (state.patch.modules);
    followModuleHelp();
    syncWavetableBrowser();
    cablePicker->followState (previous.patch);
    if (controls.noteLearn
        && ! isNoteLearnTarget (findModuleById (state.patch, controls.noteLearn->moduleId)))
        cancelNoteLearn();
    layoutOverlayEditors();

    selectedCable = -1;
    if (selectedRecord)
        if (const auto found =
                std::find (state.patch.cables.begin(), state.patch.cables.end(), *selectedRecord);
            found != state.patch.cables.end())
            selectedCable = static_cast<int> (found - state.patch.cables.begin());

    std::set<int32_t> present;
    for (const auto& module : state.patch.modules)
        present.insert (module.id);
    // Erasing invalidates the iterator, so both loops go on from the one that erase returns.
    for (auto it = selection.begin(); it != selection.end();)
        it = present.count (*it) == 0 ? selection.erase (it) : std::next (it);
    for (auto it = faceImages.begin(); it != faceImages.end();)
        it = present.count (it->first) == 0 ? faceImages.erase (it) : std::next (it);
    // Keeps the primary module among the selected ones. If 7 is primary in {3, 7} and vanishes, 3
    // takes over, the lowest id left; with nothing selected it becomes 0.
    if (present.count (primarySelection) == 0)
        primarySelection = selection.empty() ? 0 : *selection.begin();

    layoutSidePanels();
    refreshWiringSuggestion();
    publishVisibleModules();

    if (! sameView (previous, state))
        repaintArea (getLocalBounds());
    else
        repaintChangedRegions (previous);
    updateParameterHighlights();
}

void PatchCanvas::repaintChangedRegions (const DocumentState& previous)
{
    const auto regions = changedRegionsBetween (previous, state, getView(), signalFlowEnabled, cableStyle);
    // No result means that the change cannot be narrowed down to areas, so everything is
    // repainted. An empty list is different: it repaints nothing.
    if (! regions)
    {
        repaintArea (getLocalBounds());
        return;
    }
    for (const auto& area : *regions)
        repaintArea (area);
}

void PatchCanvas::repaintArea (juce::Rectangle<int> area)
{
    if (onRepaintArea)
        onRepaintArea (area);
    repaint (area);
}

void PatchCanvas::timerCallback()
{
    // Goes first because a rebuild clears signalFlowView.valid, which the signal-flow step must
    // see in the same frame.
    updateCableGeometry (false);
    // Checked every frame, because a hidden parent or a minimised window changes the result
    // without a document change or a resize.
    publishVisibleModules();
    // Under a Host panel the canvas stands still: the translucent panel is drawn again over every area the
    // canvas repaints. What moved meanwhile is drawn on the first frame after the panel closes.
    if (! isHostPanelShowing())
    {
        updateLiveDisplays();
        updateSocketLevels();
        updateSignalFlow();
    }
    updateWavetableBrowserPosition();
    if (interaction.cableDragStarted && isCanvasShowing())
        autoScrollDuringDrag (now());
    updateFaceSurfaces (now());
    if (auto held = checkLongPress (now()))
        showMenuAt (*this, held->first, std::move (held->second));
    expireParameterGestureAndFlash (now());
    guardValueEditor();
    updateParameterHighlights();
    checkModWheelHint();
    // Catches a Host panel that opened or closed since the flag was last stored, so that the
    // hosted editors are hidden or shown again.
    if (isHostPanelShowing() != hostEditorsUnderPanel)
        syncHostEditors();
    refreshHostEditorsAfterNavigation();
    // Also entered when the last editor is gone but its coverage is still recorded; otherwise the
    // cables there would stay dimmed.
    if (! hostEditors.empty() || ! hostEditorCoverage.empty())
    {
        const auto pointer = getLocalPoint (nullptr, juce::Desktop::getMousePosition());
        updateHostEditorCoverage (isCanvasShowing() && getLocalBounds().contains (pointer)
                                      ? std::optional (pointer)
                                      : std::nullopt);
    }
}

void PatchCanvas::updateCableGeometry (bool force)
{
    const auto rebuild = cableCache.update (state, cableStyle.slack, force);
    // Everything derived from the old curves is dropped together: the cable layer, the pieces of
    // the flow dots and the per-cable marks for hosted editors. Keeping one of them would show
    // cables where they no longer run.
    if (rebuild != CableGeometryCache::Rebuild::none)
    {
        cableLayer.drop();
        signalFlowView.valid = false;
        cablesOverHostEditor.clear();
    }
    // The pictures are kept per patched socket, so only a full rebuild starts them again with the
    // new count.
    if (rebuild == CableGeometryCache::Rebuild::full)
        socketImages.reset (cableCache.patchedSockets().size());
}

int32_t PatchCanvas::moduleAt (juce::Point<float> screen) const
{
    return nodewharf::moduleAt (state.patch, getView(), screen);
}

int32_t PatchCanvas::groupAt (juce::Point<float> screen) const
{
    return nodewharf::groupAt (state.patch, getView(), screen);
}

int PatchCanvas::cableAt (juce::Point<float> screen)
{
    // A control, surface or button of a face takes the point even where a cable is drawn across it.
    if (hoverHighlightAt (screen))
        return -1;
    updateCableGeometry (false);
    return nodewharf::cableAt (state.patch, cableCache.geometries(), getView(), screen, cableStyle.thickness,
                               selectedCable);
}

void PatchCanvas::setSelectedCable (int index)
{
    // An index outside the copy's cables selects none: with three cables, 3 becomes -1.
    selectedCable = index >= 0 && index < static_cast<int> (state.patch.cables.size()) ? index : -1;
    repaint();
}

void PatchCanvas::setHoverRectangle (std::optional<juce::Rectangle<float>> area)
{
    if (area == hoverRectangle)
        return;
    hoverRectangle = area;
    repaint();
}

CableLook PatchCanvas::currentLook() const
{
    // A cable hovered in the picker is highlighted in place of the selected one. The result holds
    // pointers to members of the canvas, so use it for the current drawing only and do not store
    // it.
    const auto pickerCable = cablePicker->hoveredCableIndex();
    return { &selection,           pickerCable >= 0 ? pickerCable : selectedCable,
             hoverRectangle,       cableStyle,
             pickerCable,          &autoPatchPlan,
             &cablesOverHostEditor };
}

const CableGeometry& PatchCanvas::drawnGeometry (size_t index) const
{
    // A cable fanned out by the open picker has its own curve, which takes precedence over the
    // cached one. The index must be valid and the cache up to date; neither is checked here.
    const auto* fanned = cablePicker->geometryForCable ((int) index);
    return fanned != nullptr ? *fanned : cableCache.geometries()[index];
}

CableAppearance PatchCanvas::getCableAppearance (int index) const
{
    return cableAppearance (state.patch, index, drawnGeometry ((size_t) index), currentLook());
}

// Runs later on the message thread; several triggers before it runs are merged into one call.
void PatchCanvas::handleAsyncUpdate()
{
    refreshWiringSuggestion();
    syncHostEditors();
    layoutSidePanels();
    publishVisibleModules();
    repaint();
}

void PatchCanvas::resized()
{
    cablePicker->setBounds (getLocalBounds());
    layoutModuleHelpPanel();
    suggestionCard->layoutInCanvas();
    modWheelCard->layoutInCanvas();
    // Checked after the layout: a card without room has an empty rectangle and no button to apply
    // or drop the preview, so the preview ends.
    if (suggestionCard->getBounds().isEmpty())
        setSuggestionPreview (false);
    refreshWiringSuggestion();
    layoutOverlayEditors();
    layoutSidePanels();
    publishVisibleModules();
}

// A child asks its parent, which asks upwards in turn; a canvas that is its own window asks its
// peer. With neither it counts as not showing.
bool PatchCanvas::isCanvasShowing() const
{
    if (! isVisible())
        return false;
    if (auto* parent = getParentComponent())
        return parent->isShowing();
    if (auto* peer = getPeer())
        return ! peer->isMinimised();
    return false;
}

void PatchCanvas::publishVisibleModules()
{
    const auto table =
        computeVisibleModules (state, getView(), getLocalBounds().toFloat(), isCanvasShowing());
    if (table == publishedVisibleModules)
        return;
    // Must change together with each write to the exchange, since the comparison above decides
    // from it whether the engine's table is current.
    publishedVisibleModules = table;
    exchange.writeVisibleModules (table);
}

void PatchCanvas::setSelection (std::set<int32_t> ids, int32_t primary)
{
    selection = std::move (ids);
    // A primary that is not among the ids becomes 0: {2, 5} with primary 9 leaves no primary
    // module.
    primarySelection = selection.count (primary) != 0 ? primary : 0;
    repaint();
}

juce::Rectangle<float> PatchCanvas::visibleWorldRect() const
{
    // Two opposite corners are enough, as the view only pans and zooms. At zoom 0.5 an 800 x 600
    // canvas covers 1600 x 1200 units.
    const auto view = getView();
    return juce::Rectangle<float>::leftTopRightBottom (
        view.screenToCanvas ({}).x, view.screenToCanvas ({}).y,
        view.screenToCanvas (getLocalBounds().getBottomRight().toFloat()).x,
        view.screenToCanvas (getLocalBounds().getBottomRight().toFloat()).y);
}

juce::Rectangle<float> PatchCanvas::moduleScreenBounds (int32_t moduleId) const
{
    for (const auto& module : state.patch.modules)
        if (module.id == moduleId)
            return getView().canvasToScreen (getModuleRectangle (module));
    return {};
}

juce::Rectangle<float> PatchCanvas::groupScreenBounds (int32_t groupId) const
{
    for (const auto& group : state.patch.groups)
        if (group.id == groupId)
            return getView().canvasToScreen ({ group.x, group.y, group.width, group.height });
    return {};
}

void PatchCanvas::setZoomAround (float zoom, juce::Point<float> anchor)
{
    const auto view = zoomedAround (getView(), zoom, anchor);
    document.setView (view.panX, view.panY, view.zoom, true);
    // Taken at once, so that the editors are laid out for the new view. A later change message
    // then finds the same view in both states and repaints only changed regions, which is why the
    // full repaint below is needed.
    takeStateCopy();
    layoutOverlayEditors();
    repaint();
}

void PatchCanvas::zoomBy (float factor)
{
    // At zoom 1.5 a factor of 2 asks for 3.0 and ends at the maximum of 2.0.
    setZoomAround (state.zoom * factor, getLocalBounds().toFloat().getCentre());
}

void PatchCanvas::zoomToFit (bool notify)
{
    // Reads the live patch, not the copy, which may still lack the latest change. The copy is not
    // updated here, so a caller that passes `notify` as false must take a new one itself.
    const auto view = fittedView (document.copyState().patch, static_cast<float> (getWidth()),
                                  static_cast<float> (getHeight()), static_cast<float> (reservedHeight));
    document.setView (view.panX, view.panY, view.zoom, notify);
}

juce::Point<float> PatchCanvas::freeSpotInView (Kind kind, juce::Point<float> near) const
{
    // The live patch also counts modules that the copy does not hold yet as occupied space; the
    // view comes from the copy.
    const auto patch = document.copyState().patch;
    const auto view = getView();
    const auto shown = getLocalBounds().withTrimmedTop (reservedHeight).toFloat();
    const juce::Rectangle<float> visible (view.screenToCanvas (shown.getTopLeft()),
                                          view.screenToCanvas (shown.getBottomRight()));
    return newModuleSpotInView (patch, kind, near, visible);
}

void PatchCanvas::keepPatchInView (juce::Point<int> previousSize)
{
    const auto live = document.copyState();
    const auto view = ViewTransform::of (live);
    // Refits only if the resize itself hid something. A module at x 800 to 900 on screen fits a
    // canvas 1000 wide but not one 600 wide, so the view is fitted; one already cut off at the old
    // size leaves the view alone.
    if (showsEveryModule (live.patch, view, juce::Rectangle<int> (previousSize.x, previousSize.y).toFloat())
        && ! showsEveryModule (live.patch, view, getLocalBounds().toFloat()))
    {
        zoomToFit (false);
        // The window lays out the floating panels next: they, and the next paint, see the new view.
        takeStateCopy();
        layoutOverlayEditors();
        repaint();
    }
}

void PatchCanvas::addModuleAtViewCentre (Kind kind)
{
    const auto centre = screenToCanvas (centreBelowTopBar());
    const auto size = scaledModuleSize (kind);
    // The wanted place is a top-left corner, so half the module's size is taken off the centre:
    // for 200 x 100 units, 100 and 50.
    const auto id = document.addModule (
        kind, freeSpotInView (kind, centre - juce::Point (size.width, size.height) / 2.0f), std::nullopt, 0,
        false);
    pendingInsert = false;
    // A refused addition, with an id below 1, is stored as 0, the value for none.
    lastAddedModule = std::max (id, 0);
    selection.clear();
    primarySelection = 0;
    if (id >= 1)
    {
        selection = { id };
        primarySelection = id;
    }
    // Called directly, so that copy, panels and repaint include the new module on return. The new
    // id survives the pruning there because the copy is retaken first.
    changeListenerCallback (nullptr);
}

juce::ScaledImage PatchCanvas::createModuleDragImage (Kind kind) const
{
    // Drawn at twice the size and shown at the canvas's zoom, so that it looks as the module will.
    constexpr float pictureScale = 2.0f, dragOpacity = 0.65f;
    const auto module = makeModuleRecord (kind, -1, {});
    const auto size = scaledModuleSize (kind);
    // The few extra units leave room beyond the module itself: 200 x 100 units give an image of
    // 408 x 212 pixels.
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((size.width + 4.0f) * pictureScale),
                       juce::roundToInt ((size.height + 6.0f) * pictureScale), true);
    {
        // The block ends the drawing context before the image's pixels are changed directly below.
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (pictureScale));
        paintModuleOutline (g, module);
    }
    image.multiplyAllAlphas (dragOpacity);
    // The image's logical size is its pixels divided by this scale. At zoom 0.5 the scale is 4, so
    // 408 pixels show as 102, which is 204 units at that zoom.
    return juce::ScaledImage (image, pictureScale / state.zoom);
}

void PatchCanvas::setWorkspaceTool (int tool)
{
    const auto newTool = juce::jlimit (0, 2, tool);
    // The zoom tool leaves an open cable picker as it is.
    if (newTool != workspaceTool)
        cancelCableDrag (newTool == 2);
    workspaceTool = newTool;
    // The temporary selection tool only overrides the cursor here; the stored tool stays and comes
    // back when the override ends.
    const auto inEffect = temporarySelectionTool ? 1 : workspaceTool;
    setMouseCursor (inEffect == 2   ? getZoomToolCursor()
                    : inEffect == 1 ? juce::MouseCursor (juce::MouseCursor::CrosshairCursor)
                                    : juce::MouseCursor (juce::MouseCursor::NormalCursor));
    repaint();
}

void PatchCanvas::setTemporarySelectionTool (bool on)
{
    if (on == temporarySelectionTool)
        return;
    temporarySelectionTool = on;
    // Passing the stored tool again refreshes the cursor and repaints. As the tool does not
    // change, a running cable drag is not cancelled.
    setWorkspaceTool (workspaceTool);
}

void PatchCanvas::setCableStyle (const CableStyle& style)
{
    if (style == cableStyle)
        return;
    if (style.pickerMode != cableStyle.pickerMode)
        cablePicker->close();
    // Both comparisons must come before the new style overwrites the old one.
    const auto reshaped = style.thickness != cableStyle.thickness || style.slack != cableStyle.slack;
    const auto slackChanged = style.slack != cableStyle.slack;
    cableStyle = style;
    cableLayer.drop();
    // Forced, because the cache is only given the slack and could not notice a change of thickness
    // alone.
    if (reshaped)
        updateCableGeometry (true);
    // Comes after the rebuild, so that the open picker is laid out against the new curves.
    if (slackChanged && cablePicker->isOpen())
        cablePicker->layoutItems();
    repaint();
}

void PatchCanvas::setRenderQuality (int quality)
{
    // Limited before the comparison, so a request for 5 while quality 2 is set changes nothing.
    quality = juce::jlimit (0, 2, quality);
    if (quality == renderQuality)
        return;
    renderQuality = quality;
    cableLayer.drop();
    modulePass.clearCache();
    displayUpdate.setRenderQuality (quality);
    // Starting a running timer again just gives it the new interval.
    startTimer (quality == 2 ? fastFrameIntervalMs : frameIntervalMs);
    repaint();
}

void PatchCanvas::setPatchLabels (int style)
{
    if (style == patchLabels)
        return;
    patchLabels = style;
    // A previewed step is dropped before the labels change, and the steps are checked again once
    // the panel has the new style.
    if (helpPanel->isVisible())
        endHelpConnection (false);
    helpPanel->setLabelsStyle (style);
    if (helpPanel->isVisible())
        refreshHelpConnections();
    modulePass.clearCache();
    repaint();
}

void PatchCanvas::setRadarEnabled (bool on)
{
    // Switching on shows the radar for 2000 ms, so enabling at 5000 sets the end to 7000. Enabling
    // it again while on does not extend the time, and switching off clears it.
    if (! on)
        radarShowUntilMs = 0.0;
    else if (! radarEnabled)
        radarShowUntilMs = now() + radarShowMs;
    radarEnabled = on;
    layoutSidePanels();
}

void PatchCanvas::setWiringSuggestionsEnabled (bool on)
{
    if (on == wiringSuggestionsEnabled)
        return;
    wiringSuggestionsEnabled = on;
    refreshWiringSuggestion();
    syncHostEditors();
}

void PatchCanvas::setSignalFlowEnabled (bool on)
{
    if (on == signalFlowEnabled)
        return;
    signalFlowEnabled = on;
    // Forces the dots' pieces to be cut again; with the start time and phase reset, the dots begin
    // from their starting points.
    signalFlowView.valid = false;
    signalFlowStartMs = now();
    signalFlowPhase = 0.0f;
    repaint();
}

void PatchCanvas::setCablesLocked (bool locked, bool markChange)
{
    if (locked == cablesLocked)
        return;
    cablesLocked = locked;
    if (locked)
    {
        // Plans, drags and previews all lead to cable changes, so locking ends each of them.
        clearAutoPatchPlan();
        cancelCableDrag();
        setSuggestionPreview (false);
        if (helpPreview)
            endHelpConnection (false);
    }
    else if (isCanvasShowing())
    {
        // The "Unlock to preview" confirmation previews its step once the cables are free.
        if (const auto active = helpPanel->activeConnection())
            previewHelpConnection (*active);
    }
    refreshWiringSuggestion();
    syncHostEditors();
    // Holds the time at which the mark ends, not a length; 0 means no mark.
    lockChangeMarkMs = markChange ? now() + lockChangeMarkDurationMs : 0.0;
    repaint();
}

// Takes the height first, then the width. It only stores them, so the panels must be laid out
// again afterwards to use the new area.
void PatchCanvas::setReservedArea (int height, int width)
{
    reservedHeight = height;
    reservedWidth = width;
}

} // namespace nodewharf
