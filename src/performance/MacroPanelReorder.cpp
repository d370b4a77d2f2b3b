/*
 * Reorders macro rows by pointer drag or arrow key. A press records the slot, the pointer source
 * and the grab offset; once the press is armed and the pointer has moved far enough, the row lifts
 * and the others slide aside to preview the drop. Pointer moves and a timer both feed the drop
 * target search, which works on the row positions saved at the lift and not on the animated ones.
 * Releasing puts the strips back first and then asks the document for the move, so the new order
 * comes from a refresh. Both a drop and a cancelled drag leave through endReorder.
 */
#include "performance/MacroPanel.h"

#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"
#include "performance/MacroPanelLayout.h"

namespace nodewharf
{
namespace
{
constexpr int armedTimerMs = 16, autoScrollBorder = 26, autoScrollSpeed = 10, animationMs = 140;

double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

juce::Rectangle<float> insetOutline (juce::Rectangle<int> strip)
{
    return { (float) strip.getX() + 5.75f, (float) strip.getY() + 2.75f,
             std::max (0.0f, (float) strip.getWidth() - 11.5f),
             std::max (0.0f, (float) strip.getHeight() - 5.5f) };
}
} // namespace

void MacroPanel::beginReorder (int slot, const juce::MouseEvent& e)
{
    if (! isPanelEnabled() || ! isMacroSlot (slot) || ! e.mods.isLeftButtonDown()
        || e.mods.isRightButtonDown())
        return;
    // A second pointer can't take over a running drag. A new press from the same source can, after
    // endReorder has put the old drag's rows back.
    if (dragActive && e.source != dragSource)
        return;
    endReorder();

    // Where the viewport would scroll on this drag itself, the row has to be held first so that a
    // swipe still scrolls. In `all` mode that includes the mouse.
    const auto mode = viewport.getScrollOnDragMode();
    const auto needsLongPress = mode == juce::Viewport::ScrollOnDragMode::all
                                || (mode == juce::Viewport::ScrollOnDragMode::nonHover && e.source.isTouch());
    dragSlot = slot;
    dragSource = e.source;
    // The pointer is kept in viewport coordinates, so it stays valid while the content scrolls
    // under it. The grab offset is measured within the strip and keeps the lifted copy at the same
    // place under the pointer.
    dragPosition = e.getEventRelativeTo (&viewport).getPosition();
    grabOffset = e.getEventRelativeTo (controls[(size_t) slot].get()).getPosition().y;
    rowsAtStart.startY.fill (0);
    dropTarget.reset();
    dragActive = true;
    press.press (needsLongPress, dragPosition, nowMs());
    // While the press is pending the timer serves as the long press clock; armReorder then
    // restarts it at the short interval needed for auto-scroll and animation.
    if (needsLongPress)
        startTimer ((int) reorderLongPressMs);
    else
        armReorder();
}

void MacroPanel::armReorder()
{
    // From here the drag belongs to the row, so the viewport must not start scrolling on it.
    // endReorder clears the flag again.
    grips[(size_t) dragSlot]->setViewportIgnoreDragFlag (true);
    startTimer (armedTimerMs);
    repaint (viewport.getBounds());
}

void MacroPanel::timerCallback()
{
    if (! dragActive)
        return;
    // The drag ends here without a move when its basis is gone: the panel is hidden or disabled,
    // the button was released, the viewport took the gesture, or the document has a new generation
    // and the saved rows no longer describe it.
    if (! isShowing() || ! isPanelEnabled() || ! dragSource.isDragging()
        || viewport.isCurrentlyScrollingOnDrag()
        || processor.getDocument().getGeneration() != cachedGeneration)
    {
        endReorder();
        return;
    }
    switch (press.getPhase())
    {
        case ReorderPress::Phase::pending:
            if (press.tick (nowMs()))
                armReorder();
            break;
        case ReorderPress::Phase::dragging:
        {
            const auto inside =
                juce::Rectangle<int> (std::max (0, viewport.getViewWidth()), viewport.getHeight())
                    .contains (dragPosition);
            if (inside
                && viewport.autoScroll (dragPosition.x, dragPosition.y, autoScrollBorder, autoScrollSpeed))
            {
                // Scrolling brings other rows under a pointer that hasn't moved, so the target is
                // searched again without waiting for a mouse event.
                updateDropTarget();
                repaint (viewport.getBounds());
            }
            else
            {
                updateDropTarget();
                if (animator.isAnimating())
                    repaint (viewport.getBounds());
            }
            break;
        }
        case ReorderPress::Phase::armed:
        case ReorderPress::Phase::idle:
            break;
    }
}

void MacroPanel::dragReorder (const juce::MouseEvent& e)
{
    if (! dragActive || e.source != dragSource)
        return;
    const auto p = e.getEventRelativeTo (&viewport).getPosition();
    if (press.getPhase() != ReorderPress::Phase::dragging)
    {
        switch (press.move (p))
        {
            case ReorderPress::Phase::idle:
                // Moved before the long press: the pointer scrolls the panel instead.
                endReorder();
                return;
            case ReorderPress::Phase::dragging:
                // The snapshot is taken at the moment of the lift, before the preview moves a
                // strip. Everything later in the drag is measured against these positions.
                for (size_t index = 0; index < (size_t) macroSlotCount; ++index)
                {
                    rowsAtStart.startY[index] = controls[index]->getY();
                    rowsAtStart.height[index] = controls[index]->getHeight();
                    rowsAtStart.visible[index] = controls[index]->isVisible();
                }
                rowsAtStart.order = macroOrder;
                setStripDragged (dragSlot, true);
                break;
            case ReorderPress::Phase::pending:
            case ReorderPress::Phase::armed:
                return;
        }
    }
    dragPosition = p;
    updateDropTarget();
    repaint (viewport.getBounds());
}

void MacroPanel::setStripDragged (int slot, bool dragged)
{
    auto& strip = *controls[(size_t) slot];
    // It keeps its place in the layout; the lifted copy is painted over the list instead.
    strip.setAlpha (dragged ? 0.0f : 1.0f);
    // The hidden strip and its children let the mouse through. The running drag goes on, since
    // JUCE keeps sending it to the component that was pressed.
    strip.setInterceptsMouseClicks (! dragged, ! dragged);
}

std::optional<MacroDropTarget> MacroPanel::findDropTarget (juce::Point<int> position) const
{
    const MacroReorderViewport view { std::max (0, viewport.getViewWidth()), viewport.getHeight(),
                                      viewport.getViewPositionY(), viewport.getViewHeight() };
    return findMacroDropTarget (rowsAtStart, view, position, dragSlot, grabOffset, dropTarget);
}

void MacroPanel::dropReorder (const juce::MouseEvent& e)
{
    if (! dragActive || e.source != dragSource)
        return;
    // The target comes from the release position and must be found before endReorder, which clears
    // the phase and the current target the search depends on.
    const auto target =
        press.getPhase() == ReorderPress::Phase::dragging && ! viewport.isCurrentlyScrollingOnDrag()
            ? findDropTarget (e.getEventRelativeTo (&viewport).getPosition())
            : std::nullopt;
    const auto slot = dragSlot;
    // This must come before the move: moveMacro refreshes the rows, and ending the drag afterwards
    // would set them back to their old positions.
    endReorder();
    if (target)
        moveMacro (slot, *target);
}

void MacroPanel::updateDropTarget()
{
    const auto target = findDropTarget (dragPosition);
    // An unchanged target leaves the running animations alone.
    if (target == dropTarget)
        return;
    dropTarget = target;

    const auto dragged = (size_t) dragSlot;
    const auto from = rowsAtStart.startY[dragged];
    const auto to = target ? rowsAtStart.startY[(size_t) target->slot] : from;
    const auto height = controls[dragged]->getHeight();
    const auto after = target && target->after;
    // When dropping below a taller or shorter row, the heights differ. Take a dragged row 87 high
    // at 0 and a target 288 high at 182: the target slides up by 91 to 91 and ends at 379, so the
    // dragged strip goes to 182 + (288 - 87) = 383, one gap below it.
    const auto offset = after ? controls[(size_t) target->slot]->getHeight() - height : 0;
    const auto shift = after ? -(height + macrorows::gap) : height + macrorows::gap;
    // Rows between the start and the target shift by the dragged row's height plus a gap, up or
    // down. Without a target both ends equal the start, so the other rows return to their saved
    // positions.
    const auto lo = std::min (from, to), hi = std::max (from, to);

    for (size_t index = 0; index < (size_t) macroSlotCount; ++index)
    {
        auto& strip = *controls[index];
        if (! strip.isVisible())
            continue;
        const auto y = rowsAtStart.startY[index];
        const auto newY = index == dragged ? to + offset : (lo <= y && y <= hi ? y + shift : y);
        const auto bounds = strip.getBounds().withY (newY);
        // The second test catches a strip that is at the right place now but still travelling
        // elsewhere. Passing the present alpha keeps the dragged strip invisible during the
        // animation.
        if (bounds != strip.getBounds() || bounds != animator.getComponentDestination (&strip))
            animator.animateComponent (&strip, bounds, strip.getAlpha(), animationMs, false, 1.0, 0.0);
    }
}

void MacroPanel::endReorder()
{
    if (! dragActive)
        return;
    // Start positions exist only once the row has lifted. Before that they are all zero, and
    // restoring them would pile the strips up at the top.
    if (press.getPhase() == ReorderPress::Phase::dragging)
    {
        // Animations are stopped where they are, otherwise they would go on moving strips after
        // the reset below.
        animator.cancelAllAnimations (false);
        for (size_t index = 0; index < (size_t) macroSlotCount; ++index)
            controls[index]->setTopLeftPosition (controls[index]->getX(), rowsAtStart.startY[index]);
        setStripDragged (dragSlot, false);
    }
    if (isMacroSlot (dragSlot))
        grips[(size_t) dragSlot]->setViewportIgnoreDragFlag (false);
    press.cancel();
    dropTarget.reset();
    dragActive = false;
    stopTimer();
    repaint (viewport.getBounds());
}

bool MacroPanel::moveMacro (int slot, MacroDropTarget target)
{
    if (! isPanelEnabled())
        return false;
    if (! processor.getDocument().moveMacro (slot, target.slot, target.after, cachedGeneration))
        return false;
    refreshFromDocument();
    return true;
}

bool MacroPanel::moveMacroByKey (int slot, const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const auto up = key.isKeyCode (juce::KeyPress::upKey), down = key.isKeyCode (juce::KeyPress::downKey);
    if ((! up && ! down) || mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;
    std::array<bool, macroSlotCount> visible {};
    for (size_t index = 0; index < (size_t) macroSlotCount; ++index)
        visible[index] = controls[index]->isVisible();
    const auto neighbour = macroKeyMoveNeighbour (macroOrder, visible, slot, down ? 1 : -1);
    // Down places the row after its neighbour, Up before it. The key counts as handled even when
    // the row is already at the end of the list.
    if (neighbour >= 0 && moveMacro (slot, { neighbour, down }))
    {
        const auto& grip = *grips[(size_t) slot];
        // The strip's y is read after the refresh, so the view follows the grip to its new place.
        scrollToShow (controls[(size_t) slot]->getY() + grip.getY(), grip.getHeight());
    }
    return true;
}

// The brackets follow the dragged strip's own bounds, which the preview animates to the landing
// place, so they mark where the row will drop.
void MacroPanel::RowsContainer::paint (juce::Graphics& g)
{
    if (! panel.dragActive || panel.press.getPhase() != ReorderPress::Phase::dragging)
        return;
    g.setColour (ui::palette::dimText.withAlpha ((juce::uint8) 0xa6));
    ui::drawCornerBrackets (g, insetOutline (panel.controls[(size_t) panel.dragSlot]->getBounds()), 7.0f,
                            5.0f, 4.0f, juce::PathStrokeType (1.25f));
}

void MacroPanel::paintOverChildren (juce::Graphics& g)
{
    const auto phase = press.getPhase();
    if (! dragActive || phase == ReorderPress::Phase::pending
        || ! g.clipRegionIntersects (viewport.getBounds()))
        return;
    auto& strip = *controls[(size_t) dragSlot];
    if (phase == ReorderPress::Phase::armed)
    {
        g.setColour (ui::palette::accent.withAlpha ((juce::uint8) 0xa6));
        g.drawRoundedRectangle (insetOutline (getLocalArea (&rowsContainer, strip.getBounds())), 7.0f, 1.5f);
        return;
    }
    auto liftedY = dragPosition.y + viewport.getViewPositionY() - grabOffset;
    // The same clamp as in findMacroDropTarget, so the copy is drawn where the search assumes it
    // to be. With no scroll, a pointer at 40 and a grab offset of 70 give -30, which becomes -18.
    if (rowsAtStart.startY[(size_t) dragSlot] == 0)
        liftedY = std::max (liftedY, -reorderTopOvershoot);
    const auto at = getLocalPoint (&rowsContainer, juce::Point<int> (strip.getX(), liftedY));
    const auto w = strip.getWidth(), h = strip.getHeight();
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x38));
    g.fillRoundedRectangle ((float) at.x + 4.0f, (float) at.y + 4.0f, (float) std::max (0, w - 8),
                            (float) std::max (0, h - 2), 7.0f);
    if (! g.clipRegionIntersects ({ at.x, at.y, w, h }))
        return;
    juce::Graphics::ScopedSaveState saved (g);
    g.setOrigin (at);
    // Passing true ignores the component's alpha; the strip's alpha is 0 during the drag, so the
    // copy would otherwise be invisible.
    strip.paintEntireComponent (g, true);
}
} // namespace nodewharf
