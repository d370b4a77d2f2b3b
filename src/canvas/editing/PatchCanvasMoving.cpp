/*
 * Turns pointer presses, drags and releases on modules, groups and the background into selection,
 * moves, resizes, panning and menus. A press decides what the gesture will be and stores that in
 * the shared interaction record, together with the starting position or size; later events work
 * from those starting values, so rounding never adds up over a drag. Screen travel is divided by
 * the zoom before it reaches the document. Edits made during a drag run inside a transaction
 * opened at its start, and state is copied again after them. Modules sized by a count are the
 * exception: they show a preview and change on release.
 */
#include "canvas/PatchCanvas.h"

#include "canvas/TextSizeButtons.h"
#include "canvas/editing/MenuPresentation.h"

#include "canvas/drawing/ModuleFrame.h"
#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/ResizableModules.h"
#include "hosting/HostedPlugin.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr float grid = 16.0f;
// Distances a pointer may wander before a press becomes a drag. Touch gets more room than the
// mouse, and group frames less.
constexpr float moveSlop = 4.0f, touchMoveSlop = 6.0f, frameSlop = 3.0f;
constexpr float headerHeight = 37.0f, closeBoxWidth = 28.0f, closeButtonOffset = 26.0f;
// The margin is the difference between the frame width of a bounce pad module and its pad size.
constexpr float bouncePadMargin = 28.0f, bouncePadMin = 196.0f, bouncePadMax = 772.0f;
/** A Host frame around its plug-in's editor: the editor plus these margins, inside these limits. */
constexpr float hostMarginWidth = 32.0f, hostMarginHeight = 197.0f;
// Limits for the editor itself, without the margins. They allow frames from 704 by 250 to 1600 by
// 1200.
constexpr float hostEditorMinHeight = 53.0f, hostEditorMinWidth = 672.0f;
constexpr float hostEditorMaxHeight = 1003.0f, hostEditorMaxWidth = 1568.0f;
constexpr float zoomStep = 1.2f, zoomOutStep = 0.8333333f;

// Rounds to the nearest multiple of 16, with halves going away from zero: 23 gives 16, 24 gives 32
// and -24 gives -32.
float snapped (float v)
{
    return std::round (v / grid) * grid;
}

// A minimized module has no resize corner. Otherwise Host modules, freely sized kinds and kinds
// with a list of allowed counts have one.
bool hasFrameResizeCorner (const ModuleRecord& module)
{
    return ! module.minimized
           && (module.kind == kind::host || isFreelyResizedKind (module.kind)
               || ! getAllowedCounts (module.kind).empty());
}

/** The Host frame that keeps the editor's aspect nearest to the dragged size. */
juce::Point<float> hostFrameForDrag (juce::Point<float> dragged, float g, float h)
{
    // Projects the dragged size onto the line of the editor's aspect, which gives the closest
    // scale. For an editor of 800 by 400 and a frame dragged to 1032 by 797, s is (1000 * 800 +
    // 600 * 400) / 800000 = 1.3, so the frame becomes 1072 by 717. Both g and h must be above
    // zero; the caller checks that.
    auto s = ((dragged.x - hostMarginWidth) * g + (dragged.y - hostMarginHeight) * h) / (g * g + h * h);
    auto lo = std::max (hostEditorMinHeight / h, hostEditorMinWidth / g);
    const auto hi = std::min (hostEditorMaxHeight / h, hostEditorMaxWidth / g);
    // With a very long or tall editor no scale meets both the minimum and the maximum. The minimum
    // then gives way: for 100 by 1000, lo falls from 6.72 to 0.053 while hi stays at 1.003.
    if (lo > hi)
        lo = std::min (hostEditorMinHeight / h, hostEditorMinWidth / g);
    if (s < lo)
        s = lo;
    else if (s > hi)
        s = hi;
    return { s * g + hostMarginWidth, s * h + hostMarginHeight };
}
} // namespace

void PatchCanvas::beginViewPan()
{
    interaction.panningView = true;
    // Panning is measured from this starting pan, not from the previous event.
    interaction.panAtPress = { state.panX, state.panY };
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

// Tests the small targets of a module in a fixed order and returns true as soon as one takes the
// press, so where two overlap the earlier one wins. False leaves the press to other handling.
bool PatchCanvas::pressFaceButtonsAndCorners (const CanvasPointerEvent& event, const ModuleRecord& module)
{
    auto& i = interaction;
    const auto local = toModuleLocal (event.position, module);
    const auto id = module.id;
    const auto name = moduleTitleText (module);

    if (getHeaderButtonBounds (module).contains (local))
    {
        // A visualizer showing only its graph counts as reduced too, so the same button brings it
        // back. The value is also kept for the spoken message, which describes the change from the
        // earlier state.
        const auto reduced =
            module.minimized || (module.kind == kind::visualizer && module.visualizerGraphOnly);
        const auto showsGraphOnly = module.kind == kind::visualizer && ! reduced;
        document.setModuleMinimized (id, ! reduced);
        takeStateCopy();
        announce (name + (reduced ? " restored." : showsGraphOnly ? " showing graph only." : " minimized."));
        return true;
    }
    const auto bypass = getHeaderCornerButtonBounds (module);
    if (module.kind != kind::text && bypass.contains (local))
    {
        document.setModuleBypassed (id, ! module.bypassed);
        takeStateCopy();
        announce (name + (module.bypassed ? " enabled." : " bypassed."));
        return true;
    }
    // The close button has the size of the bypass button and sits 26 units to its right. It is
    // tested for text modules as well, although they have no bypass button.
    if (bypass.translated (closeButtonOffset, 0.0f).contains (local))
    {
        // Cleared before the removal, so the interaction no longer names a module that is about to
        // go.
        i.dragModuleId = 0;
        removeModules ({ id }, false);
        return true;
    }
    // Takes only a plain left press or a touch, and stays out of the way while a cable is being
    // dragged.
    if (const auto step = textSizeButtonAt (module, local);
        step != 0 && (event.mods.isLeftButtonDown() || event.isTouch) && ! event.mods.isCommandDown()
        && ! i.dragSource)
    {
        // The document keeps the size within its limits; the copy re-places the notes editor.
        document.setNotesFontSize (id, module.notesFontSize + step);
        takeStateCopy();
        return true;
    }
    // Face buttons
    if (pressFaceButtons (module, local))
        return true;
    if (hasFrameResizeCorner (module) && getResizeCornerBounds (module).contains (local))
    {
        const auto size = getModuleSize (module);
        i.dragModuleId = i.resizeModuleId = id;
        i.resizePreviewCount = 0;
        i.resizeStartSize = { size.width, size.height };
        // Freely sized kinds change the document during the drag, so they need an open
        // transaction. Kinds with allowed counts only preview and are changed once, on release.
        if (getAllowedCounts (module.kind).empty())
        {
            document.beginTransaction();
            i.transactionOpen = true;
            if (event.isTouch)
                i.gestureTouchIndex = event.sourceIndex;
        }
        selectModuleOnPress (id);
        setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);
        return true;
    }
    return pressMixerModeButton (module, local);
}

// Settles what a press on a module body means. The order matters: selection comes before the
// context menu, so that menu is built with the new selection, and face surfaces and controls get
// their chance before a move is armed.
void PatchCanvas::pressModule (const CanvasPointerEvent& event, const ModuleRecord& module, int cableIndex)
{
    auto& i = interaction;
    const auto& mods = event.mods;
    const auto local = toModuleLocal (event.position, module);
    // The right-hand 28 units of the 37-unit header. A command press there does not toggle the
    // selection and goes on to the steps below.
    const auto onCloseBox = local.y < headerHeight && local.x > getModuleSize (module).width - closeBoxWidth;
    if (mods.isCommandDown() && ! mods.isRightButtonDown() && ! onCloseBox)
    {
        const auto id = module.id;
        runPressAction ([this, id] { toggleModuleSelection (id); });
        return;
    }

    const auto plainHand = (mods.isLeftButtonDown() || event.isTouch) && ! mods.isRightButtonDown()
                           && ! mods.isCommandDown() && isHandTool();
    i.dragModuleId = module.id;
    i.moduleClickArmed = plainHand && ! i.dragSource;
    // When a cable lies under the pointer, the press may be meant for it, so the module is not
    // selected yet. startArmedMove makes up for that if the press turns into a drag.
    if (plainHand && cableIndex >= 0)
        i.pendingCableClick = state.patch.cables[(size_t) cableIndex];
    else
        selectModuleOnPress (module.id);
    if (mods.isRightButtonDown())
    {
        openModuleContextMenu (event.position, module);
        return;
    }
    // Face surfaces: a cable over the surface is not clicked by its gesture.
    if (pressFaceSurface (event, module, local))
    {
        i.pendingCableClick.reset();
        return;
    }
    if (pressControl (event, module))
        return;
    // Arming does not move anything; startArmedMove waits until the pointer has left the slop.
    // With another tool or button the drag pans the view instead.
    if (plainHand)
        i.moveArmed = true;
    else if (! mods.isRightButtonDown())
        beginViewPan();
}

void PatchCanvas::pressBackground (const CanvasPointerEvent& event)
{
    auto& i = interaction;
    const auto& mods = event.mods;
    const auto groupId = groupAt (event.position);
    if (mods.isRightButtonDown())
    {
        // A right press on empty canvas starts a lasso, while one on a group opens that group's
        // menu.
        if (groupId == 0)
            beginLasso (event);
        else
            presentMenu (event.position, showGroupMenu (groupId), pointerMenuItemHeight);
        return;
    }
    if (mods.isCommandDown())
    {
        if (isHandTool())
            beginLasso (event);
        return;
    }
    if (const auto* group = groupId != 0 ? findGroupById (state.patch, groupId) : nullptr)
    {
        cancelCableDrag();
        // Copied so that the action below has its own list and does not depend on the group record
        // in state.patch.
        const auto members = group->members;
        runPressAction (
            [this, groupId, members]
            {
                // The group is looked up again when the action runs, since it may have been
                // removed by then.
                if (findGroupById (state.patch, groupId) == nullptr)
                    return;
                selection = std::set<int32_t> (members.begin(), members.end());
                primarySelection = members.empty() ? 0 : members.front();
                selectedCable = -1;
                repaint();
            });
        i.groupStartBounds = { group->x, group->y, group->width, group->height };
        i.groupResizeZone = groupResizeZoneAt (groupId, event.position).getZoneFlags();
        // Zone flags of zero mean the press was not on an edge or corner, so the whole group moves
        // together with its members. Otherwise just the panel is resized and the modules stay
        // where they are.
        if (i.groupResizeZone != 0)
        {
            i.resizingGroupId = groupId;
            setMouseCursor (juce::ResizableBorderComponent::Zone (i.groupResizeZone).getMouseCursor());
            announce ("Drag panel edges or corners to resize. Modules stay in place.");
        }
        else
        {
            i.movingGroupId = groupId;
            // Starting positions let each drag event place the members from the beginning of the
            // gesture.
            for (const auto member : members)
                if (const auto* module = findModuleById (state.patch, member))
                    i.moveStartPositions[member] = { module->x, module->y };
            setMouseCursor (juce::MouseCursor::DraggingHandCursor);
        }
        document.beginTransaction();
        i.transactionOpen = true;
        return;
    }
    if (isHandTool())
    {
        beginViewPan();
        // A press with a modifier key held can still pan, but does not count as a click on the
        // background.
        i.backgroundClick = ! mods.isAnyModifierKeyDown();
    }
}

void PatchCanvas::pressZoomTool (const CanvasPointerEvent& event)
{
    auto& i = interaction;
    cancelCableDrag();
    i.zoomPressActive = true;
    const auto doubleTap = event.isTouch && event.clicks >= 2;
    // Right button, Alt or a double tap zooms out; other presses zoom in.
    i.zoomPressOut = event.mods.isRightButtonDown() || event.mods.isAltDown() || doubleTap;
    // The second tap of a double tap keeps the zoom recorded by the first, so the gesture still
    // starts from the view before both taps.
    if (! doubleTap)
        i.zoomPressStartZoom = state.zoom;
}

bool PatchCanvas::startArmedMove (const CanvasPointerEvent& event)
{
    auto& i = interaction;
    const auto slop = i.pointerIsTouch ? touchPixels (touchMoveSlop) : moveSlop;
    // Movement up to and including the slop still counts as a click, and the move stays armed for
    // the next event.
    if (event.position.getDistanceFrom (i.pressPosition) <= slop)
        return false;
    const auto* module = findModuleById (state.patch, i.dragModuleId);
    // Disarmed even if the module has vanished, so later events do not try again.
    i.moveArmed = i.titlePressed = false;
    if (module == nullptr)
        return false;
    // The drag shows that the press was not meant for the cable. Its click is dropped, and the
    // module gets the selection that pressModule held back.
    if (i.pendingCableClick)
    {
        i.pendingCableClick.reset();
        selectModuleOnPress (module->id);
    }
    cancelCableDrag();
    clearAutoPatchPlan();
    autoPatchSuppressed = false;
    i.movingModules = true;
    i.dragStartPosition = { module->x, module->y };
    i.moveStartPositions.clear();
    i.moveStartPositions[module->id] = i.dragStartPosition;
    // The whole selection moves if the dragged module is part of it; otherwise that module moves
    // alone.
    if (selection.count (module->id) != 0)
        for (const auto id : selection)
            if (const auto* selected = findModuleById (state.patch, id))
                i.moveStartPositions[id] = { selected->x, selected->y };
    document.beginTransaction();
    i.transactionOpen = true;
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    return true;
}

void PatchCanvas::dragModules (const CanvasPointerEvent& event)
{
    const auto& i = interaction;
    const auto start = i.dragStartPosition;
    const auto travel = (event.position - i.pressPosition) / state.zoom;
    // Snaps the dragged module's position, not the travel, so it lands on the grid even from an
    // odd start. From x 21 with a travel of 20, 41 snaps to 48 and delta is 27. The other modules
    // move by the same 27 and keep their distances.
    const juce::Point<float> delta (snapped (travel.x + start.x) - start.x,
                                    snapped (travel.y + start.y) - start.y);
    document.moveModules (i.moveStartPositions, delta);
    takeStateCopy();
}

void PatchCanvas::dragGroup (const CanvasPointerEvent& event)
{
    auto& i = interaction;
    if (event.position.getDistanceFrom (i.pressPosition) <= frameSlop)
        return;
    const auto travel = (event.position - i.pressPosition) / state.zoom;
    // Here the travel itself is snapped, so a group that starts off the grid keeps its offset.
    const juce::Point<float> delta (snapped (travel.x), snapped (travel.y));
    if (i.movingGroupId != 0)
    {
        document.moveGroup (i.movingGroupId, i.groupStartBounds, i.moveStartPositions, delta);
        takeStateCopy();
        return;
    }
    const auto b = i.groupStartBounds;
    auto x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    const auto zone = i.groupResizeZone;
    using Zone = juce::ResizableBorderComponent::Zone;
    // The right edge stays fixed and the left edge can reach it but not pass it. With x 100 and
    // width 200, a delta of 48 gives x 148 and width 152; a delta of 240 stops at x 300 and width
    // 0. The top edge works in the same way.
    if ((zone & Zone::left) != 0)
    {
        x = std::min (b.getX() + delta.x, b.getRight());
        w = std::max (b.getRight() - x, 0.0f);
    }
    if ((zone & Zone::right) != 0)
        w = std::max (w + delta.x, 0.0f);
    if ((zone & Zone::top) != 0)
    {
        y = std::min (b.getY() + delta.y, b.getBottom());
        h = std::max (b.getBottom() - y, 0.0f);
    }
    if ((zone & Zone::bottom) != 0)
        h = std::max (h + delta.y, 0.0f);
    juce::Rectangle<float> frame (x, y, w, h);
    document.setGroupBounds (i.resizingGroupId, frame);
    takeStateCopy();
}

void PatchCanvas::resizeBouncePad (juce::Point<float> point)
{
    const auto& i = interaction;
    const auto* module = findModuleById (state.patch, i.resizeModuleId);
    if (module == nullptr)
        return;
    const auto travel = (point - i.pressPosition) / state.zoom;
    // The pad is square, so the travel in x and y is averaged and rounded to 16. A travel of 40
    // and 24 adds 32; with a starting frame width of 300 the pad goes from 272 to 304.
    const auto size = juce::jlimit (bouncePadMin, bouncePadMax,
                                    grid * std::round ((travel.x + travel.y) / (2.0f * grid))
                                        + (i.resizeStartSize.x - bouncePadMargin));
    // A NaN passes through jlimit, because every comparison with it is false, so it is stopped
    // here. An unchanged size makes no edit.
    if (std::isfinite (size) && size != module->padSize)
        document.setBouncePadSize (module->id, size);
    takeStateCopy();
    repaint();
}

void PatchCanvas::dragResize (const CanvasPointerEvent& event)
{
    auto& i = interaction;
    const auto* module = findModuleById (state.patch, i.resizeModuleId);
    if (module == nullptr)
        return;
    const auto id = module->id;
    const auto start = i.resizeStartSize;
    const auto travel = (event.position - i.pressPosition) / state.zoom;
    switch (module->kind)
    {
        case kind::bouncePad:
            resizeBouncePad (event.position);
            return;
        case kind::cvShaper:
            // Only the travel is snapped, so a size that starts off the grid stays off it. The
            // text case below snaps the resulting size instead.
            document.resizeCvShaper (id, start.x + snapped (travel.x), start.y + snapped (travel.y));
            break;
        case kind::text:
        {
            const auto rounded = (event.position.roundToInt().toFloat() - i.pressPosition) / state.zoom;
            const auto w = juce::jlimit (textSizeLimits.minWidth, textSizeLimits.maxWidth,
                                         snapped (start.x + rounded.x));
            const auto h = juce::jlimit (textSizeLimits.minHeight, textSizeLimits.maxHeight,
                                         snapped (start.y + rounded.y));
            if (std::isfinite (w) && std::isfinite (h) && (w != module->textWidth || h != module->textHeight))
                document.resizeTextModule (id, w, h);
            break;
        }
        case kind::host:
        {
            juce::Point<float> frame (start.x + snapped (travel.x), start.y + snapped (travel.y));
            // With an editor of known size the frame follows its aspect; without one, width and
            // height are dragged freely. The limits below apply in both cases.
            if (module->hostedPlugin != nullptr)
                if (const auto editor = module->hostedPlugin->getEditorSize();
                    editor.width > 0 && editor.height > 0)
                    frame = hostFrameForDrag (frame, (float) editor.width, (float) editor.height);
            const auto w = juce::jlimit (hostSizeLimits.minWidth, hostSizeLimits.maxWidth, frame.x);
            const auto h = juce::jlimit (hostSizeLimits.minHeight, hostSizeLimits.maxHeight, frame.y);
            if (std::isfinite (w) && std::isfinite (h) && (w != module->hostWidth || h != module->hostHeight))
                document.resizeHostModule (id, w, h);
            break;
        }
        default:
            if (event.position != i.pressPosition)
            {
                // Kinds with allowed counts change nothing in the document here. A repaint is
                // needed only when the pointer reaches another count.
                const auto count = countForResizeDrag (*module, start + travel);
                if (count != i.resizePreviewCount)
                {
                    i.resizePreviewCount = count;
                    repaint();
                }
            }
            return;
    }
    takeStateCopy();
    repaint();
}

// Returns false when no resize was under way, so the release can be handled elsewhere.
bool PatchCanvas::releaseResize (const CanvasPointerEvent& event)
{
    auto& i = interaction;
    if (i.resizeModuleId == 0)
        return false;
    const auto* module = findModuleById (state.patch, i.resizeModuleId);
    if (module == nullptr || getAllowedCounts (module->kind).empty())
    {
        // These two kinds take the release position as a last drag step, so the final size does
        // not lag behind the pointer. It must come before endInteraction, while the starting size
        // is still needed.
        if (module != nullptr && module->kind == kind::bouncePad)
            resizeBouncePad (event.position);
        else if (module != nullptr && module->kind == kind::cvShaper && event.position != i.pressPosition)
            dragResize (event);
        endInteraction();
        setMouseCursor (juce::MouseCursor::NormalCursor);
        return true;
    }
    // The record, the movement and the count are taken before endInteraction, because the code
    // after it must not depend on the interaction or on a pointer into state.patch.
    const auto record = *module;
    const auto id = module->id;
    const auto moved = event.position != i.pressPosition;
    const auto count =
        countForResizeDrag (*module, i.resizeStartSize + (event.position - i.pressPosition) / state.zoom);
    const auto hadPreview = i.resizePreviewCount != 0;
    endInteraction();
    setMouseCursor (juce::MouseCursor::NormalCursor);
    // A drag, or a press that already showed a preview, applies the count. A press and release on
    // the same spot of the corner opens the count menu instead.
    if (hadPreview || moved)
        setModuleCount (id, count);
    else if (moduleIdAt (event.position) == id
             && getResizeCornerBounds (record).contains (toModuleLocal (event.position, record)))
        presentMenu (event.position, buildCountMenu (record), touchMenuItemHeight);
    return true;
}

void PatchCanvas::setModuleCount (int32_t moduleId, int count)
{
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || count == getResizeCount (*module))
        return;
    // Pads and gate buttons are counted by their outputs, the remaining kinds by their inputs, and
    // each has its own document call. Both are told whether connected cables may be removed, which
    // is allowed only while cables are unlocked.
    const auto pads = isPadsKind (module->kind) || module->kind == kind::gateButtons;
    const auto applied = pads ? document.setPadCount (moduleId, count, ! cablesLocked)
                              : document.setModuleInputCount (moduleId, count, ! cablesLocked);
    // Refusals are announced only when the lock is on, since the message asks the user to unlock
    // the cables.
    if (! applied && cablesLocked)
        announce (pads ? "Unlock cables to remove connected outputs."
                       : "Unlock cables to remove connected inputs.");
    takeStateCopy();
    repaint();
}
} // namespace nodewharf
