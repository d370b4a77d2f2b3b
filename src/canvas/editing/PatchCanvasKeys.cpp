/*
 * Decides which key presses the canvas takes and carries them out. `keyPressed` first refuses keys
 * that belong to a text field, a modal component or a Host panel, then those a plug-in host should
 * receive, and only then acts. Help, Escape, Delete and select-all are handled there or in
 * `pressEscape`, and the rest go to `runShortcut`. A false result leaves the key to whoever is
 * next in line.
 */
#include "canvas/PatchCanvas.h"

#include "browser/ModuleHelpPanel.h"
#include "canvas/editing/CablePicker.h"

namespace nodewharf
{
namespace
{
// The steps are reciprocals, so zooming in and then out returns to about the same scale.
constexpr float zoomInStep = 1.2f, zoomOutStep = 0.8333333f;

/** A text field has the keys: the focused component is one or lies inside one. Editors the canvas shows as
    children (notes over Text modules) keep their own keys only while they have the focus. */
bool focusIsOnTextEditor()
{
    for (const auto* c = juce::Component::getCurrentlyFocusedComponent(); c != nullptr;
         c = c->getParentComponent())
        if (dynamic_cast<const juce::TextEditor*> (c) != nullptr)
            return true;
    return false;
}

// Folds letters so that Shift or Caps Lock does not change the match: 'A' (65) becomes 'a' (97).
// Codes outside 1 to 0xffff pass through untouched.
int lowerCaseCode (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    return code > 0 && code < 0x10000 ? (int) juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) code)
                                      : code;
}

/** The key with exactly these of Shift and Ctrl, and no Alt. */
bool is (const juce::KeyPress& key, int code, bool shift, bool ctrl)
{
    // `code` has to be given in lower case; an upper-case letter would not match the folded key.
    const auto mods = key.getModifiers();
    return lowerCaseCode (key) == code && mods.isShiftDown() == shift && mods.isCtrlDown() == ctrl
           && ! mods.isAltDown();
}

bool isPlain (const juce::KeyPress& key, int code)
{
    return is (key, code, false, false);
}
} // namespace

bool PatchCanvas::keyPressed (const juce::KeyPress& key)
{
    // A text field keeps its keys; a canvas under a Host panel takes none, they were meant for the panel.
    if (focusIsOnTextEditor() || isCurrentlyBlockedByAnotherModalComponent() || isHostPanelShowing())
        return false;

    const auto selectAll = is (key, 'a', false, true);
    const auto deleteKey =
        isPlain (key, juce::KeyPress::deleteKey) || isPlain (key, juce::KeyPress::backspaceKey);
    // Delete counts only if the canvas itself, not one of its children, has the focus.
    const auto deleteHasTarget = (! selection.empty() || selectedCable >= 0) && hasKeyboardFocus (false);
    const auto escape = isPlain (key, juce::KeyPress::escapeKey);

    // Inside a plug-in host the canvas keeps only the keys that act on its own selection or cancel what it
    // is doing; the host has every other key.
    if (! isStandaloneHost && ! selectAll && ! (deleteKey && deleteHasTarget)
        && ! (escape && hasSomethingToCancel()))
        return false;

    // Placed after the refusals, so a key that goes elsewhere does not end a running parameter
    // gesture.
    endParameterGesture();
    if (isPlain (key, juce::KeyPress::F1Key))
    {
        if (findModuleById (state.patch, primarySelection) == nullptr)
            return false;
        openModuleHelp (primarySelection);
        return true;
    }
    if (escape)
        return pressEscape();
    if (deleteKey)
    {
        deleteSelection();
        return true;
    }
    if (selectAll)
    {
        // Refreshed first, so modules just added to the document are selected too.
        takeStateCopy();
        selection.clear();
        for (const auto& module : state.patch.modules)
            selection.insert (module.id);
        primarySelection = selection.empty() ? 0 : *selection.begin();
        selectedCable = -1;
        announceSelection();
        repaint();
        return true;
    }
    // Reached only in the standalone program: in a host, the keys let through above have all
    // returned by now.
    return runShortcut (key);
}

// Matches the Ctrl shortcuts and plain F for zoom to fit. The zoom-in key is accepted as '=' or
// '+', with or without Shift, because layouts report it differently.
bool PatchCanvas::runShortcut (const juce::KeyPress& key)
{
    // A separate copy of the ids, so an action may change `selection` while it works through them.
    const std::vector<int32_t> selected (selection.begin(), selection.end());
    if (is (key, 'd', false, true))
        duplicateSelection();
    else if (is (key, 'x', false, true))
    {
        // With nothing selected the key is still consumed.
        if (! selected.empty())
            removeModules (selected, true);
    }
    else if (is (key, 'c', false, true))
        copyModules (selected);
    else if (is (key, 'v', false, true))
        pasteModules();
    else if (is (key, 'z', false, true))
        document.undo();
    else if (is (key, 'z', true, true) || is (key, 'y', false, true))
        document.redo();
    else if (is (key, 'a', true, true))
    {
        clearSelection();
        repaint();
    }
    else if (is (key, 'g', false, true))
        groupSelectedModules();
    else if (is (key, 'g', true, true))
    {
        document.ungroupModules (selected);
        // The document was changed directly, so the canvas's copy has to be refreshed before
        // drawing.
        takeStateCopy();
        repaint();
    }
    else if (is (key, '=', false, true) || is (key, '+', false, true) || is (key, '=', true, true)
             || is (key, '+', true, true))
        zoomBy (zoomInStep);
    else if (is (key, '-', false, true))
        zoomBy (zoomOutStep);
    else if (is (key, '0', false, true))
        setZoomAround (1.0f, getLocalBounds().toFloat().getCentre());
    else if (isPlain (key, 'f') || is (key, 'f', false, true))
        zoomToFit (true);
    else
        return false;
    return true;
}

// Tells `keyPressed` whether Escape has work to do here inside a plug-in host. A new kind of
// interaction must be added to this list, or its Escape goes to the host. A mere selection is not
// on it, so Escape does not clear one there.
bool PatchCanvas::hasSomethingToCancel() const
{
    const auto& i = interaction;
    return isModuleHelpShown() || isSuggestionPreviewOn() || cablePicker->isOpenAndIdle() || i.deferredPress
           || i.deferredCableTouch || i.pendingModuleMenu || i.dragModuleId != 0 || i.moveArmed
           || i.movingModules || i.lassoActive || i.dragSource || ! autoPatchPlan.empty() || dragActive
           || i.resizeModuleId != 0 || i.resizingGroupId != 0 || i.movingGroupId != 0 || i.panningView
           || i.zoomPressActive || i.granularDrag.active || i.transactionOpen || i.hoverTarget
           || parameterGesture.gestureModule != 0 || controls.noteLearn || controls.pressedControl >= 0
           || surfaces.puck.grabbed || surfaces.isValueDragActive();
}

// Cancels one layer per press: the cable picker, then a suggestion preview, then module help, and
// last the running interaction together with the selection. Note learning ends on every press.
bool PatchCanvas::pressEscape()
{
    auto& i = interaction;
    cancelNoteLearn();
    if (cablePicker->isOpenAndIdle())
    {
        cablePicker->beginClose();
        return true;
    }
    if (isSuggestionPreviewOn())
    {
        setSuggestionPreview (false);
        return true;
    }
    i.pendingModuleMenu.reset();

    // During a cable drag or a lasso the help panel stays open and Escape cancels the drag
    // instead.
    if (! i.dragSource && ! i.lassoActive && isModuleHelpShown())
    {
        auto& panel = getModuleHelpPanel();
        if (helpPreview && panel.onEndPreview)
            panel.onEndPreview (false);
        else if (panel.onClose)
            panel.onClose();
        else
            return false;
        return true;
    }

    i.deferredPress.reset();
    i.deferredPressAction = nullptr;
    if (i.lassoActive)
    {
        // Copied before `endLasso`, then put back, so the selection returns to what it was when
        // the lasso began.
        const auto before = i.lassoStartSelection;
        endLasso();
        selection = before;
        primarySelection = selection.empty() ? 0 : *selection.begin();
        setMouseCursor (juce::MouseCursor::NormalCursor);
    }
    else
    {
        if (dragActive)
        {
            // A module dragged in from the browser stays unpatched until the next drag enters.
            autoPatchSuppressed = true;
            // Plans again with suppression on; `clearAutoPatchPlan` then removes any plan that is
            // left.
            planAutoPatch (plannedModule, true);
        }
        clearAutoPatchPlan();
        endInteraction();
        cancelCableDrag();
        i.hoverTarget.reset();
        clearSelection();
    }
    repaint();
    return true;
}
} // namespace nodewharf
