/*
 * Assembles the main window: it adds the canvas, the bars, the panels and the overlays as children
 * and joins them with callbacks, so that they talk through this window rather than to each other.
 * User choices go to the port, mostly as bits of its UI flags, and resized then lays the window
 * out from the stored state. Zoom, fit and tool commands go to the performance view while one is
 * shown, otherwise to the canvas. The constructor wires everything before it subscribes to changes
 * and starts the refresh timer, and the destructor ends those first.
 */
#include "editor/NodewharfPluginWindow.h"

#include "assets/WavetableLibrary.h"
#include "catalogue/ModuleSizes.h"
#include "editor/SettingsBroadcaster.h"
#include "framework/processor/TorvelProcessor.h"
#include "hosting/HostNativeSurface.h"
#include "kit/painting/EditorPalette.h"
#include "presets/PresetFiles.h"

namespace nodewharf
{
namespace
{
using Flag = EditorPort::UiFlag;

constexpr int navigationMargin = 12;
// The factors are reciprocal (1 / 1.15 = 0.869565), so one step in and one step out return to the
// starting zoom.
constexpr float zoomOutFactor = 0.86956525f, zoomInFactor = 1.15f;

bool isStandalone()
{
    return juce::JUCEApplicationBase::isStandaloneApp();
}
} // namespace

NodewharfPluginWindow::NodewharfPluginWindow (EditorPort& editorPort, NodewharfAudioProcessorEditor& owner)
    : port (editorPort)
    , editor (owner)
    , canvas (port.getDocument(), port.getDisplayExchange(), getSharedWavetableFolder())
    , performanceBar (port.getKeyboardState(), port.getDisplayExchange())
    , macroPanel (port)
    , snapshotPanel (port)
    , navigationPanel (navigationMargin, ui::palette::radarBackground)
    , zoomOutButton ("Zoom out", ui::zoomOutIcon, true)
    , zoomInButton ("Zoom in", ui::zoomInIcon, true)
    , fitButton ("Fit patch", ui::fitIcon, true)
    , browserButton ("Hide module browser", ui::browserPanelIcon, false)
    , keyboardButton ("Hide keyboard", ui::keyboardPanelIcon, false)
    , macrosButton ("Show Macros and Snapshots", ui::macroPanelIcon, false)
    , radarButton ("Hide patch radar (appears when items are outside the view)", ui::radarIcon, false)
    , signalFlowButton ("Show signal flow (output to input)", ui::signalFlowIcon, false)
    , cableLockButton ("Lock cables", ui::cableLockIcon, false)
    , handToolButton ("Normal tool", ui::handToolIcon, true)
    , selectionToolButton ("Selection tool (Shift to add)", ui::selectionToolIcon, true)
    , zoomToolButton ("Zoom tool (right-click or double-tap to zoom out; drag up/down)", ui::zoomToolIcon,
                      true)
    , presetBox (port.getPresetsFolder())
{
    setLookAndFeel (&port.getLookAndFeel());
    setOpaque (true);
    getProperties().set ("popupHostComponent", true);

    addAndMakeVisible (moduleBrowser);
    addAndMakeVisible (canvas);
    if (isStandalone())
    {
        canvas.isStandaloneHost = true;
        fitButton.setTitleAndTooltip ("Fit patch (F)");
    }

    // The badge belongs to the canvas but is a child of the window, so the canvas's edges don't
    // clip it. Like the other children added without being made visible, it stays hidden until
    // something shows it.
    addChildComponent (canvas.cableInsertionBadge);
    addChildComponent (canvasStatusLine);
    canvas.onStatusText = [this] (const juce::String& text)
    {
        // The time of the message goes along with the text. The line then comes to the front
        // without taking the keyboard focus, so a message doesn't interrupt typing.
        canvasStatusLine.show (text, juce::Time::getMillisecondCounterHiRes());
        canvasStatusLine.toFront (false);
    };
    canvas.setWiringSuggestionsEnabled (port.getWiringSuggestions());
    addAndMakeVisible (performanceBar);
    addChildComponent (macroPanel);
    addChildComponent (snapshotPanel);
    addChildComponent (macrosTab);
    addChildComponent (snapshotsTab);
    macrosTab.setComponentID ("workspaceMacrosTab");
    snapshotsTab.setComponentID ("workspaceSnapshotsTab");
    // A click on a tab only switches between the two panels; the false argument keeps it from
    // opening a closed side panel.
    macrosTab.onClick = [this] { selectSideTab (false, false); };
    snapshotsTab.onClick = [this] { selectSideTab (true, false); };
    wirePanels();

    navigationPanel.setComponentID ("workspaceNavigation");
    addAndMakeVisible (navigationPanel);
    // The chrome over the canvas: the plug-ins' editors stay live beside it; the window's overlays show
    // them as still images.
    for (auto* chrome : std::initializer_list<juce::Component*> { &navigationPanel, &canvasStatusLine,
                                                                  &canvas.cableInsertionBadge })
        hostNative::coverNativeEditors (*chrome, hostNative::Cover::cutOut);
    addNavigationButtons();
    wireNavigationButtons();

    zoomReadout.setJustificationType (juce::Justification::centred);
    zoomReadout.setBorderSize ({});
    zoomReadout.setColour (juce::Label::textColourId, ui::palette::dimText);
    zoomReadout.setComponentID ("workspaceZoomReadout");
    zoomReadout.onDragZoom = [this] (float zoom)
    {
        // The canvas knows that the zoom comes from a drag of the readout until onDragEnd clears
        // the flag. The zoom keeps the middle of the canvas in place, since the pointer is on the
        // readout and marks no point of the patch.
        canvas.readoutDragging = true;
        canvas.setZoomAround (zoom, canvas.getLocalBounds().toFloat().getCentre());
    };
    zoomReadout.onDragEnd = [this] { canvas.readoutDragging = false; };
    navigationPanel.addAndMakeVisible (zoomReadout);

    loadTopBarIcons();
    buildTopBar();

    applyPatchLabelStyle (port.getPatchLabelsMode());

    addChildComponent (presetBrowser);
    addChildComponent (presetSaveWindow);
    addChildComponent (aboutWindow);
    addChildComponent (notificationWindow);

    port.getDocument().addChangeListener (this);
    getSettingsBroadcaster().addChangeListener (this);
    // The revision is noted after subscribing, as the starting point for later comparisons.
    documentRevisionSeen = port.getDocument().getStateRevision();
    // A new editor on a patch with unsaved changes (a restored state, an editor opened again) shows the mark.
    setPresetModified (port.isPresetModified());
    canvas.setRenderQuality (port.getRenderQuality());
    performanceCanvas.reset();

    startTimer (refreshTimerId, torvel::TorvelProcessor::interfaceRefreshMilliseconds);
    // Called once by hand, with no source, because no change message has arrived yet for a newly
    // opened window.
    changeListenerCallback (nullptr);
    buildSettingsMenu();
}

// The timer and the subscriptions end while all members still exist, so no callback reaches a
// half-destroyed window. The document and the settings broadcaster live on without the window and
// would otherwise keep a dangling listener.
NodewharfPluginWindow::~NodewharfPluginWindow()
{
    stopTimer (refreshTimerId);
    settingsPanel.reset();
    port.getDocument().removeChangeListener (this);
    getSettingsBroadcaster().removeChangeListener (this);
    presetBox.removeChangeListener (this);
    // The tempo control listens to this window's mouse events, so it is taken off the list before
    // it is destroyed. It is null when it was never made.
    if (tempoControl != nullptr)
        removeMouseListener (tempoControl.get());
    // The look and feel is the port's, so the window gives up its pointer before it goes.
    setLookAndFeel (nullptr);
    mpeResponsePanel.reset();
}

// The callbacks capture `this`, which holds because the panels are members and go with the window.
// Callbacks that change the patch lead to the canvas, and those that change settings lead to the
// port.
void NodewharfPluginWindow::wirePanels()
{
    moduleBrowser.onTabChanged = [this] (bool savedGroups)
    { port.setUiFlag (Flag::savedGroupsSelected, savedGroups); };
    moduleBrowser.onAddSavedGroup = [this] (const juce::File& file) { canvas.insertSavedGroup (file); };
    moduleBrowser.onAddModule = [this] (Kind kind) { addModuleFromBrowser (kind); };
    moduleBrowser.makeDragImage = [this] (Kind kind) { return canvas.createModuleDragImage (kind); };
    moduleBrowser.initTabsAndGroupControls (torvel::getSavedGroupsFolder (port.getPresetsFolder()), this);
    canvas.onSaveGroup = [this] (const Patch& fragment, const juce::String& name)
    { moduleBrowser.promptSaveSelection (fragment, name); };
    canvas.onRevealInBrowser = [this] (const juce::String& text) { moduleBrowser.showStatus (text); };
    performanceBar.onWheelMoved = [this] (int wheel, int value)
    { port.setWheelValue (wheel == PerformanceBar::modWheelIndex, value); };
    // The removal itself is handed on as a function and runs only from the confirmation's
    // callback. That callback's number isn't used, and an empty function is skipped.
    macroPanel.onConfirmMacroRemoval = [this] (int slot, int count, std::function<void()> remove)
    {
        confirmMacroRemoval (slot, count,
                             [remove = std::move (remove)] (int)
                             {
                                 if (remove)
                                     remove();
                             });
    };
    // The macro panel: pickers open over the window, highlights go to the canvas
    macroPanel.dialogHost = this;
    macroPanel.onHighlightMacroTargets = [this] (const std::vector<MacroTarget>& targets, bool select)
    {
        // While the performance view locks editing, requests to highlight are dropped, with or
        // without `select`.
        if (performanceViewLocksEditing())
            return;
        // Selecting targets needs the canvas in sight, so a shown performance view is closed
        // first. With `select` false the view stays as it is.
        if (select && shownPerformanceView() != nullptr)
            setPerformanceViewShown (false);
        std::vector<HighlightRef> references;
        for (const auto& target : targets)
            references.push_back ({ target.moduleId, target.parameterIndex });
        canvas.highlightParameters (references, select);
    };
    // The snapshot panel's prompts and confirmations open over the whole window.
    snapshotPanel.dialogHost = this;
    wireCanvasRequests();
    wireCanvasGestures();
}

void NodewharfPluginWindow::addModuleFromBrowser (Kind kind)
{
    canvas.addModuleAtViewCentre (kind);
}

void NodewharfPluginWindow::addNavigationButtons()
{
    for (auto* button : { &browserButton, &keyboardButton, &macrosButton, &radarButton, &handToolButton,
                          &selectionToolButton, &zoomToolButton, &signalFlowButton, &cableLockButton,
                          &fitButton, &zoomOutButton, &zoomInButton })
        navigationPanel.addAndMakeVisible (button);
}

void NodewharfPluginWindow::wireNavigationButtons()
{
    voicesButton.setComponentID ("patchVoices");
    voicesButton.onClick = [this] { showVoicesMenu(); };

    const auto centre = [this] { return canvas.getLocalBounds().toFloat().getCentre(); };
    // Zooms whichever view is shown about its own middle, by multiplying the current zoom: 2.0
    // becomes 2.3 on a step in. The view is looked up at each click, as it can change between
    // clicks.
    const auto zoomBy = [this, centre] (float factor)
    {
        if (auto* view = shownPerformanceView())
            view->zoomAroundPoint (view->zoom * factor, view->getLocalBounds().toFloat().getCentre());
        else
            canvas.setZoomAround (canvas.getZoom() * factor, centre());
    };
    zoomOutButton.onClick = [zoomBy] { zoomBy (zoomOutFactor); };
    zoomInButton.onClick = [zoomBy] { zoomBy (zoomInFactor); };
    fitButton.onClick = [this]
    {
        if (auto* view = shownPerformanceView())
            view->zoomToFit();
        else
            canvas.zoomToFit (true);
    };

    browserButton.setComponentID ("toggleWorkspaceBrowser");
    browserButton.onClick = [this]
    {
        // The new visibility is the opposite of the button's current state. It goes to the port
        // before resized, so that the layout finds the new value.
        const auto show = ! browserButton.getToggleState();
        port.setUiFlag (Flag::moduleBrowserVisible, show);
        resized();
        // The hidden panel may have held the keyboard focus, so it moves to the canvas and keys
        // keep working. The test is needed because a component that isn't on screen can't take the
        // focus.
        if (! show && canvas.isShowing())
            canvas.grabKeyboardFocus();
        repaint();
    };
    keyboardButton.setComponentID ("toggleWorkspaceKeyboard");
    keyboardButton.onClick = [this] { toggleUiFlag (Flag::keyboardVisible); };
    macrosButton.setComponentID ("toggleMacroPanel");
    macrosButton.onClick = [this]
    {
        // Reads the stored flag rather than the button's state, since selectSideTab can open the
        // panel as well.
        const auto show = (port.getUiFlags() & Flag::macroPanelVisible) == 0;
        port.setUiFlag (Flag::macroPanelVisible, show);
        resized();
        if (! show && canvas.isShowing())
            canvas.grabKeyboardFocus();
        repaint();
    };

    radarButton.setComponentID ("togglePatchRadar");
    // The radar starts switched on, and setting this sends no click, so nothing is stored by it.
    radarButton.setToggleState (true, juce::dontSendNotification);
    radarButton.setClickingTogglesState (true);
    radarButton.onClick = [this]
    {
        // The button toggles itself before onClick runs, so its state is already the new one. The
        // signal flow and cable lock buttons work the same way.
        port.setUiFlag (Flag::radarEnabled, radarButton.getToggleState());
        setRadarShown (radarButton.getToggleState());
    };
    signalFlowButton.setComponentID ("toggleSignalFlow");
    signalFlowButton.setClickingTogglesState (true);
    signalFlowButton.onClick = [this]
    {
        port.setSignalFlowEnabled (signalFlowButton.getToggleState());
        syncSignalFlowButton();
    };
    cableLockButton.setComponentID ("toggleCableLock");
    cableLockButton.setClickingTogglesState (true);
    cableLockButton.onClick = [this]
    {
        port.setCablesLocked (cableLockButton.getToggleState());
        syncCableLockButton (true);
    };

    const std::pair<ui::WorkspaceIconButton*, int> tools[] = { { &handToolButton, 0 },
                                                               { &selectionToolButton, 1 },
                                                               { &zoomToolButton, 2 } };
    for (const auto& [button, tool] : tools)
    {
        // One radio group makes the three tools exclusive, and a click on the active tool leaves
        // it on.
        button->setRadioGroupId (toolRadioGroup);
        button->setClickingTogglesState (true);
        // The tool number is copied under its own name because a structured binding can't be
        // captured directly in C++17.
        button->onClick = [this, tool = tool]
        {
            if (auto* view = shownPerformanceView())
            {
                // The performance view takes a tool only in edit mode. An interaction under way is
                // cancelled first, so that it doesn't carry on under a different tool.
                if (view->editMode)
                {
                    view->cancelInteraction();
                    view->tool = tool;
                    view->setEditMode();
                }
            }
            else
                canvas.setWorkspaceTool (tool);
            // Runs in every case, also when a view outside edit mode ignored the click, so the
            // buttons are brought in line with the tool really in use. The modifier keys held at
            // that moment count too.
            syncToolButtons (juce::ModifierKeys::getCurrentModifiers());
        };
    }
    handToolButton.setToggleState (true, juce::dontSendNotification);
    handToolButton.setComponentID ("workspaceHandTool");
    selectionToolButton.setComponentID ("workspaceSelectionTool");
    zoomToolButton.setComponentID ("workspaceZoomTool");
    zoomInButton.setComponentID ("workspaceZoomIn");
    zoomOutButton.setComponentID ("workspaceZoomOut");
    fitButton.setComponentID ("workspaceFit");
}

void NodewharfPluginWindow::toggleUiFlag (int flag)
{
    // `flag` is a single bit: with flags 5 and flag 4 the bit is set, so it is turned off and 1
    // remains; with flags 1 it is turned on, giving 5.
    port.setUiFlag (flag, (port.getUiFlags() & flag) == 0);
    resized();
    repaint();
}

// Chooses the snapshots or the macros for the side panel. When asked to open a closed panel, it
// stores the choice before the visibility, so the panel comes up on the right tab, and repaints
// the whole window because the layout shifts. Otherwise it only switches, and does nothing when
// that tab is already selected.
void NodewharfPluginWindow::selectSideTab (bool snapshots, bool openPanel)
{
    const auto uiFlags = port.getUiFlags();
    if (openPanel && (uiFlags & Flag::macroPanelVisible) == 0)
    {
        port.setUiFlag (Flag::snapshotsSelected, snapshots);
        port.setUiFlag (Flag::macroPanelVisible, true);
        resized();
        repaint();
        return;
    }
    if (((uiFlags & Flag::snapshotsSelected) != 0) == snapshots)
        return;

    port.setUiFlag (Flag::snapshotsSelected, snapshots);
    resized();
    const auto left = macrosTab.getBounds(), right = snapshotsTab.getBounds();
    // Only the tabs' own area needs redrawing here. A tab without bounds, as before it is laid
    // out, is left out of that area.
    repaint (left.isEmpty() ? right : right.isEmpty() ? left : left.getUnion (right));
}

void NodewharfPluginWindow::setMpeResponsePanel (std::unique_ptr<juce::Component> panel)
{
    // The window owns the panel, and a previous one is destroyed here. Null just removes it,
    // without a new layout.
    mpeResponsePanel = std::move (panel);
    if (mpeResponsePanel != nullptr)
    {
        addAndMakeVisible (*mpeResponsePanel);
        resized();
    }
}

bool NodewharfPluginWindow::isMpeResponsePanelShowing() const
{
    // Tests the panel's own visible flag, so it stays true while the whole window is hidden.
    return mpeResponsePanel != nullptr && mpeResponsePanel->isVisible();
}

void NodewharfPluginWindow::hideMpeResponsePanel()
{
    // The panel is kept for later and freed only when it is replaced or the window goes.
    if (mpeResponsePanel != nullptr)
        mpeResponsePanel->setVisible (false);
}
} // namespace nodewharf
