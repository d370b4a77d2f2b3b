/*
 * Paints one control of a test instrument per call, the caption first and then the switch, buttons
 * or knob itself. paintInstrumentControl is the entry: it tests the kind and the parameter index,
 * hands two kinds to painters of their own, and sends the rest to the local helpers, which in turn
 * use the dial painters of InstrumentDials. Positions come from the face model's bounds functions.
 * Stored settings are read from module.values by parameter index, while live readings arrive as
 * arguments. No state is kept between calls.
 */
#include "faces/InstrumentControlPainters.h"

#include "catalogue/Kind.h"
#include "catalogue/ValueTexts.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "faces/DigitimerFace.h"
#include "faces/GeigerCounterFace.h"
#include "faces/InstrumentDials.h"
#include "faces/InstrumentPalette.h"
#include "faces/InstrumentPanelKit.h"
#include "faces/model/ChoiceSegments.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/ControlPredicates.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/FaceValues.h"
#include "faces/model/KnobGrid.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

// A reference, not a copy, so the colour is read when something is painted and does not depend on
// the order in which the files' statics are initialised.
const juce::Colour& darkInk = ui::palette::instrumentInk;
using namespace ui::instrumentPalette::controlPainters;

constexpr float captionSize = 12.0f, wordSize = 8.0f, valueSize = 12.0f, toggleSize = 13.0f, noteSize = 9.0f;
constexpr float captionedHalfSweep = 0.76f, plainHalfSweep = 0.78f, functionHalfSweep = 0.25f;
// The pitch is the distance between the tops of neighbouring buttons. With a height of 28, the
// lock-in's buttons stand 8 units apart and the analyzer's 4.
constexpr float lockInButtonPitch = 36.0f, analyzerButtonPitch = 32.0f, groupButtonHeight = 28.0f;
constexpr float lampPitch = 28.0f, lampSize = 24.0f;

juce::Colour inkOf (const ModuleRecord& module)
{
    return module.kind == kind::vintageScope ? scopeInk : darkInk;
}

// Bypass fades a caption through its colour, because paintInstrumentControl draws it before it
// opens the transparency layer that fades the control.
juce::Colour captionInk (const ModuleRecord& module)
{
    return inkOf (module).withAlpha (module.bypassed ? 0.5f : 1.0f);
}

// The stored float holds an option index, and rounding keeps a value such as 1.9999 from being cut
// down to 1. The result is not clamped: an index beyond the choices simply matches no option, so
// none is shown as selected.
int selectedOption (const ModuleRecord& module, int n)
{
    return (int) std::nearbyint (module.values[(size_t) n]);
}

// A value of exactly 0.5 counts as off.
bool on (const ModuleRecord& module, int n)
{
    return module.values[(size_t) n] > 0.5f;
}

// Looks in the fixed table first and falls back to the parameter's catalogue name in capitals, so
// a control needs an entry here just when its caption is not its name.
juce::String captionOf (Kind k, int n)
{
    struct Fixed
    {
        Kind kind;
        int n;
        const char* caption;
    };
    static const Fixed fixed[] = {
        { kind::bk1024, bk1024Module::increment, "FINE TUNE" },
        { kind::bk1024, bk1024Module::level, "OUTPUT" },
        { kind::bk1024, bk1024Module::attenuator, "ATTEN. (dB)" },
        { kind::bk1024, bk1024Module::reference, "COMPR. REF." },
        { kind::bk1024, bk1024Module::speed, "SPEED (dB/s)" },
        { kind::bk1405, bk1405Module::speed, "COMPR SPEED" },
        { kind::bk2107, bk2107Module::selectivity, "SELECTIVITY" },
    };
    for (const auto& f : fixed)
        if (f.kind == k && f.n == n)
            return f.caption;
    const auto caption = getParameterSpec (k, n).name.toUpperCase();
    // The Trio Generator's attenuator gets its unit appended to the catalogue name, while that of
    // the bk1024 carries it in the table entry.
    return k == kind::trioAg203 && n == trioAg203Module::attenuator ? caption + " (dB)" : caption;
}

void fillLit (juce::Graphics& g, Rect r, float corner)
{
    g.setGradientFill (juce::ColourGradient (litTop, r.getTopLeft(), litBottom, r.getBottomRight(), false));
    g.fillRoundedRectangle (r, corner);
}

// A two-position slide switch with a word on each side, the active one bold and at full strength.
// Off is the left position, on the right. The bounds are always those of the vintage scope, so it
// serves no other kind as it stands.
void paintLeverSwitch (juce::Graphics& g, const ModuleRecord& module, int n, bool hovered, bool pressed)
{
    using namespace vintageScopeModule;
    const auto b = getControlInteractionBounds (kind::vintageScope, n);
    const bool isOn = on (module, n);
    const auto sx = b.getX() + (b.getWidth() - 36.0f) / 2.0f, sy = b.getY() + (b.getHeight() - 16.0f) / 2.0f;
    const auto ink = captionInk (module);
    const bool horizontal = n == Param::mode;
    const auto word = [&] (const char* text, Rect box, bool selected)
    {
        ui::drawFittedLabel (g, text, box, wordSize, selected ? ink : ink.withMultipliedAlpha (0.7f),
                             juce::Justification::centred, selected ? juce::Font::bold : juce::Font::plain);
    };
    // The words take the room beside the slot and keep 8 units clear of it: the left box ends at
    // sx - 8, and the right one starts at sx + 44, which is the slot's width of 36 plus 8.
    word (horizontal ? "TIME" : "RUN", { b.getX(), b.getY(), sx - 8.0f - b.getX(), b.getHeight() }, ! isOn);
    word (horizontal ? "X-Y" : "HOLD", { sx + 44.0f, b.getY(), b.getRight() - sx - 44.0f, b.getHeight() },
          isOn);

    const Rect slot (sx, sy, 36.0f, 16.0f);
    g.setGradientFill (juce::ColourGradient::vertical (slotTop, sy, slotBottom, sy + 16.0f));
    g.fillRoundedRectangle (slot, 4.0f);
    g.setColour (slotWell);
    g.fillRoundedRectangle ({ sx + 1.5f, sy + 1.5f, 33.0f, 13.0f }, 3.0f);
    // The lever is 15 wide and travels 16. Off it covers 2.5 to 17.5 of the slot, on 18.5 to 33.5,
    // which leaves the same margin of 2.5 at either end.
    const auto lx = isOn ? sx + 18.5f : sx + 2.5f;
    g.setGradientFill (juce::ColourGradient::vertical (pressed ? leverPressed : leverTop, sy + 3.0f,
                                                       leverBottom, sy + 13.0f));
    g.fillRoundedRectangle ({ lx, sy + 3.0f, 15.0f, 10.0f }, 2.0f);
    g.setColour (leverGrip);
    // Three grip lines placed evenly about 7.5, the middle of the lever, and moving with it
    // through lx.
    for (const auto dx : { 4.5f, 7.5f, 10.5f })
        g.drawLine (lx + dx, sy + 5.5f, lx + dx, sy + 10.5f, 0.8f);
    if (hovered)
    {
        g.setColour (inkOf (module).withAlpha (0.6f));
        g.drawRoundedRectangle (slot, 4.0f, 0.8f);
    }
}

// Sets the four words on an arc 9 units outside the knob's rim and then draws the knob with a
// matching narrow sweep, so that the pointer aims at the selected word.
void paintFunctionSelector (juce::Graphics& g, const ModuleRecord& module, bool hovered)
{
    using namespace krohnHite3550Module;
    const auto k = getKnobBounds (kind::krohnHite3550, Param::function);
    const auto centre = k.getCentre();
    const auto radius = k.getWidth() / 2.0f + 9.0f;
    const char* words[] = { "LP", "HP", "BP", "BR" };
    for (int i = 0; i < 4; ++i)
    {
        // The words stand at -45, -15, 15 and 45 degrees from the top. This equals the knob's own
        // angle for position i / 3 at a half sweep of 0.25, since 2 * 0.25 * i / 3 - 0.25 is i / 6
        // - 0.25.
        const auto a = ((float) i / 6.0f - 0.25f) * juce::MathConstants<float>::pi;
        const bool selected = selectedOption (module, Param::function) == i;
        ui::drawFittedLabel (g, words[i],
                             { centre.x + radius * std::sin (a) - 10.0f,
                               centre.y - radius * std::cos (a) - 6.0f, 20.0f, 12.0f },
                             wordSize, selected ? instrumentAmber (module.bypassed) : captionInk (module),
                             juce::Justification::centred, selected ? juce::Font::bold : juce::Font::plain);
    }
    paintInstrumentKnob (g, k, getParameterSpec (kind::krohnHite3550, Param::function),
                         module.values[Param::function], hovered, false, 0.0f, false, functionHalfSweep);
}

// Builds the button up in layers: the plain button, the lit face if on, a dark veil while pressed,
// and the value's text last so that no layer covers it.
void paintToggle (juce::Graphics& g, const ModuleRecord& module, int n, bool hovered, bool pressed)
{
    const auto b = getControlInteractionBounds (module.kind, n);
    const bool isOn = on (module, n);
    paintInstrumentButton (g, b, hovered && ! module.bypassed);
    const Rect inner (b.getX() + 0.5f, b.getY() + 0.5f, b.getWidth() - 1.0f, b.getHeight() - 1.0f);
    if (isOn)
    {
        g.setGradientFill (
            juce::ColourGradient::vertical (toggleTop, inner.getY(), toggleBottom, inner.getBottom()));
        g.fillRoundedRectangle (inner, 5.0f);
        g.setColour (toggleEdge);
        g.drawRoundedRectangle (inner, 5.0f, 0.9f);
        g.setColour (juce::Colours::white.withAlpha (0.25f));
        g.drawRoundedRectangle (b.reduced (1.5f), 4.0f, 0.7f);
    }
    // A bypassed toggle shows neither the press nor the hover, though its on state stays visible.
    if (pressed && ! module.bypassed)
    {
        g.setColour (juce::Colours::black.withAlpha (0.12f));
        g.fillRoundedRectangle (inner, 5.0f);
    }
    const auto& spec = getParameterSpec (module.kind, n);
    ui::drawFittedLabel (g, ui::tightenUnitSuffix (spec.valueToText (module.values[(size_t) n])),
                         { b.getX() + 4.0f, b.getY(), b.getWidth() - 8.0f, b.getHeight() }, toggleSize,
                         isOn ? litText : valueInk, juce::Justification::centred, juce::Font::plain);
}

// Draws one row per option, a symbol or word on the left and a square lamp on the right, with a
// bracket around the lamps and the selected lamp lit.
void paintLampColumn (juce::Graphics& g, const ModuleRecord& module, int n, bool hovered)
{
    const auto gb = getControlInteractionBounds (kind::trioAg203, n);
    const auto ink = inkOf (module);
    const auto& spec = getParameterSpec (kind::trioAg203, n);
    const int options = spec.choices.size();
    // Without options there is no first or last lamp, and the window below would be asked for the
    // bounds of option -1.
    if (options == 0)
        return;
    // The bracket is open to the left. Both its ends turn in by 10 units at x + 24, the centre
    // line of the words and wave symbols, so it points at the first and last of them.
    juce::Path bracket;
    bracket.startNewSubPath (gb.getX() + 24.0f, gb.getY() + 6.0f);
    bracket.lineTo (gb.getX() + 24.0f, gb.getY() - 4.0f);
    bracket.lineTo (gb.getRight() + 4.0f, gb.getY() - 4.0f);
    bracket.lineTo (gb.getRight() + 4.0f, gb.getBottom() + 4.0f);
    bracket.lineTo (gb.getX() + 24.0f, gb.getBottom() + 4.0f);
    bracket.lineTo (gb.getX() + 24.0f, gb.getBottom() - 6.0f);
    g.setColour (ink.withAlpha (0.7f));
    g.strokePath (bracket.createPathWithRoundedCorners (5.0f),
                  juce::PathStrokeType (0.9f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    // One window lies behind the whole column, spanned from the first lamp to the last. It has to
    // come before the loop, or it would cover the lamps.
    paintInstrumentWindow (g,
                           getRadioOptionBounds (kind::trioAg203, n, 0)
                               .getUnion (getRadioOptionBounds (kind::trioAg203, n, options - 1))
                               .expanded (2.0f),
                           5.0f);

    const auto selected = selectedOption (module, n);
    for (int i = 0; i < options; ++i)
    {
        // Each row starts 28 below the one before, the first 2 below the group's top, so row 2
        // starts at 58. Being 24 wide, the lamp ends 4 short of the right edge.
        const auto bx = gb.getRight() - 28.0f, by = gb.getY() + 2.0f + lampPitch * (float) i;
        if (n == trioAg203Module::range)
            ui::drawFittedLabel (g, spec.choices[i], { gb.getX() + 4.0f, by, 40.0f, lampSize }, 10.0f, ink,
                                 juce::Justification::centred, juce::Font::plain);
        else
        {
            juce::Path wave;
            if (i == 0)
                for (int j = 0; j <= 24; ++j)
                {
                    // One full sine period, 22 wide and 5 high each way. The sine is subtracted
                    // because y grows downwards, which makes the first half wave rise.
                    const juce::Point<float> p (
                        gb.getX() + 13.0f + 22.0f * (float) j / 24.0f,
                        by + 15.0f
                            - 5.0f * std::sin (2.0f * juce::MathConstants<float>::pi * (float) j / 24.0f));
                    if (j == 0)
                        wave.startNewSubPath (p);
                    else
                        wave.lineTo (p);
                }
            else
            {
                // Any option after the first gets a square pulse, of the same width of 22 and the
                // same height of 10 as the sine, so the symbols line up.
                const auto x0 = gb.getX();
                wave.startNewSubPath (x0 + 13.0f, by + 20.0f);
                wave.lineTo (x0 + 18.5f, by + 20.0f);
                wave.lineTo (x0 + 18.5f, by + 10.0f);
                wave.lineTo (x0 + 29.5f, by + 10.0f);
                wave.lineTo (x0 + 29.5f, by + 20.0f);
                wave.lineTo (x0 + 35.0f, by + 20.0f);
            }
            g.setColour (ink);
            g.strokePath (
                wave, juce::PathStrokeType (1.3f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        }
        g.setColour (lampWell);
        g.fillRoundedRectangle ({ bx - 0.5f, by - 0.5f, 25.0f, 25.0f }, 4.0f);
        const bool lit = i == selected;
        // The lit lamp is inset by 2 instead of 1, so it is 20 units square against 22 for the
        // others and more of the dark well shows around it.
        const auto d = lit ? 2.0f : 1.0f;
        const Rect lamp (bx + d, by + d, lampSize - 2.0f * d, lampSize - 2.0f * d);
        g.setGradientFill (juce::ColourGradient (lit ? litTop : lampTop, lamp.getTopLeft(),
                                                 lit ? litBottom : lampBottom, lamp.getBottomRight(), false));
        g.fillRoundedRectangle (lamp, 3.5f);
        g.setColour (juce::Colours::white.withAlpha (lit ? 0.14f : 0.4f));
        g.drawRoundedRectangle (lamp.reduced (0.6f), 3.0f, 0.8f);
        // Hover is known per control, not per option, so all the lamps get the outline together.
        if (hovered)
        {
            g.setColour (juce::Colours::white.withAlpha (0.3f));
            g.drawRoundedRectangle (lamp, 3.5f, 1.0f);
        }
    }
}

// Picks the dial style by kind and index. The tests run from the particular to the general: the
// first dial of the bk1024 has to be caught before the test that gives its other knobs the stepped
// style.
void paintKnob (juce::Graphics& g, const ModuleRecord& module, int n, bool hovered, bool modulated,
                float displayValue)
{
    const auto k = module.kind;
    const auto& spec = getParameterSpec (k, n);
    const auto rect = getKnobBounds (k, n);
    const bool large = rect.getWidth() > largeInstrumentKnobWidth;
    // A large dial turns to the live value unless bypassed. A small knob stays at the stored
    // setting, so that the user sees what was set, and its modulation appears as a dot instead.
    const auto value = large && ! module.bypassed ? displayValue : module.values[(size_t) n];
    if (k == kind::par124a)
        paintLockInKnob (g, rect, spec, value, n, hovered);
    else if (k == kind::trioAg203 && n == trioAg203Module::attenuator)
        paintTrioAttenuator (g, spec, module.values[(size_t) n], hovered);
    else if (k == kind::trioAg203 && n == trioAg203Module::dial)
        paintTrioFrequencyDial (g, rect, spec, value, hovered);
    else if ((k == kind::bk2107 || k == kind::bk1024) && n == 0)
        paintLogFrequencyDial (g, rect, spec, value, hovered);
    else if (k == kind::krohnHite3550
             && (n == krohnHite3550Module::highpass || n == krohnHite3550Module::lowpass))
        paintFilter3550Dial (g, rect, spec, value, hovered);
    else if (k == kind::bk1405 || k == kind::bk1024 || k == kind::hp3581a)
        paintSteppedInstrumentKnob (g, rect, spec, value, hovered, k == kind::hp3581a);
    else
        paintInstrumentKnob (g, rect, spec, value, hovered, modulated && ! large, displayValue,
                             k == kind::vintageScope,
                             hasOptionCaptions (k, n) ? captionedHalfSweep : plainHalfSweep);
}

void paintValueBox (juce::Graphics& g, const ModuleRecord& module, int n, bool hovered, float displayValue,
                    float frequency)
{
    const auto k = module.kind;
    const auto box = getControlValueBoxBounds (k, n);
    paintInstrumentButton (g, box, hovered && ! module.bypassed);
    const auto& spec = getParameterSpec (k, n);
    const bool trioDial = k == kind::trioAg203 && n == trioAg203Module::dial;
    // The Trio dial's own value leaves out the octave range, so the resulting frequency is shown
    // instead. Parameter 0 of the bk1024 and par124a follows the live reading; the others show the
    // stored setting.
    auto text = trioDial ? ui::formatCompactNumber (frequency) + " Hz"
                         : spec.valueToText ((n == 0 && (k == kind::bk1024 || k == kind::par124a))
                                                 ? displayValue
                                                 : module.values[(size_t) n]);
    if (! spec.choices.isEmpty())
        text = ui::tightenUnitSuffix (text);
    ui::drawFittedLabel (g, text, box.reduced (3.0f, 0.0f), valueSize, valueInk, juce::Justification::centred,
                         juce::Font::plain);
    if (trioDial)
    {
        // The note name gets what is left between the box and the control's right edge, less a gap
        // of 4.
        const auto control = getControlBounds (kind::trioAg203, trioAg203Module::dial);
        ui::drawFittedLabel (g, formatNoteName (frequency),
                             { box.getRight() + 4.0f, box.getY(), control.getRight() - box.getRight() - 4.0f,
                               box.getHeight() },
                             noteSize, captionInk (module), juce::Justification::centred, juce::Font::plain);
    }
}
} // namespace

void paintInstrumentOptionLabels (juce::Graphics& g, const ModuleRecord& module, int n)
{
    const auto& spec = getParameterSpec (module.kind, n);
    const auto colour = inkOf (module).withAlpha (module.bypassed ? 0.5f : 0.8f);
    const auto selected = selectedOption (module, n);
    const auto fontHeight = module.kind == kind::trioAg203 ? 11.2f : 9.8f;
    for (int i = 0; i < spec.choices.size(); ++i)
    {
        const auto text = getInstrumentOptionLabels (module.kind, n, i);
        const bool isSelected = i == selected;
        g.setColour (isSelected ? instrumentAmber (module.bypassed) : colour);
        g.setFont (juce::Font (fontHeight, isSelected ? juce::Font::bold : juce::Font::plain));
        // A line break in the caption allows a second line. The minimum scale of 1 means the text
        // is not squeezed sideways to fit.
        g.drawFittedText (text, getOptionLabelBounds (module.kind, n, i).getSmallestIntegerContainer(),
                          juce::Justification::centred, text.containsChar ('\n') ? 2 : 1, 1.0f);
    }
}

void paintInstrumentButtonGroup (juce::Graphics& g, const ModuleRecord& module, int n, bool hovered)
{
    if (module.kind == kind::trioAg203)
    {
        paintLampColumn (g, module, n, hovered);
        return;
    }
    const auto& spec = getParameterSpec (module.kind, n);
    const auto group = getControlInteractionBounds (module.kind, n);
    const bool analyzer = module.kind == kind::bk2107;
    const auto selected = selectedOption (module, n);
    for (int m = 0; m < spec.choices.size(); ++m)
    {
        // Button m starts m pitches below the group's top: the third is 64 down on the analyzer
        // and 72 on the lock-in.
        const Rect button (group.getX(),
                           group.getY() + (analyzer ? analyzerButtonPitch : lockInButtonPitch) * (float) m,
                           group.getWidth(), groupButtonHeight);
        paintInstrumentButton (g, button, hovered && ! module.bypassed);
        const bool lit = m == selected;
        // The lit fill goes over the finished button, drawn in by 1 so that the button's edge
        // remains visible.
        if (lit)
            fillLit (g, button.reduced (1.0f), 4.0f);
        g.setColour (lit ? litText : inkOf (module));
        g.setFont (juce::Font (analyzer ? 14.7f : 16.8f));
        g.drawFittedText (ui::tightenUnitSuffix (spec.choices[m]),
                          (analyzer ? button.reduced (4.0f, 0.0f) : button).getSmallestIntegerContainer(),
                          juce::Justification::centred, 1, 0.75f);
    }
}

void paintInstrumentControl (juce::Graphics& g, const ModuleRecord& module, int n, bool hovered,
                             bool modulated, float displayValue, float frequency, bool pressed)
{
    const auto k = module.kind;
    if (! isControlVisible (k, n))
        return;
    // Both special kinds leave before the caption and the bypass layer below, so neither is
    // applied to them here.
    if (k == kind::geigerCounter)
    {
        paintGeigerControl (g, module, n, hovered, modulated, displayValue);
        return;
    }
    if (k == kind::pinSequencer4030)
    {
        paintDigitimerControl (g, module, n, hovered, pressed);
        return;
    }
    juce::Graphics::ScopedSaveState saved (g);
    const bool discrete = isDiscreteChoiceControl (k, n);
    if (! (k == kind::bk2107 && n == bk2107Module::function))
        ui::drawFittedLabel (g, captionOf (k, n), getControlCaptionBounds (k, n), captionSize,
                             captionInk (module), juce::Justification::centred, juce::Font::bold);
    // The control itself at half opacity: a layer, since an opacity set on the context lasts only until the
    // next colour.
    const bool dimmed = discrete && module.bypassed;
    // Opened after the caption, which captionInk has already faded and which would otherwise be
    // faded twice. There must be no return between here and the matching end, or the layer would
    // stay open.
    if (dimmed)
        g.beginTransparencyLayer (0.5f);

    // The particular controls come before the plain toggle, which takes whatever discrete control
    // is left. What is not discrete is a knob.
    if (isInstrumentPushButtonGroup (k, n))
        paintInstrumentButtonGroup (g, module, n, hovered);
    else if (k == kind::vintageScope && (n == vintageScopeModule::mode || n == vintageScopeModule::hold))
        paintLeverSwitch (g, module, n, hovered, pressed);
    else if (k == kind::krohnHite3550 && n == krohnHite3550Module::function)
        paintFunctionSelector (g, module, hovered);
    else if (discrete)
        paintToggle (g, module, n, hovered, pressed);
    else
    {
        paintKnob (g, module, n, hovered, modulated, displayValue);
        // A knob has either captions around it or a value box, not both.
        if (hasOptionCaptions (k, n))
            paintInstrumentOptionLabels (g, module, n);
        else
            paintValueBox (g, module, n, hovered, displayValue, frequency);
    }
    if (dimmed)
        g.endTransparencyLayer();
}
} // namespace nodewharf
