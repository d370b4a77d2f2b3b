/*
 * Draws the faces of the signal and MIDI utilities from a module's record, its latest snapshot and
 * a flag saying whether that snapshot is live. One entry point picks a drawing by module kind and
 * hands it to helpers that keep no state, so a face depends only on its arguments. The Rectifier
 * is painted in two calls: its transfer plot here, then the shared entry point for the value row
 * beneath it. Without live data the helpers fall back to placeholders, parameter values or unlit
 * LEDs. The pitch-class functions choose the highlighted key, and the repaint test in
 * SignalToolFaces.cpp relies on one of them too.
 */
#include "faces/SignalToolPainters.h"

#include "catalogue/KindTraits.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/ValueTexts.h"
#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "catalogue/entries/NoteUtilityIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "document/RecordHelpers.h"
#include "dsp/Rounding.h"
#include "dsp/SignalMath.h"
#include "faces/FacePalette.h"
#include "faces/model/NoteKeyboard.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Just = juce::Justification;

using namespace ui::facePalette::signalToolPainters;
// These are references, not copies, so the palette is read when painting and the aliases do not
// depend on the order in which static objects are initialised.
const juce::Colour& mutedText = ui::palette::dimText;
const juce::Colour& disabledText = ui::palette::disabledText;
const juce::Colour& gridColour = ui::palette::outline;
const juce::Colour& textColour = ui::palette::brightText;
const juce::Colour& keyOutline = ui::palette::displayFill;

// Diameters of the faint halo and of the solid core inside it.
constexpr float ledSize = 16.0f, ledCore = 8.0f;
/** A channel's decaying activity above this lights its LED. */
constexpr float activityThreshold = 0.05f;

/** The live value at a utility's first input: the display value its engine publishes for it (Signal Math
    publishes A and B as its readouts). */
float liveInput (const ModuleRecord& module, const ModuleDisplaySnapshot& s)
{
    return module.kind == kind::signalMath ? s.inputValues[signalMathModule::aReadout] : s.stepValues[0];
}

/** The decaying activity of output k as the engine keeps it: the held peaks of outputs 0 and 1 and of the
    extra value it tracks (the Clock Utilities' /4), else the output's present value. */
float outputActivity (Kind k, const ModuleDisplaySnapshot& s, int output)
{
    switch (output)
    {
        case 0:
            return s.peakLeft;
        case 1:
            return s.peakRight;
        case 2:
            return k == kind::clockUtility ? s.peakAux : s.outputValues[2];
        default:
            return s.outputValues[(size_t) output];
    }
}

// The descriptor is dereferenced untested, so the kind must be one the catalogue knows.
juce::Colour colourOf (const ModuleRecord& module)
{
    return juce::Colour (findModuleDescriptor (module.kind)->colour);
}

/** A one-line label of `fontHeight`, squeezed down to 0.75. */
void label (juce::Graphics& g, const juce::String& text, Rect box, float fontHeight, juce::Colour colour,
            Just justification, bool bold)
{
    // Heights in this file are stated before this division: 11 reaches the shared painter as about
    // 7.86.
    ui::drawFittedLabel (g, text, box, fontHeight / 1.4f, colour, justification,
                         bold ? juce::Font::bold : juce::Font::plain);
}

juce::String noteName (float note)
{
    // Middle C is octave 4, so 60 reads "C4" and 61 "C#4". JUCE returns an empty string outside
    // 0..127, which leaves the label blank.
    return juce::MidiMessage::getMidiNoteName (roundedValue (note), true, true, 4);
}

void paintIndicatorLed (juce::Graphics& g, juce::Colour c, juce::Point<float> centre, bool lit)
{
    // An unlit LED keeps a trace of colour, so its place stays visible.
    g.setColour (c.withAlpha (lit ? 0.18f : 0.04f));
    g.fillEllipse (Rect (ledSize, ledSize).withCentre (centre));
    g.setColour (c.withAlpha (lit ? 1.0f : 0.2f));
    g.fillEllipse (Rect (ledCore, ledCore).withCentre (centre));
}

// Draws one cell of a row of equal columns, with the caption in the top 15 units and the value in
// the rest. In the Rectifier's row, 36 high, the value gets 21. An empty `value` shows a
// placeholder, which keeps "no data" distinct from a real 0.
void paintValueRow (juce::Graphics& g, Rect area, juce::Colour c, int columns, int column,
                    const juce::String& caption, std::optional<float> value)
{
    const auto w = area.getWidth() / (float) columns;
    const auto x = area.getX() + (float) column * w;
    label (g, caption, { x, area.getY(), w, 15.0f }, 9.0f, mutedText, Just::centred, false);
    label (g,
           value ? ui::formatCompactNumber (*value) : juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x93")),
           { x, area.getY() + 15.0f, w, std::max (area.getHeight() - 15.0f, 0.0f) }, 15.0f, c, Just::centred,
           true);
}

// Caption k must name output k, because the same index picks the activity that lights the cell.
// Taking the array by reference to exactly four entries turns any other count into a compile
// error.
void paintLedCells (juce::Graphics& g, Rect area, Kind kind, juce::Colour c, const char* const (&captions)[4],
                    const ModuleDisplaySnapshot& s, bool live)
{
    const auto w = area.getWidth() / 4.0f;
    for (int k = 0; k < 4; ++k)
    {
        const auto left = area.getX() + (float) k * w;
        label (g, captions[k], { left, area.getY(), w, 20.0f }, 11.0f, c, Just::centred, true);
        // utilityShows in SignalToolFaces.cpp compares the peaks against the same 0.05 to decide
        // on a repaint. If the two thresholds differ, an LED can change state without being
        // redrawn.
        paintIndicatorLed (g, c, { left + w / 2.0f, area.getCentreY() },
                           live && outputActivity (kind, s, k) > activityThreshold);
        g.setColour (gridColour);
        // The rule is inset 9 on both sides of the cell, hence the 18 taken from its width.
        g.fillRect (Rect (left + 9.0f, area.getBottom() - 12.0f, std::max (w - 18.0f, 0.0f), 1.0f));
    }
}

void paintSampleHold (juce::Graphics& g, Rect a, const ModuleRecord& m, const ModuleDisplaySnapshot& s,
                      bool live, juce::Colour c)
{
    const auto x = a.getX(), y = a.getY(), w = a.getWidth(), h = a.getHeight();
    label (g, "IN  " + ui::formatCompactNumber (live ? liveInput (m, s) : 0.0f),
           { x, y, std::max (0.45f * w, 0.0f), 20.0f }, 11.0f, c, Just::centred, true);
    // Without live data this shows the module's initial value parameter instead of a held one.
    label (g,
           "HOLD  "
               + ui::formatCompactNumber (live ? s.outputValues[0] : m.values[sampleHoldModule::initial]),
           { x + w / 2.0f, y, w / 2.0f, 20.0f }, 11.0f, c, Just::centred, true);
    // A fixed picture of a sampled step that does not follow the values. In an area 200 by 100 it
    // runs at y + 82 from x + 10 to x + 75, rises to y + 40 and ends at x + 190. The area must be
    // higher than 58 for the step to point upwards.
    juce::Path step;
    step.startNewSubPath (x + 10.0f, y + h - 18.0f);
    step.lineTo (x + w / 2.0f - 25.0f, y + h - 18.0f);
    step.lineTo (x + w / 2.0f - 25.0f, y + 40.0f);
    step.lineTo (x + w - 10.0f, y + 40.0f);
    g.setColour (c);
    g.strokePath (step, juce::PathStrokeType (1.7f));
    paintIndicatorLed (g, c, { x + w / 2.0f, y + h - 15.0f },
                       live && outputActivity (m.kind, s, sampleHoldModule::trigger) > activityThreshold);
}

void paintSequentialSwitch (juce::Graphics& g, Rect a, const ModuleRecord& m, const ModuleDisplaySnapshot& s,
                            bool live, juce::Colour c)
{
    using namespace sequentialSwitchModule;
    const auto x = a.getX(), y = a.getY(), w = a.getWidth(), h = a.getHeight();
    const int n = m.extraInputs + minInputs;
    const int steps = roundedValue (m.values[sequentialSwitchModule::steps]);
    // The inputs that take part: the step count, limited to the inputs present and at least 1.
    // With 6 inputs, 4 steps give 4 and 8 steps give 6, while 0 steps give 1. That minimum also
    // keeps the upper bound of the clamp below from falling under its lower one.
    const int active = steps > 0 ? std::min (n, steps) : 1;
    // A step past the active range marks the last active input rather than none. Without live data
    // the first input is marked, and its LED is lit as well.
    const int current = live ? std::clamp (roundedValue (s.stepValues[stepShown]), 0, active - 1) : 0;
    const auto* d = getModuleDescriptor (m);
    const auto nameOf = [d] (int j)
    {
        // The port is checked against the descriptor, so a missing descriptor or a shorter input
        // list yields an empty name instead of an out-of-range read.
        const auto port = (size_t) signalInput (j);
        return d != nullptr && port < d->inputs.size() ? d->inputs[port].name : juce::String();
    };
    for (int j = 0; j < n; ++j)
    {
        // Centres of n equal columns: with a width of 400 and 4 inputs they lie at 50, 150, 250
        // and 350.
        const auto xj = x + ((float) j + 0.5f) * w / (float) n;
        paintIndicatorLed (g, c, { xj, y + 30.0f }, j == current);
        label (g, nameOf (j), { xj - 12.0f, y + 44.0f, 24.0f, 16.0f }, 11.0f, j < active ? c : disabledText,
               Just::centred, true);
        // Inputs beyond the step count keep their LED and a greyed name but get no line to the
        // output point at the bottom centre.
        if (j < active)
        {
            g.setColour (c.withAlpha (j == current ? 0.9f : 0.12f));
            g.drawLine (xj, y + 62.0f, x + w / 2.0f, y + h - 20.0f, 1.2f);
        }
    }
    label (g, nameOf (current) + " > OUT  " + ui::formatCompactNumber (live ? s.outputValues[0] : 0.0f),
           { x, y + h - 16.0f, w, 16.0f }, 11.0f, c, Just::centred, true);
}

void paintMidiTranspose (juce::Graphics& g, Rect a, const ModuleRecord& m, const ModuleDisplaySnapshot& s,
                         bool live, juce::Colour c)
{
    const auto x = a.getX(), y = a.getY(), half = a.getWidth() / 2.0f, h = a.getHeight();
    label (g, "IN", { x, y, half, 20.0f }, 10.0f, mutedText, Just::centred, false);
    label (g, "OUT", { x + half, y, half, 20.0f }, 10.0f, mutedText, Just::centred, false);
    const juce::String none (juce::CharPointer_UTF8 ("\xe2\x80\x94"));
    label (g, live ? noteName (liveInput (m, s)) : none, { x, y + 24.0f, half, h - 24.0f }, 26.0f,
           live ? textColour : disabledText, Just::centred, true);
    label (g, live ? noteName (s.outputValues[0]) : none, { x + half, y + 24.0f, half, h - 24.0f }, 26.0f,
           live ? c : disabledText, Just::centred, true);
}

void paintMidiOut (juce::Graphics& g, Rect a, const ModuleDisplaySnapshot& s, bool live, juce::Colour c)
{
    // Counting 0 without live data makes that case look the same as a live module with no notes
    // held.
    const int n = live ? roundedValue (s.stepValues[midiOutModule::noteCountShown]) : 0;
    paintIndicatorLed (g, c, { a.getX() + 20.0f, a.getCentreY() }, n > 0);
    const Rect text (a.getX() + 38.0f, a.getY(), std::max (a.getWidth() - 38.0f, 0.0f), a.getHeight());
    if (n < 1)
        label (g, "No active notes", text, 13.0f, mutedText, Just::centredLeft, false);
    else
        label (g, juce::String (n) + (n == 1 ? " note" : " notes"), text, 13.0f, c, Just::centredLeft, false);
}

// The positions here are panel coordinates, not offsets into the face's area, so moving the area
// does not move the notes. The arrow spans 242 to 270, between the label boxes that end at 232 and
// start at 280, and its y of 72 is their middle.
void paintMidiRangeNotes (juce::Graphics& g, const ModuleRecord& m, const ModuleDisplaySnapshot& s, bool live,
                          juce::Colour c)
{
    const juce::String none (juce::CharPointer_UTF8 ("\xe2\x80\x94"));
    label (g, live ? noteName (liveInput (m, s)) : none, { 120.0f, 55.0f, 112.0f, 34.0f }, 18.0f,
           live ? textColour : disabledText, Just::centred, true);
    label (g, live ? noteName (s.outputValues[0]) : none, { 280.0f, 55.0f, 112.0f, 34.0f }, 18.0f,
           live ? c : disabledText, Just::centred, true);
    juce::Path arrow;
    arrow.startNewSubPath (242.0f, 72.0f);
    arrow.lineTo (270.0f, 72.0f);
    // The head is a subpath of its own, drawn through the tip in one stroke so that the corner
    // there is joined.
    arrow.startNewSubPath (264.0f, 67.0f);
    arrow.lineTo (270.0f, 72.0f);
    arrow.lineTo (264.0f, 77.0f);
    g.setColour (mutedText.withAlpha ((juce::uint8) 0xA6));
    g.strokePath (arrow, { 1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
}

/** The first note toggle of the keyboard's kind. */
int firstNoteParam (Kind k)
{
    return k == kind::randomNotes ? quantizerModule::firstNote + 1 : quantizerModule::firstNote;
}

// Bit k stands for the note k semitones above the root, which is how paintScaleKey reads the mask.
// Kinds other than the Quantizer are painted with root 0, so there the bits match the keys
// directly.
uint32_t scaleMaskOf (const ModuleRecord& m)
{
    if (m.kind != kind::quantizer)
        return scaleMaskFromControls (m.values.data(), m.kind == kind::randomNotes ? 1 : 0);
    // The note toggles are gathered whatever scale is selected, and scaleNoteMask receives both
    // the selection and the toggles.
    uint32_t custom = 0;
    for (int k = 0; k < quantizerModule::pitchClassCount; ++k)
        if (m.values[(size_t) quantizerModule::noteParam (k)] > 0.5f)
            custom |= 1u << k;
    return scaleNoteMask (roundedValue (m.values[quantizerModule::scale]), custom);
}

// Expects a key within one octave, 0..11 counted from C; 13 would count as white.
bool isBlackKey (int key)
{
    return key == 1 || key == 3 || key == 6 || key == 8 || key == 10;
}

void paintScaleKey (juce::Graphics& g, const ModuleRecord& m, juce::Colour c, int key, uint32_t mask,
                    int root, bool active, bool hovered, bool pressed)
{
    const auto r = getPianoKeyBounds (key);
    const bool black = isBlackKey (key);
    // The remainder is taken twice because in C++ it is negative for a key below the root. Key 2
    // with root 9 gives -7, then 5, so bit 5 is tested.
    const bool inScale = ((mask >> (((key - root) % 12 + 12) % 12)) & 1u) != 0;
    auto colour = inScale ? c : offScaleKey;
    if (black)
        colour = colour.darker (0.45f);
    // The pressed shade applies only on top of the hover shade, so `pressed` without `hovered`
    // changes nothing.
    if (hovered)
    {
        colour = colour.brighter (0.16f);
        if (pressed)
            colour = colour.darker (0.16f);
    }
    g.setColour (colour);
    g.fillRoundedRectangle (r, 6.0f);
    // The active outline replaces the black key's dark one, so a sounding black key is framed in
    // white as well.
    if (black || active)
    {
        g.setColour (active ? juce::Colours::white.withAlpha ((juce::uint8) 230) : keyOutline);
        g.drawRoundedRectangle (r, 6.0f, active ? 1.5f : 1.0f);
    }
    const auto* d = getModuleDescriptor (m);
    // The name follows the key's position and not its distance from the root, unlike the mask test
    // above.
    const auto param = (size_t) (firstNoteParam (m.kind) + key);
    if (d != nullptr && param < d->parameters.size())
        label (g, d->parameters[param].name,
               { r.getX() + 2.0f, r.getBottom() - 26.0f, std::max (r.getWidth() - 4.0f, 0.0f), 26.0f },
               black ? 8.5f : 10.0f, black || ! inScale ? lightKeyLabel : darkKeyLabel, Just::centred, true);
}

void paintKeyboard (juce::Graphics& g, const ModuleRecord& m, const ModuleDisplaySnapshot& s, bool live,
                    juce::Colour c, int hoveredKey, int pressedKey)
{
    const auto mask = scaleMaskOf (m);
    const int root = m.kind == kind::quantizer ? roundedValue (m.values[quantizerModule::root]) : 0;
    const int active = activeScaleKey (m, s, live);
    // White keys come first, so the black keys end up on top wherever their bounds overlap.
    for (const int key : { 0, 2, 4, 5, 7, 9, 11, 1, 3, 6, 8, 10 })
        paintScaleKey (g, m, c, key, mask, root, key == active, key == hoveredKey,
                       key == hoveredKey && key == pressedKey);
}
} // namespace

// Output 1 acts as the gate and output 0 as the note. The negated comparison also treats a NaN
// gate as no note. Note 61 gives 1, and -1 wraps to 11. addUtilityRegions compares this result
// between snapshots to repaint Random Notes, so the highlight and the repaint stay in step as long
// as both use it.
int liveNotePitchClass (const ModuleDisplaySnapshot& block, bool live)
{
    if (! live || ! (block.outputValues[1] > 0.5f))
        return -1;
    return (roundedValue (block.outputValues[0]) % 12 + 12) % 12;
}

int activeScaleKey (const ModuleRecord& module, const ModuleDisplaySnapshot& snapshot, bool live)
{
    if (module.kind != kind::quantizer)
        return liveNotePitchClass (snapshot, live);
    if (! live)
        return -1;
    // The transposition is taken back out, so the lit key is the scale note before the shift: an
    // output of 64 with a transpose of 3 lights key 1. No gate is consulted here, unlike for the
    // other keyboards.
    const int note = roundedValue (snapshot.outputValues[0] - module.values[quantizerModule::transpose]);
    return (note % 12 + 12) % 12;
}

void paintRectifierFace (juce::Graphics& g, Rect area, const ModuleRecord& module,
                         const ModuleDisplaySnapshot* live)
{
    const auto c = colourOf (module);
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    // The margins leave room for the captions: 25 at the left, 9 at the right, 6 above and 18
    // below. An area of 234 by 124 gives a plot of 200 by 100.
    const Rect plot (x + 25.0f, y + 6.0f, std::max (w - 34.0f, 0.0f),
                     std::max (std::max (h - 12.0f, 0.0f) - 12.0f, 0.0f));
    const auto cx = plot.getCentreX(), cy = plot.getCentreY();
    for (const float v : { -1.0f, -0.5f, 0.0f, 0.5f, 1.0f })
    {
        g.setColour (mutedText.withAlpha (v == 0.0f ? 0.48f : 0.16f));
        const auto gx = cx + v * plot.getWidth() / 2.0f, gy = cy - v * plot.getHeight() / 2.0f;
        g.drawLine (gx, plot.getBottom(), gx, plot.getY(), 0.75f);
        g.drawLine (plot.getRight(), gy, plot.getX(), gy, 0.75f);
    }
    const int mode = roundedValue (module.values[rectifierModule::mode]);
    // A bypassed module passes its input through, so the plot becomes the plain diagonal.
    const auto transfer = [&] (float in) { return module.bypassed ? in : rectifierOp (in, mode); };
    const auto at = [&] (float in)
    {
        return juce::Point<float> (cx + in * plot.getWidth() / 2.0f,
                                   cy - transfer (in) * plot.getHeight() / 2.0f);
    };
    // Three points are enough only while the transfer is straight on either side of zero. A mode
    // that bends elsewhere would need more points, or the live dot would leave the line.
    juce::Path line;
    line.startNewSubPath (at (-1.0f));
    line.lineTo (at (0.0f));
    line.lineTo (at (1.0f));
    // Copied before the baseline is added, so the stroke follows the curve alone while the fill
    // closes along the zero axis.
    auto fill = line;
    fill.lineTo (plot.getRight(), cy);
    fill.lineTo (plot.getX(), cy);
    fill.closeSubPath();
    g.setColour (c.withAlpha ((juce::uint8) 0x1A));
    g.fillPath (fill);
    g.setColour (c);
    g.strokePath (line, { 1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });

    // An input beyond ±1 would fall outside the plot, so no dot is drawn, nor for a NaN, which
    // fails the comparison. paintRectifierBody passes null unless the data is live and input 0 is
    // patched.
    if (live != nullptr && std::abs (liveInput (module, *live)) <= 1.0f)
    {
        const auto dot = at (liveInput (module, *live));
        g.setColour (c.withAlpha ((juce::uint8) 0x33));
        g.fillEllipse (Rect (11.0f, 11.0f).withCentre (dot));
        g.setColour (c.brighter (0.4f));
        g.fillEllipse (Rect (5.0f, 5.0f).withCentre (dot));
    }

    const auto caption = [&] (const char* text, float left, float top) {
        label (g, text, { left, top, 25.0f, 12.0f }, 8.0f, mutedText, Just::centred, false);
    };
    // The caption boxes are 25 by 12, so offsets of 6 and 12.5 centre them on the grid line they
    // name.
    caption ("+1", x - 2.5f, plot.getY() - 6.0f);
    caption ("OUT", x - 2.5f, cy - 6.0f);
    caption ("-1", x - 2.5f, plot.getBottom() - 6.0f);
    caption ("-1", plot.getX() - 12.5f, plot.getBottom() + 3.0f);
    caption ("IN", cx - 12.5f, plot.getBottom() + 3.0f);
    caption ("+1", plot.getRight() - 12.5f, plot.getBottom() + 3.0f);
    g.setColour (gridColour);
    // The rule lies just below the area, in the gap of 4 that paintRectifierBody leaves above the
    // value row, and is rounded to a whole unit.
    g.fillRect (Rect (x, std::round (y + h), w, 1.0f));
}

void paintSignalToolsFace (juce::Graphics& g, Rect area, const ModuleRecord& module,
                           const ModuleDisplaySnapshot& snapshot, bool live, int hoveredKey, int pressedKey)
{
    const auto c = colourOf (module);
    const auto& s = snapshot;
    // Turns a reading into an empty optional when it is not live, so the value rows show their
    // placeholder instead of a stale number.
    const auto value = [live] (float v) { return live ? std::optional<float> (v) : std::nullopt; };
    switch (module.kind)
    {
        case kind::signalMath:
            paintValueRow (g, area, c, 3, 0, "A", value (s.inputValues[signalMathModule::aReadout]));
            paintValueRow (g, area, c, 3, 1, "B", value (s.inputValues[signalMathModule::bReadout]));
            paintValueRow (g, area, c, 3, 2, "OUT", value (s.outputValues[0]));
            break;
        // Only the value row is drawn here, in the strip the caller passes as `area`.
        case kind::rectifier:
            paintValueRow (g, area, c, 2, 0, "IN", value (liveInput (module, s)));
            paintValueRow (g, area, c, 2, 1, "OUT", value (s.outputValues[0]));
            break;
        case kind::clockUtility:
        {
            const char* const captions[] = { "OUT", "/2", "/4", "/8" };
            paintLedCells (g, area, module.kind, c, captions, s, live);
            break;
        }
        case kind::logicComparator:
        {
            const char* const captions[] = { "GATE", "A > B", "RISE", "FALL" };
            paintLedCells (g, area, module.kind, c, captions, s, live);
            break;
        }
        case kind::sampleHold:
            paintSampleHold (g, area, module, s, live, c);
            break;
        case kind::sequentialSwitch:
            paintSequentialSwitch (g, area, module, s, live, c);
            break;
        case kind::midiTranspose:
            paintMidiTranspose (g, area, module, s, live, c);
            break;
        case kind::midiOut:
            paintMidiOut (g, area, s, live, c);
            break;
        // The keyboard kinds place their keys by getPianoKeyBounds, not by `area`; of the three,
        // only the Quantizer uses `area`, for its text line.
        case kind::midiRange:
            paintMidiRangeNotes (g, module, s, live, c);
            paintKeyboard (g, module, s, live, c, hoveredKey, pressedKey);
            break;
        case kind::quantizer:
            label (g,
                   live ? ui::formatCompactNumber (liveInput (module, s)) + "  >  "
                              + noteName (s.outputValues[0])
                        : juce::String ("SCALE NOTES / CLICK TO EDIT"),
                   { area.getX(), area.getY(), area.getWidth(), 28.0f }, 11.0f, c, Just::centred, true);
            paintKeyboard (g, module, s, live, c, hoveredKey, pressedKey);
            break;
        case kind::randomNotes:
            paintKeyboard (g, module, s, live, c, hoveredKey, pressedKey);
            break;
        // A kind without a case draws nothing, so a new utility needs its own case here.
        default:
            break;
    }
}
} // namespace nodewharf
