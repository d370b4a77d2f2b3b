/*
 * Presents one macro slot as a knob, choice box or two-state button with a name and a value,
 * either as a strip in a panel or scaled for the performance view. refreshFromDocument copies the
 * document's state into the widgets without notifications; user input goes the other way through
 * setMacroValue, which writes to the processor inside a gesture and a document transaction. The
 * cached generation and targets tie the two together: input is accepted only while they still
 * match the document. Code that replaces them or changes the mode must first end the open
 * interaction.
 */
#include "performance/MacroControl.h"

#include "catalogue/ValueTexts.h"
#include "document/DisplayNames.h"
#include "document/RecordHelpers.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"
#include "kit/widgets/ValueLabelStyle.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr int maxNameLength = 128;
/** A double-click on the strip counts as a background double-click above this line. */
constexpr int backgroundDoubleClickHeight = 87;
/** A drag on the strip is handed to the owner once it is longer than this. */
constexpr int dragOutDistance = 5;

/** The rectangle scaled by `s`, each value rounded to the nearest integer, ties to even. */
juce::Rectangle<int> scaled (juce::Rectangle<int> r, float s)
{
    // Position and size are rounded separately, so the right edge is not rounded on its own. At
    // 0.75, a height of 18 becomes 13.5 and then 14, while 6 becomes 4.5 and then 4.
    const auto round = [s] (int v) { return (int) std::nearbyint ((float) v * s); };
    return { round (r.getX()), round (r.getY()), round (r.getWidth()), round (r.getHeight()) };
}

float layoutScale (int controlSize)
{
    // Size 0 is small and 2 is large; any other value falls back to normal scale.
    return controlSize == 0 ? 0.75f : (controlSize == 2 ? 1.5f : 1.0f);
}
} // namespace

const ParameterSpec& MacroControl::percentSpec()
{
    // Built once on the first call and then shared. It lets applyTypedValue treat a plain
    // percentage like a real parameter, with the same parsing and conversion, when the knob has no
    // textSpec.
    static const ParameterSpec spec = []
    {
        ParameterSpec s;
        s.id = "macro";
        s.name = "Macro";
        s.unit = "%";
        s.min = 0.0f;
        s.max = 1.0f;
        s.defaultValue = 0.0f;
        return s;
    }();
    return spec;
}

MacroControl::MacroControl (EditorPort& processorToUse, int index, juce::Component* parentForMenus)
    : knob (*this)
    , valueBox (*this)
    , optionButton (*this)
    , valueLabel (*this)
    , processor (processorToUse)
    , macroIndex (index)
    , menuParent (parentForMenus)
{
    for (auto* child : std::initializer_list<juce::Component*> { &knob, &valueBox, &optionButton,
                                                                 &removeButton, &nameLabel, &valueLabel })
    {
        // Listening to the children and what they contain brings their mouse events to this
        // control's handlers too. That is why those handlers compare eventComponent with this
        // before treating a press as one on the bare strip.
        child->addMouseListener (this, true);
        addAndMakeVisible (child);
    }

    const auto number = juce::String (macroIndex + 1);
    nameLabel.setComponentID ("macroName" + number);
    nameLabel.setFont (juce::Font (12.0f));
    nameLabel.setBorderSize ({});
    nameLabel.setMinimumHorizontalScale (1.0f);
    nameLabel.setTooltip ("Double-click to rename");
    ui::applyValueLabelColours (nameLabel, ui::palette::accent);
    nameLabel.onEditorShow = [this]
    {
        // The generation is noted when the editor opens and handed to onRename with the text, so
        // the receiver knows which document state the name was typed against.
        renameGeneration = cachedGeneration;
        if (auto* editor = nameLabel.getCurrentTextEditor())
        {
            editor->setJustification (nameLabel.getJustificationType());
            editor->setFont (nameLabel.getFont());
            editor->setInputRestrictions (maxNameLength);
            editor->selectAll();
        }
    };
    nameLabel.onTextChange = [this]
    {
        // A label that is hidden or no longer editable reports nothing, so a late commit cannot
        // rename the macro.
        if (isVisible() && nameLabel.isEditableOnDoubleClick() && onRename)
            onRename (nameLabel.getText(), renameGeneration);
    };

    valueLabel.setFont (ui::makeLookAndFeelFont (getLookAndFeel(), 14.0f, juce::Font::plain));
    ui::applyCompactSliderStyle (valueLabel);
    valueLabel.setKeyboardType (juce::TextInputTarget::decimalKeyboard);
    valueLabel.onTextChange = [this] { applyTypedValue(); };
    valueLabel.onEditorHide = [this] { postRefreshAfterEditing(); };
    nameLabel.onEditorHide = valueLabel.onEditorHide;

    removeButton.setComponentID ("removeMacro" + number);
    knob.setComponentID ("macroValue" + number);
    valueBox.setComponentID ("macroBox" + number);
    optionButton.setComponentID ("macroButton" + number);

    knob.onDragStart = [this] { beginValueGesture(); };
    knob.onDragEnd = [this] { endValueGesture(); };
    // The knob works in slider positions, which equal macro values only when it has no rangeSpec,
    // so the position is converted first.
    knob.onValueChange = [this] { setMacroValue (valueOfPosition (knob.getValue())); };
    knob.textFromValueFunction = [this] (double position) { return valueToText (position); };
    valueBox.onDragStart = knob.onDragStart;
    valueBox.onDragEnd = knob.onDragEnd;
    valueBox.onValueChange = [this]
    {
        // The box holds the parameter's own units, unlike the knob, so its value goes through the
        // spec to reach 0 to 1.
        if (valueBox.spec != nullptr)
            setMacroValue (valueBox.spec->convertTo0to1 ((float) valueBox.getValue()));
    };
    valueBox.onClick = [this] { showChoiceMenu(); };
    optionButton.onClick = [this]
    {
        // The toggle state mirrors the document: on means the value is above the minimum. A click
        // therefore sends the opposite end of the range.
        if (const auto* spec = valueBox.spec)
            setMacroValue (spec->convertTo0to1 (optionButton.getToggleState() ? spec->min : spec->max));
    };

    copyStateAndRefresh();
}

MacroControl::~MacroControl()
{
    // The hide callbacks are cleared before the editors close, so closing them here posts no
    // refresh. cancelInteraction then ends any open gesture, which would otherwise leave the
    // parameter and the transaction open.
    nameLabel.onEditorHide = nullptr;
    valueLabel.onEditorHide = nullptr;
    nameLabel.hideEditor (true);
    cancelInteraction();
    for (auto* child : std::initializer_list<juce::Component*> { &knob, &valueBox, &optionButton,
                                                                 &removeButton, &nameLabel, &valueLabel })
        child->removeMouseListener (this);
}

// Returns a copy of the macro whose targets are resolved against the modules in the patch. A
// target whose module is not found stays as stored, and an index outside the slots gives an empty
// macro.
Macro MacroControl::collectTargets (const Patch& patch) const
{
    if (macroIndex < 0 || macroIndex >= macroSlotCount)
        return {};
    const auto& stored = patch.macros[(size_t) macroIndex];
    Macro macro = stored;
    // The loop replaces targets in the copy, while the resolver is given the untouched stored
    // macro, so earlier replacements do not affect later ones.
    for (auto& target : macro.targets)
        if (const auto* module = findModuleById (patch, target.moduleId))
            target = macroTargetsResolvedCopy (stored, target, *module);
    return macro;
}

// Tells whether the widgets still describe the document. An equal generation is not enough: the
// targets are resolved again and must match the cached ones, otherwise input could act on a
// different assignment from the one displayed.
bool MacroControl::hasCurrentTargets()
{
    // Every mouse, wheel and key event asks: the cheap checks come before the copy.
    if (! isEnabled() || cachedTargets.empty()
        || cachedGeneration != (juce::uint64) processor.getDocument().getGeneration())
        return false;
    const auto state = processor.getDocument().copyState();
    return collectTargets (state.patch).targets == cachedTargets;
}

void MacroControl::copyStateAndRefresh()
{
    refreshFromDocument (processor.getDocument().copyState());
}

// Brings every widget in line with the given state. The order matters: old interactions end first,
// then the specs and layout are set, and the knob's value comes late because its conversion
// depends on the new rangeSpec.
void MacroControl::refreshFromDocument (const DocumentState& state)
{
    const auto& patch = state.patch;
    const auto macro = collectTargets (patch);
    const auto displayName = macroDisplayName (macro, macroIndex);
    const bool hasTargets = ! macro.targets.empty();

    // Points into the local macro, so it is valid only during this call. A non-null module implies
    // a non-null single, which the code below relies on.
    const MacroTarget* single = macro.targets.size() == 1 ? &macro.targets.front() : nullptr;
    const ModuleRecord* module = single != nullptr ? findModuleById (patch, single->moduleId) : nullptr;
    const ParameterSpec* fullRangeSpec =
        module != nullptr && single->isFullRange() ? single->getParameterSpec (*module) : nullptr;
    // Bound means that the control stands in for one whole parameter: performance mode, exactly
    // one target, its module found and its full range used. The name, text and widget then come
    // from that parameter instead of the macro.
    const bool bound = performanceMode && fullRangeSpec != nullptr;
    const auto parameterLabel =
        bound ? appendDashedSuffix (fullRangeSpec->name, module->customLabel) : juce::String();

    const auto generation = (juce::uint64) processor.getDocument().getGeneration();
    // A new generation discards a half-typed name. A change of targets alone cancels value input
    // but leaves the name editor open.
    if (generation != cachedGeneration)
        nameLabel.hideEditor (true);
    // This runs before the cached values are replaced, so a drag begun on the old targets cannot
    // carry on against the new ones.
    if (generation != cachedGeneration || macro.targets != cachedTargets)
        cancelInteraction();
    cachedGeneration = generation;
    cachedTargets = macro.targets;

    // Set only when the single target selects individual values. The macro then steps through that
    // list, and typed text is read as one of its values, hence the text keyboard.
    listSpec =
        module != nullptr && single->values.hasSelection() ? single->getParameterSpec (*module) : nullptr;
    valueLabel.setKeyboardType (listSpec != nullptr ? juce::TextInputTarget::textKeyboard
                                                    : juce::TextInputTarget::decimalKeyboard);

    const bool inRange = macroIndex >= 0 && macroIndex < macroSlotCount;
    const PerformanceAppearance appearance =
        performanceMode && inRange ? patch.macroAppearances[(size_t) macroIndex] : PerformanceAppearance {};

    // Name
    juce::String name = displayName;
    // In performance mode the macro's own name wins, then the bound parameter's label, then the
    // general display name, and finally "Unassigned" when there are no targets.
    if (performanceMode && macro.name.isEmpty())
        name = bound ? parameterLabel : (hasTargets ? displayName : juce::String ("Unassigned"));
    auto nameColour = ui::palette::accent;
    if (performanceMode)
    {
        nameColour = ui::palette::brightText;
        if (bound)
            if (const auto* descriptor = getModuleDescriptor (*module))
                nameColour = juce::Colour (descriptor->colour);
        // A custom colour overrides the module's colour; 0 means that none is set.
        if (appearance.uiColour != 0)
            nameColour = juce::Colour (appearance.uiColour);
    }
    nameLabel.setColour (juce::Label::textColourId, nameColour);
    // Label::setText closes an open editor, so it is skipped while the user is typing and the
    // stored name is unchanged.
    if (! nameLabel.isBeingEdited() || nameLabel.getText() != name)
        nameLabel.setText (name, juce::dontSendNotification);
    nameLabel.setVisible (! performanceMode || appearance.showLabel);
    updateNameEditing();
    removeButton.setVisible (! performanceMode);

    const float boundValue = bound ? module->values[(size_t) single->parameterIndex] : 0.0f;

    // Value text
    if (! valueLabel.isBeingEdited())
    {
        juce::String text;
        if (! hasTargets)
            text = juce::String::fromUTF8 ("\xe2\x80\x94");
        else if (bound)
            text = fullRangeSpec->valueToText (boundValue);
        else if (listSpec != nullptr)
            text = listSpec->valueToText (single->listValueAt (macro.value));
        else
            text = ui::formatCompactNumber (macro.value * 100.0) + "%";
        valueLabel.setText (text, juce::dontSendNotification);
    }
    valueLabel.setFont (
        ui::makeLookAndFeelFont (getLookAndFeel(), performanceMode ? 12.0f : 14.0f, juce::Font::plain));
    valueLabel.setColour (juce::Label::textColourId,
                          hasTargets ? ui::palette::macroValueText : ui::palette::disabledCross);

    // Knob
    knob.textSpec = bound ? fullRangeSpec : nullptr;
    // With a rangeSpec the knob's travel follows the parameter's slider mapping. An unbound macro
    // gets one only for a full bipolar decibel range; in other cases position and macro value are
    // the same number.
    knob.rangeSpec =
        bound
            ? fullRangeSpec
            : (fullRangeSpec != nullptr && isBipolarDecibelRange (*fullRangeSpec) ? fullRangeSpec : nullptr);
    knob.bipolar = false;
    if (module != nullptr)
        if (const auto* descriptor = getModuleDescriptor (*module))
        {
            const auto index = (size_t) single->parameterIndex;
            if (index < descriptor->parameters.size())
                knob.bipolar =
                    descriptor->parameters[index].min < 0.0f && descriptor->parameters[index].max > 0.0f;
            knob.bipolar = knob.bipolar || (module->kind == kind::vca && single->parameterIndex == 0);
        }
    knob.midiCC = inRange ? patch.macroMidiCC[(size_t) macroIndex] : -1;
    knob.learning = hasTargets && processor.getMidiControl().isLearning (0, macroIndex);
    knob.colour = appearance.uiColour != 0 ? appearance.uiColour : ui::palette::accent.getARGB();
    knob.knobStyle = appearance.knobStyle;
    knob.faderStyle = appearance.faderStyle;
    if (appearance.controlLayout != knob.controlLayout)
    {
        cancelInteraction();
        // Compared again because cancelInteraction runs callbacks; if one of them has already
        // applied this layout, it is not applied twice.
        if (appearance.controlLayout != knob.controlLayout)
            applyKnobLayout (appearance.controlLayout);
    }

    controlSize = appearance.controlSize;
    valueBox.boxStyle = appearance.boxStyle;
    optionButton.buttonStyle = appearance.buttonStyle;
    valueBox.spec = bound ? fullRangeSpec : nullptr;
    valueBox.colour = appearance.uiColour;

    // Which value widget shows
    const bool discrete = bound && (fullRangeSpec->stepped || ! fullRangeSpec->choices.isEmpty());
    // Two choices, or a stepped range without choices that spans exactly 1, make a button; 0 to 3
    // in steps gets the box. Two states always imply discrete, so exactly one of knob, box and
    // button is visible.
    const bool twoStates = bound
                           && (fullRangeSpec->choices.size() == 2
                               || (fullRangeSpec->choices.isEmpty() && fullRangeSpec->stepped
                                   && fullRangeSpec->max - fullRangeSpec->min == 1.0f));
    knob.setVisible (! discrete);
    valueLabel.setVisible (! discrete && (! performanceMode || appearance.showValue));
    valueBox.setVisible (discrete && ! twoStates);
    optionButton.setVisible (twoStates);

    if (bound)
    {
        valueBox.setRange (fullRangeSpec->min, fullRangeSpec->max, 1.0);
        // Sent without notification, so showing the document's value does not write it back as
        // user input.
        valueBox.setValue (boundValue, juce::dontSendNotification);
        valueBox.setDoubleClickReturnValue (true, fullRangeSpec->defaultValue,
                                            juce::ModifierKeys::altModifier);
        valueBox.setTitle (parameterLabel);
        optionButton.setButtonText (fullRangeSpec->valueToText (boundValue));
        optionButton.setTitle (parameterLabel);
        optionButton.hasCustomColour = appearance.uiColour != 0;
        if (optionButton.hasCustomColour)
            optionButton.colour = appearance.uiColour;
        else if (const auto* descriptor = getModuleDescriptor (*module))
            optionButton.colour = descriptor->colour;
        optionButton.setToggleState (boundValue > fullRangeSpec->min, juce::dontSendNotification);
    }

    // Must follow the assignments of controlSize and the knob layout, which the performance layout
    // reads. It also replaces the value font set above with a scaled one, 18 instead of 12 at the
    // large size.
    if (performanceMode)
        resized();
    repaint();
    knob.setEnabled (hasTargets);
    updateValueEditing();

    // Double-click value
    double resetPosition = 0.0;
    if (listSpec != nullptr)
    {
        if (const auto position = single->findListPosition (listSpec->defaultValue))
            resetPosition = *position;
    }
    else if (fullRangeSpec != nullptr)
        resetPosition = fullRangeSpec->convertTo0to1 (fullRangeSpec->defaultValue);
    if (bound)
        resetPosition = fullRangeSpec->toSliderPosition (fullRangeSpec->defaultValue);
    else if (knob.rangeSpec != nullptr)
        resetPosition =
            knob.rangeSpec->toSliderPosition (knob.rangeSpec->convertFrom0to1 ((float) resetPosition));
    // The modifier argument makes a single Alt-click reset the knob as well as a double-click.
    // Without targets both are off.
    knob.setDoubleClickReturnValue (hasTargets, resetPosition, juce::ModifierKeys::altModifier);

    knob.setValue (positionOfValue (macro.value), juce::dontSendNotification);

    knob.setTitle (bound ? parameterLabel : displayName);
    knob.setTooltip (hasTargets ? displayName + " master control"
                                : juce::String ("Assign a parameter first"));
    removeButton.setTitle ("Remove " + displayName);
    removeButton.setTooltip ("Remove " + displayName);
    valueLabel.setTitle (displayName + " value");
}

// Inverse of positionOfValue. The two must use the same rangeSpec, or a refresh would move the
// knob away from where the user left it.
float MacroControl::valueOfPosition (double position) const
{
    if (const auto* spec = knob.rangeSpec)
        return spec->convertTo0to1 (spec->fromSliderPosition ((float) position));
    return (float) position;
}

double MacroControl::positionOfValue (float value) const
{
    if (const auto* spec = knob.rangeSpec)
        return spec->toSliderPosition (spec->convertFrom0to1 (value));
    return value;
}

juce::String MacroControl::valueToText (double position) const
{
    // The list comes first because its text depends on which entry the position selects, not on a
    // continuous value.
    if (listSpec != nullptr && ! cachedTargets.empty())
        return listSpec->valueToText (cachedTargets.front().listValueAt ((float) position));
    if (const auto* spec = knob.textSpec)
        return spec->valueToText (spec->fromSliderPosition ((float) position));
    return ui::formatCompactNumber (valueOfPosition (position) * 100.0) + "%";
}

// Applies text only if it parses to a usable value; a list also requires the value to be one of
// its entries. Anything else changes nothing, and the refresh posted when the editor closes puts
// the current text back.
void MacroControl::applyTypedValue()
{
    const auto text = valueLabel.getText();
    if (listSpec != nullptr)
    {
        if (const auto value = listSpec->textToValue (text); value && ! cachedTargets.empty())
            if (const auto position = cachedTargets.front().findListPosition (*value))
                setMacroValue (*position);
        return;
    }
    const auto& spec = knob.textSpec != nullptr ? *knob.textSpec : percentSpec();
    if (const auto value = spec.textToValue (text); value && std::isfinite (*value))
        setMacroValue (spec.convertTo0to1 (*value));
}

// Opens the transaction and then the parameter gesture, and remembers the generation they belong
// to. endValueGesture closes them in reverse order, so each call here needs one there.
void MacroControl::openGesture()
{
    gestureGeneration = cachedGeneration;
    gestureOpen = true;
    processor.getDocument().beginTransaction();
    processor.getMacroParameter (macroIndex).beginChangeGesture();
}

bool MacroControl::mayContinueGesture()
{
    // A gesture from an older generation must not write, even if the view has since been refreshed
    // and is current again.
    return gestureOpen && gestureGeneration == cachedGeneration && ! locked;
}

void MacroControl::beginValueGesture()
{
    if (! gestureOpen && ! locked && hasCurrentTargets())
        openGesture();
}

// Writes a macro value from 0 to 1. During a drag it joins the gesture already open; a single
// change, such as a typed value or a click, opens one and closes it again, so it forms a complete
// transaction.
void MacroControl::setMacroValue (float position)
{
    if (locked || ! hasCurrentTargets())
        return;
    const bool openedHere = ! gestureOpen;
    if (openedHere)
        openGesture();
    // The view was found current just above; nothing in between can have changed it.
    if (mayContinueGesture())
        processor.setMacroValue (macroIndex, position);
    if (openedHere)
        endValueGesture();
}

void MacroControl::endValueGesture()
{
    if (! gestureOpen)
        return;
    // Cleared before calling out, so a nested call returns at once and the gesture is not ended
    // twice.
    gestureOpen = false;
    processor.getMacroParameter (macroIndex).endChangeGesture();
    // A replaced state took the transaction with it; closing it now would close someone else's.
    if ((juce::uint64) processor.getDocument().getGeneration() == gestureGeneration)
        processor.getDocument().endTransaction();
}

// Moves the knob by whole list entries. With 4 entries a knob at 0.5 is on index 2, and a step of
// 1 goes to index 3. At the end of the list nothing moves, but the result is still true; false
// means that the control is locked or out of date.
bool MacroControl::stepValueList (int step)
{
    if (locked || ! hasCurrentTargets())
        return false;
    const auto& target = cachedTargets.front();
    const int count = target.values.getSelectedCount();
    const int current = (int) (juce::jlimit (0.0, 1.0, knob.getValue()) * count);
    // A knob at 1.0 computes an index equal to the count, one past the end, so it is held to the
    // last entry before the step is added.
    const int next = std::min (current, count - 1) + step;
    if (next >= 0 && next < count)
        knob.setValue (target.positionOfListIndex (next), juce::sendNotificationSync);
    return true;
}

// Ends whatever the user is doing without keeping typed text. The last call closes a gesture the
// widgets have not closed themselves and does nothing if none is open.
void MacroControl::cancelInteraction()
{
    ++interactionCounter;
    valueLabel.hideEditor (true);
    knob.endOwnDrag();
    valueBox.endOwnDrag();
    optionButton.setState (juce::Button::buttonNormal);
    endValueGesture();
}

void MacroControl::setLocked (bool shouldBeLocked)
{
    if (shouldBeLocked == locked)
        return;
    locked = shouldBeLocked;
    cancelInteraction();
    for (auto* widget : std::initializer_list<juce::Component*> { &knob, &valueBox, &optionButton })
    {
        // While locked, the widgets let presses fall through to this control, so a drag begun on
        // the knob counts as a drag on the strip.
        widget->setInterceptsMouseClicks (! locked, ! locked);
        widget->setWantsKeyboardFocus (! locked);
        if (locked && widget->hasKeyboardFocus (true))
            widget->giveAwayKeyboardFocus();
    }
    updateValueEditing();
    setMouseCursor (locked ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
}

void MacroControl::enterPerformanceMode()
{
    // The first call drops any rename and ends any gesture before the mode changes; later calls
    // only refresh and lay out. The smaller minimum scale lets long names be squeezed.
    if (! performanceMode)
    {
        nameLabel.hideEditor (true);
        cancelInteraction();
        nameLabel.setMinimumHorizontalScale (0.7f);
    }
    performanceMode = true;
    copyStateAndRefresh();
    resized();
}

void MacroControl::updateNameEditing()
{
    const bool editable = isEnabled() && ! performanceMode;
    // Only a double-click opens the editor, and losing focus keeps the typed name instead of
    // discarding it.
    nameLabel.setEditable (false, editable, false);
    nameLabel.setInterceptsMouseClicks (editable, editable);
}

// Depends on enablement, visibility, cached targets and the lock, so it must run again after a
// change to any of them.
void MacroControl::updateValueEditing()
{
    const bool editable = isEnabled() && valueLabel.isVisible() && ! cachedTargets.empty() && ! locked;
    valueLabel.editable = editable;
    valueLabel.setInterceptsMouseClicks (editable, editable);
    valueLabel.setMouseCursor (editable ? juce::MouseCursor::IBeamCursor : juce::MouseCursor::NormalCursor);
    // Keeps a press on the editable value from starting a drag-scroll in a surrounding viewport.
    valueLabel.setViewportIgnoreDragFlag (editable);
}

// Refreshes in a later message, once the label has finished closing its editor and reported any
// new text. The SafePointer covers a control deleted in between.
void MacroControl::postRefreshAfterEditing()
{
    juce::Component::SafePointer<MacroControl> safe (this);
    juce::MessageManager::callAsync (
        [safe]
        {
            if (safe != nullptr)
                safe->copyStateAndRefresh();
        });
}

void MacroControl::applyKnobLayout (int layout)
{
    // The drag ends before the slider style changes, so no drag continues under a different
    // direction of movement.
    knob.endOwnDrag();
    knob.controlLayout = layout;
    knob.setSliderStyle (layout == 0
                             ? juce::Slider::RotaryVerticalDrag
                             : (layout == 2 ? juce::Slider::LinearHorizontal : juce::Slider::LinearVertical));
    resized();
}

void MacroControl::visibilityChanged()
{
    if (! isVisible())
        nameLabel.hideEditor (true);
}

void MacroControl::enablementChanged()
{
    if (! isEnabled())
        cancelInteraction();
    updateValueEditing();
    updateNameEditing();
}

void MacroControl::mouseEnter (const juce::MouseEvent&)
{
    repaint();
}

void MacroControl::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

void MacroControl::mouseDown (const juce::MouseEvent& e)
{
    // Children's presses arrive here too and set this to false, which keeps a knob drag from being
    // taken for a strip drag.
    pressOnStrip = e.eventComponent == this;
    repaint();
}

void MacroControl::mouseDrag (const juce::MouseEvent& e)
{
    if (! pressOnStrip || e.eventComponent != this || ! e.mods.isLeftButtonDown() || ! onDragOut)
        return;
    // The distance is rounded first, so 5.4 pixels do not count and 5.6 do. Past that point the
    // owner is called for each further drag event.
    if (juce::roundToInt (e.position.getDistanceFrom (e.mouseDownPosition)) > dragOutDistance)
        onDragOut (e);
}

void MacroControl::mouseUp (const juce::MouseEvent&)
{
    repaint();
}

void MacroControl::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.eventComponent != this || ! e.mods.isLeftButtonDown() || e.mods.isRightButtonDown()
        || e.mouseWasDraggedSinceMouseDown())
        return;
    if (e.position.y < (float) backgroundDoubleClickHeight && e.position.x >= 0.0f
        && e.position.x < (float) getWidth() && onBackgroundDoubleClick)
        onBackgroundDoubleClick();
}

void MacroControl::resized()
{
    if (performanceMode)
        layOutPerformance();
    else
        layOutPanel();
}

void MacroControl::layOutPanel()
{
    const juce::Rectangle<int> knobArea (12, 7, 56, 56);
    knob.setBounds (knobArea);
    // The label overlaps the bottom 5 pixels of the knob's square: it starts at y = 58, while the
    // square ends at 63.
    valueLabel.setBounds (knobArea.getX(), knobArea.getBottom() - 5, knobArea.getWidth(), 18);
    removeButton.setBounds (getWidth() - 32, knobArea.getY() + 5, 22, 22);
    const int nameX = knobArea.getRight() + 5;
    // For a width of 300 the button starts at 268 and the name at 73, which leaves 143 after the
    // 52 pixel gap. Narrow strips give 0 rather than a negative width.
    nameLabel.setBounds (nameX, knobArea.getY() + 5, std::max (0, removeButton.getX() - nameX - 52), 22);
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    nameLabel.setFont (juce::Font (14.0f, juce::Font::bold));
}

void MacroControl::layOutPerformance()
{
    const float s = layoutScale (controlSize);
    // The layout is worked out in unscaled units and scaled afterwards. A width of 120 at 1.5
    // gives w = 80, so a rotary knob sits at x = 8 and is placed at 12 with a width of 96.
    const int w = juce::roundToInt ((float) getWidth() / s);
    juce::Rectangle<int> knobArea;
    if (knob.controlLayout == 1)
        knobArea = { (w - 48) / 2, 24, 48, 144 };
    else if (knob.controlLayout == 2)
        knobArea = { 12, 28, w - 40, 28 };
    else
        knobArea = { (w - 64) / 2, 24, 64, 64 };
    // The rotary knob ends at 88 and its value sits 4 below. The faders leave 8, which gives 176
    // for the vertical and 64 for the horizontal one.
    const int valueY = knob.controlLayout == 0 ? 92 : knobArea.getBottom() + 8;
    const juce::Rectangle<int> boxArea ((w - 64) / 2, 28, 64, 16);

    nameLabel.setBounds (scaled ({ 4, 0, w - 8, 20 }, s));
    nameLabel.setJustificationType (juce::Justification::centred);
    knob.setBounds (scaled (knobArea, s));
    valueLabel.setBounds (scaled ({ (w - 64) / 2, valueY, 64, 16 }, s));
    valueBox.setBounds (scaled (boxArea, s));
    optionButton.setBounds (scaled (boxArea, s));

    nameLabel.setFont (juce::Font (juce::jlimit (0.1f, 10000.0f, 13.0f * s), juce::Font::bold));
    valueLabel.setFont (ui::makeLookAndFeelFont (getLookAndFeel(), 12.0f * s, juce::Font::plain));
    valueBox.fontHeight = 12.0f * s;
    optionButton.fontHeight = 12.0f * s;
}

bool MacroControl::isHovered() const
{
    return isMouseOver (true);
}

void MacroControl::paint (juce::Graphics& g)
{
    // The dragging flag keeps the highlight on when the pointer leaves the knob during a drag.
    const bool knobHighlighted = knob.isMouseOver() || knob.dragging;
    if (performanceMode)
    {
        if (valueLabel.isVisible())
            ui::drawValueBoxFrame (g, valueLabel.getBounds().toFloat(), knobHighlighted);
        return;
    }

    const bool hovered = isHovered();
    const float w = std::max (0.0f, (float) getWidth() - 10.0f),
                h = std::max (0.0f, (float) getHeight() - 4.0f);
    g.setColour (
        ui::palette::sidePanelBackground.interpolatedWith (ui::palette::controlBase, hovered ? 0.4f : 0.15f));
    g.fillRoundedRectangle (5.0f, 2.0f, w, h, 7.0f);
    g.setColour (ui::palette::tabFill.interpolatedWith (ui::palette::brightText, hovered ? 0.26f : 0.1f));
    // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps it sharp.
    g.drawRoundedRectangle (5.5f, 2.5f, std::max (0.0f, w - 1.0f), std::max (0.0f, h - 1.0f), 7.0f, 1.0f);

    if (valueLabel.isVisible())
    {
        // No highlight while a mouse button is down, so dragging across the value does not light
        // its frame.
        const bool overValue = ! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown()
                               && isMouseOver (true)
                               && valueLabel.getBounds().contains (getMouseXYRelative());
        ui::drawValueBoxFrame (g, valueLabel.getBounds().toFloat(), knobHighlighted || overValue);
    }
}
} // namespace nodewharf
