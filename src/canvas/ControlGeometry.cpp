/*
 * Places controls by starting from the fixed layout of the module's kind and correcting it with
 * the module's values, its patched inputs and the optional resize functions of its face.
 * controlBounds holds those corrections, and the hit, caption, value and badge rectangles call it
 * where they must follow a moved or stretched control. A correction made anywhere else would let
 * drawing and hit tests drift apart. Whether a control is shown is answered separately: the
 * rectangles are computed without asking, so callers have to check isControlShown themselves.
 */
#include "canvas/ControlGeometry.h"

#include "catalogue/KindTraits.h"
#include "catalogue/ModuleSizes.h"
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/NoteUtilityIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/TapEchoIndexes.h"
#include "faces/KindFace.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/ControlPredicates.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/KnobGrid.h"
#include "faces/model/NoteKeyboard.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SequencerAreas.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

constexpr int keysPerOctave = 12;
constexpr int visualizerSpectrumMode = 4;
/** The Visualizer's controls that stand in for each other by mode. */
constexpr int visualizerSpectrumOnly = visualizerModule::spectrumStyle,
              visualizerNotSpectrum = visualizerModule::detail;

int rounded (float value)
{
    return (int) std::lround (value);
}

// The kind is tested too because control numbers are only meaningful within one kind.
bool isQuantizerKey (const ModuleRecord& module, int control)
{
    using namespace quantizerModule;
    return module.kind == kind::quantizer && control >= firstNote && control < firstNote + keysPerOctave;
}

bool isTapBar (const ModuleRecord& module, int control)
{
    using namespace tapEchoModule;
    return module.kind == kind::tapEcho && control >= firstTap && control < firstTap + tapCount;
}

// A face marks its kind as stretched by supplying the resize function, so no list of kinds has to
// be kept here.
bool isStretched (const ModuleRecord& module)
{
    return faceOf (module.kind).resizedControl != nullptr;
}

bool hasCableInto (const DocumentState& state, int32_t moduleId, int input)
{
    return std::any_of (state.patch.cables.begin(), state.patch.cables.end(),
                        [&] (const CableRecord& c)
                        { return c.to.moduleId == moduleId && c.to.port == input; });
}

} // namespace

// Apart from the operation, which is always active, exactly one control is active at a time:
// patching the input swaps the constant for the attenuator.
bool isSignalMathControlActive (const DocumentState& state, const ModuleRecord& module, int control)
{
    using namespace signalMathModule;
    if (module.kind != kind::signalMath || control == operation)
        return true;
    const auto bPatched = hasCableInto (state, module.id, b);
    return control == (bPatched ? attenuator : constant);
}

// Reduces the cables to the bit mask the other overload takes. Only Signal Math gets a bit, so a
// new rule there about another input or kind would also need its bit set here.
bool isControlShown (const DocumentState& state, const ModuleRecord& module, int control)
{
    const int b = signalMathModule::b;
    return isControlShown (module, control,
                           module.kind == kind::signalMath && hasCableInto (state, module.id, b) ? 1u << b
                                                                                                 : 0u);
}

bool isControlShown (const ModuleRecord& module, int control, uint32_t patchedInputs)
{
    if (module.kind == kind::visualizer)
    {
        if (module.visualizerGraphOnly)
            return false;
        const auto spectrum = rounded (module.values[visualizerModule::mode]) == visualizerSpectrumMode;
        if (control == visualizerSpectrumOnly)
            return spectrum;
        if (control == visualizerNotSpectrum)
            return ! spectrum;
    }
    if (module.kind == kind::feedbackDelay)
    {
        using namespace feedbackDelayModule;
        // The unit switch picks one of two time controls: above 0.5 the one in samples shows,
        // otherwise the other.
        const auto inSamples = module.values[timeUnit] > 0.5f;
        if (control == time)
            return ! inSamples;
        if (control == timeSamples)
            return inSamples;
    }
    if (module.kind == kind::signalMath && control != signalMathModule::operation)
    {
        using namespace signalMathModule;
        const bool bPatched = ((patchedInputs >> b) & 1u) != 0;
        return control == (bPatched ? attenuator : constant);
    }
    return isControlVisible (module.kind, control);
}

Rect controlBounds (const ModuleRecord& module, int control)
{
    if (isQuantizerKey (module, control))
    {
        const auto root = rounded (module.values[quantizerModule::root]);
        // The second modulo keeps the key in 0..11 even for a negative sum: root 9 with note 5
        // gives 14, key 2, and a sum of -1 gives key 11.
        const auto key =
            ((root + control - quantizerModule::firstNote) % keysPerOctave + keysPerOctave) % keysPerOctave;
        return getPianoKeyBounds (key);
    }
    if (isTapBar (module, control))
        return getTapColumnBounds (control - tapEchoModule::firstTap,
                                   module.values[tapEchoModule::routing] > 0.5f);

    // The rounded second value and the buttons are passed for every kind; the layout takes them as
    // arguments next to the control number.
    const auto r = getControlBounds (module.kind, control, rounded (module.values[1]), module.buttons,
                                     module.getInputCount());
    // An empty rectangle goes back unchanged, so a resize function is never called for a control
    // without a place.
    if (r.getWidth() <= 0.0f || r.getHeight() <= 0.0f)
        return r;
    const auto resized = faceOf (module.kind).resizedControl;
    return resized != nullptr ? resized (module, control, r) : r;
}

Rect controlHitBounds (const ModuleRecord& module, int control)
{
    // These controls are drawn away from the fixed layout, so the hit area must come from
    // controlBounds; the labelled bounds below would catch presses where the control no longer is.
    if (isTapBar (module, control) || isQuantizerKey (module, control) || isStretched (module))
        return controlBounds (module, control);
    return getControlBoundsWithLabels (module.kind, control, rounded (module.values[1]), module.buttons,
                                       module.getInputCount());
}

Rect controlLabelBounds (const ModuleRecord& module, int control)
{
    // A face with its own caption function gets the corrected rectangle, so the caption follows
    // the stretched control; the others use the fixed strip.
    if (const auto caption = faceOf (module.kind).resizedCaption)
        return caption (controlBounds (module, control));
    return getControlCaptionBounds (module.kind, control, rounded (module.values[1]), module.getInputCount());
}

// Works like the caption: the face's function applied to the corrected rectangle if it has one,
// else the fixed interaction area.
Rect controlValueBounds (const ModuleRecord& module, int control)
{
    if (const auto value = faceOf (module.kind).resizedValue)
        return value (controlBounds (module, control));
    return getControlInteractionBounds (module.kind, control, module.buttons, module.getInputCount());
}

Rect moduleSurfaceBounds (const ModuleRecord& module)
{
    if (const auto surface = faceOf (module.kind).surface)
        return surface (module);
    return getDisplayBounds (module.kind, module.getInputCount(), module.buttons);
}

Rect analyserPlotArea (Kind k)
{
    switch (k)
    {
        case kind::graphicEq:
            return getGraphicEqGraphBounds();
        case kind::parametricEq:
            return getParametricEqGraphBounds();
        case kind::brevo:
            return getTiltEqGraphBounds();
        default:
            break;
    }
    const auto d = getDisplayBounds (k);
    // The strip's height comes off the plot: a 200 × 100 display at the origin gives a plot at
    // (12, 8), 176 × 68, or 176 × 62 for the Pitch Shifter. Each subtraction stops at zero, so a
    // tiny display gives an empty plot, not a negative size.
    const auto caption = k == kind::pitchShifter ? 22.0f : 16.0f;
    const auto inner = juce::jmax (d.getHeight() - 12.0f, 0.0f);
    return { d.getX() + 12.0f, d.getY() + 8.0f,
             juce::jmax (juce::jmax (d.getWidth() - 14.0f, 0.0f) - 10.0f, 0.0f),
             juce::jmax (inner - juce::jmin (inner, caption) - 4.0f, 0.0f) };
}
// The cases run from special to general: pattern steps and direction, then discrete controls, then
// knobs, and finally the plain corner or edge position, which also serves when no knob is found.
Rect lockBadgeBounds (const ModuleRecord& module, int control)
{
    constexpr float tallControl = 60.0f, tallBadge = 14.0f, shortBadge = 9.0f, inset = 2.0f;
    const auto k = module.kind;
    if (k == kind::patternBuilder)
    {
        using namespace patternBuilderModule;
        constexpr float stepBadge = 9.0f, stepHeader = 15.0f, stepFooter = 22.0f, selectorBadge = 14.0f;
        if (control >= firstStep && control < firstStep + stepCount)
        {
            const auto bar = getPatternStepBounds (control - firstStep);
            const auto body = std::max (std::max (bar.getHeight() - stepHeader, 0.0f) - stepFooter, 0.0f);
            // The 11 is the 9 unit badge plus a gap of 2, in the lower right of the bar's body. A
            // bar 100 high has a body of 63, so the badge spans 67 to 76 and the footer starts at
            // 78.
            return { bar.getRight() - 11.0f, bar.getY() + stepHeader + body - 11.0f, stepBadge, stepBadge };
        }
        if (control == direction)
        {
            const auto box = controlValueBounds (module, control);
            return { box.getRight() + 6.0f, box.getCentreY() - selectorBadge / 2.0f, selectorBadge,
                     selectorBadge };
        }
    }
    const auto c = controlBounds (module, control);
    const auto tall = c.getHeight() > tallControl;
    // The badge shrinks to fit with 2 units free on each side: a control 12 wide and 80 high gets
    // a badge of 8, and one 4 wide or less gets none.
    const auto side = std::min (
        { tall ? tallBadge : shortBadge, c.getWidth() - 2.0f * inset, c.getHeight() - 2.0f * inset });
    if (c.isEmpty() || side <= 0.0f)
        return {};
    const auto discrete = isDiscreteChoiceControl (k, control);
    auto x = c.getRight() - side - inset;
    // Short controls take the bottom corner, tall discrete ones the space under the value, other
    // tall ones the middle of the right edge.
    auto y = ! tall     ? c.getBottom() - side - inset
             : discrete ? controlValueBounds (module, control).getBottom() + 4.0f
                        : c.getCentreY() - side / 2.0f;
    if (discrete)
        return { x, y, side, side };
    constexpr int digitimerFirstLevel = 82, digitimerLastLevel = 85;
    const auto digitimerLevel =
        k == kind::pinSequencer4030 && control >= digitimerFirstLevel && control <= digitimerLastLevel;
    Rect knob;
    // Digitimer levels look up their knob even when the control is short. For other short controls
    // the knob stays empty and the position above is used.
    if (digitimerLevel || (tall && (isTestEquipmentKind (k) || k == kind::parametricEq)))
        knob = getKnobBounds (k, control);
    else if (tall)
        knob = getKnobDialBounds (c);
    if (knob.isEmpty())
        return { x, y, side, side };
    if (hasOptionCaptions (k, control))
        return { knob.getCentreX() - side / 2.0f, knob.getBottom() + inset, side, side };
    // The minimum keeps the badge inside the control's right edge. With the edge at 100 and a side
    // of 14, x is 84: a knob ending at 70 puts the badge at 75, one ending at 90 leaves it at 84.
    return { std::min (x, knob.getRight() + 5.0f), knob.getCentreY() - side / 2.0f, side, side };
}

} // namespace nodewharf
