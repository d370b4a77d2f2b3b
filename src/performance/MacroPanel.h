#pragma once

#include "engine/processor/EditorPort.h"
#include "performance/MacroControl.h"
#include "performance/MacroPanelButton.h"
#include "performance/MacroReorder.h"
#include "performance/TargetControl.h"
#include "performance/ValueListPicker.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace nodewharf
{
/** The side panel that lists the patch's 64 macros: one `MacroControl` strip per slot, built once, shown
    while the macro is in use or was revealed with "Add macro", in the patch's macro order in a scrolling
    list. Each strip carries a grip that reorders it (drag, long press on touch screens, Up and Down keys)
    and a button that collapses its list of target rows.

    It keeps no references into the document: it copies the state when the document announces a change and
    writes only through document operations, each checked against the document generation it last saw.
    Message thread. */
class MacroPanel : public juce::Component, public juce::ChangeListener, private juce::Timer
{
public:
    /** One target of a macro, under the macro's strip. */
    using TargetControl = macropanel::TargetControl;
    using ValueListPicker = macropanel::ValueListPicker;

    /** The scrolling list's content: every strip and the "Add macro" button; paints the reorder gap. */
    class RowsContainer : public juce::Component
    {
    public:
        explicit RowsContainer (MacroPanel& panel);
        void paint (juce::Graphics&) override;

    private:
        MacroPanel& panel;
    };

    /** The dashed "Add macro" tile under the last row. */
    class AddMacroButton : public MacroPanelButton<juce::Button>
    {
    public:
        AddMacroButton();
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    };

    /** A chevron that collapses or expands target lists: one per row, and with a text the collapse-all
        button in the header. */
    class ParameterListButton : public MacroPanelButton<juce::TextButton>
    {
    public:
        using MacroPanelButton<juce::TextButton>::MacroPanelButton;
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    };

    /** The six dots left of a row's remove button that reorder the row. */
    class ReorderGrip : public juce::Component, public juce::SettableTooltipClient
    {
    public:
        ReorderGrip (MacroPanel& panel, int slot);

        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        bool keyPressed (const juce::KeyPress&) override;
        void focusGained (FocusChangeType) override;
        void focusLost (FocusChangeType) override;

        /** Set by a Tab focus (or by "Add macro" from the keyboard): the grip draws its active look. */
        bool focusVisible = false;

    private:
        MacroPanel& panel;
        const int slot;
    };

    explicit MacroPanel (EditorPort& processor);
    ~MacroPanel() override;

    /** Asks the creator to show where these targets live on the canvas; `select` also selects their
        modules and brings them into view. */
    std::function<void (const std::vector<MacroTarget>&, bool select)> onHighlightMacroTargets;
    /** A strip dragged out of the panel while the controls are locked; the editor window leaves it empty. */
    std::function<void (MacroControl&, const juce::MouseEvent&)> onMacroControlDrag;
    /** Asks whether to remove macro `macroSlot` with its `targetCount` targets; `remove` runs on OK. */
    std::function<void (int macroSlot, int targetCount, std::function<void()> remove)> onConfirmMacroRemoval;

    /** True only while the performance view is edited, so that strips can be dragged out. */
    void setControlsLocked (bool locked);
    bool areControlsLocked() const noexcept { return controlsLocked; }

    /** Re-reads the document: order, visibility, strips and target rows. */
    void refreshFromDocument();
    /** Reveals the lowest-numbered hidden slot, scrolls it into view and gives its grip the focus. */
    void addMacro();
    /** Removes the macro at once when it has no targets, else asks `onConfirmMacroRemoval` first. */
    void requestRemoveMacro (int slot);
    /** Hides the row, stops MIDI learn for the macro and empties it in one edit unless it is empty. */
    void removeMacro (int slot);
    /** The strip's rename, for the generation the name editor opened in. */
    void renameMacro (int slot, const juce::String& name, juce::uint64 generation);
    /** Shows the macro's targets on the canvas through `onHighlightMacroTargets`. */
    void highlightMacroTargets (int slot, bool select);

    void toggleAllParameterLists();
    void setParameterListButtonState (int slot, bool expanded);
    void updateCollapseAllButton();

    // Reordering (MacroPanelReorder.cpp)

    void beginReorder (int slot, const juce::MouseEvent& e);
    void dragReorder (const juce::MouseEvent& e);
    void dropReorder (const juce::MouseEvent& e);
    /** Ends or cancels a reorder, putting every row back where it was. */
    void endReorder();
    /** Moves the row of `slot` before or after the target's row: one undo step; true when it moved. */
    bool moveMacro (int slot, MacroDropTarget target);
    /** The grip's Up and Down keys; true when the key was one of them. */
    bool moveMacroByKey (int slot, const juce::KeyPress& key);
    bool isReorderActive() const noexcept { return dragActive; }
    ReorderPress::Phase getReorderPhase() const noexcept { return press.getPhase(); }
    std::optional<MacroDropTarget> getDropTarget() const noexcept { return dropTarget; }

    MacroControl& getControl (int slot) { return *controls[(size_t) slot]; }
    ReorderGrip& getGrip (int slot) { return *grips[(size_t) slot]; }
    ParameterListButton& getParameterListButton (int slot) { return parameterListButtons[(size_t) slot]; }
    /** The target rows of a slot, in target order; an entry is null for a target whose module is gone. */
    const std::vector<std::unique_ptr<TargetControl>>& getTargetRows (int slot) const
    {
        return targetRows[(size_t) slot];
    }
    ParameterListButton& getCollapseAllButton() noexcept { return collapseAllButton; }
    AddMacroButton& getAddButton() noexcept { return addButton; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    RowsContainer& getRowsContainer() noexcept { return rowsContainer; }
    bool isRevealed (int slot) const { return revealed[(size_t) slot]; }

    /** Where value-list pickers open; the editor window sets itself. */
    juce::Component::SafePointer<juce::Component> dialogHost;
    /** The value-list picker open from this panel, at most one. */
    juce::Component::SafePointer<juce::Component> openPicker;
    EditorPort& getProcessor() noexcept { return processor; }

    void mouseUp (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    void timerCallback() override;
    bool isPanelEnabled() const;
    void armReorder();
    void updateDropTarget();
    std::optional<MacroDropTarget> findDropTarget (juce::Point<int> position) const;
    void scrollToShow (int top, int height);
    void setStripDragged (int slot, bool dragged);
    void refreshTargetRows (int slot, const Patch& patch, bool& relayout);
    int targetCount (int slot) const { return (int) targetRows[(size_t) slot].size(); }

    EditorPort& processor;
    juce::int64 lastChangeCount = 0;
    bool controlsLocked = false;
    RowsContainer rowsContainer { *this };
    juce::Viewport viewport;
    AddMacroButton addButton;
    std::array<bool, macroSlotCount> revealed {};
    std::array<int32_t, macroSlotCount> macroOrder {};
    juce::int64 cachedGeneration = 0;

    // Reorder state
    int dragSlot = -1;
    juce::MouseInputSource dragSource = juce::Desktop::getInstance().getMainMouseSource();
    juce::Point<int> dragPosition;
    int grabOffset = 0;
    ReorderPress press;
    MacroRowsAtDragStart rowsAtStart;
    std::optional<MacroDropTarget> dropTarget;
    bool dragActive = false;

    ParameterListButton collapseAllButton;
    std::array<std::unique_ptr<MacroControl>, macroSlotCount> controls;
    std::array<std::unique_ptr<ReorderGrip>, macroSlotCount> grips;
    std::array<ParameterListButton, macroSlotCount> parameterListButtons;
    std::array<std::vector<std::unique_ptr<TargetControl>>, macroSlotCount> targetRows;
    /** What the target rows use of the panel. */
    macropanel::TargetRowContext targetRowContext;
    juce::ComponentAnimator animator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroPanel)
};
} // namespace nodewharf
