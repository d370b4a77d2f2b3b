#pragma once

#include "document/PatchDocument.h"
#include "kit/widgets/RemoveButton.h"
#include "performance/MacroPanelButton.h"
#include "performance/ValueListPicker.h"

#include <functional>
#include <memory>
#include <vector>

namespace nodewharf::macropanel
{
/** What a target row uses of the macro panel that places it. The panel keeps one for its rows and outlives
    them; the references name the panel's own members, so later changes of them reach every row. */
struct TargetRowContext
{
    PatchDocument& document;
    /** The panel's `onHighlightMacroTargets`. */
    const std::function<void (const std::vector<MacroTarget>&, bool select)>& onHighlightMacroTargets;
    /** The panel's `dialogHost`: pickers cover it; when empty they cover the row's top-level component. */
    const juce::Component::SafePointer<juce::Component>& dialogHost;
    /** The panel's `openPicker`: the one picker open from the panel. */
    juce::Component::SafePointer<juce::Component>& openPicker;
    /** The component a picker of macro `slot` opens beside (that macro's knob); when empty or null, the
        row's own knob. */
    std::function<juce::Component*(int slot)> pickerAnchor;
};

/** One target of one macro under the macro's strip: the parameter's value on a small knob, the macro's range
    over it as a ring with two handles, the range's ends as text fields, the direction, the value-list
    picker and removal. The row holds copies only: every change is a document edit, refused silently once the
    document generation is not the one the row was built from. A drag of the knob, a field or a handle is one
    undo step. The macro panel names it `MacroPanel::TargetControl`, makes one per target, keeps it while
    `isSameTarget` holds and refreshes it with `refreshFromTarget`. Message thread. */
class TargetControl : public juce::Component, public juce::SettableTooltipClient
{
public:
    class TargetKnob;
    class RangeSlider;
    class RangeDirectionButton;
    class EditValuesButton;
    class RemoveTargetButton;

    /** `target` is the resolved copy (`macroTargetsResolvedCopy`) of the stored target whose parameter index
        is `storedParameterIndex`, on `module`. */
    TargetControl (TargetRowContext& owner, int macroSlot, const MacroTarget& target,
                   int storedParameterIndex, const ModuleRecord& module);
    ~TargetControl() override;

    /** Brings every part in line with a new document copy of the target and its module. */
    void refreshFromTarget (const MacroTarget& target, const ModuleRecord& module);
    /** The row still shows this target: same module, stored and resolved parameter, kind, the parameter
        description the target resolves to, and document generation. */
    bool isSameTarget (const MacroTarget& target, int storedParameterIndex, const ModuleRecord& module) const;

    /** Asks the panel to highlight the parameter on the canvas; `showInRack` also selects and reveals it. */
    void requestHighlight (bool showInRack);
    void openValueListPicker();
    /** The picker's change callback: `list` for the module instance the picker was opened on. */
    void applyValueList (const MacroValueList& list, uint64_t instanceToken);

    /** Open and close the transaction that makes one drag one undo step. */
    void beginRangeGesture();
    void endRangeGesture();
    /** The value change of the knob (`isKnob`) or a range field. */
    void applyRangeEdit (juce::Slider& slider, bool isKnob);
    void toggleInverted();
    void removeTarget();

    /** The list selects values, replacing the range. */
    bool isListActive() const noexcept { return listActive; }
    bool isGestureOpen() const noexcept { return gestureOpen; }
    ValueListPicker* getPicker() const noexcept { return picker.get(); }
    const ParameterSpec& getParameterSpec() const noexcept { return *parameterSpec; }
    const ParameterSpec& getTargetSpec() const noexcept { return *targetSpec; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void enablementChanged() override;
    /** The row is made before the panel places it: its look-and-feel's fonts are known only then. */
    void parentHierarchyChanged() override;

    TargetRowContext& owner;
    const int macroSlot;
    const int32_t moduleId;
    const int32_t storedParameterIndex;
    const int32_t resolvedParameterIndex;
    const Kind moduleKind;
    const int64_t documentGeneration;

private:
    /** The live target and module, re-found and re-checked in a fresh document copy; none when either is
        gone or the row no longer matches. */
    struct LiveTarget
    {
        MacroTarget resolved;
        ModuleRecord module;
    };
    std::optional<LiveTarget> findLiveTarget() const;
    bool mayEdit() const;
    void configureSlider (juce::Slider& slider, const ParameterSpec& spec, const juce::String& id,
                          const juce::String& title, bool isKnob);
    void applyLookAndFeelFonts();

    /** Keeps an external module's own descriptor, which the parameter descriptions point into, alive. */
    std::shared_ptr<const void> descriptorOwner;
    const ParameterSpec* parameterSpec;
    const ParameterSpec* targetSpec;
    bool gestureOpen = false;
    bool listActive = false;

public:
    std::unique_ptr<TargetKnob> knob;
    std::unique_ptr<RangeSlider> startField, endField;
    std::unique_ptr<RangeDirectionButton> directionButton;
    std::unique_ptr<EditValuesButton> editButton;
    juce::Label parameterNameLabel, moduleLabel, valueLabel, selectedCountLabel;
    std::unique_ptr<RemoveTargetButton> removeButton;

private:
    std::unique_ptr<ValueListPicker> picker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TargetControl)
};

/** The parameter's value knob, with the range ring and its handles around it. Dragging a handle moves an
    end of the range; dragging the body moves the parameter. */
class TargetControl::TargetKnob : public juce::Slider
{
public:
    explicit TargetKnob (TargetControl& owner);

    /** The ring point of knob position `position`. */
    juce::Point<float> ringPoint (float position) const;
    /** The handle within `radius` of `point`, or -1; none while the list is active. */
    int handleAt (juce::Point<float> point, float radius) const;
    void setHoverHandle (int handle);

    int getHoverHandle() const noexcept { return hoverHandle; }
    int getDraggedHandle() const noexcept { return draggedHandle; }

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    juce::Colour accentColour;
    bool bipolar = false;

private:
    /** The knob positions of the range's start and end. */
    float startPosition() const;
    float endPosition() const;
    void drawRingArc (juce::Graphics& g, float from, float to, float width, float alpha) const;
    bool isEditable() const;

    TargetControl& owner;
    int hoverHandle = -1;
    int draggedHandle = -1;
};

/** A range end's text field: dragged sideways or clicked to type. */
class TargetControl::RangeSlider : public juce::Slider
{
public:
    RangeSlider();

    void paint (juce::Graphics&) override;
    void lookAndFeelChanged() override;

    /** The text box's font from the look-and-feel and the compact value style. */
    void styleTextBox();
};

/** Points right, or left when toggled (the range inverted, or the list walked backwards). */
class TargetControl::RangeDirectionButton : public MacroPanelButton<juce::Button>
{
public:
    RangeDirectionButton();

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};

/** Opens the value-list picker; toggled while the list is in use. */
class TargetControl::EditValuesButton : public MacroPanelButton<juce::Button>
{
public:
    EditValuesButton();

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};

class TargetControl::RemoveTargetButton : public MacroPanelButton<ui::RemoveButton>
{
public:
    RemoveTargetButton();

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};
} // namespace nodewharf::macropanel
