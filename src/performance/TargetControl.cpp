/*
 * Shows and edits one parameter that a macro drives, as a row with a knob, two range fields and
 * three buttons. The row holds no pointer to its target; it remembers the macro slot, the module
 * id, the stored index and the document generation it was built for, and refuses to edit once that
 * generation has moved. Values come in through `refreshFromTarget`, which notifies nobody, and
 * user edits go out through document operations. A slider drag is wrapped in one document
 * transaction. The value list is edited in a picker that the row owns but the dialog host
 * displays.
 */
#include "performance/TargetControl.h"

#include "catalogue/ModuleCatalogue.h"
#include "document/DocumentState.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"
#include "performance/TargetRing.h"

namespace nodewharf::macropanel
{
namespace
{

const juce::String rowHint { "\nClick to highlight this parameter. Double-click to show it in the rack." };
const juce::String invertText { "Invert macro range" };
const juce::String reverseText { "Reverse value order" };
// A drag of 180 px covers the whole 0..1 range, so 18 px moves a slider by about 0.1.
constexpr int dragPixelsForFullRange = 180;

// Layout of a row, in its own pixels.
constexpr int columnX = 62;
// The column starts at x = 62 and ends 4 px before the right edge: a 266 px row has a column of
// 200 px.
constexpr int columnInset = 66;
constexpr int lineY = 4, lineHeight = 24;
constexpr int moduleLineY = 27, moduleLineHeight = 14;
constexpr int fieldsY = 47, fieldsHeight = 15;
constexpr int pillY = 43, pillHeight = 17;

// Gives "Name - Label #7" for a module with a custom label and "Name #7" for one without. The id
// tells apart two modules of the same kind.
juce::String moduleLabelText (const ModuleRecord& module, const ModuleDescriptor& descriptor)
{
    auto text = descriptor.name;
    if (module.customLabel.isNotEmpty())
        text << " - " << module.customLabel;
    return text + " #" + juce::String (module.id);
}

// An index outside the parameter list yields a shared default spec instead of failing. That spec
// is static because callers keep its address. The module must have a descriptor.
const ParameterSpec& parameterAt (const ModuleRecord& module, int index)
{
    static const ParameterSpec none;
    const auto& parameters = getModuleDescriptor (module)->parameters;
    return index >= 0 && (size_t) index < parameters.size() ? parameters[(size_t) index] : none;
}
} // namespace

// Expects a target whose parameter index is already resolved. `storedIndex` is the index the
// document holds for this target and names it in macro operations; the resolved index picks the
// parameter itself. The range fields use the target's own spec, or the parameter's spec where the
// target has none.
TargetControl::TargetControl (TargetRowContext& context, int slot, const MacroTarget& target, int storedIndex,
                              const ModuleRecord& module)
    : owner (context)
    , macroSlot (slot)
    , moduleId (target.moduleId)
    , storedParameterIndex (storedIndex)
    , resolvedParameterIndex (target.parameterIndex)
    , moduleKind (module.kind)
    , documentGeneration (context.document.getGeneration())
    , descriptorOwner (module.external)
    , parameterSpec (&parameterAt (module, target.parameterIndex))
    , targetSpec (target.getParameterSpec (module) != nullptr ? target.getParameterSpec (module)
                                                              : parameterSpec)
    , knob (std::make_unique<TargetKnob> (*this))
    , startField (std::make_unique<RangeSlider>())
    , endField (std::make_unique<RangeSlider>())
    , directionButton (std::make_unique<RangeDirectionButton>())
    , editButton (std::make_unique<EditValuesButton>())
    , removeButton (std::make_unique<RemoveTargetButton>())
{
    const auto& name = parameterSpec->name;
    configureSlider (*knob, *parameterSpec, "macroTargetValue", name, true);
    configureSlider (*startField, *targetSpec, "macroTargetStart", name + " left endpoint", false);
    configureSlider (*endField, *targetSpec, "macroTargetEnd", name + " right endpoint", false);
    knob->setTooltip (name + ". Drag the ring handles to set the range.");

    for (auto* label : { &parameterNameLabel, &moduleLabel, &valueLabel, &selectedCountLabel })
    {
        addAndMakeVisible (*label);
        label->setBorderSize ({ 0, 0, 0, 0 });
        // Clicks on the labels fall through to the row, which handles the double-click.
        label->setInterceptsMouseClicks (false, false);
        label->setColour (juce::Label::textColourId, ui::palette::dimText);
        label->setFont (juce::Font (12.0f, juce::Font::plain));
    }
    parameterNameLabel.setFont (juce::Font (13.0f, juce::Font::bold));
    parameterNameLabel.setColour (juce::Label::textColourId, ui::palette::brightText);
    parameterNameLabel.setText (name, juce::dontSendNotification);
    valueLabel.setJustificationType (juce::Justification::centred);
    selectedCountLabel.setComponentID ("macroTargetSelectedCount");
    applyLookAndFeelFonts();
    selectedCountLabel.setColour (juce::Label::textColourId,
                                  ui::palette::accent.interpolatedWith (ui::palette::brightText, 0.35f));
    selectedCountLabel.setJustificationType (juce::Justification::centred);

    knob->accentColour = juce::Colour (findModuleDescriptor (moduleKind)->colour);
    // A range that crosses zero, such as -12..12, is bipolar; one that starts at zero is not. The
    // first parameter of a VCA counts as bipolar whatever its range.
    knob->bipolar = (parameterSpec->min < 0.0f && parameterSpec->max > 0.0f)
                    || (moduleKind == kind::vca && resolvedParameterIndex == 0);
    // The knob runs on slider positions, so the default value has to be converted before it is
    // handed over.
    knob->setDoubleClickReturnValue (true, parameterSpec->toSliderPosition (parameterSpec->defaultValue));

    directionButton->setComponentID ("macroTargetInvert");
    directionButton->setTooltip (invertText);
    directionButton->onClick = [this] { toggleInverted(); };
    editButton->setComponentID ("macroTargetEditValues");
    editButton->setTitle ("Edit values for " + name);
    editButton->setTooltip ("Edit Values");
    editButton->onClick = [this] { openValueListPicker(); };
    removeButton->setComponentID ("macroTargetRemove");
    removeButton->setTitle ("Remove " + name + " from macro");
    removeButton->setTooltip ("Remove " + name + " from macro");
    removeButton->onClick = [this] { removeTarget(); };
    for (juce::Component* button : std::initializer_list<juce::Component*> {
             directionButton.get(), editButton.get(), removeButton.get() })
        addAndMakeVisible (button);

    // The slot is counted from 1 here: slot 0, module 7 and stored index 3 give
    // "macroTarget1-7-3".
    setComponentID ("macroTarget" + juce::String (macroSlot + 1) + "-" + juce::String (moduleId) + "-"
                    + juce::String (storedParameterIndex));
    refreshFromTarget (target, module);
}

TargetControl::~TargetControl()
{
    // A row deleted in the middle of a drag gets no drag end, so the transaction is closed here or
    // it would stay open in the document.
    endRangeGesture();
    picker.reset();
}

// Sets up a slider on the range 0..1 and converts to and from real values only for its text. The
// knob converts with the spec's slider position, the range fields with its plain 0..1 mapping, so
// the two kinds must not be mixed. The text functions keep a pointer to `spec`, which therefore
// has to outlive the slider.
void TargetControl::configureSlider (juce::Slider& slider, const ParameterSpec& spec, const juce::String& id,
                                     const juce::String& title, bool isKnob)
{
    addAndMakeVisible (slider);
    // With the wheel off, scrolling over a slider moves the surrounding list instead of changing a
    // value. The flag on the next line stops a viewport from taking a slider drag as a drag to
    // scroll.
    slider.setScrollWheelEnabled (false);
    slider.setViewportIgnoreDragFlag (true);
    slider.setWantsKeyboardFocus (true);
    slider.setComponentID (id);
    slider.setTitle (title);
    slider.setTooltip (title + " (drag or click to enter a value)");
    slider.setRange (0.0, 1.0, targetring::controlInterval (spec));
    slider.setMouseDragSensitivity (dragPixelsForFullRange);

    const auto* specPointer = &spec;
    if (isKnob)
        slider.textFromValueFunction = [specPointer] (double p)
        { return specPointer->valueToText (specPointer->fromSliderPosition ((float) p)); };
    else
        slider.textFromValueFunction = [specPointer] (double v)
        { return specPointer->valueToText (specPointer->convertFrom0to1 ((float) v)); };
    slider.valueFromTextFunction = [&slider, specPointer, isKnob] (const juce::String& text)
    {
        // Text left as shown returns the exact value. Parsing it again would lose whatever the
        // display rounds off: 0.3337 shown as 0.33 would come back as 0.33.
        if (text == slider.getTextFromValue (slider.getValue()))
            return slider.getValue();
        const auto value = specPointer->textToValue (text);
        // Text that can't be read as a value leaves the slider where it is.
        if (! value.has_value())
            return slider.getValue();
        return (double) (isKnob ? specPointer->toSliderPosition (*value)
                                : specPointer->convertTo0to1 (*value));
    };
    // The text box was written before these functions existed; a value that never moves would keep it.
    slider.updateText();
    // The callbacks are attached last, so setting the range and the text above can't reach the
    // document as an edit.
    slider.onDragStart = [this] { beginRangeGesture(); };
    slider.onDragEnd = [this] { endRangeGesture(); };
    slider.onValueChange = [this, &slider, isKnob] { applyRangeEdit (slider, isKnob); };
}

// Copies the document's state into the widgets. Each value is set without notification; otherwise
// a refresh would come back through `applyRangeEdit` as a user edit. Labels, layout and ring are
// touched only when something they show has changed.
void TargetControl::refreshFromTarget (const MacroTarget& target, const ModuleRecord& module)
{
    const auto& name = parameterSpec->name;
    const auto label = moduleLabelText (module, *getModuleDescriptor (module));
    if (label != moduleLabel.getText())
    {
        moduleLabel.setText (label, juce::dontSendNotification);
        setTitle (label + " / " + name);
        setTooltip (getTitle() + rowHint);
    }

    const auto value = module.values[(size_t) resolvedParameterIndex];
    knob->setValue (parameterSpec->toSliderPosition (value), juce::dontSendNotification);
    valueLabel.setText (parameterSpec->valueToText (value), juce::dontSendNotification);

    // An open picker is reloaded when its list differs from the target's. Two lists in `noList`
    // mode count as equal whatever else they hold, so a refresh doesn't wipe the choices in a
    // picker whose list is not in use yet.
    if (picker != nullptr && target.values != picker->getList()
        && ! (target.values.mode == MacroValueList::noList
              && picker->getList().mode == MacroValueList::noList))
    {
        picker->loadFromTarget (target);
        picker->listBox.updateContent();
        picker->updateControlStates();
    }

    // The direction button has two meanings: with selected values it shows the reversed list
    // order, without them the inverted range. The titles and tooltips below switch along with it.
    const auto active = target.values.hasSelection();
    juce::String countText;
    if (active)
    {
        directionButton->setToggleState (target.hasReversedListOrder(), juce::dontSendNotification);
        countText = juce::String (target.values.getSelectedCount()) + " selected";
    }
    else
    {
        directionButton->setToggleState (target.inverted, juce::dontSendNotification);
    }

    const auto activeChanged = active != listActive;
    if (activeChanged)
    {
        listActive = active;
        directionButton->setTitle (active ? reverseText : invertText);
        directionButton->setTooltip (active ? reverseText : invertText);
        knob->repaint();
    }
    startField->setVisible (! active);
    endField->setVisible (! active);
    selectedCountLabel.setVisible (active);
    // A new count needs a new layout, not just new text, because the pill is as wide as its text:
    // "12 selected" takes more room than "3 selected". `resized` reads `listActive`, so that must
    // be updated before this point.
    if (activeChanged || countText != selectedCountLabel.getText())
    {
        selectedCountLabel.setText (countText, juce::dontSendNotification);
        resized();
        repaint();
    }

    editButton->setToggleState (target.values.mode == MacroValueList::listInUse, juce::dontSendNotification);
    knob->setTooltip (active ? name : name + ". Drag the ring handles to set the range.");

    // The comparison is made in float because a slider holds a double: 0.1 equals the target's
    // 0.1f only after the cast. The knob draws the range handles but its own value has not
    // changed, so it has to be repainted explicitly.
    if ((float) startField->getValue() != target.start || (float) endField->getValue() != target.end)
    {
        startField->setValue (target.start, juce::dontSendNotification);
        endField->setValue (target.end, juce::dontSendNotification);
        knob->repaint();
    }
}

// Tells whether this row still fits the target. The specs are compared by address, since the
// sliders' text functions point at them. A target whose stored index 3 used to resolve to 5 and
// now resolves to 6 no longer matches, even though the document names it the same way.
bool TargetControl::isSameTarget (const MacroTarget& target, int storedIndex,
                                  const ModuleRecord& module) const
{
    return target.moduleId == moduleId && storedIndex == storedParameterIndex
           && target.parameterIndex == resolvedParameterIndex && module.kind == moduleKind
           && target.getParameterSpec (module) == targetSpec
           && owner.document.getGeneration() == documentGeneration;
}

// Looks the target up again in a fresh copy of the state, by module id and stored index, and
// resolves it only after it is found. The result is empty when the slot, the module or the target
// is gone, or when the target now resolves to something this row was not built for.
std::optional<TargetControl::LiveTarget> TargetControl::findLiveTarget() const
{
    const auto state = owner.document.copyState();
    if (macroSlot < 0 || macroSlot >= (int) state.patch.macros.size())
        return std::nullopt;
    const auto& macro = state.patch.macros[(size_t) macroSlot];
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr)
        return std::nullopt;
    for (const auto& target : macro.targets)
        if (target.moduleId == moduleId && target.parameterIndex == storedParameterIndex)
        {
            auto resolved = macroTargetsResolvedCopy (macro, target, *module);
            if (! isSameTarget (resolved, storedParameterIndex, *module))
                return std::nullopt;
            return LiveTarget { std::move (resolved), *module };
        }
    return std::nullopt;
}

// `isVisible` is the row's own flag, so a hidden parent does not block an edit here. The picker
// paths test `isShowing`, which takes the parents into account.
bool TargetControl::mayEdit() const
{
    return owner.document.getGeneration() == documentGeneration && isEnabled() && isVisible();
}

// Passes on a target with just the module id and the stored index filled in; its other fields keep
// their defaults. A disabled row can still highlight, as this changes nothing in the document.
void TargetControl::requestHighlight (bool showInRack)
{
    if (owner.document.getGeneration() != documentGeneration || ! owner.onHighlightMacroTargets)
        return;
    MacroTarget target;
    target.moduleId = moduleId;
    target.parameterIndex = storedParameterIndex;
    owner.onHighlightMacroTargets ({ target }, showInRack);
}

// `gestureOpen` is set only when a transaction was really begun, so a refused drag start is not
// followed by an unmatched end.
void TargetControl::beginRangeGesture()
{
    if (! mayEdit())
        return;
    owner.document.beginTransaction();
    gestureOpen = true;
}

// May be called at any time, and a second call does nothing. If the generation has moved, the
// transaction belonged to the earlier document state and is not ended here, but the flag is still
// cleared.
void TargetControl::endRangeGesture()
{
    if (gestureOpen && owner.document.getGeneration() == documentGeneration)
        owner.document.endTransaction();
    gestureOpen = false;
}

void TargetControl::applyRangeEdit (juce::Slider& slider, bool isKnob)
{
    if (! mayEdit())
        return;
    const auto live = findLiveTarget();
    if (! live.has_value())
        return;
    // The knob changes the module's parameter itself, addressed by the resolved index. The macro's
    // range, further down, is addressed by the stored index.
    if (isKnob)
    {
        owner.document.setParameterValue (moduleId, resolvedParameterIndex,
                                          parameterSpec->fromSliderPosition ((float) slider.getValue()));
        return;
    }
    // The edited field supplies its own end and the document supplies the other. Moving the left
    // field to 0.2 while the document holds 0.1..0.8 writes 0.2..0.8.
    const auto start = &slider == startField.get() ? (float) slider.getValue() : live->resolved.start;
    const auto end = &slider == endField.get() ? (float) slider.getValue() : live->resolved.end;
    owner.document.setMacroTargetRange (macroSlot, moduleId, storedParameterIndex, start, end);
    knob->repaint();
}

// No widget is changed here; the button shows the new direction when `refreshFromTarget` next
// runs.
void TargetControl::toggleInverted()
{
    if (mayEdit())
        owner.document.toggleMacroTargetInverted (macroSlot, moduleId, storedParameterIndex);
}

void TargetControl::removeTarget()
{
    // A disabled row (or panel) must not edit, even if a click reaches the button some other way.
    if (owner.document.getGeneration() == documentGeneration && isEnabled())
        owner.document.removeMacroTarget (macroSlot, moduleId, storedParameterIndex);
}

void TargetControl::openValueListPicker()
{
    if (picker != nullptr || ! isEnabled() || ! isShowing()
        || owner.document.getGeneration() != documentGeneration)
        return;
    const auto live = findLiveTarget();
    if (! live.has_value())
        return;

    // The picker's callbacks may run after the row has been deleted, so they hold a safe pointer
    // and test it instead of capturing `this`.
    juce::Component::SafePointer<TargetControl> row (this);
    // The token is read at opening and sent with the later write, so the list stays tied to the
    // module instance the user was looking at.
    const auto token = live->module.instanceToken;
    picker = std::make_unique<ValueListPicker> (*targetSpec, live->resolved, getLookAndFeel(),
                                                [row, token] (const MacroValueList& list)
                                                {
                                                    if (row != nullptr)
                                                        row->applyValueList (list, token);
                                                });

    // Another row's picker is dismissed before `openPicker` is overwritten, since afterwards there
    // would be no way to reach it from here.
    if (auto* open = dynamic_cast<ValueListPicker*> (owner.openPicker.getComponent()))
        open->dismiss();
    owner.openPicker = picker.get();

    auto* anchor = owner.pickerAnchor ? owner.pickerAnchor (macroSlot) : nullptr;
    // The dialog may be dismissed from inside its own handlers (its text field's Escape), so it is deleted
    // once they have returned.
    juce::Component::SafePointer<ValueListPicker> shown (picker.get());
    picker->showAsOverlay (anchor != nullptr ? *anchor : *knob,
                           [row, shown]
                           {
                               juce::MessageManager::callAsync (
                                   [row, shown]
                                   {
                                       // By the time this runs, the row may be gone or may have
                                       // opened a new picker. Comparing with `shown` makes sure
                                       // that only the dismissed picker is deleted.
                                       if (row != nullptr && shown != nullptr && row->picker.get() == shown)
                                           row->picker.reset();
                                   });
                           });
    // The picker becomes a child of the host and covers it entirely, so it is not clipped to this
    // small row. It asks for keyboard focus only if the host is on screen.
    if (auto* host = owner.dialogHost.getComponent())
    {
        host->addAndMakeVisible (*picker);
        picker->setBounds (host->getLocalBounds());
        picker->toFront (host->isShowing());
    }
}

// Called by the picker, possibly long after it opened, so the conditions are tested again at the
// moment of writing.
void TargetControl::applyValueList (const MacroValueList& list, uint64_t instanceToken)
{
    if (isEnabled() && isShowing() && owner.document.getGeneration() == documentGeneration)
        owner.document.setMacroTargetValueList (macroSlot, moduleId, storedParameterIndex, list,
                                                instanceToken);
}

void TargetControl::paint (juce::Graphics& g)
{
    g.setColour (ui::palette::controlBase.interpolatedWith (ui::palette::tabFill, 0.25f)
                     .withAlpha ((juce::uint8) 0xbf));
    // The 2 px left free above and below put a 4 px gap between the backgrounds of rows stacked
    // edge to edge.
    g.fillRoundedRectangle (0.0f, 2.0f, (float) getWidth(), (float) getHeight() - 4.0f, 4.0f);

    const auto pill = selectedCountLabel.getBounds().toFloat();
    if (! selectedCountLabel.isVisible() || pill.isEmpty())
        return;
    // Half a pixel of offset and one pixel less in size put the 1 px outline on pixel centres,
    // inside the label's bounds: 76 x 17 at (62, 43) becomes 75 x 16 at (62.5, 43.5).
    const auto shape =
        pill.translated (0.5f, 0.5f)
            .withSize (juce::jmax (0.0f, pill.getWidth() - 1.0f), juce::jmax (0.0f, pill.getHeight() - 1.0f));
    g.setColour (ui::palette::accent.withAlpha ((juce::uint8) 0x1a));
    g.fillRoundedRectangle (shape, shape.getHeight() / 2.0f);
    g.setColour (ui::palette::accent.withAlpha ((juce::uint8) 0x52));
    g.drawRoundedRectangle (shape, shape.getHeight() / 2.0f, 1.0f);
}

// The top line is filled from the right: remove, then edit, then the name takes the rest. At a
// width of 266 the column is 200 px, so remove sits at x = 238, edit at x = 214 and the name gets
// 148 px. Each width is limited to what is left, so a very narrow row ends in empty widths, not
// negative ones.
void TargetControl::resized()
{
    const auto a = juce::jmax (getWidth() - columnInset, 0);
    knob->setBounds (4, 2, 52, 52);
    valueLabel.setBounds (3, 48, 54, 15);

    auto rest = a;
    const auto removeWidth = juce::jmin (rest, 24);
    rest -= removeWidth;
    removeButton->setBounds (columnX + a - removeWidth, lineY, removeWidth, lineHeight);
    if (editButton->isVisible())
    {
        const auto editWidth = juce::jmin (rest, 24);
        rest -= editWidth;
        editButton->setBounds (columnX + rest, lineY, editWidth, lineHeight);
    }
    parameterNameLabel.setBounds (columnX, lineY, rest < 5 ? 0 : rest - 4, lineHeight);
    moduleLabel.setBounds (columnX, moduleLineY, a, moduleLineHeight);

    const auto d = juce::jmin (a, 20);
    if (! listActive)
    {
        // The two fields share what the button leaves, and the right one takes an odd pixel: 200
        // px splits into 90, 20 and 90, and 201 px into 90, 20 and 91.
        const auto startWidth = juce::jmin (a, (a - d) / 2);
        startField->setBounds (columnX, fieldsY, startWidth, fieldsHeight);
        const auto directionWidth = juce::jmin (d, a - startWidth);
        directionButton->setBounds (columnX + startWidth, fieldsY, directionWidth, fieldsHeight);
        endField->setBounds (columnX + startWidth + directionWidth, fieldsY, a - startWidth - directionWidth,
                             fieldsHeight);
        return;
    }
    const auto textWidth =
        (int) std::ceil (selectedCountLabel.getFont().getStringWidthFloat (selectedCountLabel.getText()));
    // The pill is its text plus 16 px, but leaves room for the button and a 3 px gap. In a 200 px
    // column, text of 60 px gives a 76 px pill with the button at x = 62 + 76 + 3 = 141.
    const auto pillWidth = juce::jmin (juce::jmax (a - d - 3, 0), textWidth + 16);
    selectedCountLabel.setBounds (columnX, pillY, pillWidth, pillHeight);
    const auto gap = juce::jmin (3, a - pillWidth);
    directionButton->setBounds (columnX + pillWidth + gap, pillY, juce::jmin (d, a - pillWidth - gap),
                                pillHeight);
}

void TargetControl::mouseDoubleClick (const juce::MouseEvent& event)
{
    // A double-click that turned into a drag, or that involves the right button, is not a request
    // to show the parameter.
    if (event.mods.isLeftButtonDown() && ! event.mods.isRightButtonDown()
        && ! event.mouseWasDraggedSinceMouseDown() && getLocalBounds().contains (event.getPosition()))
        requestHighlight (true);
}

void TargetControl::visibilityChanged()
{
    if (isVisible())
        return;
    // A row hidden in mid-drag must not leave its transaction open. Its picker is a child of the
    // host, so it would stay on screen unless dismissed.
    endRangeGesture();
    if (picker != nullptr)
        picker->dismiss();
}

void TargetControl::applyLookAndFeelFonts()
{
    // A row not placed yet has JUCE's default look-and-feel, whose fonts are loaded from their files each
    // time: a panel building 64 rows would spend most of its time there. The panel's arrive on placement.
    if (getParentComponent() == nullptr)
        return;
    auto& rowLookAndFeel = getLookAndFeel();
    valueLabel.setFont (ui::makeLookAndFeelFont (rowLookAndFeel, 12.0f, juce::Font::plain));
    selectedCountLabel.setFont (ui::makeLookAndFeelFont (rowLookAndFeel, 11.5f, juce::Font::bold));
    startField->styleTextBox();
    endField->styleTextBox();
}

void TargetControl::parentHierarchyChanged()
{
    // The fonts come first because the layout measures the pill's text with them.
    applyLookAndFeelFonts();
    resized();
}

void TargetControl::enablementChanged()
{
    // From now on `mayEdit` refuses the rest of a running drag, so its transaction is closed at
    // once.
    if (! isEnabled())
        endRangeGesture();
}
} // namespace nodewharf::macropanel
