/*
 * Copies, pastes, duplicates and removes modules, and keeps the selection in step with the result.
 * Modules travel as text through the system clipboard, while the canvas remembers the last pasted
 * text and offset so that repeated pastes cascade. Removal captures a guard over the modules it
 * names and then runs at once, after a confirmation or after a question about reconnecting; the
 * guard decides at that moment whether it may still act.
 */
#include "canvas/PatchCanvas.h"

#include "framework/platform/TextClipboard.h"
#include "kit/painting/MenuIcons.h"
#include "kit/widgets/MessageBoxWindow.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
// Added for each repeat of the same paste: the second copy lies 32 units from the first on both
// axes, the third 64.
const juce::Point<float> cascadeStep { 32.0f, 32.0f };
const char* const couldNotAdd = "Could not add modules. Check patch size and canvas limits.";
constexpr int cancelResult = 0, removeAllResult = 1;
} // namespace

// Returns true only when the clipboard holds the new text. A cut depends on this before it removes
// anything.
bool PatchCanvas::copyModules (const std::vector<int32_t>& ids)
{
    const auto fragment = document.extractSubgraph (ids, false);
    if (fragment.modules.empty())
        return false;

    const auto text = writeModuleClipboardText (fragment);
    auto& board = torvel::getTextClipboard();
    board.copyText (text);
    // Reading the text back is how a failed write is noticed.
    if (board.getText() != text)
    {
        announce ("Could not copy modules to the clipboard.");
        return false;
    }
    // Ends the cascade, so the first paste after a copy is centred even if its text equals the
    // last one pasted.
    clipboard.lastPastedClipboardText.clear();
    announce (juce::String ((int) fragment.modules.size()) + " modules copied.");
    return true;
}

void PatchCanvas::pasteModules()
{
    const auto text = torvel::getTextClipboard().getText();
    juce::String error;
    const auto read = readModuleClipboardText (text, error);
    if (! read)
    {
        if (error.isNotEmpty())
            announce (error);
        return;
    }
    if (read->patch.modules.empty())
        return;

    takeStateCopy();
    const auto offset =
        text == clipboard.lastPastedClipboardText
            ? clipboard.lastPasteOffset + cascadeStep
            : gridOffsetCentring (boundsOfModuleRecords (read->patch), centreBelowTopBar(), getView());
    const auto result = document.insertSubgraph (read->patch, offset, false);
    if (result.moduleIds.empty())
    {
        announce (couldNotAdd);
        return;
    }
    selectModules (result.moduleIds);
    // Recorded only after modules were added, so a refused paste does not advance the cascade.
    clipboard.lastPastedClipboardText = text;
    clipboard.lastPasteOffset = offset;
}

juce::Point<float> PatchCanvas::centreBelowTopBar() const
{
    const auto width = (float) getWidth(), height = (float) getHeight(), top = (float) reservedHeight;
    // With a height of 600 and 40 reserved, y is 40 + 560 / 2 = 320. A view shorter than the
    // reserved strip gives the strip's lower edge.
    return { width / 2.0f, top + std::max (height - top, 0.0f) / 2.0f };
}

// The list must not be empty, since its first id becomes the primary selection.
void PatchCanvas::selectModules (const std::vector<int32_t>& ids)
{
    if (interaction.lassoActive)
        endLasso();
    selection = std::set<int32_t> (ids.begin(), ids.end());
    primarySelection = ids.front();
    selectedCable = -1;
    takeStateCopy();
    repaint();
}

void PatchCanvas::selectAddedModules (const std::vector<int32_t>& ids)
{
    if (ids.empty())
        announce (couldNotAdd);
    else
        selectModules (ids);
}

void PatchCanvas::clearSelection()
{
    if (interaction.lassoActive)
        endLasso();
    primarySelection = 0;
    selection.clear();
    selectedCable = -1;
}

void PatchCanvas::duplicateSelection()
{
    if (! selection.empty())
        selectAddedModules (document.duplicateModules ({ selection.begin(), selection.end() }));
}

void PatchCanvas::deleteSelection()
{
    // Modules come before a cable: the selected cable is looked at only when no module is
    // selected.
    if (! selection.empty())
    {
        removeModules ({ selection.begin(), selection.end() }, false);
        return;
    }
    if (selectedCable >= 0 && cablesLocked)
        return;
    if (selectedCable >= 0 && selectedCable < (int) state.patch.cables.size())
        document.removeCable (state.patch.cables[(size_t) selectedCable]);
    clearSelection();
    takeStateCopy();
    repaint();
}

void PatchCanvas::removeModules (std::vector<int32_t> ids, bool cut)
{
    if (clipboard.removeAllConfirmation != nullptr)
        return;
    // Duplicates would upset the size comparison below: { 3, 3 } in a rack of two modules would
    // pass for the whole rack.
    std::sort (ids.begin(), ids.end());
    ids.erase (std::unique (ids.begin(), ids.end()), ids.end());

    bool removesAll = false, reconnectPossible = false;
    std::function<PatchCanvas*()> guard;
    {
        // Held across the copy, the cable check and the guard, so that the three describe the same
        // document.
        const juce::ScopedLock hold (document.getLock());
        const auto current = document.copyState();
        const auto& modules = current.patch.modules;
        removesAll = ids.size() >= 2 && ids.size() == modules.size()
                     && std::all_of (ids.begin(), ids.end(),
                                     [&current] (int32_t id) { return findModuleById (current.patch, id); });
        reconnectPossible = ids.size() == 1 && document.hasAutoPatchCables (ids.front());
        guard = wrapGuardedAction (ids, current);
    }

    // A cut of the whole rack copies only after the user confirms, so cancelling leaves the
    // clipboard as it was.
    const auto deferredCut = cut && removesAll;
    // May run long after this call, so it captures values and reaches the canvas only through the
    // guard. A null guard, or a deferred copy that fails, leaves the modules in place.
    auto removal = [guard, ids, deferredCut] (bool reconnect)
    {
        auto* canvas = guard();
        if (canvas == nullptr || (deferredCut && ! canvas->copyModules (ids)))
            return;
        canvas->document.removeModules (ids, reconnect);
        canvas->clearSelection();
        canvas->changeListenerCallback (nullptr);
    };

    // The other cuts copy first and stop here if that fails, so modules are not removed without
    // being on the clipboard.
    if (cut && ! removesAll && ! copyModules (ids))
        return;

    if (removesAll)
    {
        clipboard.removeAllConfirmation = std::make_unique<ui::MessageBoxWindow> (
            cut ? "Cut All Modules?" : "Remove All Modules?",
            "This will empty the rack. You can restore the patch with Nodewharf's Undo.",
            juce::MessageBoxIconType::WarningIcon, this);
        auto& question = *clipboard.removeAllConfirmation;
        question.addButton ("Cancel", cancelResult, juce::KeyPress (juce::KeyPress::escapeKey));
        question.addButton (cut ? "Cut All" : "Remove All", removeAllResult);
        question.enterModalState (
            isCanvasShowing(),
            juce::ModalCallbackFunction::create (
                [safe = juce::Component::SafePointer<PatchCanvas> (this),
                 window = juce::Component::SafePointer<juce::Component> (&question), removal] (int result)
                {
                    if (safe == nullptr || window == nullptr)
                        return;
                    // Released before the removal. While this pointer is set, removeModules
                    // returns at once, so leaving it would block later removals.
                    safe->clipboard.removeAllConfirmation.reset();
                    if (result == removeAllResult)
                        removal (false);
                    // Tested again because the removal has run since the first check.
                    if (safe != nullptr && safe->isCanvasShowing())
                        safe->grabKeyboardFocus();
                }));
        return;
    }

    if (reconnectPossible && onAskRemovalReconnect)
    {
        if (interaction.pointerIsTouch)
            resetTouchState();
        onAskRemovalReconnect (removal);
        return;
    }
    removal (false);
}

void PatchCanvas::addClipboardItems (juce::PopupMenu& menu)
{
    // Ids and guard are taken when the menu is built, so Cut and Copy act on the modules selected
    // then, even if the selection changes while it is open. Paste names no modules and needs only
    // a living canvas.
    const std::vector<int32_t> ids (selection.begin(), selection.end());
    const auto guard = wrapGuardedAction (ids, state);
    const auto any = ! ids.empty();
    ui::addIconMenuItem (
        menu, "Cut", ui::cut,
        [guard, ids]
        {
            if (auto* canvas = guard())
                canvas->removeModules (ids, true);
        },
        any);
    ui::addIconMenuItem (
        menu, "Copy", ui::copy,
        [guard, ids]
        {
            if (auto* canvas = guard())
                canvas->copyModules (ids);
        },
        any);
    ui::addIconMenuItem (menu, "Paste", ui::paste,
                         [safe = juce::Component::SafePointer<PatchCanvas> (this)]
                         {
                             if (safe != nullptr)
                                 safe->pasteModules();
                         });
}
} // namespace nodewharf
