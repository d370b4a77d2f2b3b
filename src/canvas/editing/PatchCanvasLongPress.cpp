/*
 * Turns a touch held in place into a context menu or a change of tool. `checkLongPress` compares
 * the time with the hold deadline, finds what lies under the finger and returns a menu with its
 * position. A module's menu is different: it is only noted as pending, and `releaseLongPress`
 * shows it once the finger lifts. `resetTouchState` clears what both share.
 */
#include "canvas/PatchCanvas.h"
#include "canvas/editing/CablePicker.h"
#include "canvas/editing/MenuPresentation.h"

#include "document/RecordHelpers.h"

namespace nodewharf
{
namespace
{
// A menu made of separators alone counts as empty and is not shown.
bool holdsAnItem (const juce::PopupMenu& menu)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            return true;
    return false;
}
} // namespace

void showMenuAt (juce::Component& target, juce::Point<float> point, juce::PopupMenu menu, int itemHeight)
{
    auto* top = target.getTopLevelComponent();
    // A zero-size target area at the touch point makes the menu open there instead of beside the
    // whole component.
    const auto screen = target.localPointToGlobal (point.roundToInt());
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withTargetComponent (&target)
                            .withParentComponent (top)
                            .withTargetScreenArea ({ screen.x, screen.y, 0, 0 })
                            .withStandardItemHeight (itemHeight));
}

bool PatchCanvas::isEmptyBackgroundAt (juce::Point<float> point)
{
    return moduleIdAt (point) == 0 && ! socketAt (point, std::nullopt) && cableAt (point) < 0
           && groupAt (point) == 0;
}

void PatchCanvas::resetTouchState()
{
    auto& i = interaction;
    i.pinchTracker.reset();
    i.gestureTouchIndex = -1;
    i.deferredPress.reset();
    i.pendingModuleMenu.reset();
    i.deferredPressAction = nullptr;
    cancelCableDrag();
    cancelNoteLearn();
    repaint();
}

// Returns a menu to present, or nothing if the hold is not due, was handled on the spot or waits
// for release.
std::optional<std::pair<juce::Point<float>, juce::PopupMenu>> PatchCanvas::checkLongPress (double nowMs)
{
    auto& i = interaction;
    if (nowMs < i.holdDeadlineMs || ! (i.deferredCableTouch || i.deferredPress) || isInteractionStale())
        return std::nullopt;
    // A finger held on an idle cable picker waits for its drag or its release.
    if (i.deferredPress && cablePicker->isOpenAndIdle())
        return std::nullopt;

    // A touch on a cable end takes priority over a deferred press if both are waiting.
    const auto point = i.deferredCableTouch ? i.deferredCableTouch->position : i.deferredPress->position;
    if (! i.deferredCableTouch && isEmptyBackgroundAt (point))
    {
        // The zoom tool (2) stays in force unless it is only overlaid by temporary selection;
        // every other tool gives way to selection.
        if (temporarySelectionTool || workspaceTool != 2)
        {
            setWorkspaceTool (1);
            announce (
                "Selection: drag on the background to select modules, or tap modules to add or remove them. "
                "Double-tap the background to search.");
        }
        replayDeferredPress();
        return std::nullopt;
    }
    i.longPressFired = true;
    cancelNoteLearn();
    i.lastPointerPosition = point;

    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());
    const auto socket = socketAt (point, std::nullopt);
    // Built only with the hand tool and away from sockets, then used below if it holds an item.
    auto parameterMenu = ! socket && isHandTool() ? showParameterMenu (point) : juce::PopupMenu();
    if (socket)
    {
        // A menu header holds one line.
        menu.addSectionHeader (socketDescription (*socket).replace ("\n", " | "));
        // The menu outlives this call, so the action fetches the canvas again when chosen and
        // checks the cable lock once more, as cables may have been locked meanwhile.
        const auto guard = wrapGuardedAction ({ socket->moduleId }, state);
        const auto target = *socket;
        menu.addItem ("Disconnect", ! cablesLocked, false,
                      [guard, target]
                      {
                          if (auto* canvas = guard(); canvas != nullptr && ! canvas->areCablesLocked())
                              canvas->getDocument().disconnectSocket (target);
                      });
    }
    else if (holdsAnItem (parameterMenu))
    {
        menu = std::move (parameterMenu);
    }
    else if (const auto cable = cableAt (point); cable >= 0)
    {
        // The cable is copied rather than remembered by index, since indexes can shift before the
        // item is chosen.
        const auto record = state.patch.cables[(size_t) cable];
        const auto guard = wrapGuardedAction ({ record.from.moduleId, record.to.moduleId }, state);
        menu.addItem ("Disconnect", ! cablesLocked, false,
                      [guard, record]
                      {
                          if (auto* canvas = guard(); canvas != nullptr && ! canvas->areCablesLocked())
                              canvas->getDocument().removeCable (record);
                      });
    }
    else if (const auto moduleId = moduleIdAt (point); moduleId != 0)
    {
        // Returns without `resetTouchState`, which would erase this pending menu. The generation
        // lets the release notice an edit made in between.
        i.pendingModuleMenu =
            CanvasInteraction::PendingModuleMenu { point, moduleId, document.getGeneration() };
        i.deferredPress.reset();
        cancelCableDrag();
        repaint();
        return std::nullopt;
    }
    else if (const auto groupId = groupAt (point); groupId != 0)
    {
        menu = showGroupMenu (groupId);
    }
    // The touch ends here even when no menu results, so the finger does not go on to drag
    // something.
    resetTouchState();
    if (! holdsAnItem (menu))
        return std::nullopt;
    return std::make_pair (point, std::move (menu));
}

void PatchCanvas::releaseLongPress()
{
    auto& i = interaction;
    // Taken out at once, so one hold can open the menu only once.
    const auto pending = std::exchange (i.pendingModuleMenu, std::nullopt);
    // Any document change since the hold drops the menu, because it may no longer fit the module.
    if (! pending || pending->generation != document.getGeneration())
        return;
    takeStateCopy();
    if (findModuleById (state.patch, pending->moduleId) == nullptr)
        return;
    // Holding a module that is already selected keeps the whole selection; holding another selects
    // that one alone.
    if (selection.count (pending->moduleId) == 0)
        selectOnlyModule (pending->moduleId);
    repaint();
    presentMenu (pending->point, showModuleMenu (pending->moduleId), touchMenuItemHeight);
}
} // namespace nodewharf
