/*
 * Paints a module's parameter controls and, in a separate pass meant to come after, the lock and
 * MIDI marks on them. Each slot is first resolved to the parameter it shows, which may be none or,
 * for a tempo-synced first knob, a different one. The control then goes to the kind's own painter
 * if it has one, else to segments, a selector box or a knob. Geometry comes from the shared bounds
 * functions, fed with counts read from the record, so that drawing and marks agree on where a
 * control lies. Nothing here changes the module.
 */
#include "canvas/drawing/ModuleControls.h"

#include "canvas/ControlGeometry.h"
#include "canvas/ModuleOperationIcons.h"
#include "canvas/drawing/FaceIcons.h"
#include "catalogue/KindTraits.h"
#include "catalogue/ValueTexts.h"
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/ReverbIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/RecordHelpers.h"
#include "dsp/Rounding.h"
#include "faces/ChoiceSegmentPainters.h"
#include "faces/FaceDrawingKit.h"
#include "faces/KindFace.h"
#include "faces/model/ChoiceSegments.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/ControlPredicates.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/FaceValues.h"
#include "faces/model/KnobGrid.h"
#include "faces/model/WavePaths.h"
#include "kit/painting/KnobPainters.h"
#include "kit/painting/MenuIcons.h"
#include "kit/painting/SharedPainters.h"

#include "framework/lookandfeel/TorvelTypefaces.h"
#include <array>
#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

constexpr int slew = kind::slew;
// A value below 0.5 means linked, the reverse of the usual switch, where above 0.5 means on.
constexpr int slewLinkParameter = 3;
/** The power icon on faces is a quarter larger than in the header; the link icon fills a 16-unit square. */
constexpr float faceIconScale = 1.25f, linkIconSize = 16.0f;
/** An operation icon's 16-unit box, centred in a slot at most 20 wide left of the choice's text. */
constexpr float operationIconSize = 16.0f, operationIconSlot = 20.0f;

/** The Multimode Filter's modes as its selector box names them, in the mode parameter's order; its menu
    keeps the long names. */
const std::array<const char*, 10> filterModeCaptions { "LP12", "BP12", "HP12", "LP24", "HP24",
                                                       "BP24", "NT12", "NT24", "FMT1", "FMT2" };

/** The text of a selector box: the Filter's short mode caption, or the value's text in the label style. */
juce::String selectorText (const ModuleRecord& module, int p, float value, int style)
{
    // The rounding is held to the caption list, so a mode value outside 0..9 shows the first or
    // last caption instead of reading past the array.
    if (module.kind == kind::filter && p == multimodeFilterModule::mode)
        return filterModeCaptions[(size_t) roundHalfEvenInRange (value, 0,
                                                                 (int) filterModeCaptions.size() - 1)];
    return getParameterCaption (getParameterSpec (module.kind, p).valueToText (value), style);
}

/** The counts a control's geometry reads from the record. */
struct ControlCounts
{
    int steps, buttons, channels;
};

ControlCounts countsOf (const ModuleRecord& module)
{
    // The step count is the rounded second value on any kind, so `values` must hold at least two
    // entries even where that parameter has nothing to do with steps.
    return { (int) std::lround (module.values[1]), module.buttons, module.getInputCount() };
}

Rect slotControlBounds (const ModuleRecord& module, int param)
{
    const auto n = countsOf (module);
    return getControlBounds (module.kind, param, n.steps, n.buttons, n.channels);
}

/** Parameters that never get a slot on these kinds' faces. */
bool hasNoSlotOfKind (const ModuleRecord& module, int n)
{
    // A refused parameter is skipped by the slot loop and so gets no caption, knob or selector
    // here. Ranges include both ends: on the Step Sequencer 5 to 70 are refused except 21 and 22,
    // which keep their slots. Adding or moving parameters of these kinds means moving the ranges
    // too.
    switch (module.kind)
    {
        case kind::graphicEq:
        case kind::pads:
        case kind::pads4:
        case kind::pads8:
            return true;
        case kind::tapEcho:
            return n >= 8;
        case kind::patternBuilder:
            return n >= 7 && n <= 22;
        case kind::stepSequencer:
            return n >= 5 && n <= 70 && n != 21 && n != 22;
        case kind::euclidean:
            return n >= 8 && n <= 39;
        case kind::quantizer:
        case kind::midiRange:
            return n >= 6 && n <= 17;
        case kind::randomNotes:
            return n >= 7 && n <= 18;
        default:
            return false;
    }
}

/** The transport row draws the run and clock-source switches: they get no slot either. */
bool hasNoSlot (const ModuleRecord& module, int n)
{
    return hasNoSlotOfKind (module, n) || n == runControlIndex (module.kind)
           || n == hostPositionControlIndex (module.kind);
}

/** The value a slot shows: the Slew's linked rise and fall follow its first knob while linked. */
float shownValue (const ModuleRecord& module, int p)
{
    // With the link value at 0 and stored values of 0.3, 0.7 and 0.9, the first three parameters
    // all show 0.3. The record keeps the other two, and they show again once the link is opened.
    if (module.kind == slew && p >= 0 && p <= 2 && module.values[slewLinkParameter] < 0.5f)
        return module.values[0];
    return module.values[(size_t) p];
}

bool isBipolar (Kind k, int p, const ParameterSpec& spec)
{
    // Both tests are strict, so a range that starts or ends at zero is not bipolar: -12..12 is,
    // 0..12 is not. The VCA's first parameter counts as bipolar whatever its range.
    return (spec.min < 0.0f && spec.max > 0.0f) || (k == kind::vca && p == 0);
}

/** The live value of the input that modulates slot `slot`, or the shown value when none does. */
float liveValue (const ModuleRecord& module, const ModuleDescriptor& d, const ModulePaintState& state,
                 int slot, float shown, bool& modulated)
{
    modulated = false;
    if (! state.showModulation || module.bypassed)
        return shown;
    float live = shown;
    // The first patched input aimed at the slot wins and later ones are ignored. The scan stops at
    // 32 inputs, as many as a 32-bit patched-input mask can hold.
    for (int j = 0; j < (int) d.inputs.size() && j < 32; ++j)
    {
        if (d.inputs[(size_t) j].modulatedParameter != slot || ! state.isPatched (j))
            continue;
        // Set even without live data, so a patched knob is still marked as modulated while its
        // live value rests on the shown one.
        modulated = true;
        if (state.hasLiveData (module))
            live = state.snapshot->stepValues[(size_t) j];
        break;
    }
    return live;
}

Rect valueBoxFor (Rect control)
{
    const float h = control.getHeight();
    // The box normally ends flush with the control's bottom: 120 high puts its top at 100. Heights
    // of 100 to 108 use a fixed top of 88 instead, so knobs of slightly different heights keep
    // their boxes level; at 104 the box ends 4 below the control.
    const float top = control.getY() + (h >= 100.0f && h <= 108.0f ? 88.0f : h - 20.0f);
    return { control.getCentreX() - 38.0f, top, 76.0f, 20.0f };
}

} // namespace

// Gives the caption above a control, which may be shorter than the parameter's name. For the
// Parametric EQ's band values the first word is cut off, so "One Gain" would become "Gain"; a name
// without a space would come out empty, so those names need one.
juce::String getSlotCaption (Kind k, int p)
{
    const auto& name = getParameterSpec (k, p).name;
    if (k == kind::pitchShifter && p == pitchShifterModule::formantShift)
        return "Shift";
    // The band label above names the band once; the bypass switches keep their names.
    if (k == kind::parametricEq && p < parametricEqModule::bypassParam (0))
        return p % parametricEqModule::valuesPerBand == parametricEqModule::bandFrequency
                   ? juce::String ("Freq")
                   : name.fromFirstOccurrenceOf (" ", false, false);
    return name;
}

namespace
{
void paintCaption (juce::Graphics& g, const ModuleRecord& module, int p, const juce::String& name,
                   bool enabled, int style)
{
    // Test equipment never gets a caption from here, and neither does a control whose caption
    // bounds are empty.
    if (isTestEquipmentKind (module.kind))
        return;
    const auto n = countsOf (module);
    const auto caption = getControlCaptionBounds (module.kind, p, n.steps, n.channels);
    if (caption.isEmpty())
        return;
    ui::drawFittedLabel (g, getParameterCaption (name, style), caption, 13.0f / 1.4f,
                         panelColour::text.withAlpha (enabled ? 0.85f : 0.4f), juce::Justification::centred,
                         juce::Font::bold);
}

// `slot` and `p` differ when a synced first knob shows another parameter. Modulation is looked up
// by `slot`, since inputs name the parameter they were declared for, while range, value and dial
// come from `p`.
void paintKnobSlot (juce::Graphics& g, const ModuleRecord& module, const ModuleDescriptor& d,
                    const ModulePaintState& state, int slot, int p, Rect control, bool highlighted)
{
    const auto& spec = getParameterSpec (module.kind, p);
    const float value = shownValue (module, p);
    bool modulated = false;
    const float live = liveValue (module, d, state, slot, value, modulated);
    // Test equipment and the Parametric EQ look their dials up by parameter; on other kinds the
    // dial is fitted into the control's area.
    const auto dial = isTestEquipmentKind (module.kind) || module.kind == kind::parametricEq
                          ? getKnobBounds (module.kind, p)
                          : getKnobDialBounds (control);
    // The shown and the live value both pass through the slider mapping, so they share one scale
    // on the dial, including on skewed ranges.
    ui::drawKnobFace (g, dial, spec.toSliderPosition (value), state.moduleColour, highlighted,
                      isBipolar (module.kind, p, spec), modulated, spec.toSliderPosition (live), 1.0f);

    const auto box = valueBoxFor (control);
    ui::drawValueBoxFrame (g, box, highlighted);
    // The number is the shown value, not the live one: modulation moves the dial's mark but leaves
    // the text still.
    ui::drawFittedLabel (g, spec.valueToText (value), box.reduced (2.0f, 0.0f), 18.2f / 1.4f,
                         juce::Colours::white.withAlpha (module.bypassed ? 0.4f : 0.88f),
                         juce::Justification::centred, juce::Font::plain);
}

void paintSelectorSlot (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state, int p,
                        bool highlighted)
{
    const auto& spec = getParameterSpec (module.kind, p);
    const auto n = countsOf (module);
    // The box fills the interaction bounds, so what is painted as the control is also the area
    // that reacts to it.
    const auto v = getControlInteractionBounds (module.kind, p, n.buttons, n.channels);
    const bool twoChoice = spec.choices.size() == 2;
    const float value = shownValue (module, p);
    // The lit state exists only for two-choice parameters. The Slew's link reads the other way
    // round: value 0 is lit, as linked.
    const bool on =
        twoChoice && (module.kind == slew && p == slewLinkParameter ? value < 0.5f : value > 0.5f);

    if (module.kind == kind::parametricEq && p >= parametricEqModule::bypassParam (0))
    {
        // A band's switch shows its power state alone: dim while the band is off.
        if (highlighted)
            ui::drawValueBoxFrame (g, v, highlighted);
        // Bypass switches are numbered on from the first one, so the difference is the band's
        // index into the palette; `eqBands` needs a colour for each such parameter. Here `on`
        // means the band is bypassed, hence the dim colour.
        const auto band = (size_t) (p - parametricEqModule::bypassParam (0));
        g.setColour (on || module.bypassed ? ui::palette::dimText : ui::palette::eqBands[band]);
        paintPowerIcon (g, { v.getCentreX(), v.getCentreY() - 1.5f }, faceIconScale);
        return;
    }

    ui::drawValueBoxFrame (g, v, highlighted);
    if (on)
    {
        g.setColour (state.moduleColour.withAlpha (0.17f));
        g.fillRoundedRectangle (v, 4.0f);
        g.setColour (state.moduleColour.withAlpha (0.8f));
        g.drawRoundedRectangle (v.reduced (0.5f), 4.0f, 1.0f);
    }
    if (module.kind == slew && p == slewLinkParameter)
    {
        g.setColour (panelColour::text.withAlpha (module.bypassed ? 0.3f : 0.88f));
        paintLinkIcon (g, Rect (linkIconSize, linkIconSize).withCentre (v.getCentre()), on);
        return;
    }
    // Leaves 4 units on each side, plus 14 for the arrow when there are more than two choices: a
    // box 80 wide gives 58 for the text, or 72 for a two-choice switch.
    Rect text (v.getX() + 4.0f, v.getY(), std::max (v.getWidth() - (twoChoice ? 0.0f : 14.0f), 0.0f) - 8.0f,
               v.getHeight());
    if (const auto* icon = getModuleOperationIcon (module.kind, p, (int) std::lround (value)))
    {
        // Cutting the icon's slot off the text area makes the caption centre itself in what is
        // left, so the two can't overlap. In a full slot of 20 the 16-unit icon starts 2 in.
        const auto slot = text.removeFromLeft (std::min (text.getWidth(), operationIconSlot));
        g.setColour (state.moduleColour.withAlpha (module.bypassed ? 0.3f : 0.95f));
        icon->draw (g, 1.0f,
                    juce::AffineTransform::translation (slot.getCentreX() - operationIconSize / 2.0f,
                                                        slot.getCentreY() - operationIconSize / 2.0f));
    }
    ui::drawFittedLabel (g, selectorText (module, p, value, state.labelStyle), text, 19.6f / 1.4f,
                         panelColour::text.withAlpha (module.bypassed ? 0.3f : 0.88f),
                         juce::Justification::centred, juce::Font::plain);
    if (! twoChoice)
    {
        // The arrow marks a box with more to choose from than on and off; two-choice boxes show
        // their state by the tint instead.
        const juce::Point<float> tip { v.getRight() - 7.0f, v.getCentreY() };
        juce::Path arrow;
        arrow.addTriangle (tip.x - 2.5f, tip.y - 1.5f, tip.x + 2.5f, tip.y - 1.5f, tip.x, tip.y + 2.0f);
        g.setColour (juce::Colours::white.withAlpha (module.bypassed ? 0.24f : 0.48f));
        g.fillPath (arrow);
    }
}

/** The colour of option `i`'s segment: the Cassette's tapes and the Noise's colours have one each. */
juce::Colour segmentColour (const ModuleRecord& module, const ModulePaintState& state, int p, int i)
{
    // The index is held to the last tape colour, so an added tape without a colour of its own
    // repeats that one.
    if (module.kind == kind::cassette && p == cassetteModule::tape)
        return ui::palette::cassetteTapes[std::min (i, (int) std::size (ui::palette::cassetteTapes) - 1)];
    if (module.kind == kind::noise && p == noiseModule::colour)
        return juce::Colour (getNoiseColour (i));
    return state.moduleColour;
}

/** A choice shown as a cell of its own: a wave glyph on the wave choices, else its text. */
void paintChoiceCell (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state, int p,
                      int i, Rect cell, bool current, bool hovered, bool pressed)
{
    // Painted in layers: frame, tint of the current choice, shade of a press, then the glyph or
    // text on top so that neither tint nor shade dulls it.
    const auto k = module.kind;
    const auto colour = segmentColour (module, state, p, i);
    ui::drawValueBoxFrame (g, cell, hovered);
    if (current)
    {
        g.setColour (colour.withAlpha (module.bypassed ? 0.06f : 0.2f));
        g.fillRoundedRectangle (cell, 4.0f);
        g.setColour (colour.withAlpha (module.bypassed ? 0.25f : 0.8f));
        g.drawRoundedRectangle (cell.reduced (0.5f), 4.0f, 1.0f);
    }
    if (pressed)
    {
        g.setColour (juce::Colours::black.withAlpha (0.1f));
        g.fillRoundedRectangle (cell, 4.0f);
    }
    const auto alpha = module.bypassed ? 0.25f : (current ? 1.0f : 0.65f);
    if (isKindOneOf (k, { kind::oscillator, kind::lfo, kind::complexOscillator }))
    {
        // The Complex Oscillator's choices start one shape on, its last being the sine.
        const int shape = k != kind::complexOscillator ? i : (i == 3 ? 0 : i + 1);
        const auto wave =
            buildLfoWavePath (cell.reduced (9.0f), shape, 1, 0.5f, 0.0f, 1.0f, 0.42f, 0.0f, 1.0f);
        g.setColour ((current ? state.moduleColour : panelColour::text).withAlpha (alpha));
        g.strokePath (wave, { 1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
        return;
    }
    const auto& spec = getParameterSpec (k, p);
    // The Noise writes its choices in their own colours, so each name is legible as its colour
    // even when it is not the current one.
    const auto text = k == kind::noise ? colour : panelColour::text;
    ui::drawFittedLabel (g, getParameterCaption (spec.choices[i], state.labelStyle),
                         cell.reduced (4.0f, 0.0f), 19.6f / 1.4f,
                         text.withAlpha (module.bypassed ? 0.3f : (current ? 0.95f : 0.65f)),
                         juce::Justification::centred, juce::Font::plain);
}

// Paints a choice as separate options side by side or stacked, each with its own hover and press
// state. Options with empty bounds or outside the painted area are skipped, while the loop index
// stays the choice's number.
void paintSegmentsSlot (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state, int p,
                        bool enabled)
{
    const auto& spec = getParameterSpec (module.kind, p);
    const auto n = countsOf (module);
    const int count = spec.choices.size();
    const int current = roundedValue (shownValue (module, p));
    const bool horizontal = isButtonControl (module.kind, p);
    for (int i = 0; i < count; ++i)
    {
        const auto segment = getChoiceSegmentBounds (module.kind, p, i, n.channels);
        if (segment.isEmpty() || ! isAreaVisible (g, state, segment))
            continue;
        const bool hovered = enabled && ! module.bypassed && segment.contains (state.hoverPoint);
        // A press shows only while the pointer is still over the option it began on; sliding off
        // clears the shade without changing the state.
        const bool pressed = hovered && state.pressedControl == p && state.pressedOption == i;
        // The order decides the look: a kind with glyph segments never reaches the later cases,
        // and the separate cells are left for choices that none of the others claims.
        if (hasGlyphSegments (module.kind, p))
            paintChoiceSegments (g, module, p, i, hovered, pressed);
        else if (module.kind == kind::samplePlayer && p == samplePlayerModule::mode)
            paintSegmentedSelector (g, module, i, hovered, pressed);
        else if (isSwitchControl (module.kind, p))
            paintSegmentButton (g, segment, getParameterCaption (spec.choices[i], state.labelStyle),
                                segmentColour (module, state, p, i), horizontal, i == 0, i == count - 1,
                                i == current ? 1.0f : 0.0f, hovered, pressed, enabled && ! module.bypassed);
        else
            paintChoiceCell (g, module, state, p, i, segment, i == current, hovered, pressed);
    }
}

/** The Pitch Shifter's processing latency under its mode switch, as the engine reports it while it plays. */
void paintPitchShifterLatency (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    using namespace pitchShifterModule;
    if (module.bypassed)
        return;
    // Which window is shown follows the stored mode, while its length comes from the snapshot and
    // from whether that holds live data. A mode below 0.5 shows the fixed text instead of the
    // window.
    const auto value = module.values[mode];
    const auto window =
        pitchShifterWindow (pitchShifterWindowMode (value), *state.snapshot, state.hasLiveData (module));
    const auto text =
        value < 0.5f ? juce::String ("0 ms reported") : ui::formatCompactNumber (window) + " ms processing";
    ui::drawFittedLabel (g, text, getControlValueBoxBounds (kind::pitchShifter, mode), 9.0f,
                         panelColour::dimText, juce::Justification::centred, juce::Font::plain);
}

void paintIcon (juce::Graphics& g, int icon, Rect area)
{
    // An icon number that yields no drawable paints nothing. The centred placement keeps the
    // icon's proportions within the area.
    if (auto drawable = ui::makeIconPath (icon))
        drawable->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
}
} // namespace

// Returns the parameter painted in a slot, or -1 for none: an unknown module, a slot out of range,
// a parameter drawn elsewhere, or one its kind currently hides. The control and mark passes both
// ask here, so they stay in step.
int shownParameterForSlot (const ModuleRecord& module, int slot, uint32_t patchedInputs)
{
    const auto* d = getModuleDescriptor (module);
    if (d == nullptr || slot < 0 || slot >= (int) d->parameters.size() || hasNoSlot (module, slot))
        return -1;
    int p = slot;
    if (const int k = syncControlIndex (module.kind); k >= 0)
    {
        // The sync switch and the synced value next to it have no slots of their own; the value
        // takes over the first slot while sync is on. With the switch at 5, slot 0 shows parameter
        // 0 when it is off and 6 when it is on, and slots 5 and 6 give -1.
        if (slot == k || slot == k + 1)
            return -1;
        if (slot == 0 && module.values[(size_t) k] > 0.5f)
            p = k + 1;
    }
    // Tested on the replaced parameter, not on the slot, so a synced value can be hidden by its
    // own rule.
    return isControlShown (module, p, patchedInputs) ? p : -1;
}

void paintModuleControls (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    const auto* d = getModuleDescriptor (module);
    if (d == nullptr)
        return;
    for (int slot = 0; slot < (int) d->parameters.size(); ++slot)
    {
        const int p = shownParameterForSlot (module, slot, state.patchedInputs);
        if (p < 0)
            continue;
        // Bounds belong to the parameter shown, which need not be the slot's. The 2 extra units in
        // the visibility test cover edges drawn slightly outside the control.
        const auto control = slotControlBounds (module, p);
        if (control.isEmpty() || ! isAreaVisible (g, state, control.expanded (2.0f)))
            continue;

        const bool enabled = true;
        const bool highlighted = enabled && ! module.bypassed && control.contains (state.hoverPoint);
        // The noise envelope is a badge at a fixed place rather than a control in the grid: it has
        // its own hover test, and the caption and value box are skipped.
        if (module.kind == kind::springReverb && p == springReverbModule::noiseEnvelope)
        {
            const auto button = getSpringReverbBadgeBounds();
            paintNoteButton (g, button, state.moduleColour, module.values[(size_t) p] > 0.5f,
                             ! module.bypassed && button.contains (state.hoverPoint), false, false);
            continue;
        }
        // A kind's own painter replaces everything below for its controls, caption included. It
        // gets the live value worked out here, so modulation is found the same way as for the
        // shared knobs.
        if (const auto paintControl = faceOf (module.kind).paintControl)
        {
            bool modulated = false;
            const float live = liveValue (module, *d, state, slot, shownValue (module, p), modulated);
            paintControl (g, module, state, p, highlighted, modulated, live);
            continue;
        }
        paintCaption (g, module, p, getSlotCaption (module.kind, p), enabled, state.labelStyle);
        if (module.kind == kind::pitchShifter && p == pitchShifterModule::mode)
            paintPitchShifterLatency (g, module, state);
        // Segments are tested first, so a choice that is also a discrete or button control is
        // still shown with all its options. Whatever is neither becomes a knob.
        if (isSegmentedChoice (module.kind, p))
            paintSegmentsSlot (g, module, state, p, enabled);
        else if (isDiscreteChoiceControl (module.kind, p) || isButtonControl (module.kind, p))
            paintSelectorSlot (g, module, state, p, highlighted);
        else
            paintKnobSlot (g, module, *d, state, slot, p, control, highlighted);
    }

    // The tempo-sync toggle on the first knob; the Decimator's sync lives in its own switch.
    if (syncControlIndex (module.kind) >= 0 && module.kind != kind::decimator)
    {
        // Painted outside the loop because the sync switch has no slot there, and after it so the
        // badge lies over the first knob. Empty bounds mean the kind has no such badge.
        const auto button = getKnobModBadgeBounds (module.kind);
        if (! button.isEmpty() && isAreaVisible (g, state, button))
            paintSyncButton (g, module, ! module.bypassed && button.contains (state.hoverPoint), false);
    }
}

// Adds the marks over controls already painted. It walks parameters rather than slots, so a
// parameter without a slot can still show its MIDI outline and number, while the lock needs a
// slot.
void paintControlMarks (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    const auto* d = getModuleDescriptor (module);
    if (d == nullptr || module.minimized)
        return;
    const auto n = countsOf (module);
    for (int j = 0; j < (int) d->parameters.size(); ++j)
    {
        if (! isControlShown (module, j, state.patchedInputs))
            continue;
        const bool locked = module.locked[(size_t) j];
        const bool learning = state.learningParameter == j;
        const int cc = module.midiCC[(size_t) j];
        // True when the parameter is painted in its own slot or stands in the first one for tempo
        // sync. With the sync switch at 5 and on, parameter 6 qualifies through slot 0, and
        // parameter 0 does not, so one knob never carries two locks.
        const bool slotShown =
            shownParameterForSlot (module, j, state.patchedInputs) == j
            || (syncControlIndex (module.kind) >= 0 && j == syncControlIndex (module.kind) + 1
                && shownParameterForSlot (module, 0, state.patchedInputs) == j);
        // Locks are left out altogether while `padNotesLocked` is set. Otherwise a locked
        // parameter shows one in any mode, an unlocked one only in mode 1.
        const bool lockShown = ! module.padNotesLocked && slotShown && (locked || state.parameterMode == 1);
        if (! lockShown && cc < 0 && ! learning && state.parameterMode == 0)
            continue;
        const auto control = getControlBoundsWithLabels (module.kind, j, n.steps, n.buttons, n.channels);
        if (control.isEmpty() || ! isAreaVisible (g, state, control.expanded (2.0f)))
            continue;

        if (lockShown)
        {
            const auto ink =
                isTestEquipmentKind (module.kind) ? panelColour::instrumentInk : panelColour::text;
            // An unlocked parameter gets here only in mode 1, so it shows at 0.3 against 0.9 for a
            // locked one; bypass dims both to 0.25.
            const float alpha = module.bypassed ? 0.25f : (locked || state.parameterMode != 1 ? 0.9f : 0.3f);
            g.setColour (ink.withAlpha (alpha));
            // Where a press toggles it back.
            paintIcon (g, locked ? ui::Icon::lock : ui::Icon::unlock, lockBadgeBounds (module, j));
        }
        // Mode 2 outlines each control that passed the tests above, assigned or not; in other
        // modes only those with a controller or being learned.
        if (state.parameterMode == 2 || cc >= 0 || learning)
        {
            g.setColour (panelColour::learnBlue.withAlpha ((juce::uint8) 0xCC));
            g.drawRoundedRectangle (control.expanded (1.0f), 3.0f, 1.5f);
        }
        // Controller 0 is a valid assignment; a negative number means none. While learning, the
        // text hides any number already assigned.
        if (cc >= 0 || learning)
        {
            // The badge straddles the control's lower edge, 12 above it and 2 below.
            const Rect badge (control.getCentreX() - 24.0f, control.getBottom() - 12.0f, 48.0f, 14.0f);
            g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xCC));
            g.fillRoundedRectangle (badge, 3.0f);
            g.setColour (panelColour::learnBlue);
            g.setFont (torvel::makeEmbeddedFont (12.6f, juce::Font::plain));
            ui::drawFittedTextArranged (
                g, learning ? juce::String ("Learning...") : "CC " + juce::String (cc),
                badge.getSmallestIntegerContainer(), juce::Justification::centredLeft, 1, 0.75f);
        }
    }
}
} // namespace nodewharf
