/*
 * Decides from a module's stored values whether a control has an effect, and from that whether and
 * where its value can be typed. A rule supplied by the kind's face takes precedence; the switch on
 * the kind serves the kinds without one. The value box depends on the same answer: takesTypedValue
 * calls isControlEnabled, so a control that becomes inactive loses its box as well. Nothing is
 * kept between calls, so results follow the state and conditions passed in.
 */
#include "canvas/ControlAvailability.h"

#include "canvas/ControlGeometry.h"
#include "catalogue/KindTraits.h"
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/ReverbIndexes.h"
#include "catalogue/entries/TapEchoIndexes.h"
#include "faces/KindFace.h"
#include "faces/model/ControlPredicates.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/FaceValues.h"
#include "faces/model/NoteKeyboard.h"
#include "faces/model/SequencerAreas.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

/** Rounded to the nearest integer, halves to even. */
int roundedEven (float value)
{
    // nearbyint follows the current rounding mode, to-even by default: 2.5 gives 2 and 3.5 gives
    // 4, whereas lround, used for the face layout below, gives 3 for 2.5.
    return (int) std::nearbyint (value);
}

bool on (const ModuleRecord& module, int param)
{
    return module.values[(size_t) param] > 0.5f;
}

// clang-format off
constexpr int midiVoiceControls[] = { 2, 3 };
constexpr int monoVoiceMode = 1;
constexpr int pulseWave = 3, oscillatorWidth = 3, oscillatorPwmDepth = 4;
constexpr int firstPanFlipControl = tapEchoModule::firstPanFlip;
// Inclusive end of the range, hence the minus one; the tests below compare with <=.
constexpr int lastPanFlipControl = tapEchoModule::firstPanFlip + tapEchoModule::tapCount - 1;
// Both knob ranges read the same four switches, parameters 74 to 77: knob 1 reads 74 + 1 = 75, and
// knob 79 reads 79 - 4 = 75.
constexpr int firstPinKnob = 0, lastPinKnob = 3, pinKnobSwitchOffset = 74;
constexpr int firstPinSwitchKnob = 78, lastPinSwitchKnob = 81, pinSwitchKnobOffset = 4;
constexpr int pitchShifterFormantMode = 2, pitchShifterFormantShift = 5;
constexpr int tapEchoTypedControls = 8;
constexpr int springReverbUntypedControl = 6;
constexpr int patternFirstStep = 7, patternLastStep = 22;
// clang-format on

bool visualizerControlEnabled (const ModuleRecord& module, int control, int renderQuality)
{
    using namespace visualizerModule;
    // With only the graph showing, every control is inactive whatever the mode, so this comes
    // before the mode is read.
    if (module.visualizerGraphOnly)
        return false;
    const auto m = roundedEven (module.values[mode]);
    // clang-format off
    switch (control)
    {
        case span:   return m != 4 && m != 5;
        case motion: return m == 2 || m >= 6;
        case detail: return m == 2 || m == 8 || m == 9;
        // The one control here that depends on the canvas as well: at quality 0 it acts in modes 4
        // and 6 only, at other qualities in every mode but 5.
        case glow:   return renderQuality == 0 ? (m == 4 || m == 6) : m != 5;
        default:     return true;
    }
    // clang-format on
}

/** The kinds whose value box is the face's own readout under the control. */
bool hasFaceValueBox (Kind k, int control)
{
    switch (k)
    {
        case kind::trioAg203:
        case kind::bk2107:
        case kind::krohnHite3550:
        case kind::vintageScope:
        case kind::bk1405:
        case kind::bk1024:
        case kind::hp3581a:
        case kind::par124a:
        case kind::geigerCounter:
        case kind::graphicEq:
        case kind::parametricEq:
            return true;
        case kind::patternBuilder:
            // Only the steps use the face's readout; the kind's other controls get the general box
            // at the end of parameterValueBoxBounds.
            return control >= patternFirstStep && control <= patternLastStep;
        default:
            return false;
    }
}

// Each test can only rule a control out, so a new exclusion can be added as another early return.
// Shown and enabled are separate conditions: a control may be on the face and still be inactive.
bool takesTypedValue (const DocumentState& state, const ModuleRecord& module, int control,
                      const ControlConditions& conditions)
{
    if (module.bypassed || module.minimized)
        return false;
    if (! isControlShown (state, module, control) || ! isControlEnabled (state, module, control, conditions))
        return false;
    const auto& spec = getParameterSpec (module.kind, control);
    if (! spec.choices.isEmpty() || spec.unit == "note")
        return false;
    if (isDiscreteChoiceControl (module.kind, control) || isTransportParam (module.kind, control)
        || isNoteKeyParam (module.kind, control))
        return false;
    if (module.kind == kind::tapEcho && control >= tapEchoTypedControls)
        return false;
    if (module.kind == kind::springReverb && control == springReverbUntypedControl)
        return false;
    // Control 0 gives up typed entry while the kind's sync switch is on. A negative index means
    // there is no such switch, and it must be tested before the index is used, as the cast would
    // turn it into a huge number.
    const auto sync = syncControlIndex (module.kind);
    return control != 0 || sync < 0 || module.values[(size_t) sync] <= 0.5f;
}
} // namespace

bool isControlEnabled (const DocumentState& state, const ModuleRecord& module, int control,
                       const ControlConditions& conditions)
{
    // The face's answer is final, so a case below has no effect for a kind whose face has a rule.
    // The rule receives the live block and patched inputs but not the render quality.
    if (const auto rule = faceOf (module.kind).isControlEnabled)
        return rule (module, control, conditions.liveBlock, conditions.patchedInputs);
    switch (module.kind)
    {
        case kind::midi:
            // One voice in the patch is enough, whatever the module's own voice mode; with more
            // voices the module must be in mono mode.
            if (control == midiVoiceControls[0] || control == midiVoiceControls[1])
                return state.patch.voices == 1 || module.voiceMode == monoVoiceMode;
            return true;
        case kind::oscillator:
            if (control == oscillatorWidth || control == oscillatorPwmDepth)
                return roundedEven (module.values[0]) == pulseWave;
            return true;
        case kind::tapEcho:
            // A flip acts only while routing is on and its tap is within the length: a length of 4
            // enables flips 0 to 3.
            if (control >= firstPanFlipControl && control <= lastPanFlipControl)
                return on (module, tapEchoModule::routing)
                       && control - firstPanFlipControl < roundedEven (module.values[tapEchoModule::length]);
            return true;
        case kind::visualizer:
            return visualizerControlEnabled (module, control, conditions.renderQuality);
        case kind::pinSequencer4030:
            // The two knob ranges are opposites: a switch that is off enables its knob in the
            // first range, and one that is on enables its knob in the second.
            if (control >= firstPinKnob && control <= lastPinKnob)
                return module.values[(size_t) (pinKnobSwitchOffset + control)] < 0.5f;
            if (control >= firstPinSwitchKnob && control <= lastPinSwitchKnob)
                return on (module, control - pinSwitchKnobOffset);
            return true;
        case kind::pitchShifter:
            return control != pitchShifterFormantShift
                   || roundedEven (module.values[pitchShifterFormantMode]) != 0;
        default:
            return true;
    }
}

Rect parameterValueBoxBounds (const DocumentState& state, const ModuleRecord& module, int control,
                              const ControlConditions& conditions)
{
    if (! takesTypedValue (state, module, control, conditions))
        return {};
    const auto c = controlBounds (module, control);
    // A control the layout gives no area has nowhere to put a box.
    if (c.getWidth() <= 0.0f || c.getHeight() <= 0.0f)
        return {};
    if (module.kind == kind::pinSequencer4030)
        return getDigitimerValueBounds (control, c);
    if (hasFaceValueBox (module.kind, control))
        return getControlValueBoxBounds (module.kind, control, (int) std::lround (module.values[1]),
                                         module.buttons, module.getInputCount());
    // Heights from 100 to 108 fix the box 88 below the top, so at 100 it reaches 8 past the
    // control's bottom. At 108 both formulas agree; a control 120 high gets its box at 100 to 120.
    const auto y =
        c.getHeight() >= 100.0f && c.getHeight() <= 108.0f ? c.getY() + 88.0f : c.getBottom() - 20.0f;
    return { c.getCentreX() - 38.0f, y, 76.0f, 20.0f };
}
} // namespace nodewharf
