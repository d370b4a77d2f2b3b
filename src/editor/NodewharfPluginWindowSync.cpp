/*
 * Keeps the window's controls in step with state held by the port, the document and the canvas.
 * Key presses are routed to the canvas, a button or a panel; a timer polls the modifier keys,
 * bypass and other state; change messages are sorted by their source. Document changes run on into
 * refreshFromDocument, which works from a copied state. Toggle buttons are set without
 * notification, so showing a state does not act like a click on the button.
 */
#include "editor/NodewharfPluginWindow.h"

#include "editor/SettingsBroadcaster.h"
#include "editor/model/EditorKeys.h"
#include "framework/platform/HeldKeys.h"

namespace nodewharf
{
namespace
{
bool focusIsInTextEditor()
{
    // Climbs from the focused component through its parents, so focus on a child inside a text
    // editor counts as well.
    for (auto* c = juce::Component::getCurrentlyFocusedComponent(); c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<juce::TextEditor*> (c) != nullptr)
            return true;
    return false;
}
} // namespace

bool NodewharfPluginWindow::keyPressed (const juce::KeyPress& key)
{
    ui::KeyContext context;
    context.standalone = juce::JUCEApplicationBase::isStandaloneApp();
    context.mpePanelShowing = isMpeResponsePanelShowing();
    context.blockedByModal = isCurrentlyBlockedByAnotherModalComponent();
    context.textEditorFocused = focusIsInTextEditor();

    // The routing depends only on the key and the flags gathered above. Returning true marks the
    // key as used; false lets JUCE offer it to the parent component.
    switch (ui::routeKey (key, context))
    {
        case ui::KeyRoute::hideMpePanel:
            hideMpeResponsePanel();
            return true;
        case ui::KeyRoute::savePreset:
            // Goes through the button, so the key does just what a click does.
            savePresetButton.triggerClick();
            return true;
        case ui::KeyRoute::toCanvas:
            // While the performance view is shown it receives the keys in place of the canvas.
            if (auto* view = shownPerformanceView())
                return view->keyPressed (key);
            return canvas.keyPressed (key);
        // Full screen is not handled at this level, so its key is passed on as unused.
        case ui::KeyRoute::toggleFullScreen:
        case ui::KeyRoute::notUsed:
            break;
    }
    return false;
}

void NodewharfPluginWindow::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    syncToolButtons (modifiers);
}

void NodewharfPluginWindow::timerCallback (int timerId)
{
    // The class can run several timers through this one callback; only the refresh timer does the
    // work below.
    if (timerId != refreshTimerId)
        return;
    // JUCE learns of Ctrl's release from a key event only and may have missed it, which would leave the
    // selection frame in place of the chosen tool: the server says whether Ctrl is still held.
    auto modifiers = juce::ModifierKeys::getCurrentModifiersRealtime();
    if (modifiers.isCtrlDown() && ! torvel::isControlKeyHeld())
        modifiers = modifiers.withoutFlags (juce::ModifierKeys::ctrlModifier);
    syncToolButtons (modifiers);
    performanceBar.syncWheelsFromState();
    canvasStatusLine.hideIfExpired (juce::Time::getMillisecondCounterHiRes());
    // A parameter's value runs from 0 to 1, so anything above one half counts as on. It is polled
    // here because the host can change it too.
    const auto bypassOn = port.getBypassParameter().getValue() > 0.5f;
    if (bypassButton.getToggleState() != bypassOn)
        bypassButton.setToggleState (bypassOn, juce::dontSendNotification);
    maybeShowPatchLabelsPrompt();
    syncSettingsPanelToLearn();
}

void NodewharfPluginWindow::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &presetBox)
    {
        loadPreset (presetBox.getCurrentPresetPath());
        return;
    }
    // Another window (or this one) stored a setting: the cable and label styles follow it.
    if (source == &getSettingsBroadcaster())
    {
        canvas.setCableStyle (readCableStyle (port.getSettings()));
        const auto style = port.getPatchLabelsMode();
        // A style not yet chosen is ignored, and one already applied is not applied again. The
        // second test stops the echo of this window's own message.
        if (style != ui::patchLabelsNotChosen && style != patchLabelStyle)
            applyPatchLabelStyle (style);
        return;
    }

    auto& document = port.getDocument();
    if (source == &document)
    {
        // With no flags seen yet the layout runs in any case; after that, only when the flags
        // differ from those seen.
        if (! layoutFlagsSeen || port.getUiFlags() != *layoutFlagsSeen)
        {
            // Holds layoutKeepsPatchInView at false during this layout and restores its earlier
            // value when the block ends.
            const juce::ScopedValueSetter<bool> loaded (layoutKeepsPatchInView, false);
            resized();
            repaint();
        }
        fitPatchIfRequested();
    }

    // Sources other than the two handled above reach this point as well, so these comparisons and
    // the refresh are not tied to the document's messages.
    if (port.areCablesLocked() != cableLockButton.getToggleState())
        syncCableLockButton (false);
    if (port.isSignalFlowEnabled() != signalFlowButton.getToggleState())
        syncSignalFlowButton();

    refreshFromDocument (document.copyState());
}

// Shows one copied state in the toolbar. Most texts and values are compared first, so an unchanged
// control is not set again. One voice reads "Voices: Mono", four read "Voices: Poly 4".
void NodewharfPluginWindow::refreshFromDocument (const DocumentState& state)
{
    const auto voicesText = state.patch.voices == 1 ? juce::String ("Voices: Mono")
                                                    : "Voices: Poly " + juce::String (state.patch.voices);
    if (voicesButton.getButtonText() != voicesText)
        voicesButton.setButtonText (voicesText);
    transportButton.setTransportState (state.patch.getTempoSyncUsage());

    if (tempoControl != nullptr)
    {
        const auto tempo = port.getStandaloneTempo (state.patch.bpm);
        // NaN never equals itself, so a NaN on either side is shown again.
        if (! (tempo == tempoControl->getTempo()))
            tempoControl->showTempo (tempo);
    }

    shownZoom = state.zoom;
    zoomReadout.currentZoom = shownZoom;
    // Zoom is a factor: 0.756 becomes 75.6 and is shown as "76%".
    zoomReadout.setText (juce::String (juce::roundToInt (shownZoom * 100.0f)) + "%",
                         juce::dontSendNotification);
    zoomOutButton.setEnabled (shownZoom > PatchCanvas::minimumZoom);
    zoomInButton.setEnabled (shownZoom < PatchCanvas::maximumZoom);

    auto& document = port.getDocument();
    undoButton.setEnabled (document.canUndo());
    redoButton.setEnabled (document.canRedo());
    if (const auto revision = document.getStateRevision(); revision != documentRevisionSeen)
    {
        // Recorded before the calls below, so if they lead back here the revision already counts
        // as seen.
        documentRevisionSeen = revision;
        // Undo and redo bring back the preset their patch came from, and whether it is still as its file
        // holds it: the browser, the box and its mark follow now.
        presetBrowser.syncToCurrentPreset();
        setPresetModified (! document.matchesPresetFile());
    }
}

void NodewharfPluginWindow::syncToolButtons (juce::ModifierKeys modifiers)
{
    for (auto* button : { &handToolButton, &selectionToolButton, &zoomToolButton })
        button->setEnabled (true);

    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    // Ctrl counts only while the focus is in this window or a component inside it; Ctrl held
    // elsewhere must not change the tool.
    const auto temporary =
        modifiers.isCtrlDown() && focused != nullptr && (focused == this || isParentOf (focused));
    if (temporary != canvas.isTemporarySelectionTool())
        canvas.setTemporarySelectionTool (temporary);

    // The chosen tool is left untouched while Ctrl is held. With tool 2 chosen, the buttons show 1
    // until the release and then 2 again.
    const auto tool = temporary ? 1 : canvas.getWorkspaceTool();
    handToolButton.setToggleState (tool == 0, juce::dontSendNotification);
    selectionToolButton.setToggleState (tool == 1, juce::dontSendNotification);
    zoomToolButton.setToggleState (tool == 2, juce::dontSendNotification);
}

void NodewharfPluginWindow::syncCableLockButton (bool animate)
{
    const auto locked = port.areCablesLocked();
    cableLockButton.setToggleState (locked, juce::dontSendNotification);
    // The title names what a click will do next, so it is the opposite of the state shown.
    cableLockButton.setTitleAndTooltip (locked ? "Unlock cables" : "Lock cables");
    canvas.setCablesLocked (locked, animate);
}

void NodewharfPluginWindow::syncSignalFlowButton()
{
    const auto shown = port.isSignalFlowEnabled();
    signalFlowButton.setToggleState (shown, juce::dontSendNotification);
    canvas.setSignalFlowEnabled (shown);
    signalFlowButton.setTitleAndTooltip (shown ? "Hide signal flow" : "Show signal flow (output to input)");
}

// The state comes from the caller here, not from the port as in the two methods above, and nothing
// is stored.
void NodewharfPluginWindow::setRadarShown (bool shown)
{
    radarButton.setToggleState (shown, juce::dontSendNotification);
    canvas.setRadarEnabled (shown);
    radarButton.setTitleAndTooltip (shown ? "Hide patch radar (appears when items are outside the view)"
                                          : "Show patch radar (appears when items are outside the view)");
}

void NodewharfPluginWindow::fitPatchIfRequested()
{
    // The size tests come first and stop the chain, so the pending request is not taken while the
    // canvas is too small to fit anything. With a topInset of 40, the height must exceed 104.
    if (canvas.getWidth() > 64 && canvas.getHeight() > 64 + topInset && port.takeZoomToFitPending())
        canvas.zoomToFit (false);
}
} // namespace nodewharf
