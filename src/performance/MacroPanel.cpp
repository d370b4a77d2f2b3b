/*
 * Builds one strip per macro slot up front, then keeps the strips in step with the document. A
 * change message or a direct call leads to refreshFromDocument, which copies the state, decides
 * which strips show, matches rows to targets and calls resized when order, visibility or rows
 * changed. resized ends a running reorder, then places everything from the result of
 * layoutMacroRows. User edits go the other way, through document operations such as renameMacro
 * and clearMacro. The per-slot arrays are indexed by slot number, while macroOrder lists slot
 * numbers in display order, so a row's position is not an index.
 */
#include "performance/MacroPanel.h"

#include "document/RecordHelpers.h"
#include "kit/painting/EditorPalette.h"
#include "performance/MacroPanelLayout.h"

#include <numeric>

namespace nodewharf
{
namespace
{

juce::String slotNumber (int slot)
{
    return juce::String (slot + 1);
}
} // namespace

MacroPanel::MacroPanel (EditorPort& processorToUse)
    : processor (processorToUse)
    , targetRowContext { processor.getDocument(), onHighlightMacroTargets, dialogHost, openPicker,
                         [this] (int slot) -> juce::Component*
                         { return isMacroSlot (slot) ? &controls[(size_t) slot]->knob : nullptr; } }
{
    setComponentID ("macroPanel");
    setTitle ("Automation macros");

    addButton.setComponentID ("addMacro");
    addButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);

    // Start from the order 0, 1, 2 and so on, so that the first refresh compares the patch with a
    // real permutation.
    std::iota (macroOrder.begin(), macroOrder.end(), 0);

    addAndMakeVisible (viewport);
    viewport.setViewedComponent (&rowsContainer, false);
    viewport.setScrollBarsShown (true, false, false, false);
    viewport.setScrollBarThickness (8);
    // Listening to nested children too brings clicks anywhere inside the strips to mouseUp, which
    // sorts them by originalComponent.
    rowsContainer.addMouseListener (this, true);

    addChildComponent (collapseAllButton);
    collapseAllButton.setComponentID ("macroParameterLists");
    collapseAllButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    collapseAllButton.onClick = [this] { toggleAllParameterLists(); };

    for (int slot = 0; slot < macroSlotCount; ++slot)
    {
        const auto index = (size_t) slot;
        auto& control = *(controls[index] = std::make_unique<MacroControl> (processor, slot, this));
        // The wheel scrolls the panel, not the knob under the pointer.
        control.knob.setScrollWheelEnabled (false);
        // Strips start hidden. The first refresh makes the needed ones visible, and that change of
        // visibility is what triggers the first layout.
        rowsContainer.addChildComponent (control);

        control.addAndMakeVisible (*(grips[index] = std::make_unique<ReorderGrip> (*this, slot)));
        control.removeButton.onClick = [this, slot] { requestRemoveMacro (slot); };

        auto& listButton = parameterListButtons[index];
        listButton.setComponentID ("macroParameterList" + slotNumber (slot));
        listButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        // The button flips its own state before onClick runs, so the callback below reads the new
        // state and only has to update the hint and the layout.
        listButton.setClickingTogglesState (true);
        listButton.setToggleState (true, juce::dontSendNotification);
        setParameterListButtonState (slot, true);
        listButton.onClick = [this, slot]
        {
            setParameterListButtonState (slot, parameterListButtons[(size_t) slot].getToggleState());
            resized();
        };
        control.addChildComponent (listButton);

        control.onBackgroundDoubleClick = [this, slot] { highlightMacroTargets (slot, true); };
        control.onRename = [this, slot] (const juce::String& name, juce::uint64 generation)
        { renameMacro (slot, name, generation); };
        control.onDragOut = [this, &control] (const juce::MouseEvent& e)
        {
            if (onMacroControlDrag)
                onMacroControlDrag (control, e);
        };
    }

    rowsContainer.addAndMakeVisible (addButton);
    addButton.onClick = [this] { addMacro(); };
    processor.getDocument().addChangeListener (this);
    refreshFromDocument();
}

// The listeners go before the members are destroyed. Otherwise the document would keep a pointer
// to a dead panel and call it on its next change.
MacroPanel::~MacroPanel()
{
    stopTimer();
    dragActive = false;
    rowsContainer.removeMouseListener (this);
    processor.getDocument().removeChangeListener (this);
}

bool MacroPanel::isPanelEnabled() const
{
    auto* parent = getParentComponent();
    return isEnabled() && (parent == nullptr || parent->isEnabled());
}

void MacroPanel::refreshFromDocument()
{
    auto& document = processor.getDocument();
    // Remembering the revision lets changeListenerCallback skip a message for a state already read
    // here, such as one that follows removeMacro's own refresh.
    lastChangeCount = document.getStateRevision();
    // Reveals and a running drag belong to the generation they began in, so a new generation drops
    // both before its state is read.
    if (document.getGeneration() != cachedGeneration)
    {
        endReorder();
        revealed.fill (false);
    }
    cachedGeneration = document.getGeneration();

    const auto state = document.copyState();
    const auto& patch = state.patch;
    const auto orderChanged = ! std::equal (macroOrder.begin(), macroOrder.end(), patch.macroOrder.begin());
    macroOrder = patch.macroOrder;

    auto relayout = false;
    for (int slot = 0; slot < macroSlotCount; ++slot)
    {
        const auto index = (size_t) slot;
        // A strip shows while its slot is in use, was revealed, or is the patch's initial empty
        // macro. Use clears the reveal, so a slot that later falls out of use hides again unless
        // it is that initial one.
        auto show = revealed[index] || slot == patch.initialEmptyMacro;
        if (isMacroSlotInUse (patch, slot))
        {
            revealed[index] = false;
            show = true;
        }
        auto& control = *controls[index];
        if (control.isVisible() != show)
        {
            relayout = true;
            control.setVisible (show);
        }
        control.refreshFromDocument (state);

        const auto& macro = patch.macros[index];
        grips[index]->setTitle ("Reorder "
                                + (macro.name.isEmpty() ? "Macro " + slotNumber (slot) : macro.name));
        // A drag on an assigned knob turns it instead of scrolling the panel on touch screens.
        control.knob.setViewportIgnoreDragFlag (! macro.targets.empty());

        refreshTargetRows (slot, patch, relayout);
    }

    // resized cancels a running reorder, so it runs only when rows really moved. A change that
    // leaves the layout alone, such as a new knob value, lets the drag go on and just repaints the
    // list area.
    if (orderChanged || relayout)
        resized();
    else if (dragActive && press.getPhase() == ReorderPress::Phase::dragging)
        repaint (viewport.getBounds());
}

// Matches rows to targets by index and only ever sets relayout, never clears it. With targets A,
// B, C and B removed, the third row is destroyed, the first is refreshed in place, and the second
// no longer matches its target, so it is rebuilt for C.
void MacroPanel::refreshTargetRows (int slot, const Patch& patch, bool& relayout)
{
    const auto& macro = patch.macros[(size_t) slot];
    auto& rows = targetRows[(size_t) slot];
    if (rows.size() != macro.targets.size())
    {
        rows.resize (macro.targets.size());
        relayout = true;
    }
    auto& strip = *controls[(size_t) slot];
    for (size_t k = 0; k < macro.targets.size(); ++k)
    {
        const auto& stored = macro.targets[k];
        const auto* module = findModuleById (patch, stored.moduleId);
        if (module == nullptr)
            continue;
        const auto resolved = macroTargetsResolvedCopy (macro, stored, *module);
        if (rows[k] != nullptr && rows[k]->isSameTarget (resolved, stored.parameterIndex, *module))
        {
            rows[k]->refreshFromTarget (resolved, *module);
            continue;
        }
        rows[k] = std::make_unique<TargetControl> (targetRowContext, slot, resolved, stored.parameterIndex,
                                                   *module);
        strip.addAndMakeVisible (*rows[k]);
        relayout = true;
    }
}

void MacroPanel::resized()
{
    // Row positions are about to change, so a drag that relies on the old ones ends first. The
    // collapse button is updated next because its visibility decides where the list begins.
    endReorder();
    updateCollapseAllButton();
    collapseAllButton.setBounds (getWidth() - 112, 8, 96, 22);

    // With the collapse button shown, paint puts the hint on a second line from y 31 to 48, so the
    // list starts at 52. Otherwise the hint shares the title line and 34 is enough.
    const auto top = collapseAllButton.isVisible() && (controlsLocked || ! isPanelEnabled()) ? 52 : 34;
    viewport.setBounds (0, top, getWidth(), std::max (0, getHeight() - top));

    std::array<bool, macroSlotCount> visible {}, expanded {};
    for (size_t index = 0; index < (size_t) macroSlotCount; ++index)
    {
        visible[index] = controls[index]->isVisible();
        expanded[index] = parameterListButtons[index].getToggleState();
    }
    std::array<int, macroSlotCount> counts {};
    for (int slot = 0; slot < macroSlotCount; ++slot)
        counts[(size_t) slot] = targetCount (slot);
    const auto layout = layoutMacroRows (macroOrder, visible, counts, expanded);
    // Leaves room for the 8 pixel scroll bar when the content is taller than the view: a 300 wide
    // panel with 500 of content in a 400 high view gets rows 292 wide.
    const auto width =
        viewport.getHeight() < layout.contentHeight ? std::max (0, getWidth() - 8) : std::max (0, getWidth());
    rowsContainer.setSize (width, layout.contentHeight);

    // A single row has nowhere to move, so grips need at least two visible rows.
    const auto gripsShown = layout.visibleRows >= 2 && isPanelEnabled();
    for (const auto slot : macroOrder)
    {
        const auto index = (size_t) slot;
        auto& control = *controls[index];
        if (! control.isVisible())
            continue;
        // The strip gets its bounds first, because the list button and the grip are placed from
        // the positions of its value label and remove button.
        control.setBounds (0, layout.y[index], width, layout.height[index]);
        auto& listButton = parameterListButtons[index];
        listButton.setVisible (targetCount (slot) > 0);
        listButton.setBounds (width - 44, control.valueLabel.getBottom() - 22, 32, 22);
        const auto remove = control.removeButton.getBounds();
        // The grip ends 4 pixels left of the remove button: with that button at x 244 it spans 198
        // to 240.
        grips[index]->setBounds (remove.getX() - 46, remove.getY(), 42, remove.getHeight());
        grips[index]->setVisible (gripsShown);

        // Shown rows stack without gaps. A collapsed list hides its rows, and they take no height.
        auto y = macrorows::firstTargetY;
        for (auto& row : targetRows[index])
        {
            if (row == nullptr)
                continue;
            row->setVisible (listButton.getToggleState());
            if (! row->isVisible())
                continue;
            row->setBounds (12, y, width - 24, macrorows::targetRowHeight);
            y += macrorows::targetRowHeight;
        }
    }
    addButton.setVisible (layout.addButtonVisible);
    addButton.setBounds (5, layout.addButtonY, std::max (0, width - 10), macrorows::addButtonHeight);
}

// Slots without targets are ignored. If one of three lists is collapsed, the button reads "Expand
// all" and its toggle state is false; that state is what toggleAllParameterLists acts on.
void MacroPanel::updateCollapseAllButton()
{
    auto any = false, allExpanded = true;
    for (int slot = 0; slot < macroSlotCount; ++slot)
    {
        if (targetCount (slot) == 0)
            continue;
        any = true;
        allExpanded = allExpanded && parameterListButtons[(size_t) slot].getToggleState();
    }
    if (collapseAllButton.isVisible() != any)
    {
        collapseAllButton.setVisible (any);
        // The title width and the place of the hint in paint depend on whether this button shows,
        // so the whole panel is redrawn.
        repaint();
    }
    collapseAllButton.setToggleState (allExpanded, juce::dontSendNotification);
    const auto text = allExpanded ? "Collapse all" : "Expand all";
    if (collapseAllButton.getButtonText() != text)
    {
        collapseAllButton.setButtonText (text);
        collapseAllButton.repaint();
    }
    const auto hint = allExpanded ? "Collapse all macro parameter lists" : "Expand all macro parameter lists";
    collapseAllButton.setTooltip (hint);
    collapseAllButton.setTitle (hint);
}

// Moves every list with targets to the same state: a mixed set expands first, and the next click
// collapses it. The state changes send no notification, so the layout has to be run here once at
// the end.
void MacroPanel::toggleAllParameterLists()
{
    const auto expandedNow = collapseAllButton.getToggleState();
    for (int slot = 0; slot < macroSlotCount; ++slot)
        if (targetCount (slot) > 0)
            setParameterListButtonState (slot, ! expandedNow);
    resized();
}

// Sets the state and hint without laying anything out; a caller that changes what is shown must
// see that resized runs.
void MacroPanel::setParameterListButtonState (int slot, bool expanded)
{
    auto& button = parameterListButtons[(size_t) slot];
    button.setToggleState (expanded, juce::dontSendNotification);
    const auto hint =
        (expanded ? "Hide parameters for Macro " : "Show parameters for Macro ") + slotNumber (slot);
    button.setTooltip (hint);
    button.setTitle (hint);
}

// Scrolls as little as possible. In a 400 high view at 0, a row at 500 that is 100 high moves the
// view to 200, its bottom edge just in sight. From 600 the view goes back to 500. For a row taller
// than the view, the top wins.
void MacroPanel::scrollToShow (int top, int height)
{
    const auto visibleTop = viewport.getViewPositionY();
    const auto visibleHeight = viewport.getViewHeight();
    viewport.setViewPosition (0, std::min (std::max (visibleTop, top + height - visibleHeight), top));
}

void MacroPanel::addMacro()
{
    // The first refresh makes strip visibility match the document, so the search finds a slot that
    // is truly free. The second shows the slot and lays it out, so its position is valid for
    // scrolling. With all slots visible nothing happens.
    refreshFromDocument();
    const auto hidden = std::find_if (controls.begin(), controls.end(),
                                      [] (const auto& control) { return ! control->isVisible(); });
    if (hidden == controls.end())
        return;
    const auto slot = (int) (hidden - controls.begin());
    revealed[(size_t) slot] = true;
    refreshFromDocument();

    auto& control = **hidden;
    scrollToShow (control.getY(), control.getHeight());
    auto& grip = *grips[(size_t) slot];
    if (grip.isShowing())
    {
        // Read before the grab, which takes the focus away from the add button. The grip's
        // focusGained leaves the flag alone for a direct focus change, so the value set here
        // survives.
        grip.focusVisible = addButton.hasKeyboardFocus (false) && addButton.focusVisible;
        grip.grabKeyboardFocus();
        grip.repaint();
    }
}

void MacroPanel::requestRemoveMacro (int slot)
{
    if (! isMacroSlot (slot))
        return;
    auto& control = *controls[(size_t) slot];
    auto& document = processor.getDocument();
    if (! control.removeButton.isEnabled() || ! control.isEnabled() || ! control.isVisible()
        || document.getGeneration() != cachedGeneration)
        return;

    // This copy is what the user is asked about; the answer is compared with it later.
    const auto targets = document.copyState().patch.macros[(size_t) slot].targets;
    if (targets.empty())
    {
        removeMacro (slot);
        return;
    }
    if (! onConfirmMacroRemoval)
        return;
    onConfirmMacroRemoval (
        slot, (int) targets.size(),
        [safe = juce::Component::SafePointer<MacroPanel> (this), slot, generation = cachedGeneration, targets]
        {
            auto* panel = safe.getComponent();
            if (panel == nullptr || ! panel->isPanelEnabled())
                return;
            auto& doc = panel->processor.getDocument();
            if (doc.getGeneration() != generation
                || doc.copyState().patch.macros[(size_t) slot].targets != targets)
                return;
            panel->removeMacro (slot);
        });
}

void MacroPanel::removeMacro (int slot)
{
    if (! isMacroSlot (slot))
        return;
    auto& control = *controls[(size_t) slot];
    // Discards text still being typed and ends a knob gesture before the macro is emptied, so that
    // neither writes to the cleared slot.
    control.nameLabel.hideEditor (true);
    control.cancelInteraction();
    auto& midi = processor.getMidiControl();
    if (midi.isLearning (0, slot))
        midi.cancelLearn();
    // Must precede the refresh, or the empty strip would stay visible.
    revealed[(size_t) slot] = false;
    // Makes no edit (no undo step) for a slot that is empty already, unless it is the initial empty macro.
    processor.getDocument().clearMacro (slot);
    // The slot's next macro starts with its list expanded.
    setParameterListButtonState (slot, true);
    // Refreshing directly matters for a slot that was already empty: no edit means no change
    // message, yet the strip has to hide.
    refreshFromDocument();
}

void MacroPanel::renameMacro (int slot, const juce::String& name, juce::uint64 generation)
{
    if (! isMacroSlot (slot))
        return;
    // A rename the document refuses leaves the reveal flag as it was. After an accepted one, the
    // strip stays visible even if a refresh finds the slot unused.
    if (processor.getDocument().renameMacro (slot, name, (juce::int64) generation))
        revealed[(size_t) slot] = true;
}

void MacroPanel::highlightMacroTargets (int slot, bool select)
{
    if (! onHighlightMacroTargets || ! isMacroSlot (slot))
        return;
    const auto targets = processor.getDocument().copyState().patch.macros[(size_t) slot].targets;
    if (! targets.empty())
        onHighlightMacroTargets (targets, select);
}

// Handles single left clicks without a drag, climbing from the clicked component to the nearest
// target row or strip. The row test works first because rows sit inside strips. Double clicks go
// through onBackgroundDoubleClick, which also selects the modules.
void MacroPanel::mouseUp (const juce::MouseEvent& e)
{
    if (! isPanelEnabled() || ! e.mods.isLeftButtonDown() || e.mods.isRightButtonDown()
        || e.getNumberOfClicks() != 1 || e.mouseWasDraggedSinceMouseDown())
        return;
    auto* origin = e.originalComponent;
    for (auto* c = origin; c != nullptr && c != &rowsContainer; c = c->getParentComponent())
    {
        if (auto* row = dynamic_cast<TargetControl*> (c))
        {
            // Clicks on a row's other children are left to those children.
            if ((origin == row || origin == row->knob.get())
                && row->getLocalBounds().contains (e.getEventRelativeTo (row).getPosition()))
                row->requestHighlight (false);
            return;
        }
        auto* control = dynamic_cast<MacroControl*> (c);
        if (control == nullptr)
            continue;
        const auto index = (size_t) control->macroIndex;
        if (origin == &control->removeButton || origin == &parameterListButtons[index]
            || origin == grips[index].get())
            return;
        // Only the strip's upper part, as high as a collapsed strip, counts; the space around the
        // target rows does not.
        if (e.getEventRelativeTo (control).getPosition().y < macrorows::collapsedHeight
            && control->getLocalBounds().contains (e.getEventRelativeTo (control).getPosition()))
            highlightMacroTargets (control->macroIndex, false);
        return;
    }
}

void MacroPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (processor.getDocument().getStateRevision() != lastChangeCount)
        refreshFromDocument();
}

void MacroPanel::setControlsLocked (bool locked)
{
    // An unchanged state returns early, since the layout below would end a running reorder.
    if (locked == controlsLocked)
        return;
    controlsLocked = locked;
    for (auto& control : controls)
        if (control->locked != locked)
            control->setLocked (locked);
    resized();
    repaint();
}

void MacroPanel::visibilityChanged()
{
    if (isVisible())
        return;
    endReorder();
    // The picker opens in dialogHost, so hiding this panel would not close it. The cast gives null
    // when no picker is open.
    if (auto* picker = dynamic_cast<ValueListPicker*> (openPicker.getComponent()))
        picker->dismiss();
}

void MacroPanel::enablementChanged()
{
    if (! isPanelEnabled())
        if (auto* picker = dynamic_cast<ValueListPicker*> (openPicker.getComponent()))
            picker->dismiss();
    // Grips and the list's top edge both depend on the enabled state.
    resized();
    repaint();
}

void MacroPanel::paint (juce::Graphics& g)
{
    g.fillAll (ui::palette::controlBase);
    if (getHeight() > 0)
    {
        g.setColour (ui::palette::tabFill);
        g.fillRect (0, 0, 1, getHeight());
    }
    const auto headerShown = collapseAllButton.isVisible();
    const auto titleWidth = headerShown ? collapseAllButton.getX() - 24 : getWidth() - 32;
    g.setColour (ui::palette::brightText);
    g.setFont (juce::Font (15.0f, juce::Font::bold));
    g.drawText ("MACROS", juce::Rectangle<int> (16, 10, std::max (0, titleWidth), 19),
                juce::Justification::centredLeft, true);

    if (! controlsLocked && isPanelEnabled())
        return;
    // Below the title when the collapse button takes the right side, else beside the title from x
    // 92. A disabled panel reads "Layout locked" even while controls are locked for dragging out.
    const auto x = headerShown ? 16 : 92, y = headerShown ? 31 : 10;
    g.setColour (ui::palette::dimText);
    g.setFont (juce::Font (12.0f));
    g.drawText (isPanelEnabled() ? "Drag controls to canvas" : "Layout locked",
                juce::Rectangle<int> (x, y, std::max (0, getWidth() - x - 16), 17),
                juce::Justification::centredRight, true);
}
} // namespace nodewharf
