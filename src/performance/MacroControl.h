#pragma once

#include "document/DocumentState.h"
#include "engine/processor/EditorPort.h"
#include "kit/painting/EditorPalette.h"
#include "performance/MacroPanelButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

namespace nodewharf
{
/** The strip of one macro: a knob (a fader in some performance forms) that shows and sets the macro
    position, the value text that can be typed into, the name and a remove button. In performance mode a
    macro driving one full-range parameter takes that parameter's form: a knob or fader, a choice box or a
    toggle.

    It never keeps references into the document: it copies the state under the document lock, caches the
    macro's resolved targets with the document generation, and writes only through document operations and
    the macro's host parameter. Every action first checks that the cached view is still current
    (`hasCurrentTargets`); asynchronous actions also check a captured generation and `interactionCounter`.
    Message thread. */
class MacroControl : public juce::Component
{
public:
    /** The knob's and the value box's common base: a slider whose own press began the current drag. */
    class ValueSlider : public juce::Slider
    {
    public:
        explicit ValueSlider (MacroControl& owner);

        /** Continues the drag only while the owner's gesture is open for its current view. */
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        /** Locked or stale: swallowed; else the slider's own wheel, and what it leaves goes to the parent. */
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
        /** Arrow keys step by the interval (1 % of the range without one), refused while locked or stale. */
        bool keyPressed (const juce::KeyPress&) override;

        /** Ends this slider's own drag, if one is in progress. */
        void endOwnDrag();

        MacroControl& owner;
        /** The press that began the current drag. */
        std::optional<juce::MouseEvent> lastMouseDown;
        /** A drag begun by this slider's own press is in progress. */
        bool dragging = false;

    protected:
        /** Ends a stale drag, then, when the owner allows it, begins a new one from `e`. */
        void beginOwnDrag (const juce::MouseEvent& e);
        /** Hands a touch to the owner's filter; true when it swallowed it. */
        bool touchSwallowed (const juce::MouseEvent& e) const;
    };

    /** The macro knob, or a fader for the fader layouts. */
    class Knob : public ValueSlider
    {
    public:
        explicit Knob (MacroControl& owner);

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
        bool keyPressed (const juce::KeyPress&) override;

        /** The performance-bound parameter whose texts the knob shows; null otherwise. */
        const ParameterSpec* textSpec = nullptr;
        /** The parameter whose range maps position to value (the bound one, or a bipolar decibel target over its
            full range); null otherwise. */
        const ParameterSpec* rangeSpec = nullptr;
        bool bipolar = false;
        int knobStyle = 0, faderStyle = 0, controlLayout = 0;
        /** -1 for none. */
        int midiCC = -1;
        bool learning = false;
        juce::uint32 colour = ui::palette::accent.getARGB();
        /** The time of the last wheel event taken for list stepping. */
        juce::Time lastWheelTime;
    };

    /** The box of a performance-bound discrete parameter: drags step its values, a click opens its choices. */
    class ValueBox : public ValueSlider
    {
    public:
        explicit ValueBox (MacroControl& owner);

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;

        /** The bound parameter; null when none. */
        const ParameterSpec* spec = nullptr;
        float fontHeight = 13.0f;
        /** 0 for the accent. */
        juce::uint32 colour = 0;
        int boxStyle = 0;
        /** A left click without movement. */
        std::function<void()> onClick;
    };

    /** The toggle of a performance-bound two-state parameter. */
    class OptionButton : public juce::TextButton
    {
    public:
        explicit OptionButton (MacroControl& owner);

        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;

        juce::uint32 colour = ui::palette::accent.getARGB();
        float fontHeight = 13.0f;
        /** A colour of the macro's own: the off state shows an outline in it. */
        bool hasCustomColour = false;
        int buttonStyle = 0;
        MacroControl& owner;
    };

    /** The value text; a single click opens its editor while it is editable. */
    class MasterValueLabel : public juce::Label
    {
    public:
        explicit MasterValueLabel (MacroControl& owner);

        void mouseUp (const juce::MouseEvent&) override;

        MacroControl& owner;
        bool editable = false;
    };

    /** The cross that removes the macro; the owner sets its click action. */
    class RemoveMacroButton : public MacroPanelButton<juce::Button>
    {
    public:
        RemoveMacroButton();

        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    };

    /** `menuParent`: the parent of the control's pop-up menus (the macro panel, or a placed control itself).
        Refreshes from a copy of the document at once. */
    MacroControl (EditorPort& processor, int macroIndex, juce::Component* menuParent);
    ~MacroControl() override;

    /** Takes the macro's state from a copy of the document: cached targets and generation, texts, forms,
        visibility. A changed generation or changed targets cancel whatever is in progress. */
    void refreshFromDocument (const DocumentState& state);
    /** Whether the control may act for the macro now: enabled, the macro has targets, and the cached
        generation and targets are the document's. Copies the live state (cheap checks first). */
    bool hasCurrentTargets();
    /** Moves the macro to `position` 0..1 through the processor (document, targets, host parameter); a
        call outside an open gesture is a gesture of its own, so one undo entry. */
    void setMacroValue (float position);
    /** Opens a value gesture (a document transaction and the host's change gesture) unless one is open. */
    void beginValueGesture();
    /** Closes the open gesture; the transaction only when the document generation is still the gesture's. */
    void endValueGesture();
    /** In list mode, moves by `step` whole list entries without wrapping. False when locked or stale; true
        otherwise, also at the ends, so the key is consumed. */
    bool stepValueList (int step);
    /** Voids pending menu actions, closes the value editor, ends drags and the open gesture. */
    void cancelInteraction();
    /** Locks or unlocks interaction (performance view edit mode): presses then fall through to the strip. */
    void setLocked (bool shouldBeLocked);
    /** Switches to the compact performance form, for good. */
    void enterPerformanceMode();
    /** Re-derives whether the value text is editable. */
    void updateValueEditing();
    /** Re-derives whether the name is editable (by double-click, only in the panel). */
    void updateNameEditing();
    /** The text of knob position `position`. Allocates. */
    juce::String valueToText (double position) const;
    /** Macro `macroIndex` of `patch` (targets, value, name) with each target's parameter resolved for its
        module's current values. */
    Macro collectTargets (const Patch& patch) const;
    /** Applies the value label's typed text; text that does not parse, or names no listed value, changes
        nothing. */
    void applyTypedValue();

    /** Adds the "MIDI Learn" submenu of this macro to `menu`, when the knob shows and the view is current. */
    void addMidiLearnMenu (juce::PopupMenu& menu);
    /** The knob's context menu, shown at the event's screen position. */
    void showContextMenu (const juce::MouseEvent& e);
    /** The choices of the bound parameter, built from a fresh copy of the document; empty when there are none
        or the control may not act. */
    juce::PopupMenu buildChoiceMenu();
    /** The value box's click: shows `buildChoiceMenu` under the box. */
    void showChoiceMenu();

    /** What a pending menu action captured when its menu was built. */
    struct CapturedView
    {
        juce::Component::SafePointer<MacroControl> control;
        juce::uint64 generation = 0;
        juce::uint64 interactionCounter = 0;
    };
    /** The view as it is now, for a menu action to check later. */
    CapturedView captureView();
    /** The captured control still exists, with the same generation and interaction counter, and is current. */
    static bool isSameLiveControl (const CapturedView& view);

    /** Shows a pop-up menu; tests replace it to read the menu instead. */
    std::function<void (juce::PopupMenu, const juce::PopupMenu::Options&)> menuPresenter;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    Knob knob;
    ValueBox valueBox;
    OptionButton optionButton;
    RemoveMacroButton removeButton;
    juce::Label nameLabel;
    MasterValueLabel valueLabel;

    /** A double-click on the strip's top 87 pixels, not on a child. */
    std::function<void()> onBackgroundDoubleClick;
    /** The name editor's new text, with the generation of the moment it opened. */
    std::function<void (const juce::String& newName, juce::uint64 generationAtEditStart)> onRename;
    /** Every drag event of a left drag begun on the strip itself once it is more than 5 pixels long. */
    std::function<void (const juce::MouseEvent&)> onDragOut;
    /** Asked first with the touch index of every touch the widgets receive; true swallows it. */
    std::function<bool (int touchIndex)> touchFilter;

    EditorPort& processor;
    const int macroIndex;
    juce::Component* const menuParent;
    /** 0 small, 1 normal, 2 large. */
    int controlSize = 1;
    bool performanceMode = false;
    bool locked = false;
    std::vector<MacroTarget> cachedTargets;
    /** The single target's parameter description in list mode; null otherwise. */
    const ParameterSpec* listSpec = nullptr;
    juce::uint64 cachedGeneration = 0;
    juce::uint64 interactionCounter = 0;
    juce::uint64 renameGeneration = 0;
    juce::uint64 gestureGeneration = 0;
    bool gestureOpen = false;

    /** The fixed parameter description of an ordinary macro's typed value: a percentage 0..1. */
    static const ParameterSpec& percentSpec();

private:
    /** The macro value of knob position `position` (through `Knob::rangeSpec` when set). */
    float valueOfPosition (double position) const;
    /** The knob position of macro value `value`. */
    double positionOfValue (float value) const;
    void copyStateAndRefresh();
    void presentMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options);
    void postRefreshAfterEditing();
    void openGesture();
    bool mayContinueGesture();
    bool isHovered() const;
    void layOutPanel();
    void layOutPerformance();
    void applyKnobLayout (int layout);

    juce::Point<float> pressPosition;
    bool pressOnStrip = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroControl)
};
} // namespace nodewharf
