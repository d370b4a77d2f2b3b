/*
 * Turns the processor's interface flags and the window size into the bounds and visibility of the
 * panels, and paints the background behind them. One pass in resized() does it: ui::layoutWindow
 * computes the rectangles, the canvas card may take a band from the canvas, and
 * layoutNavigationPanel places the toolbox and tells the canvas which area it covers. Toggle
 * buttons are set with dontSendNotification, so following the flags does not set off their
 * actions. The performance view, when there is one, is swapped in at the canvas's current bounds,
 * and the side panels are locked to match its edit mode.
 */
#include "editor/NodewharfPluginWindow.h"

#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

namespace nodewharf
{
namespace
{

// Bounds come before visibility, so a component that appears is already at its new place.
void place (juce::Component& component, juce::Rectangle<int> bounds, bool visible)
{
    component.setBounds (bounds);
    component.setVisible (visible);
}
} // namespace

// Also reached without a size change, through the callback given to canvasCard, so it must be
// repeatable at the same size.
void NodewharfPluginWindow::resized()
{
    const auto w = getWidth(), h = getHeight();
    if (mpeResponsePanel != nullptr)
        mpeResponsePanel->setBounds (0, 0, w, h);
    layoutTopBar();

    const auto uiFlags = port.getUiFlags();
    layoutFlagsSeen = uiFlags;
    const auto toolboxFactor = ui::toolboxFactor (port.getToolboxSize());
    auto layout = ui::layoutWindow (w, h, uiFlags, toolboxFactor);
    // A card of the window's owner has a band of its own under the canvas: nothing of the patch lies under it.
    const auto wholeCanvas = layout.canvas;
    // Shrinks layout.canvas in place when a card needs its band. The toolbox was computed for the
    // whole canvas, so it is laid out again only when the rectangle has changed.
    canvasCard.takeBand (layout.canvas);
    if (layout.canvas != wholeCanvas)
        layout.toolbox = ui::layoutToolbox (layout.canvas, toolboxFactor);

    place (moduleBrowser, layout.moduleBrowser, layout.moduleBrowserVisible);
    moduleBrowser.setActiveTab (layout.savedGroupsTab);
    browserButton.setToggleState (layout.moduleBrowserVisible, juce::dontSendNotification);
    browserButton.setTitleAndTooltip (layout.moduleBrowserVisible ? "Hide module browser"
                                                                  : "Show module browser");

    const auto radarEnabled = (uiFlags & EditorPort::radarEnabled) != 0;
    // Only a real change is passed on: switching the radar on shows it for a while, and an
    // unconditional call would bring it up again at every resize.
    if (radarButton.getToggleState() != radarEnabled)
        setRadarShown (radarEnabled);

    place (macrosTab, layout.macrosTab, layout.tabsVisible);
    place (snapshotsTab, layout.snapshotsTab, layout.tabsVisible);
    macrosTab.setToggleState (! layout.snapshotsSelected, juce::dontSendNotification);
    snapshotsTab.setToggleState (layout.snapshotsSelected, juce::dontSendNotification);
    // Both panels get the same rectangle; the visibility flags alone decide which of them is seen.
    place (macroPanel, layout.sidePanel, layout.macroPanelVisible);
    place (snapshotPanel, layout.sidePanel, layout.snapshotPanelVisible);
    macrosButton.setToggleState (layout.tabsVisible, juce::dontSendNotification);
    macrosButton.setTitleAndTooltip (layout.tabsVisible ? "Hide Macros and Snapshots"
                                                        : "Show Macros and Snapshots");

    // Taken before setBounds, because keepPatchInView needs the size the patch was last seen in.
    const auto canvasBefore = canvas.getBounds();
    canvas.setBounds (layout.canvas);
    canvas.cableInsertionBadge.setBounds (layout.cableInsertionBadge);
    canvasStatusLine.place (layout.canvas);
    layoutNavigationPanel (layout);
    // A panel shown over the canvas's edge leaves the patch in view when it was in view before.
    if (layoutKeepsPatchInView)
        canvas.keepPatchInView ({ canvasBefore.getWidth(), canvasBefore.getHeight() });

    const auto keyboardShown = layout.performanceBarVisible;
    keyboardButton.setToggleState (keyboardShown, juce::dontSendNotification);
    keyboardButton.setTitleAndTooltip (keyboardShown ? "Hide keyboard" : "Show keyboard");
    place (performanceBar, layout.performanceBar, keyboardShown);

    // The browser component itself covers the whole window below; this is the size of the panel
    // inside it, with x as the width and y as the height.
    const auto panel = ui::presetBrowserPanelSize (w, h, presetBrowser.getPreferredPanelWidth());
    presetBrowser.setWantedPanelSize (panel.x, panel.y);
    for (auto* cover : std::initializer_list<juce::Component*> { &presetBrowser, &presetSaveWindow,
                                                                 &aboutWindow, &notificationWindow })
        cover->setBounds (getLocalBounds());
    if (settingsPanel != nullptr)
        settingsPanel->fitToParent();
}

// Without a toolbox in the layout nothing is touched: the buttons, topInset and the canvas's
// reserved area keep their values from the last layout that had one.
void NodewharfPluginWindow::layoutNavigationPanel (const ui::WindowLayout& layout)
{
    if (! layout.toolbox)
        return;
    const auto& toolbox = *layout.toolbox;

    navigationPanel.setClampedBounds (toolbox.allowedArea, toolbox.innerSize);
    // The ui:: names are indices into toolbox.buttons, the plain ones this window's members. A
    // button missing from this table would keep its old bounds.
    const std::pair<ui::ToolboxButton, ui::WorkspaceIconButton*> buttons[] = {
        { ui::browserButton, &browserButton },     { ui::keyboardButton, &keyboardButton },
        { ui::macrosButton, &macrosButton },       { ui::radarButton, &radarButton },
        { ui::handToolButton, &handToolButton },   { ui::selectionToolButton, &selectionToolButton },
        { ui::zoomToolButton, &zoomToolButton },   { ui::signalFlowButton, &signalFlowButton },
        { ui::cableLockButton, &cableLockButton }, { ui::fitButton, &fitButton },
        { ui::zoomOutButton, &zoomOutButton },     { ui::zoomInButton, &zoomInButton },
    };
    for (const auto& [index, button] : buttons)
        button->setBounds (toolbox.buttons[(size_t) index]);
    zoomReadout.setBounds (toolbox.readout);
    if (toolbox.readoutFontHeight)
        zoomReadout.setFont (
            ui::makeLookAndFeelFont (getLookAndFeel(), *toolbox.readoutFontHeight, juce::Font::plain));
    navigationPanel.setSeparators (toolbox.separators);

    topInset = toolbox.topInset;
    // The canvas has its new bounds by now; its help and side panels are laid out only after the
    // reserved area is known.
    canvas.setReservedArea (toolbox.toolboxInsetHeight, toolbox.toolboxInsetWidth);
    canvas.layoutModuleHelpPanel();
    canvas.layoutSidePanels();
}

void NodewharfPluginWindow::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    g.fillAll (ui::palette::sidePanelBackground);
    g.setColour (ui::palette::topBarFill);
    // Covers rows 2 to 45. The black line drawn last overwrites row 45, which leaves 43 rows in
    // the bar's colour.
    g.fillRect (2, 2, w - 4, 44);
    g.setColour (ui::palette::black);
    g.drawRect (0, 0, w, h, 2);
    if (w > 0)
        g.fillRect (0, 45, w, 1);

    if (macrosTab.isVisible())
    {
        // One visibility test serves both tabs, since resized() gives them the same flag. If one
        // tab has no area the strip is the other's rectangle, otherwise the smallest one around
        // both.
        const auto left = macrosTab.getBounds(), right = snapshotsTab.getBounds();
        const auto strip = left.isEmpty() ? right : right.isEmpty() ? left : left.getUnion (right);
        g.setColour (ui::palette::controlBase);
        g.fillRect (strip);
        ui::drawSidePanelBackground (g, strip.toFloat());
        g.setColour (ui::palette::tabFill);
        g.fillRect (strip.getX(), strip.getY(), 1, strip.getHeight());
    }
}

bool NodewharfPluginWindow::performanceViewLocksEditing() const
{
    const auto* view = shownPerformanceView();
    return view != nullptr && ! view->editMode;
}

void NodewharfPluginWindow::setPerformanceViewShown (bool shown)
{
    // True only with a filled pointer; the unchecked performanceCanvas->editMode further down
    // relies on this.
    performanceShown = shown && performanceCanvas != nullptr;
    if (performanceCanvas != nullptr)
    {
        if (performanceShown)
        {
            // Adds the view without showing it; it becomes visible only after its bounds, reserved
            // margins and overlays are set.
            addChildComponent (*performanceCanvas);
            performanceCanvas->setBounds (canvas.getBounds());
            const auto navigation = navigationPanel.getBounds();
            performanceCanvas->reservedTop = navigation.getBottom() + 24;
            performanceCanvas->reservedLeft = navigation.getRight() + 24;
            performanceCanvas->layoutToolbar();
            performanceCanvas->layoutOverlays();
        }
        performanceCanvas->setVisible (performanceShown);
    }
    canvas.setVisible (! performanceShown);
    const auto locked = performanceViewLocksEditing();
    // Two different locks: in edit mode the macro panel stays enabled with its controls locked,
    // outside edit mode the whole panel is disabled.
    macroPanel.setControlsLocked (performanceShown && performanceCanvas->editMode);
    macroPanel.setEnabled (! locked);
    // Equal values mean the flag is the opposite of what is wanted, so the forced refresh runs
    // only when the lock really changes.
    if (snapshotPanel.editingEnabled == locked)
    {
        snapshotPanel.editingEnabled = ! locked;
        snapshotPanel.refresh (true);
    }
    buildSettingsMenu();
}
} // namespace nodewharf
