/*
 * Draws the instruments' dials and knobs in layers from the rim inwards, and works out the Trio
 * Generator's shown frequency. Each painter turns a value into a slider position and multiplies
 * that by a sweep to get an angle, clockwise from the top. On the frequency dials the scale turns
 * beneath a fixed mark, so the current value is at angle 0; on the other knobs a pointer turns
 * over fixed ticks. The small helpers at the top share that angle convention, and colours come
 * from the instrument palette. Nothing is stored between calls.
 */
#include "faces/InstrumentDials.h"

#include "catalogue/Kind.h"
#include "catalogue/ValueTexts.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "faces/InstrumentPalette.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/FaceValues.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <array>
#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Point = juce::Point<float>;
constexpr float pi = juce::MathConstants<float>::pi;

// Full sweeps in radians from one end of the scale to the other: 280.8 degrees for the Trio dial,
// 297 for the log dial, 291.6 for the filter and 279 for the lock-in.
constexpr float trioSweep = 1.56f * pi, logSweep = 1.65f * pi, filterSweep = 1.62f * pi,
                lockInSweep = 1.55f * pi;
// Unlike the sweeps above, this is half a sweep and still has to be multiplied by pi: 0.76 is
// 136.8 degrees each way from the top.
constexpr float steppedHalfSweep = 0.76f;
// Limits in Hz for the computed frequency, and the share of the sample rate it may reach.
constexpr float lowestFrequency = 0.1f, highestFrequency = 20000.0f, nyquistShare = 0.45f;

using namespace ui::instrumentPalette::dials;
const juce::Colour& darkInk = ui::palette::instrumentInk;

// Angle 0 is straight up and angles grow clockwise, since y grows downwards: pi / 2 gives the
// point at c.x + radius, level with the centre. JUCE's centred arcs count the same way, so the two
// can be mixed.
Point onDial (Point c, float radius, float angle)
{
    return { c.x + radius * std::sin (angle), c.y - radius * std::cos (angle) };
}

void disc (juce::Graphics& g, Rect r, juce::Colour colour)
{
    g.setColour (colour);
    g.fillEllipse (r);
}

// The gradient's two points are given in the coordinates of the panel, apart from the disc's
// rectangle, so the light can fall across part of the disc.
void gradientDisc (juce::Graphics& g, Rect r, juce::Colour from, Point a, juce::Colour to, Point b)
{
    g.setGradientFill (juce::ColourGradient (from, a, to, b, false));
    g.fillEllipse (r);
}

/** A gradient from the rectangle's top-left to its bottom-right. */
void diagonalDisc (juce::Graphics& g, Rect r, juce::Colour from, juce::Colour to)
{
    gradientDisc (g, r, from, r.getTopLeft(), to, r.getBottomRight());
}

// The stroke is centred on the ellipse's edge, half its thickness falling outside the rectangle.
void ring (juce::Graphics& g, Rect r, float thickness, juce::Colour colour)
{
    g.setColour (colour);
    g.drawEllipse (r, thickness);
}

// Draws a piece of a radius. The two ends may come in either order, and callers use both.
void radial (juce::Graphics& g, Point c, float from, float to, float angle, float thickness,
             juce::Colour colour)
{
    g.setColour (colour);
    g.drawLine ({ onDial (c, from, angle), onDial (c, to, angle) }, thickness);
}

Rect circle (Point c, float radius)
{
    return { c.x - radius, c.y - radius, 2.0f * radius, 2.0f * radius };
}

/** Runs `draw` in the frame turned by `angle` about `centre`, its negative y axis along the angle. */
template <typename Draw>
void rotated (juce::Graphics& g, Point centre, float angle, Draw&& draw)
{
    // The saved state takes the transform back afterwards. Within draw the origin is the centre,
    // so a label at radius q is placed around y = -q and comes out upright along the dial's rim.
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::rotation (angle).translated (centre));
    draw();
}

void fitted (juce::Graphics& g, const juce::String& text, Rect box, float fontHeight, juce::Colour colour)
{
    g.setColour (colour);
    g.setFont (juce::Font (fontHeight));
    // The box is rounded outwards to whole units, and the text may be squeezed to three quarters
    // of its width before it is cut.
    g.drawFittedText (text, box.getSmallestIntegerContainer(), juce::Justification::centred, 1, 0.75f);
}

/** 1k for 1000 and above, else the number in its shortest form. */
juce::String kiloLabel (float v)
{
    return v >= 1000.0f ? ui::formatCompactNumber (v / 1000.0f) + "k" : ui::formatCompactNumber (v);
}

/** A closed outline of `points` points about `c`, at the radius `radius` gives for each angle. */
template <typename Radius>
juce::Path roundOutline (Point c, int points, float turn, Radius&& radius)
{
    juce::Path path;
    for (int i = 0; i < points; ++i)
    {
        // The radius is taken at the angle before the turn and the point placed after it, so the
        // whole shape rotates with the knob instead of its lobes staying put. The last point is
        // not the first again, because closing the path joins them.
        const auto a = 2.0f * pi * (float) i / (float) points;
        const auto p = onDial (c, radius (a), a + turn);
        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }
    path.closeSubPath();
    return path;
}
} // namespace

// Two to the power of the range setting: range 3 gives 8. The setting is rounded and held between
// 0 and the parameter's maximum, so a stray value cannot give a huge factor.
double trioOctaveFactor (const ModuleRecord& module)
{
    return std::exp2 (juce::jlimit (0, (int) getParameterSpec (kind::trioAg203, trioAg203Module::range).max,
                                    (int) std::nearbyint (module.values[trioAg203Module::range])));
}

float getInstrumentFrequency (const ModuleRecord& module, const ModuleDisplaySnapshot* snapshot, bool live,
                              double sampleRate)
{
    // The measured frequency is used when the snapshot belongs to this very module and holds a
    // reading above 0. In all other cases, bypass included, the frequency is computed from the
    // controls.
    if (live && ! module.bypassed && snapshot != nullptr && snapshot->moduleId == module.id
        && snapshot->inputValues[trioAg203Module::frequencyReadout] > 0.0f)
        return snapshot->inputValues[trioAg203Module::frequencyReadout];
    // Range 3 with the dial at 100 gives 800 Hz. The product is kept in double until the limits
    // have been applied.
    const auto f = trioOctaveFactor (module) * (double) module.values[trioAg203Module::dial];
    if (f < lowestFrequency)
        return lowestFrequency;
    // At 44100 Hz the share of 0.45 caps the result at 19845 Hz, while at 48000 Hz it would allow
    // 21600 and the fixed limit of 20000 applies. The casts are there because std::min needs one
    // type throughout its list.
    return (float) std::min ({ f, nyquistShare * sampleRate, (double) highestFrequency });
}

int getInstrumentReadoutCount (Kind k)
{
    switch (k)
    {
        case kind::krohnHite3550:
            return 2;
        case kind::trioAg203:
        case kind::bk2107:
        case kind::bk1024:
        case kind::par124a:
            return 1;
        // A kind that is not listed has no readouts, so a new one with live values needs its own
        // case.
        default:
            return 0;
    }
}

void paintTrioFrequencyDial (juce::Graphics& g, Rect rect, const ParameterSpec& spec, float value,
                             bool hovered)
{
    const auto x = rect.getX(), y = rect.getY(), w = rect.getWidth(), h = rect.getHeight();
    const auto r = w / 2.0f;
    const auto c = rect.getCentre();
    const auto p = spec.toSliderPosition (value);
    disc (g, rect.expanded (1.0f), trioRim);
    gradientDisc (g, rect, trioFaceLight, { x, y }, trioFaceDark, { x + w, y + h });
    ring (g, rect.reduced (1.5f), 0.8f, trioFaceSheen);
    ring (g, rect.reduced (17.0f), 0.6f, trioScaleRing);
    // Ninety-one ticks spread evenly over the sweep, not over frequency. Subtracting p turns the
    // scale against the value: at p = 0.5 tick 45 stands at the top and tick 0 at -140.4 degrees.
    // Every tenth tick is longest, every fifth in between.
    for (int i = 0; i <= 90; ++i)
    {
        const bool ten = i % 10 == 0, five = i % 5 == 0;
        radial (g, c, r - 4.0f, ten ? r - 15.0f : (five ? r - 11.0f : r - 8.0f),
                ((float) i / 90.0f - p) * trioSweep, ten ? 1.0f : 0.65f,
                trioInk.withAlpha (ten ? 0.95f : 0.7f));
    }
    // The labels go through the parameter's own position mapping, so they agree with the value
    // even where they fall between ticks.
    for (const auto v : { 0.1f, 0.2f, 0.5f, 1.0f, 2.0f, 5.0f, 10.0f, 20.0f, 50.0f, 100.0f, 200.0f, 500.0f,
                          1000.0f, 2000.0f, 5000.0f, 10000.0f, 20000.0f })
        rotated (g, c, (spec.toSliderPosition (v) - p) * trioSweep,
                 [&] {
                     // In the turned frame this box is centred at radius r - 24, clear of the
                     // longest ticks, which end at r - 15.
                     fitted (g, kiloLabel (v), { -15.0f, 18.0f - r, 30.0f, 12.0f }, 11.9f, trioInk);
                 });

    // From here the radii are fixed numbers that do not scale with rect, so a dial of another size
    // would need them changed.
    disc (g, circle (c, 60.5f), trioKnobRim);
    gradientDisc (g, circle (c, 59.0f), trioKnobLight, c - Point (59.0f, 59.0f), trioKnobDark,
                  c + Point (59.0f, 59.0f));
    // The grip lines take the same turn as the scale, so knob and scale move as one piece.
    for (int i = 0; i < 64; ++i)
        radial (g, c, 58.0f, 55.0f, 2.0f * pi * (float) i / 64.0f - p * trioSweep, 0.8f,
                juce::Colours::black.withAlpha (0.4f));
    diagonalDisc (g, circle (c, 54.0f), trioCapLight, trioCapDark);
    ring (g, circle (c, 54.0f), 0.8f, trioCapEdge);
    if (hovered)
        ring (g, circle (c, 59.0f), 1.0f, juce::Colours::white.withAlpha (0.4f));

    // The window and hairline are drawn last and do not turn. The scale passes below them, and the
    // hairline marks the value.
    const Rect window (c.x - 8.0f, y - 7.0f, 16.0f, 25.0f);
    g.setColour (trioWindow);
    g.fillRoundedRectangle (window, 2.0f);
    g.setColour (trioWindowEdge);
    g.drawRoundedRectangle (window, 2.0f, 0.8f);
    g.setColour (trioHairline);
    g.drawLine (c.x, y - 4.0f, c.x, y + 15.0f, 1.0f);
}

void paintLogFrequencyDial (juce::Graphics& g, Rect rect, const ParameterSpec& spec, float value,
                            bool hovered)
{
    const auto x = rect.getX(), y = rect.getY(), w = rect.getWidth(), h = rect.getHeight();
    const auto r = w / 2.0f;
    const auto c = rect.getCentre();
    const auto p = spec.toSliderPosition (value);
    // The angle of any frequency relative to the current one, which itself comes out as 0. The
    // ticks and both sets of labels use it, so they stay aligned.
    const auto angleOf = [&] (float v) { return (spec.toSliderPosition (v) - p) * logSweep; };
    disc (g, rect.expanded (2.0f), logRim);
    gradientDisc (g, rect, logBezelLight, { x, y }, logBezelDark, { x + w, y + h });
    ring (g, rect.reduced (1.0f), 1.0f, logBezelEdge);
    const auto face = rect.reduced (6.0f);
    g.setGradientFill (
        juce::ColourGradient::vertical (logFaceTop, face.getY(), logFaceBottom, face.getBottom()));
    g.fillEllipse (face);
    ring (g, rect.reduced (7.0f), 0.7f, logFaceEdge);

    // Two scale circles, left open where the sweep ends: they run from position 0 to position 1,
    // both shifted by the current position.
    for (const auto radius : { r - 16.0f, r - 38.0f })
    {
        juce::Path arc;
        arc.addCentredArc (c.x, c.y, radius, radius, 0.0f, -p * logSweep, (1.0f - p) * logSweep, true);
        g.setColour (logInk.withAlpha (0.6f));
        g.strokePath (arc, juce::PathStrokeType (0.65f));
    }
    // Starting at 10 and stopping at 99 gives each frequency of two significant figures once: 10
    // to 99, then 100 to 990, and so on up. The decades reach 99000, so values outside the
    // parameter's range are skipped.
    for (const auto decade : { 1.0f, 10.0f, 100.0f, 1000.0f })
        for (int j = 10; j <= 99; ++j)
        {
            const auto f = (float) j * decade;
            if (f < spec.min || f > spec.max)
                continue;
            // Multiples of ten are the long, strong ticks, as at 20 or 300, and the halves between
            // them, as at 25, get a middle length.
            const bool ten = j % 10 == 0, five = j % 5 == 0;
            radial (g, c, r - 11.0f, ten ? r - 22.0f : (five ? r - 19.0f : r - 16.0f), angleOf (f),
                    ten ? 0.9f : 0.55f, logInk.withAlpha (ten ? 0.9f : 0.55f));
        }
    for (const auto v : { 20.0f, 30.0f, 50.0f, 100.0f, 200.0f, 300.0f, 500.0f, 1000.0f, 2000.0f, 3000.0f,
                          5000.0f, 10000.0f, 20000.0f })
        rotated (g, c, angleOf (v),
                 [&]
                 {
                     ui::drawFittedLabel (g, kiloLabel (v), { -15.0f, -(r - 29.0f) - 5.0f, 30.0f, 10.0f },
                                          8.0f, logInk, juce::Justification::centred, juce::Font::plain);
                 });
    // An inner scale in octaves, each mark twice the one before, from 31.25 to 31.25 * 512 =
    // 16000. Its ticks straddle the inner circle at r - 38 and its labels sit at r - 49.
    for (int k = 0; k <= 9; ++k)
    {
        const auto v = 31.25f * std::pow (2.0f, (float) k);
        radial (g, c, r - 43.0f, r - 36.0f, angleOf (v), 0.7f, logInk.withAlpha (0.7f));
        rotated (g, c, angleOf (v),
                 [&]
                 {
                     ui::drawFittedLabel (g, kiloLabel (v), { -15.0f, -(r - 49.0f) - 5.0f, 30.0f, 10.0f },
                                          6.5f, logInk, juce::Justification::centred, juce::Font::plain);
                 });
    }

    const auto plate = rect.reduced (0.44f * r);
    diagonalDisc (g, plate, logPlateLight, logPlateDark);
    ring (g, plate, 1.2f, logPlateEdge);
    ring (g, plate.reduced (1.5f), 0.7f, logPlateSheen);

    const auto knob = 0.29f * r;
    // Ten shallow lobes, the radius running between 0.94 and 1 times the knob's. With 160 points
    // each lobe gets 16, enough for it to look smooth.
    const auto flutes = roundOutline (
        c, 160, -p * logSweep, [&] (float a) { return knob * (0.97f + 0.03f * std::cos (10.0f * a)); });
    g.setGradientFill (juce::ColourGradient (logKnobLight, c - Point (knob, knob), logKnobDark,
                                             c + Point (knob, knob), false));
    g.fillPath (flutes);
    g.setColour (logKnobEdge);
    g.strokePath (flutes, juce::PathStrokeType (1.4f));
    // Ten lines at the angles where the cosine of the outline peaks, so each one sits on the crest
    // of a lobe, and turned by the same amount to stay there.
    for (int j = 0; j < 10; ++j)
        radial (g, c, 0.81f * knob, 0.95f * knob, 2.0f * pi * (float) j / 10.0f - p * logSweep, 1.8f,
                logFlutes);
    const auto cap = circle (c, 0.8f * knob);
    diagonalDisc (g, cap, logCapLight, logCapDark);
    ring (g, cap, 0.7f, logCapEdge);
    if (hovered)
        ring (g, cap, 1.0f, juce::Colours::white.withAlpha (0.35f));

    // The index strip is fixed and goes on last, above the turned scale. It starts 7 units below
    // the top, just inside the face's edge.
    g.setColour (logWindow);
    g.fillRect (Rect (c.x - 2.0f, y + 7.0f, 4.0f, 0.46f * r));
    g.setColour (logHairline);
    g.drawLine (c.x, y + 7.0f, c.x, c.y - 0.51f * r, 0.9f);
}

void paintFilter3550Dial (juce::Graphics& g, Rect rect, const ParameterSpec& spec, float value, bool hovered)
{
    const auto x = rect.getX(), y = rect.getY(), w = rect.getWidth(), h = rect.getHeight();
    const auto r = w / 2.0f;
    const auto c = rect.getCentre();
    const auto p = spec.toSliderPosition (value);
    disc (g, rect.expanded (0.8f), filterRim);
    gradientDisc (g, rect, filterFaceLight, { x, y }, filterFaceDark, { x + w, y + h });
    ring (g, rect.reduced (1.0f), 0.8f, filterFaceSheen);
    ring (g, rect.reduced (2.0f), 0.6f, filterFaceEdge);
    // One tick per hundredth of the sweep, every fifth one longer, with the tick of the current
    // position at the top under the index.
    for (int m = 0; m <= 100; ++m)
    {
        const bool five = m % 5 == 0;
        radial (g, c, r - 4.0f, five ? r - 12.0f : r - 8.0f, ((float) m / 100.0f - p) * filterSweep,
                five ? 0.9f : 0.6f, filterInk.withAlpha (five ? 0.9f : 0.65f));
    }
    for (const auto v : { 2.0f, 5.0f, 10.0f, 20.0f, 50.0f, 100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f,
                          10000.0f, 20000.0f })
        rotated (g, c, (spec.toSliderPosition (v) - p) * filterSweep,
                 [&] {
                     fitted (g, kiloLabel (v), { -14.0f, 14.9f - r, 28.0f, 11.2f }, 11.2f, filterInk);
                 });

    const auto u = 0.57f * r;
    disc (g, circle (c, u + 1.0f), filterKnobRim);
    diagonalDisc (g, circle (c, u), filterKnobLight, filterKnobDark);
    // Each groove is a dark line with a thin light one 0.025 radians clockwise of it. The grooves
    // are 5 degrees apart and turn with the scale.
    for (int i = 0; i < 72; ++i)
    {
        const auto a = 2.0f * pi * (float) i / 72.0f - p * filterSweep;
        radial (g, c, u - 1.0f, u - 7.0f, a, 1.3f, filterKnurl);
        radial (g, c, u - 1.5f, u - 6.0f, a + 0.025f, 0.7f, filterKnurlLight);
    }
    disc (g, circle (c, u - 6.0f), filterSkirt);
    ring (g, circle (c, u - 6.0f), 1.0f, filterSkirtEdge);
    diagonalDisc (g, circle (c, u - 8.5f), filterCapLight, filterCapDark);
    ring (g, circle (c, u - 8.5f), 0.8f, filterCapEdge);
    if (hovered)
        ring (g, circle (c, u), 1.0f, juce::Colours::white.withAlpha (0.35f));
    // The fixed index points inwards and overlaps the outer ends of the ticks, so it is drawn
    // after them.
    juce::Path index;
    index.addTriangle (c.x - 3.0f, y + 1.0f, c.x + 3.0f, y + 1.0f, c.x, y + 10.0f);
    g.setColour (filterInk);
    g.fillPath (index);
}

// One painter for all the lock-in's knobs. The frequency knob has a numbered scale that turns
// under a fixed index, and the others have fixed ticks and a moving pointer or dot.
void paintLockInKnob (juce::Graphics& g, Rect rect, const ParameterSpec& spec, float value, int parameter,
                      bool hovered)
{
    using namespace par124aModule;
    const auto y = rect.getY();
    const auto r = rect.getWidth() / 2.0f;
    const auto c = rect.getCentre();
    const auto p = spec.toSliderPosition (value);
    const bool tuning = parameter == Param::frequency, phase = parameter == Param::phase;
    const auto bezel = rect.reduced (tuning ? 5.0f : 1.0f);
    diagonalDisc (g, bezel, phase ? lockInPhaseBezelLight : lockInBezelLight,
                  phase ? lockInPhaseBezelDark : lockInBezelDark);
    ring (g, bezel, 1.0f, lockInBezelEdge);

    float k = 0.68f * r;
    if (! tuning)
    {
        // Phase has 21 ticks and the others 11, over the same sweep centred on the top. Every
        // fifth is longer, so with either count the middle or the ends keep a long tick.
        const int n = phase ? 20 : 10;
        for (int i = 0; i <= n; ++i)
            radial (g, c, r - 3.0f, i % 5 == 0 ? r - 8.0f : r - 6.0f,
                    ((float) i / (float) n - 0.5f) * lockInSweep, 0.7f,
                    phase ? lockInPhaseTicks : lockInLevelTicks);
    }
    else
    {
        // Fifty steps with a number at each fifth, 0 to 10. At position 0.5 step 25 is at the top
        // and reads 5.
        for (int a = 0; a <= 50; ++a)
        {
            const auto angle = ((float) a / 50.0f - p) * lockInSweep;
            radial (g, c, r - 9.0f, a % 5 == 0 ? r - 15.0f : r - 12.0f, angle, 0.8f, lockInTuningTicks);
            if (a % 5 == 0)
                rotated (g, c, angle,
                         [&]
                         {
                             ui::drawFittedLabel (
                                 g, juce::String (a / 5), { -11.0f, -r + 16.0f, 22.0f, 16.0f }, 12.0f,
                                 lockInTuningNumbers, juce::Justification::centred, juce::Font::plain);
                         });
        }
        juce::Path index;
        index.addTriangle (c.x - 5.0f, y - 1.0f, c.x + 5.0f, y - 1.0f, c.x, y + 7.0f);
        g.setColour (lockInTuningIndex);
        g.fillPath (index);
        // The tuning knob is made smaller than the others, 0.59 against 0.68 of the radius, to
        // leave room for the numbers.
        k = 0.59f * r;
    }
    diagonalDisc (g, circle (c, k), lockInKnobLight, lockInKnobDark);
    for (int i = 0; i < 48; ++i)
        radial (g, c, 0.98f * k, 0.86f * k, 2.0f * pi * (float) i / 48.0f + (p - 0.5f) * lockInSweep,
                tuning ? 1.1f : 0.7f, i % 2 == 0 ? lockInKnurlLight : lockInKnurlDark);
    const bool red = parameter == Param::time || parameter == Param::level;
    const auto cap = circle (c, k).reduced (0.18f * k);
    diagonalDisc (g, cap, red ? lockInRedCapLight : lockInCapLight, red ? lockInRedCapDark : lockInCapDark);
    ring (g, cap, 0.6f, red ? lockInRedCapEdge : lockInCapEdge);

    const auto a = (p - 0.5f) * lockInSweep;
    g.setColour (lockInPointer);
    // Red caps carry a dot on the cap itself, while the others get a triangle reaching out towards
    // the ticks. The tuning knob needs neither, as its scale shows the value.
    if (red)
        g.fillEllipse (Rect (3.4f, 3.4f).withCentre (onDial (c, 0.54f * k, a)));
    else if (! tuning)
    {
        juce::Path pointer;
        pointer.addTriangle (onDial (c, r - 5.0f, a), onDial (c, 0.92f * k, a - 0.12f),
                             onDial (c, 0.92f * k, a + 0.12f));
        g.fillPath (pointer);
    }
    if (hovered)
        ring (g, bezel, 1.5f, lockInHover);
}

void paintTrioAttenuator (juce::Graphics& g, const ParameterSpec& spec, float value, bool hovered)
{
    // The knob fills a box 80 units square, centred across the control and starting 28 below its
    // top.
    const auto control = getControlBounds (kind::trioAg203, trioAg203Module::attenuator);
    const auto bx = control.getCentreX() - 40.0f, by = control.getY() + 28.0f;
    const Point c (bx + 40.0f, by + 40.0f);
    // Position 0 lies at 90 degrees to the right and position 1 at 90 to the left, so the steps
    // run anticlockwise over the top.
    for (int i = 0; i < spec.choices.size(); ++i)
        radial (g, c, 34.0f, 38.0f, (0.5f - spec.toSliderPosition ((float) i)) * pi, 1.0f, darkInk);

    const auto p = spec.toSliderPosition (value);
    juce::Path outline;
    // The angles at which the pointer's two ends meet the round body of radius 28: half a width of
    // 9 at the tail and 8 at the tip. The roots below are the matching heights, 28 * 28 - 8 * 8 =
    // 720 and 28 * 28 - 9 * 9 = 703, so lines and arcs join without a step.
    const auto wide = std::asin (9.0f / 28.0f), narrow = std::asin (8.0f / 28.0f);
    outline.startNewSubPath (-5.0f, -36.0f);
    outline.lineTo (5.0f, -36.0f);
    outline.lineTo (8.0f, -std::sqrt (720.0f));
    outline.addCentredArc (0.0f, 0.0f, 28.0f, 28.0f, 0.0f, narrow, pi - wide);
    outline.lineTo (6.0f, 36.0f);
    outline.lineTo (-6.0f, 36.0f);
    outline.lineTo (-9.0f, std::sqrt (703.0f));
    outline.addCentredArc (0.0f, 0.0f, 28.0f, 28.0f, 0.0f, pi + wide, 2.0f * pi - narrow);
    outline.closeSubPath();
    // The outline is built around the origin and then turned and moved into place. The gradient
    // below keeps its fixed corners, so the light does not turn with the knob.
    const auto turn = juce::AffineTransform::rotation ((0.5f - p) * pi).translated (c);
    outline.applyTransform (turn);

    g.setGradientFill (
        juce::ColourGradient (attenuatorLight, bx, by, attenuatorDark, bx + 80.0f, by + 80.0f, false));
    g.fillPath (outline);
    g.setColour (attenuatorEdge);
    g.strokePath (outline, juce::PathStrokeType (1.0f));
    ring (g, circle (c, 24.0f), 0.7f, attenuatorRing);
    radial (g, c, 27.0f, 34.0f, (0.5f - p) * pi, 1.8f, attenuatorPointer);
    if (hovered)
    {
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.strokePath (outline, juce::PathStrokeType (1.0f));
    }
}

void paintSteppedInstrumentKnob (juce::Graphics& g, Rect rect, const ParameterSpec& spec, float value,
                                 bool hovered, bool metalStyle)
{
    const auto r = rect.getWidth() / 2.0f;
    const auto c = rect.getCentre();
    const auto body = 0.73f * r;
    // One interval fewer than there are options: five options give ticks at -136.8, -68.4, 0, 68.4
    // and 136.8 degrees. A single option gives 0 intervals, and the jmax below then prevents a
    // division by zero.
    const int n = spec.choices.isEmpty() ? 10 : spec.choices.size() - 1;
    for (int i = 0; i <= n; ++i)
        radial (g, c, r, r - 4.0f,
                (2.0f * steppedHalfSweep * (float) i / (float) juce::jmax (n, 1) - steppedHalfSweep) * pi,
                0.9f, steppedTicks);

    // The metal style is a plain circle; the other has eight lobes between 0.88 and 1 times the
    // body's radius. The outline does not turn, so the pointer alone shows the value.
    const auto outline = roundOutline (
        c, 192, 0.0f,
        [&] (float a) { return metalStyle ? body : body * (0.94f + 0.06f * std::cos (8.0f * a)); });
    g.setGradientFill (
        juce::ColourGradient (metalStyle ? metalKnobLight : steppedKnobLight, c - Point (body, body),
                              metalStyle ? metalKnobDark : steppedKnobDark, c + Point (body, body), false));
    g.fillPath (outline);
    if (metalStyle)
        for (int j = 0; j < 40; ++j)
            radial (g, c, 0.82f * body, 0.97f * body, 2.0f * pi * (float) j / 40.0f, 0.7f, metalKnurl);
    const auto cap = circle (c, 0.7f * body);
    diagonalDisc (g, cap, metalStyle ? metalCapLight : steppedCapLight,
                  metalStyle ? metalCapDark : steppedCapDark);
    ring (g, cap, 0.8f, metalStyle ? metalKnobLight : steppedKnobLight);
    radial (g, c, 0.38f * body, 0.86f * body,
            (2.0f * steppedHalfSweep * spec.toSliderPosition (value) - steppedHalfSweep) * pi, 2.0f,
            pointerInk);
    if (hovered)
    {
        g.setColour (hoverTeal);
        g.strokePath (outline, juce::PathStrokeType (1.5f));
    }
}

// The general knob, small or large. The large form adds a scale disc, frequency or percent labels
// and a second pointer line that reaches over the scale.
void paintInstrumentKnob (juce::Graphics& g, Rect rect, const ParameterSpec& spec, float value, bool hovered,
                          bool modulated, float liveValue, bool light, float halfSweep)
{
    const auto y = rect.getY(), w = rect.getWidth(), h = rect.getHeight();
    const auto r = w / 2.0f;
    const auto c = rect.getCentre();
    const bool large = w > largeInstrumentKnobWidth;
    const auto ink = light ? lightInk : darkInk;
    // Position 0.5 points straight up, and 0 and 1 lie one half sweep to the left and right of it.
    const auto angleOf = [&] (float position) { return (2.0f * halfSweep * position - halfSweep) * pi; };
    if (large)
    {
        disc (g, rect.expanded (3.0f), knobScaleRim);
        g.setGradientFill (juce::ColourGradient::vertical (knobScaleTop, y, knobScaleBottom, y + h));
        g.fillEllipse (rect.reduced (2.0f));
        ring (g, rect.reduced (19.0f), 1.0f, ink.withAlpha (0.35f));
    }
    // Without options a large knob gets 51 ticks and a small one 11. With options there is one
    // tick each, and every fifth, counted from the first, is longer.
    const int n = spec.choices.isEmpty() ? (large ? 50 : 10) : spec.choices.size() - 1;
    for (int i = 0; i <= n; ++i)
        radial (g, c, r - 5.0f, i % 5 == 0 ? r - 14.0f : r - 9.0f,
                angleOf ((float) i / (float) juce::jmax (n, 1)), i % 5 == 0 ? 1.2f : 0.6f,
                ink.withAlpha (0.8f));
    if (large)
    {
        static constexpr std::array<float, 6> percentLabels { 10, 15, 20, 30, 50, 100 },
            audioLabels { 20, 100, 500, 2000, 10000, 20000 }, wideLabels { 2, 10, 100, 1000, 10000, 20000 };
        // The label set is recognised by the parameter's limits, compared exactly: a maximum of
        // 100 means percent, else a minimum of 20 selects the audio labels. Changing those limits
        // in the catalogue changes the labels here.
        const auto& labels =
            spec.max == 100.0f ? percentLabels : (spec.min == 20.0f ? audioLabels : wideLabels);
        // These labels stay upright: each box is centred on its point at radius r - 24 and the
        // frame is not turned.
        for (const auto v : labels)
        {
            const auto a = angleOf (spec.toSliderPosition (v));
            fitted (g, v >= 1000.0f ? kiloLabel (v) : juce::String (juce::roundToInt (v)),
                    { c.x + (r - 24.0f) * std::sin (a) - 16.0f, c.y - (r - 24.0f) * std::cos (a) - 6.3f,
                      32.0f, 12.6f },
                    12.6f, ink);
        }
    }
    // The body is a smaller share of a large knob, because the scale needs the room. A small knob
    // 64 wide gets a body of 43.
    const auto kd = w * (large ? 0.5121951f : 0.671875f);
    const auto bodyCircle = circle (c, kd / 2.0f);
    gradientDisc (g, bodyCircle, knobBodyLight, { c.x - 0.3f * kd, c.y - 0.4f * kd }, knobBodyDark,
                  { c.x + 0.3f * kd, c.y + kd / 2.0f });
    for (int i = 0; i < 36; ++i)
        radial (g, c, 0.49f * kd, 0.44f * kd, 2.0f * pi * (float) i / 36.0f, 1.0f,
                juce::Colours::black.withAlpha (0.35f));
    const auto cap = bodyCircle.reduced (0.18f * kd);
    diagonalDisc (g, cap, knobCapLight, knobCapDark);
    ring (g, cap, 1.0f, knobCapEdge);
    const auto a = angleOf (spec.toSliderPosition (value));
    radial (g, c, 0.12f * kd, 0.38f * kd, a, large ? 3.0f : 2.0f, knobPointerLine);
    if (large)
        radial (g, c, 0.54f * kd, r - 4.0f, a, 1.5f, knobScalePointer);
    if (hovered)
        ring (g, bodyCircle, 1.0f, juce::Colours::white.withAlpha (0.5f));
    // The dot rides just outside the rim at the live value, while the pointer stays at the value
    // that was passed in.
    if (modulated)
        disc (
            g,
            Rect (6.0f, 6.0f).withCentre (onDial (c, r + 1.0f, angleOf (spec.toSliderPosition (liveValue)))),
            modulationDot);
}
} // namespace nodewharf
