/*
 * Derives the smaller rectangles inside a parameter's control: the widget a click lands on, the
 * value box, the caption and the area with its option labels. Each starts from getControlBounds,
 * and the kind-specific rules then inset, centre or replace that rectangle. Captions are placed
 * relative to the widget, and one instrument's widgets take their width from the value box, so
 * dependencies run from caption to widget to value box to control and must not turn back. Value
 * boxes and captions are kept in two memos shared by all callers, while widgets are worked out on
 * each call from the control rectangle.
 */
#include "faces/model/ControlWidgets.h"

#include "catalogue/entries/KindIndexes.h"
#include "document/PatchLimits.h"
#include "faces/model/ChoiceSegments.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/ControlPredicates.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/FaceValues.h"
#include "faces/model/KnobGrid.h"
#include "faces/model/NoteKeyboard.h"
#include "faces/model/RectangleMemo.h"
#include "faces/model/SequencerAreas.h"

#include <algorithm>

namespace nodewharf
{
using Rect = juce::Rectangle<float>;
using namespace kind;

namespace
{
constexpr float valueBoxHeight = 20.0f;

// Keeps a size left over after insets from going below zero: a control 12 wide with 10 taken off
// each side gives 0, not -8.
float positive (float v)
{
    return std::max (v, 0.0f);
}

// The top 26 units are left for the caption. computeCaptionBounds steps back the same 26 from a
// discrete widget, so its 18-high caption starts at the control's top edge and ends 8 above the
// strip; change both together.
Rect strip (const Rect& c, float height)
{
    return { c.getX(), c.getY() + 26.0f, c.getWidth(), height };
}

// Centres horizontally only; `dy` is measured from the control's top. The width is not limited to
// the control, so a wider widget overhangs both sides equally. A 72-wide widget in a 120-wide
// control starts 24 in.
Rect centred (const Rect& c, float width, float height, float dy)
{
    return { c.getX() + (c.getWidth() - width) / 2.0f, c.getY() + dy, width, height };
}

float choiceCount (Kind k, int n)
{
    return (float) getParameterSpec (k, n).choices.size();
}

// Instruments whose fallback widget is as wide as their value box instead of the whole control.
bool isListedInstrument (Kind k)
{
    return isKindOneOf (k,
                        { trioAg203, bk2107, krohnHite3550, vintageScope, bk1405, bk1024, hp3581a, par124a });
}

// The widgets that are their control rectangle itself.
bool widgetIsControl (Kind k, int n)
{
    // These tests hold for whole groups of parameters, so they come before the per-kind cases.
    if (isTransportParam (k, n) || k == pinSequencer4030 || isNoteKeyParam (k, n) || isButtonControl (k, n))
        return true;
    switch (k)
    {
        case vca:
            return n == vcaModule::response;
        case tapEcho:
            // Half-open range, one flip per tap: the parameter at firstPanFlip + tapCount is
            // already outside it.
            return n >= tapEchoModule::firstPanFlip
                   && n < tapEchoModule::firstPanFlip + tapEchoModule::tapCount;
        case slew:
            return n == slewModule::timing;
        case resonator:
            // Open-ended: this parameter and those after it fill their controls, so one added at
            // the end of the kind joins them. The quantizer's notes work the same way.
            return n >= resonatorModule::transient;
        case quantizer:
            return n >= quantizerModule::firstNote;
        default:
            return false;
    }
}

// Sizes the switches that no earlier rule in widget() has claimed. Where the height comes from the
// choice count, adding an option lengthens the widget by one row: on the quantizer two options
// take 56 and three take 84.
Rect otherSwitchWidget (Kind k, int n, const Rect& c)
{
    if (k == pitchShifter)
        return { c.getX(), c.getY() + 26.0f, c.getWidth(), 22.0f * choiceCount (k, n) };
    if (k == quantizer)
        return centred (c, 104.0f, 28.0f * choiceCount (k, n), 26.0f);
    if (k == wakeFilter && n == wakeFilterModule::slope)
        return centred (c, 88.0f, 56.0f, 26.0f);
    // A control 76 high, the least that isSwitchControl accepts by choice count, holds 26 + 50
    // exactly; from 82 up there is room for 26 + 56.
    return strip (c, c.getHeight() < 82.0f ? 50.0f : 56.0f);
}

// The widget rectangle, rule by rule in the order the faces resolve them.
Rect widget (Kind k, int n, int b, const Rect& c)
{
    // The first matching rule wins. The rules down to the widgetIsControl test must stay above it,
    // since that test would give a button its whole control and these give some parameters a
    // smaller or shifted widget.
    if (k == parametricEq && n >= parametricEqModule::bypassParam (0))
        return c;
    if (k == brevo)
        return n == brevoModule::softClip ? c : strip (c, 24.0f);
    if (k == sequentialSwitch && n == sequentialSwitchModule::direction)
        return strip (c, 36.0f);
    if (k == midi)
        return strip (c, 24.0f);
    // Three push buttons keep widgets of their own.
    if (k == arpeggiator && n == arpeggiatorModule::barReset)
    {
        // The button runs from the second knob column to the control's right edge, leaving the
        // first column's width for its caption, which computeCaptionBounds places there.
        const auto left = getKnobCellBounds (k, 1).getX();
        return { left, c.getY(), c.getRight() - left, c.getHeight() };
    }
    if (k == geigerCounter)
        return n == geigerCounterModule::style ? Rect (c.getX(), c.getY() + 18.0f, c.getWidth(), 34.0f)
                                               : Rect (c.getX(), c.getY() + 16.0f, c.getWidth(), 26.0f);
    if (k == pitchRelay && n == pitchRelayModule::direction)
        return { c.getX() + 8.0f, c.getY() + 26.0f, positive (c.getWidth() - 16.0f), 28.0f };

    if (widgetIsControl (k, n))
        return c;
    // The one rule that reads the button count. The row cell replaces the control rectangle, so
    // `c` plays no part here.
    if (k == gateButtons)
        return getButtonRowCellBounds (n, b);
    if (isKindOneOf (k, { pads, pads4, pads8 }))
        return getPadNoteLabelBounds (k, n);

    // A case that matches none of its parameters breaks out rather than returning, so the
    // remaining parameters of that kind still reach the switch rule and the fallbacks below.
    switch (k)
    {
        case arpeggiator:
            if (n == arpeggiatorModule::order)
                return { c.getX() + 10.0f, c.getY() + 26.0f, positive (c.getWidth() - 20.0f), 84.0f };
            if (n == arpeggiatorModule::direction)
                return { c.getX() + 10.0f, c.getY() + 26.0f, positive (c.getWidth() - 20.0f), 28.0f * 4.0f };
            break;
        case clockUtility:
            // Takes all the height below the caption band, so it follows the control: 110 high
            // leaves 84, and less than 26 leaves 0.
            if (n == clockUtilityModule::ratio)
                return { c.getX(), c.getY() + 26.0f, c.getWidth(), positive (c.getHeight() - 26.0f) };
            break;
        case diode:
            if (n == diodeModule::diodeType)
                return { c.getX() + 10.0f, c.getY() + 26.0f, positive (c.getWidth() - 20.0f),
                         positive (c.getHeight() - 26.0f) };
            break;
        case oscillator:
            if (n == oscillatorModule::wave)
                return strip (c, 76.0f);
            break;
        case lfo:
            if (n == lfoModule::wave)
                return strip (c, 76.0f);
            break;
        case complexOscillator:
            if (n == complexOscillatorModule::modWave)
                return strip (c, 76.0f);
            if (n == complexOscillatorModule::range)
                return { c.getX() + 10.0f, c.getY() + 26.0f, positive (c.getWidth() - 20.0f), 28.0f * 3.0f };
            break;
        case noise:
            if (n == noiseModule::colour)
                return strip (c, 84.0f);
            break;
        case samplePlayer:
            if (n == samplePlayerModule::mode)
                return strip (c, 42.0f);
            break;
        case combResonator:
            if (n == combResonatorModule::polarity)
                return centred (c, 72.0f, 56.0f, 26.0f);
            break;
        case envelopeFollower:
            if (n == envelopeFollowerModule::mode)
                return centred (c, 72.0f, 56.0f, 26.0f);
            break;
        case random:
            if (n == randomModule::motion)
                return centred (c, 72.0f, 84.0f, 26.0f);
            break;
        case diffuser:
            if (n == diffuserModule::freeze)
                return centred (c, 92.0f, 56.0f, 26.0f);
            break;
        case midiRange:
            if (n == midiRangeModule::mode)
                return centred (c, 92.0f, 56.0f, 26.0f);
            break;
        case ringModulator:
            if (n == ringModulatorModule::shape)
                return centred (c, 92.0f, 56.0f, 26.0f);
            break;
        case par124a:
            // The width comes from the kept value box, the control's width less 8 and at most 112,
            // so a 100-wide control gives 92. This cannot recurse, because value boxes never ask
            // for a widget.
            if (n == par124aModule::mode || n == par124aModule::slope)
                return centred (c, getControlValueBoxBounds (k, n).getWidth(), 64.0f, 18.0f);
            break;
        case visualizer:
        {
            using namespace visualizerModule;
            if (n == mode)
                return { c.getCentreX() - 66.0f, c.getY() + 36.0f, 132.0f, 24.0f };
            if (n == palette || n == hold || n == spectrumStyle)
                return centred (c, 92.0f, 28.0f * choiceCount (k, n), 26.0f);
            break;
        }
        case springReverb:
            // The badge has a place of its own on the face, so the control rectangle is not used.
            if (n == springReverbModule::noiseEnvelope)
                return getSpringReverbBadgeBounds();
            if (n == springReverbModule::springs)
                return { c.getCentreX() - 38.0f, c.getY() + 36.0f, 76.0f, 24.0f };
            break;
        case quantizer:
            if (n == quantizerModule::root || n == quantizerModule::scale)
            {
                const auto m = n == quantizerModule::root ? 76.0f : 132.0f;
                return { c.getCentreX() - m / 2.0f, c.getY() + 36.0f, m, 24.0f };
            }
            break;
        case stepSequencer:
            if (n == stepSequencerModule::direction)
                return { c.getX() + 10.0f, c.getY() + 26.0f, positive (c.getWidth() - 20.0f), 28.0f * 3.0f };
            break;
        case patternBuilder:
            if (n == patternBuilderModule::direction)
                return centred (c, 76.0f, 84.0f, 26.0f);
            break;
        default:
            break;
    }

    // Must follow the kind cases, which give some switches their own sizes, and precede the
    // fallbacks, which are 24 high and have no room for stacked options.
    if (isSwitchControl (k, n))
        return otherSwitchWidget (k, n, c);

    switch (k)
    {
        case bk2107:
            if (n == bk2107Module::function)
                return centred (c, 84.0f, 60.0f, 20.0f);
            break;
        case trioAg203:
            // The x of 272 is a fixed panel position; only y follows the control. Moving this
            // control sideways in its layout therefore needs a change here too.
            if (n == trioAg203Module::range)
                return { 272.0f, c.getY() + 30.0f, 76.0f, 112.0f };
            if (n == trioAg203Module::wave)
                return { 272.0f, c.getY() + 22.0f, 76.0f, 56.0f };
            break;
        case vintageScope:
            if (n == vintageScopeModule::coupling)
                return { c.getCentreX() - 46.0f, c.getY() + 20.0f, 92.0f, 24.0f };
            if (n == vintageScopeModule::mode || n == vintageScopeModule::hold)
                return { c.getX(), c.getY() + 20.0f, c.getWidth(), 24.0f };
            break;
        case rectifier:
            // Keeps to the right edge at a fixed 164 wide, with the caption to its left: in a
            // 300-wide control the widget starts at 136 and the caption ends at 128.
            return { c.getRight() - 164.0f, c.getY(), 164.0f, c.getHeight() };
        default:
            break;
    }

    // Here the widget is centred 36 below the control's top, at the width of the value box, so
    // both share the same left and right edges.
    if (isListedInstrument (k))
    {
        const auto v = getControlValueBoxBounds (k, n).getWidth();
        return { c.getCentreX() - v / 2.0f, c.getY() + 36.0f, v, 24.0f };
    }
    return { c.getX(), c.getY() + 36.0f, positive (c.getWidth()), 24.0f };
}

// Parameters for which the caption rectangle is empty. Gate Buttons are among them, so laying
// captions out at a fixed button count does not affect them.
bool hasNoCaption (Kind k, int n)
{
    return k == pinSequencer4030 || k == gateButtons || isTransportParam (k, n) || isNoteKeyParam (k, n)
           || hasParameterFace (k, n, parameterFace::noCaption);
}

// Oscillator and Noise wave, LFO wave and the Complex Oscillator's modulator wave caption their whole cell.
bool captionsWholeCell (Kind k, int n)
{
    return (k == oscillator && n == oscillatorModule::wave) || (k == noise && n == noiseModule::colour)
           || (k == lfo && n == lfoModule::wave)
           || (k == complexOscillator && n == complexOscillatorModule::modWave);
}
Rect computeValueBoxBounds (Kind k, int n, int s, int b, int d)
{
    using namespace patternBuilderModule;
    // Pattern steps show their values in the footer instead of under a control, indexed from 0, so
    // the first step maps to footer 0.
    if (k == patternBuilder && n >= firstStep && n < firstStep + stepCount)
        return getPatternFooterBounds (n - firstStep);

    const auto c = getControlBounds (k, n, s, b, d);
    const auto h = c.getHeight();
    // Controls 100 to 108 high share one box line, 88 below their top, even if the box then passes
    // the bottom edge: at height 100 it ends 8 below. Other heights align to the bottom, so 120
    // gives 100. Both rules agree at 108.
    const auto y = h >= 100.0f && h <= 108.0f ? c.getY() + 88.0f : c.getBottom() - valueBoxHeight;
    const auto x = c.getCentreX() - 38.0f;

    // `x` centres a box 76 wide. Each other width shifts it by half the difference, here (76 - 56)
    // / 2 = 10, so a new width needs a matching offset to stay centred.
    if (k == graphicEq)
        return { x + 10.0f, y, 56.0f, valueBoxHeight };
    if (k == geigerCounter)
        return { x - 6.0f, y, 88.0f, valueBoxHeight };
    if (k == vintageScope || (k == trioAg203 && n == trioAg203Module::amplitude))
        return { x + 6.0f, y, 64.0f, valueBoxHeight };
    if (isKindOneOf (k, { bk2107, krohnHite3550, bk1405, bk1024, hp3581a, par124a, pinSequencer4030 }))
    {
        const auto v = std::min (c.getWidth() - 8.0f, 112.0f);
        return { c.getCentreX() - v / 2.0f, y, v, valueBoxHeight };
    }
    return { x, y, 76.0f, valueBoxHeight };
}

Rect computeCaptionBounds (Kind k, int n, int s, int d)
{
    if (hasNoCaption (k, n))
        return {};

    const auto c = getControlBounds (k, n, s, 4, d);
    const auto w = getControlInteractionBounds (k, n, 4, d);

    // If the control is narrower than the widget plus its gap of 8, the width falls to 0 and the
    // caption is empty rather than reversed.
    if (k == rectifier)
        return { std::min (w.getX() - 8.0f, c.getX()), c.getY(), positive (w.getX() - 8.0f - c.getX()),
                 c.getHeight() };
    // Centres on the widget's middle less 6, then extends 80 to the right from there less 10. The
    // parameter with index 1 has its caption 30 above the widget, the other 20.
    if ((k == trioAg203 && (n == trioAg203Module::range || n == trioAg203Module::wave))
        || (k == bk2107 && n == bk2107Module::function))
        return { w.getX() + (w.getWidth() - 20.0f) / 2.0f - 16.0f, w.getY() - 4.0f - (n == 1 ? 26.0f : 16.0f),
                 80.0f, 12.0f };
    if (k == par124a)
        return n == par124aModule::phase ? Rect (c.getCentreX() - 84.0f, c.getY(), 168.0f, 12.0f)
                                         : Rect (c.getX(), c.getY(), c.getWidth(), 12.0f);
    if (isKindOneOf (
            k, { trioAg203, bk2107, krohnHite3550, vintageScope, bk1405, bk1024, hp3581a, geigerCounter }))
    {
        // Tested before the option captions, so a parameter that is both follows its widget. The
        // 12-high caption ends 4 above the widget.
        if (isDiscreteChoiceControl (k, n))
            return { w.getX(), w.getY() - 16.0f, w.getWidth(), 12.0f };
        if (hasOptionCaptions (k, n))
        {
            if (k == trioAg203)
                return { c.getX(), c.getY(), c.getWidth(), 12.0f };
            return { c.getX(), c.getY() + (k == bk1405 ? 12.0f : 0.0f), c.getWidth(), 16.0f };
        }
        return { c.getX(), c.getY(), c.getWidth(), 12.0f };
    }
    if (k == arpeggiator && n == arpeggiatorModule::barReset)
        return { c.getX(), c.getY(), getKnobCellBounds (k, 0).getWidth(), c.getHeight() };
    // The caption takes the widget's width, not the control's: over a centred 72-wide switch it is
    // 72 wide. Under the fallback widget at 36 it starts 10 below the control's top.
    if (isDiscreteChoiceControl (k, n) && ! captionsWholeCell (k, n))
        return { w.getX(), w.getY() - 26.0f, w.getWidth(), 18.0f };
    return { c.getX(), c.getY(), c.getWidth(), 18.0f };
}

// Kept under the keys of the control layouts they derive from.
RectangleMemo<controlLayoutKeyCount> valueBoxMemo, captionMemo;
} // namespace

Rect getControlValueBoxBounds (Kind k, int n, int s, int b, int d)
{
    // The key holds the counts only for the kinds listed as counted. If another kind's layout
    // starts to read a count, its key must include it, or a rectangle kept for one count would be
    // returned for another.
    return valueBoxMemo.get (getControlLayoutKey (k, n, s, b, d),
                             [=] { return computeValueBoxBounds (k, n, s, b, d); });
}

Rect getControlCaptionBounds (Kind k, int n, int s, int d)
{
    // Captions are laid out at the default button count.
    return captionMemo.get (getControlLayoutKey (k, n, s, 4, d),
                            [=] { return computeCaptionBounds (k, n, s, d); });
}

Rect getControlInteractionBounds (Kind k, int n, int b, int d)
{
    return widget (k, n, b, getControlBounds (k, n, 32, b, d));
}

// Starts from the control and only grows: a control from x 100 to 180 with a label from 80 to 95
// gives 80 to 180. Options with an empty label rectangle add nothing.
Rect getControlBoundsWithLabels (Kind k, int n, int s, int b, int d)
{
    auto bounds = getControlBounds (k, n, s, b, d);
    if (! hasOptionCaptions (k, n))
        return bounds;
    for (int option = 0; option < getParameterSpec (k, n).choices.size(); ++option)
    {
        const auto caption = getOptionLabelBounds (k, n, option);
        if (! caption.isEmpty())
            bounds = bounds.getUnion (caption);
    }
    return bounds;
}

// Works inside the cell the caller passes and looks up no layout. Times fill the cell less a
// margin, so 60 by 30 gives 46 by 14; levels are a fixed box centred in height, and other
// parameters a fixed box on the cell's bottom edge.
Rect getDigitimerValueBounds (int n, Rect cell)
{
    using namespace pinSequencer4030Module;
    if (n >= firstTime && n < firstTime + laneCount)
        return { cell.getX() + 7.0f, cell.getY() + 8.0f, positive (cell.getWidth() - 14.0f),
                 positive (cell.getHeight() - 16.0f) };
    if (n >= firstLevel && n < firstLevel + laneCount)
        return { cell.getX() + 50.0f, cell.getCentreY() - 11.0f, 70.0f, 22.0f };
    return { (cell.getWidth() - 66.0f) / 2.0f + cell.getX(), cell.getBottom() - 22.0f, 66.0f, 22.0f };
}

// Hangs 8 below the mode widget and is centred on it, so it moves when that widget does. With the
// 42-high strip starting at 26, the button spans 76 to 116 below the control's top.
Rect getSamplePlayButtonBounds()
{
    const auto w = getControlInteractionBounds (samplePlayer, samplePlayerModule::mode);
    return { w.getX() + (w.getWidth() - 84.0f) / 2.0f, w.getBottom() + 8.0f, 84.0f, 40.0f };
}
} // namespace nodewharf
