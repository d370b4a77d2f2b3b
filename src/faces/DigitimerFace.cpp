/*
 * Draws the face of the pinSequencer4030 module in two stages. paintDigitimerFace lays down the
 * counters, the pin board, the lane letters and the playhead, taking its live numbers from the
 * snapshot; paintDigitimerControl then draws one control per call, choosing the painter by
 * parameter index and reading the value from the module record. The face has to come first, since
 * its board and playhead would otherwise cover the pins. Control positions come from the shared
 * bounds functions, and no state is kept between calls.
 */
#include "faces/DigitimerFace.h"

#include "catalogue/Kind.h"
#include "catalogue/ValueTexts.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "faces/FaceDrawingKit.h"
#include "faces/InstrumentPalette.h"
#include "faces/InstrumentPanelKit.h"
#include "faces/model/ControlBounds.h"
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
using Point = juce::Point<float>;
namespace pins = pinSequencer4030Module;

const juce::Colour& ink = ui::palette::instrumentInk;
// The counters.
using namespace ui::instrumentPalette::digitimer;
// The pin board.
// The lane buttons.
// The time setters.
// The knobs.

/** Bit 0 is segment a (top), then b, c, d, e, f clockwise and g (middle). */
constexpr uint8_t segmentCodes[] = { 0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F };
/** Left, top and whether it is horizontal, relative to the digit cell's origin; the offsets slant the digit. */
struct Segment
{
    // Measured from the digit cell's corner to the top left of the segment's own box, which is 12
    // x 3 when lying and 3 x 12 when standing.
    float left, top;
    bool horizontal;
};
// The entries must stay in the bit order of segmentCodes. Code 0x06 for the digit 1 sets bits 1
// and 2, which picks the entries at (16, 2) and (15, 17), the two right-hand bars. The lower one
// sits a unit further left, which gives the slant.
constexpr Segment segments[] = {
    { 3.0f, 0.0f, true },    { 16.0f, 2.0f, false }, { 15.0f, 17.0f, false }, { 1.0f, 29.0f, true },
    { -2.0f, 17.0f, false }, { -1.0f, 2.0f, false }, { 2.0f, 14.0f, true },
};
constexpr int counterDigits = 4, wheelDigits = 5;
// 252 degrees in all. A position p in 0..1 turns to (p - 0.5) * knobSweep, so 0 points 126 degrees
// left of the top, 0.5 straight up and 1 126 degrees right.
constexpr float knobSweep = 1.4f * juce::MathConstants<float>::pi;

// Angle 0 is straight up and angles grow clockwise, because y grows downwards: a quarter turn
// gives the point to the right of the centre.
Point around (Point centre, float radius, float angle)
{
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

void strokeRadial (juce::Graphics& g, Point centre, float from, float to, float angle, float thickness)
{
    g.drawLine ({ around (centre, from, angle), around (centre, to, angle) }, thickness);
}

// A six-cornered bar with pointed ends, whose bounding box has its top left corner at (l, t).
juce::Path segmentPath (float l, float t, bool horizontal)
{
    juce::Path p;
    if (horizontal)
    {
        p.startNewSubPath (l, t + 1.5f);
        p.lineTo (l + 2.0f, t);
        p.lineTo (l + 10.0f, t);
        p.lineTo (l + 12.0f, t + 1.5f);
        p.lineTo (l + 10.0f, t + 3.0f);
        p.lineTo (l + 2.0f, t + 3.0f);
    }
    else
    {
        p.startNewSubPath (l + 1.5f, t);
        p.lineTo (l + 3.0f, t + 2.0f);
        p.lineTo (l + 3.0f, t + 10.0f);
        p.lineTo (l + 1.5f, t + 12.0f);
        p.lineTo (l, t + 10.0f);
        p.lineTo (l, t + 2.0f);
    }
    p.closeSubPath();
    return p;
}

// The area is rounded outwards to whole units, so a part that only touches a clipped edge still
// counts as inside.
bool isOutsideClip (juce::Graphics& g, Rect area)
{
    return ! g.clipRegionIntersects (area.getSmallestIntegerContainer());
}

// The index isn't checked here; n has to be a valid parameter index of the module.
float valueOf (const ModuleRecord& module, int n)
{
    return module.values[(size_t) n];
}

void label (juce::Graphics& g, const juce::String& text, Rect box, float size, juce::Colour colour,
            bool bold = false)
{
    ui::drawFittedLabel (g, text, box, size, colour, juce::Justification::centred,
                         bold ? juce::Font::bold : juce::Font::plain);
}

void paintKnobBody (juce::Graphics& g, Rect k, bool hovered)
{
    g.setColour (knobBody);
    g.fillEllipse (k);
    g.setColour (hovered ? knobRingHover : knobRing);
    // Inset by half the stroke, so the ring stays within k.
    g.drawEllipse (k.reduced (0.5f), 1.0f);
}

void paintPercentButton (juce::Graphics& g, Rect box, float value, bool hovered)
{
    paintInstrumentButton (g, box, hovered);
    label (g, ui::formatCompactNumber (value * 100.0f) + "%", box, 10.0f, ink);
}

// Only the centre of r matters, the sizes being fixed. An inserted pin is 18 across and hides the
// ring of 12 and the hole of 9; the hover ring of 23 stays clear outside them.
void paintPin (juce::Graphics& g, Rect r, bool inserted, bool hovered)
{
    const auto c = r.getCentre();
    g.setColour (pinRing);
    g.fillEllipse (Rect (12.0f, 12.0f).withCentre (c));
    g.setColour (pinHole);
    g.fillEllipse (Rect (9.0f, 9.0f).withCentre (c));
    if (inserted)
    {
        g.setColour (pinInserted);
        g.fillEllipse (Rect (18.0f, 18.0f).withCentre (c));
    }
    if (hovered)
    {
        g.setColour (pinHover);
        g.drawEllipse (Rect (23.0f, 23.0f).withCentre (c), 1.0f);
    }
}

void paintSyncButton (juce::Graphics& g, Rect r, bool on, bool hovered, bool pressed)
{
    // A 24 x 22 button centred in r, drawn half a unit smaller on each side so that the outline
    // fills whole units. With r 30 wide at x 0, the box runs from 3.5 to 26.5 and its stroke from
    // 3 to 27.
    const Rect b (r.getX() + (r.getWidth() - 24.0f) / 2.0f + 0.5f,
                  r.getY() + (r.getHeight() - 22.0f) / 2.0f + 0.5f, 23.0f, 21.0f);
    g.setColour (pressed ? syncPressed : syncFill);
    g.fillRoundedRectangle (b, 3.0f);
    // Hovering overrides the on or off edge colour, so the note's colour is what still tells the
    // state.
    g.setColour (hovered ? syncHover : (on ? syncOnEdge : syncOffEdge));
    g.drawRoundedRectangle (b, 3.0f, 1.0f);
    paintNoteGlyph (g, { b.getX() + 4.5f, b.getY() + 3.5f, 14.0f, 14.0f }, on ? syncOnNote : syncOffNote);
}

void paintBrassFrame (juce::Graphics& g, Rect r, bool hovered)
{
    g.setGradientFill (
        juce::ColourGradient (brassLight, r.getTopLeft(), brassPale, r.getBottomRight(), false));
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (hovered ? brassHover : brassEdge);
    g.drawRoundedRectangle (r, 3.0f, 1.0f);
    g.setColour (brassShine);
    g.drawLine (r.getX() + 2.0f, r.getBottom() - 2.0f, r.getRight() - 2.0f, r.getBottom() - 2.0f, 1.0f);
}

void paintTimeWheels (juce::Graphics& g, Rect r, float value)
{
    // Rounded to whole milliseconds and filled with zeros: 250.4 gives "00250". The five wheels
    // hold 0 to 99999.
    const auto digits = juce::String (juce::roundToInt (value)).paddedLeft ('0', wheelDigits);
    for (int i = 0; i < wheelDigits; ++i)
    {
        const auto u = r.getX() + 10.0f + 25.0f * (float) i;
        // Painted before its wheel, which covers the middle: 6 units of the axle show above the
        // wheel and 4 below.
        g.setColour (axle);
        g.fillRect (Rect (u + 7.0f, r.getY() + 4.0f, 7.0f, 30.0f));
        g.setGradientFill (
            juce::ColourGradient::vertical (wheelDark, r.getY() + 9.0f, wheelLight, r.getY() + 29.0f));
        g.fillRect (Rect (u, r.getY() + 10.0f, 21.0f, 20.0f));
        label (g, juce::String::charToString (digits[i]), { u, r.getY() + 9.0f, 21.0f, 22.0f }, 14.0f,
               wheelInk);
    }
    label (g, "ms", { r.getRight() - 26.0f, r.getY() + 12.0f, 22.0f, 16.0f }, 8.0f, ink);
}

// Each lane has a time setter and a division setter, and the lane's sync value decides which of
// them is drawn.
void paintLaneSetter (juce::Graphics& g, const ModuleRecord& module, int n, bool hovered)
{
    // Relies on the time indexes lying below firstDivision; either way the lane counts from 0.
    const bool division = n >= pins::firstDivision;
    const auto lane = division ? n - pins::firstDivision : n - pins::firstTime;
    // With sync at 1 the division setter passes and the time setter returns; with sync at 0 it is
    // the other way round.
    if ((valueOf (module, pins::syncParam (lane)) > 0.5f) != division)
        return;
    const auto r = getControlBounds (kind::pinSequencer4030, n);
    paintBrassFrame (g, r, hovered);
    if (! division)
    {
        paintTimeWheels (g, r, valueOf (module, n));
        return;
    }
    // The limits at 0 keep the window from getting a negative size when the bounds are narrower
    // than its margins.
    g.setColour (divisionWindow);
    g.fillRect (Rect (r.getX() + 10.0f, r.getY() + 8.0f, std::max (r.getWidth() - 20.0f, 0.0f),
                      std::max (r.getHeight() - 16.0f, 0.0f)));
    label (g, getParameterSpec (kind::pinSequencer4030, n).valueToText (valueOf (module, n)),
           { r.getX() + 10.0f, r.getY() + 8.0f, std::max (r.getWidth() - 20.0f, 0.0f),
             std::max (r.getHeight() - 16.0f, 0.0f) },
           14.0f, wheelInk);
}

void paintLevelKnob (juce::Graphics& g, const ModuleRecord& module, int n, bool hovered)
{
    const auto r = getControlBounds (kind::pinSequencer4030, n);
    const auto k = getKnobBounds (kind::pinSequencer4030, n);
    const auto c = k.getCentre();
    const auto v = valueOf (module, n);
    g.setColour (ink.withAlpha ((juce::uint8) 0xa6));
    // Five ticks at 0, 25, 50, 75 and 100 percent, 63 degrees apart.
    for (int i = 0; i <= 4; ++i)
        strokeRadial (g, c, 24.0f, 21.0f, (0.25f * (float) i - 0.5f) * knobSweep, 0.8f);
    paintKnobBody (g, k, hovered);
    g.setColour (knobPointer);
    // The level is used directly as the knob position, so it has to be in 0..1: 0.75 points 63
    // degrees right of the top.
    strokeRadial (g, c, 6.0f, 13.0f, (v - 0.5f) * knobSweep, 2.0f);
    paintPercentButton (g, getDigitimerValueBounds (n, r), v, hovered);
}

void paintPulseSelector (juce::Graphics& g, const ModuleRecord& module, int n, bool hovered)
{
    const auto r = getControlBounds (kind::pinSequencer4030, n);
    const auto& spec = getParameterSpec (kind::pinSequencer4030, n);
    label (g, spec.name.toUpperCase(), r.withHeight (16.0f), 10.0f, ink, true);
    const auto k = getKnobBounds (kind::pinSequencer4030, n);
    const auto c = k.getCentre();
    const auto choices = spec.choices.size();
    g.setColour (ink.withAlpha ((juce::uint8) 0xb2));
    // One tick per choice, placed by the same slider mapping as the pointer below, so the pointer
    // of a whole value lands on its tick.
    for (int i = 0; i < choices; ++i)
        strokeRadial (g, c, 31.0f, 28.0f, (spec.toSliderPosition ((float) i) - 0.5f) * knobSweep, 1.0f);
    paintKnobBody (g, k, hovered);
    const auto v = valueOf (module, n);
    g.setColour (knobPointer);
    strokeRadial (g, c, 9.0f, 19.0f, (spec.toSliderPosition (v) - 0.5f) * knobSweep, 2.5f);
    const Rect button (r.getX() + 4.0f, r.getBottom() - 22.0f, std::max (r.getWidth() - 8.0f, 0.0f), 22.0f);
    paintInstrumentButton (g, button, hovered);
    // The value is rounded to the nearest choice and limited to the list. An empty list is
    // skipped, as its last index would be -1.
    if (choices > 0)
        label (g, spec.choices[juce::jlimit (0, choices - 1, (int) std::nearbyint (v))].toUpperCase(), button,
               10.0f, ink);
}

void paintDecayKnob (juce::Graphics& g, const ModuleRecord& module, int n, bool hovered)
{
    const auto r = getControlBounds (kind::pinSequencer4030, n);
    const auto& spec = getParameterSpec (kind::pinSequencer4030, n);
    label (g, "DECAY", r.withHeight (16.0f), 10.0f, ink, true);
    const auto k = getKnobBounds (kind::pinSequencer4030, n);
    const auto c = k.getCentre();
    g.setColour (ink.withAlpha ((juce::uint8) 0xa6));
    // Nine ticks, 31.5 degrees apart; the even ones are 4 long and the odd ones 2.
    for (int i = 0; i <= 8; ++i)
        strokeRadial (g, c, 29.0f, i % 2 == 0 ? 33.0f : 31.0f, (0.125f * (float) i - 0.5f) * knobSweep, 0.8f);
    juce::Path skirt;
    // The skirt is a circle whose radius swings between 24 and 27 in ten waves, with twelve points
    // to each wave. Point 0 lies on a crest at 27, point 6 in a trough at 24.
    for (int j = 0; j < 120; ++j)
    {
        const auto a = juce::MathConstants<float>::twoPi * (float) j / 120.0f;
        const auto point = around (c, 25.5f + 1.5f * std::cos (10.0f * a), a);
        if (j == 0)
            skirt.startNewSubPath (point);
        else
            skirt.lineTo (point);
    }
    skirt.closeSubPath();
    g.setColour (skirtFill);
    g.fillPath (skirt);
    g.setColour (hovered ? skirtHover : skirtEdge);
    g.strokePath (skirt, juce::PathStrokeType (1.0f));
    g.setColour (redCap);
    // The inset is held to half the knob's size, so a very small knob gives an empty cap instead
    // of a negative one.
    g.fillEllipse (k.reduced (std::min (5.0f, k.getWidth() / 2.0f), std::min (5.0f, k.getHeight() / 2.0f)));
    g.setColour (redCapEdge);
    g.drawEllipse (k.reduced (5.5f), 0.8f);
    const auto v = valueOf (module, n);
    g.setColour (decayPointer);
    // The pointer follows the spec's slider position while the button prints the value itself, so
    // the two agree in proportion only where that mapping is linear.
    strokeRadial (g, c, 8.0f, 18.0f, (spec.toSliderPosition (v) - 0.5f) * knobSweep, 2.5f);
    paintPercentButton (g, getDigitimerValueBounds (n, r), v, hovered);
}
} // namespace

// Without power, all segments are drawn dark whatever the value. The bezel reaches 2 units beyond
// the bounds, which a caller's clip test has to allow for.
void paintDigitimerLedDisplay (juce::Graphics& g, Rect bounds, int value, bool powered)
{
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const Rect bezel (x - 2.0f, y - 2.0f, std::max (w + 4.0f, 0.0f), std::max (h + 4.0f, 0.0f));
    g.setColour (bezelFill);
    g.fillRoundedRectangle (bezel, 2.0f);
    g.setColour (bezelEdge);
    g.drawRoundedRectangle (bezel, 2.0f, 1.0f);
    g.setGradientFill (juce::ColourGradient (windowTop, x, y, windowBottom, x + w, y + h, false));
    g.fillRect (bounds);

    // 42 becomes "0042"; the four cells hold 0 to 9999.
    const auto text = juce::String (value).paddedLeft ('0', counterDigits);
    const juce::PathStrokeType glow (4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    for (int k = 0; k < counterDigits; ++k)
    {
        const auto character = text[k];
        // A character that isn't a digit lights nothing: -5 gives "00-5", whose third cell stays
        // dark.
        const auto code = juce::CharacterFunctions::isDigit (character) ? segmentCodes[character - '0'] : 0;
        // The cells are 23 apart and start 43 left of the middle: in a window 110 wide at x 0 they
        // begin at 12, 35, 58 and 81.
        const auto cx = x + w / 2.0f - 43.0f + 23.0f * (float) k, cy = y + 8.0f;
        for (int s = 0; s < 7; ++s)
        {
            const auto path =
                segmentPath (cx + segments[s].left, cy + segments[s].top, segments[s].horizontal);
            // Bit s belongs to segments[s]. The digit 5 has code 0x6D, with bits 0, 2, 3, 5 and 6
            // set, so b and e stay dark.
            if (powered && ((code >> s) & 1) != 0)
            {
                // The wide glow is stroked first, so the segment's lit body lies on top of it.
                g.setColour (segmentGlow);
                g.strokePath (path, glow);
                g.setColour (segmentLit);
            }
            else
                g.setColour (segmentDark);
            g.fillPath (path);
        }
    }
    // A faint sheen over the upper 42 percent, painted last so that it covers the digits too.
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x09));
    g.fillRect (Rect (x, y, w, std::max (0.42f * h, 0.0f)));
}

void paintDigitimerFace (juce::Graphics& g, const ModuleRecord& module, const ModuleDisplaySnapshot& snapshot,
                         bool live)
{
    const auto& s = snapshot;
    // While not live or bypassed, the counters read 0 and no playhead appears. Only bypassing
    // turns the digits dark; a module that merely isn't live shows a lit 0000.
    const bool shown = live && ! module.bypassed;
    for (int n = 0; n < pins::laneCount; ++n)
    {
        const auto x = 291.0f + 122.0f * (float) n;
        if (! isOutsideClip (g, { x - 5.0f, 92.0f, 120.0f, 16.0f }))
            label (g, juce::String::charToString ((juce::juce_wchar) ('A' + n)) + "  CYCLE COUNTER",
                   { x - 3.0f, 93.7f, 116.0f, 12.6f }, 9.0f, ink, true);
        // The tested area is 4 units larger than the display on each side, enough for the bezel
        // and its outline.
        if (! isOutsideClip (g, { x - 4.0f, 108.0f, 118.0f, 56.0f }))
            paintDigitimerLedDisplay (
                g, { x, 112.0f, 110.0f, 48.0f },
                shown ? juce::roundToInt (s.inputValues[(size_t) pins::laneSecondWordReadout (n)]) : 0,
                ! module.bypassed);
    }

    g.setGradientFill (juce::ColourGradient (boardTop, 288.0f, 166.0f, boardBottom, 776.0f, 374.0f, false));
    g.fillRect (Rect (288.0f, 166.0f, 488.0f, 208.0f));
    g.setColour (boardEdge);
    g.drawRect (Rect (287.0f, 165.0f, 490.0f, 210.0f), 1.0f);

    for (int step = 0; step < pins::pinsPerLane; ++step)
    {
        // The first lane's pins give the columns for the numbers and rules.
        const auto c = getControlBounds (kind::pinSequencer4030, pins::pinParam (0, step)).getCentreX();
        label (g, juce::String (step + 1), { c - 12.0f, 170.0f, 24.0f, 12.0f }, 8.0f, stepNumber);
        // A rule stands left of steps 1, 5, 9 and so on; truncating the centre puts it on a whole
        // unit, where it stays sharp.
        if (step % 4 == 0)
        {
            g.setColour (beatRule);
            g.fillRect (Rect (std::trunc (c) - 15.0f, 184.0f, 1.0f, 178.0f));
        }
    }

    const bool running = shown && valueOf (module, pins::run) > 0.5f;
    for (int n = 0; n < pins::laneCount; ++n)
    {
        const auto r = getControlBounds (kind::pinSequencer4030, pins::timeParam (n));
        label (g, juce::String::charToString ((juce::juce_wchar) ('A' + n)),
               { 36.0f, r.getY() + 8.0f, 22.0f, 22.0f }, 14.0f, ink, true);
        const auto step = s.inputValues[(size_t) pins::laneFirstWordReadout (n)];
        // Written as a negated comparison so that a step that is not a number is skipped along
        // with the negative ones; a plain test for below 0 would let it through to the rounding.
        if (! running || ! (step >= 0.0f))
            continue;
        // Limited to the lane's pins, so a step past the end marks the last pin.
        const auto p = getControlBounds (
            kind::pinSequencer4030,
            pins::pinParam (n, juce::jlimit (0, pins::pinsPerLane - 1, juce::roundToInt (step))));
        g.setColour (playhead);
        g.fillRoundedRectangle ({ p.getX() - 2.0f, p.getY() - 5.0f, std::max (p.getWidth() + 4.0f, 0.0f),
                                  std::max (p.getHeight() + 10.0f, 0.0f) },
                                4.0f);
    }
}

void paintDigitimerControl (juce::Graphics& g, const ModuleRecord& module, int n, bool hovered, bool pressed)
{
    using namespace pins;
    // Every colour of the control at half alpha: a layer, since an opacity set on the context lasts only
    // until the next colour.
    if (module.bypassed)
        g.beginTransparencyLayer (0.5f);
    const auto v = valueOf (module, n);
    // The tests rely on the order of the index ranges: pins, pulses, syncs, divisions and then
    // levels, each ending where the next begins. The run parameter draws nothing here, and an
    // index outside the tested ranges falls through to the decay knob, so a new parameter needs
    // its own branch before that one.
    if (n >= firstPin && n < firstPulse)
        paintPin (g, getControlBounds (kind::pinSequencer4030, n), v > 0.5f, hovered);
    else if (n >= firstSync && n < firstDivision)
        paintSyncButton (g, getControlBounds (kind::pinSequencer4030, n), v > 0.5f, hovered, pressed);
    else if ((n >= firstTime && n < firstTime + laneCount) || (n >= firstDivision && n < firstLevel))
        paintLaneSetter (g, module, n, hovered);
    else if (n >= firstLevel && n < firstLevel + laneCount)
        paintLevelKnob (g, module, n, hovered);
    else if (n >= firstPulse && n < firstSync)
        paintPulseSelector (g, module, n, hovered);
    else if (n != run)
        paintDecayKnob (g, module, n, hovered);
    // Has to mirror the condition that opened the layer; a return between the two would leave the
    // layer open.
    if (module.bypassed)
        g.endTransparencyLayer();
}
} // namespace nodewharf
