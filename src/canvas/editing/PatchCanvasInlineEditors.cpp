/*
 * Runs the two text fields that open over the canvas, one for a group's title and one for a
 * parameter's value. A show method first commits a field that is already open, records what is
 * being edited, lays the field out and then reveals and focuses it; Return or a loss of focus
 * applies the text, Escape drops it. `layoutOverlayEditors` moves open fields with the view and
 * closes one whose target has gone. All of them share `textEditors`, so `setUpTextEditors` has to
 * run before any other method here.
 */
#include "canvas/editing/InlineEditors.h"

#include "canvas/CanvasColours.h"
#include "canvas/ControlAvailability.h"
#include "canvas/ControlGeometry.h"
#include "canvas/ParameterEntry.h"
#include "canvas/editing/CablePicker.h"
#include "catalogue/KindTraits.h"
#include "catalogue/ValueTexts.h"
#include "catalogue/entries/ReverbIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "document/RecordHelpers.h"
#include "faces/KindFace.h"
#include "faces/model/ControlPredicates.h"
#include "faces/model/FaceValues.h"
#include "faces/model/KnobGrid.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr int titleLength = 128, valueLength = 48;
constexpr float titleInsetX = 24.0f, titleInsetY = 8.0f, titleHeight = 32.0f, titleFontHeight = 20.0f;
constexpr float valueFontHeight = 18.2f, valueCornerRadius = 4.0f;
/** A Pattern Builder's step cells carry no knob. */
constexpr int patternStepCellsFirst = 7, patternStepCellsLast = 22;
// Controls 0 to 3 of a `pinSequencer4030` are not hit as knobs.
constexpr int digitimerLaneControls = 4;
constexpr double trioLowestHz = 0.1, trioHighestHz = 20000.0, trioNyquistShare = 0.45;

/** The Trio Generator's octave factor: 1, 2, 4 or 8. */
double trioRangeFactor (const ModuleRecord& module)
{
    return choiceToPowerOfTwo (module.values[trioAg203Module::range]);
}

/** The frequency the Trio Generator plays, in hertz, as the engine limits it at `sampleRate`. */
double trioFrequency (const ModuleRecord& module, double sampleRate)
{
    // At 44100 Hz the ceiling is 19845 Hz; at 48000 Hz the share would be 21600, so 20000 applies.
    // A zero or non-finite rate also gives 20000. The inner `std::max` keeps the ceiling from
    // falling below the floor, which `jlimit` needs.
    const auto highest =
        std::isfinite (sampleRate) && sampleRate > 0.0
            ? std::max (trioLowestHz, std::min (trioNyquistShare * sampleRate, trioHighestHz))
            : trioHighestHz;
    // A dial at 3000 with factor 8 asks for 24000 Hz and gives 19845 at a sample rate of 44100.
    return juce::jlimit (trioLowestHz, highest,
                         trioRangeFactor (module) * (double) module.values[trioAg203Module::dial]);
}

bool isTrioFrequency (Kind k, int parameter)
{
    return k == kind::trioAg203 && parameter == trioAg203Module::dial;
}

// Gathers what decides whether a control is enabled and shows a value. The live block is held by
// address, so callers build this afresh for each check instead of storing it.
ControlConditions conditionsFor (const ModuleRecord& module, int renderQuality,
                                 const CableGeometryCache& cables, const DisplayUpdate& display)
{
    ControlConditions conditions;
    conditions.renderQuality = renderQuality;
    conditions.patchedInputs = cables.patchedInputMask (module.id);
    if (display.isLive())
        conditions.liveBlock = &findModuleDisplayBlock (display.front(), module);
    return conditions;
}

void configure (juce::TextEditor& editor, juce::Colour outline)
{
    using Editor = juce::TextEditor;
    editor.setMultiLine (false);
    editor.setJustification (juce::Justification::centred);
    editor.setColour (Editor::backgroundColourId, juce::Colour (canvascolours::labelBox));
    editor.setColour (Editor::textColourId, juce::Colour (canvascolours::titleText));
    editor.setColour (Editor::outlineColourId, outline);
    editor.setColour (Editor::focusedOutlineColourId, juce::Colour (canvascolours::accent));
}
} // namespace

PatchCanvas::ParameterValueEditor::ParameterValueEditor()
    : juce::TextEditor ("parameterValueEditor")
{
}

// Replaces only the background with a rounded one; the text is drawn by the editor's child
// component, on top of this.
void PatchCanvas::ParameterValueEditor::paint (juce::Graphics& g)
{
    g.setColour (findColour (backgroundColourId));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), cornerRadius);
}

void PatchCanvas::ParameterValueEditor::paintOverChildren (juce::Graphics& g)
{
    g.setColour (findColour (hasKeyboardFocus (true) ? focusedOutlineColourId : outlineColourId));
    // The half-pixel inset puts the one-pixel stroke fully inside the bounds.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) getWidth() - 1.0f, (float) getHeight() - 1.0f, cornerRadius,
                            1.0f);
}

// Creates both fields once as hidden children. Later openings reuse them, so the callbacks need to
// find out from the shared state whether an edit is still open.
void PatchCanvas::setUpTextEditors()
{
    textEditors = std::make_unique<TextEditors>();
    auto& title = textEditors->groupTitleEditor;
    title.setComponentID ("groupTitleEditor");
    configure (title, juce::Colour (canvascolours::accent));
    title.setInputRestrictions (titleLength);
    title.onReturnKey = [this] { closeGroupTitleEditor (true); };
    title.onEscapeKey = [this] { closeGroupTitleEditor (false); };
    // Focus may move to a child of the editor, which still counts as having it; only a real
    // departure commits the title.
    title.onFocusLost = [this]
    {
        if (! textEditors->groupTitleEditor.hasKeyboardFocus (true))
            closeGroupTitleEditor (true);
    };
    addChildComponent (title);

    auto& value = textEditors->parameterValueEditor;
    value.setComponentID ("parameterValueEditor");
    configure (value, juce::Colour (canvascolours::neutralOutline));
    // The value box is small, so the border is removed and the indents are cut to leave room for
    // the text.
    value.setIndents (2, 0);
    value.setBorder (juce::BorderSize<int> (0));
    value.setInputRestrictions (valueLength);
    value.onReturnKey = [this] { closeParameterValueEditor (true); };
    value.onEscapeKey = [this] { closeParameterValueEditor (false); };
    value.onFocusLost = [this]
    {
        if (! textEditors->parameterValueEditor.hasKeyboardFocus (true))
            closeParameterValueEditor (true);
    };
    addChildComponent (value);
}

void PatchCanvas::showGroupTitleEditor (int32_t groupId)
{
    // Commits another group's open title first. The copy below is still needed, as closing
    // refreshes it only if an editor was open.
    closeGroupTitleEditor (true);
    takeStateCopy();
    const auto* group = findGroupById (state.patch, groupId);
    if (group == nullptr)
        return;
    auto& e = *textEditors;
    // Set before the layout call, which skips a title editor whose group is 0.
    e.titleEditorGroup = groupId;
    e.groupTitleEditor.setText (group->title, juce::dontSendNotification);
    layoutOverlayEditors();
    e.groupTitleEditor.setVisible (true);
    // JUCE expects a component to be showing before it takes the focus.
    if (e.groupTitleEditor.isShowing())
        e.groupTitleEditor.grabKeyboardFocus();
    e.groupTitleEditor.selectAll();
}

void PatchCanvas::closeGroupTitleEditor (bool apply)
{
    auto& e = *textEditors;
    if (e.titleEditorGroup == 0)
        return;
    // Cleared first: hiding the focused editor reports a focus loss, which must find it closed.
    const auto group = std::exchange (e.titleEditorGroup, 0);
    if (apply)
        document.setGroupTitle (group, e.groupTitleEditor.getText());
    e.groupTitleEditor.setVisible (false);
    // Brings the canvas's own copy up to date, so the repaint draws the title just stored.
    takeStateCopy();
    repaint();
}

// Opens the value field for one parameter. `controlIndex` finds the box on the face, while
// `parameterIndex` finds the stored value; both are kept, since the pairing can change while the
// field is open.
void PatchCanvas::showParameterValueEditor (const ModuleRecord& module, int controlIndex, int parameterIndex)
{
    closeParameterValueEditor (true);
    if (parameterIndex < 0 || parameterIndex >= maxParameterValues)
        return;
    const auto sampleRate = exchange.sampleRate.load (std::memory_order_relaxed);
    // The Trio Generator's dial is shown as the frequency heard, with the octave factor and limits
    // applied, rather than as the stored number.
    const auto text =
        isTrioFrequency (module.kind, parameterIndex)
            ? ui::formatCompactNumber (trioFrequency (module, sampleRate)) + " Hz"
            : formatParameterForEditor (module, parameterIndex, module.values[(size_t) parameterIndex]);

    auto& e = *textEditors;
    // The instance token is kept beside the id so that a different module found later under the
    // same id is not taken for this one.
    e.valueEdit = { module.id, controlIndex, parameterIndex, module.kind, module.instanceToken };
    e.valueEditOriginal = text;
    e.valueEditOpen = true;
    auto& editor = e.parameterValueEditor;
    editor.setName (getParameterSpec (module.kind, parameterIndex).name);
    editor.setText (text, juce::dontSendNotification);
    layoutOverlayEditors();
    // Layout closes the edit itself if the control has no value box to show.
    if (! e.valueEditOpen)
        return;
    editor.setVisible (true);
    if (editor.isShowing())
        editor.grabKeyboardFocus();
    editor.selectAll();
}

// Closes the field and, if asked, writes the value. The target is checked again against a fresh
// document copy, because the patch may have changed while the user typed; any mismatch drops the
// text without a message.
void PatchCanvas::closeParameterValueEditor (bool apply)
{
    auto& e = *textEditors;
    if (! e.valueEditOpen)
        return;
    const auto target = e.valueEdit;
    const auto opening = e.valueEditOriginal;
    // Cleared before hiding, since the focus loss that hiding brings calls this method again and
    // must return at the top.
    e.valueEditOpen = false;
    const auto text = e.parameterValueEditor.getText().trim();
    e.parameterValueEditor.setVisible (false);
    // Unchanged text is not written back, so a value displayed in rounded form keeps its full
    // precision.
    if (! apply || text == opening)
        return;

    const auto copy = document.copyState();
    const auto* module = findModuleById (copy.patch, target.moduleId);
    if (module == nullptr || module->instanceToken != target.instanceToken
        || editedParameter (*module, target.control) != target.parameter)
        return;
    // An empty box means the control no longer shows an editable value.
    if (parameterValueBoxBounds (copy, *module, target.control,
                                 conditionsFor (*module, renderQuality, cableCache, displayUpdate))
            .isEmpty())
        return;

    const auto spec = effectiveParameterSpec (*module, target.parameter,
                                              exchange.sampleRate.load (std::memory_order_relaxed));
    const auto gain = module->kind == kind::vca && target.parameter == vcaModule::gain;
    const auto parsed = parseParameterEntry (text, opening, spec, gain);
    // A NaN would pass through `jlimit` unchanged, so non-finite results stop here.
    if (! parsed || ! std::isfinite (*parsed))
        return;
    // The user types the frequency heard; the parameter holds it before the octave factor.
    const auto typed =
        isTrioFrequency (module->kind, target.parameter) ? *parsed / trioRangeFactor (*module) : *parsed;
    // The limits apply to the stored number, after the octave division: 880 typed with factor 4 is
    // checked and stored as 220.
    const auto value = juce::jlimit ((double) spec.min, (double) spec.max, typed);
    document.setParameterValue (module->id, target.parameter, (float) value, target.instanceToken);
}

// Places each open field over its box on screen. It may close a field, so callers have to test the
// open flag again afterwards.
void PatchCanvas::layoutOverlayEditors()
{
    cablePicker->followSocket();
    auto& e = *textEditors;
    const auto view = getView();

    if (e.valueEditOpen)
    {
        const auto& target = e.valueEdit;
        const auto* module = findModuleById (state.patch, target.moduleId);
        // Stays empty if the module is gone, was replaced or now maps the control to another
        // parameter, and each of these cancels the edit below.
        juce::Rectangle<float> box;
        if (module != nullptr && module->instanceToken == target.instanceToken
            && editedParameter (*module, target.control) == target.parameter)
            box = parameterValueBoxBounds (state, *module, target.control,
                                           conditionsFor (*module, renderQuality, cableCache, displayUpdate));
        if (box.isEmpty())
            closeParameterValueEditor (false);
        else
        {
            auto& editor = e.parameterValueEditor;
            const auto scaled = moduleScaleForKind (module->kind) * state.zoom;
            editor.cornerRadius = valueCornerRadius * scaled;
            // For a box 20 units high the font is 18 units before scaling, which becomes 27 at a
            // combined scale of 1.5. In taller boxes it stops at 18.2 units.
            const auto font = ui::makeLookAndFeelFont (
                getLookAndFeel(), scaled * std::min (box.getHeight() - 2.0f, valueFontHeight),
                juce::Font::plain);
            // Restyling the whole text is skipped while the font is unchanged, as when the view
            // only scrolls.
            if (font != editor.getFont())
                editor.applyFontToAllText (font, true);
            const auto screen = view.canvasToScreen (moduleRectToCanvas (box, *module));
            // Each edge is rounded by itself, so the field lines up with the drawn box: edges at
            // 10.4 and 30.7 become 10 and 31, whereas rounding a width of 20.3 would end it at 30.
            editor.setBounds (juce::Rectangle<int>::leftTopRightBottom (
                juce::roundToInt (screen.getX()), juce::roundToInt (screen.getY()),
                juce::roundToInt (screen.getRight()), juce::roundToInt (screen.getBottom())));
            editor.repaint();
        }
    }

    if (e.titleEditorGroup != 0)
    {
        if (const auto* group = findGroupById (state.patch, e.titleEditorGroup))
        {
            auto& editor = e.groupTitleEditor;
            // A group narrower than the two insets gives width 0: 40 minus 48 would otherwise be
            // -8.
            const juce::Rectangle<float> band (group->x + titleInsetX, group->y + titleInsetY,
                                               std::max (group->width - 2.0f * titleInsetX, 0.0f),
                                               titleHeight);
            editor.setBounds (view.canvasToScreen (band).getSmallestIntegerContainer());
            const juce::Font font (juce::Font::getDefaultSansSerifFontName(), "Bold",
                                   juce::jlimit (0.1f, 10000.0f, titleFontHeight * state.zoom));
            editor.setFont (font);
            // `setFont` alone affects only text added later, so the existing title is restyled
            // too.
            editor.applyFontToAllText (font, true);
        }
        else
            closeGroupTitleEditor (false);
    }
}

// Returns the lowest-numbered control whose value box, or knob if `includeKnobs` is set, holds the
// point, and -1 if there is none. Where two overlap, the lower index wins even if the point is on
// its knob and on the other's value box.
int PatchCanvas::controlAt (const ModuleRecord& module, juce::Point<float> screenPoint,
                            bool includeKnobs) const
{
    const auto local = toModuleLocal (screenPoint, module);
    const auto conditions = conditionsFor (module, renderQuality, cableCache, displayUpdate);
    const auto count = (int) getModuleDescriptor (module)->parameters.size();
    // Knob areas differ by kind: graphic equalizers have none here, test equipment uses the whole
    // knob bounds, and the default is the dial inside the control's bounds.
    const auto knobAt = [&] (int control)
    {
        switch (module.kind)
        {
            case kind::graphicEq:
                return false;
            case kind::pinSequencer4030:
                return control >= digitimerLaneControls
                       && getKnobBounds (module.kind, control).contains (local);
            case kind::patternBuilder:
                if (control >= patternStepCellsFirst && control <= patternStepCellsLast)
                    return false;
                break;
            default:
                if (isTestEquipmentKind (module.kind))
                    return getKnobBounds (module.kind, control).contains (local);
                break;
        }
        return getKnobDialBounds (controlBounds (module, control)).contains (local);
    };
    for (int control = 0; control < count; ++control)
    {
        const auto box = parameterValueBoxBounds (state, module, control, conditions);
        if ((! box.isEmpty() && box.contains (local)) || (includeKnobs && knobAt (control)))
            return control;
    }
    return -1;
}

// Cancels the value edit, without writing it, once its control is disabled. A module that has
// vanished is left to `layoutOverlayEditors`.
void PatchCanvas::guardValueEditor()
{
    const auto& e = *textEditors;
    // A face whose controls follow its live data may disable the edited control while its editor is open.
    if (! e.valueEditOpen || faceOf (e.valueEdit.kind).isControlEnabled == nullptr)
        return;
    if (const auto* module = findModuleById (state.patch, e.valueEdit.moduleId))
        if (! isControlEnabled (state, *module, e.valueEdit.control,
                                conditionsFor (*module, renderQuality, cableCache, displayUpdate)))
            closeParameterValueEditor (false);
}
} // namespace nodewharf
