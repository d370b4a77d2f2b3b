/*
 * Paints the live panel of each test instrument: its meter, counter, scope tube or model plate.
 * paintInstrumentPanel is the way in; it works out whether readings may be shown, then picks one
 * painter by module kind. The painters keep no state: they take needle positions, lamps and traces
 * from the display snapshot, and some also read settings from the module record. Without live
 * data, readings fall back to a resting value or to the dial setting, so a panel is still drawn
 * whole. Painting order matters throughout, because later shapes cover parts of earlier ones.
 * onDial, label and on are the helpers shared by the meter painters.
 */
#include "faces/InstrumentLivePanels.h"

#include "catalogue/Kind.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "faces/GeigerCounterFace.h"
#include "faces/InstrumentPalette.h"
#include "faces/InstrumentPanelKit.h"
#include "faces/model/SubdividedLine.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/MeterPrimitives.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Point = juce::Point<float>;

const juce::Colour& ink = ui::palette::instrumentInk;
using namespace ui::instrumentPalette::livePanels;
// The Lock-In 124A.
// The Noise Generator 1405.
// The Wave Analyzer 3581A.
// The Scope 2.
// The Analyzer 2107.
// The counter.

constexpr float lockInHalfAngle = 0.88f;
// Ticks on each side of zero. Full scale is 1.0, so one tick is worth 0.02 and the tenth tick
// reads 0.2.
constexpr int lockInHalfTicks = 50;
// Half the swing in radians, about 37 degrees either side of upright.
constexpr float noiseHalfAngle = 0.64f;
// Tied to the 32 scale steps: each step is 80 / 32 = 2.5 dB, and the printed figures are worked
// out from that ratio, so the two constants must change together.
constexpr float noiseFullScaleDb = 80.0f;
constexpr int noiseScaleSteps = 32;
// The gain floor lies below the meter floor, so silence converts to -60 dB and rests at the low
// end of a scale that starts at -40 dB.
constexpr float analyzerFloorDb = -40.0f, analyzerGainFloorDb = -60.0f, waveAnalyzerFloorDb = -90.0f;
// One tick per decibel from -40 to 0, which lets a tick's index minus 40 serve as its printed
// figure.
constexpr int analyzerTicks = 40;
// A signal of 1.0 deflects 88 units, or four divisions of 22. The limit of 4.0 allows 352 units,
// well past the 122-unit tube radius, so a strong signal runs off the screen instead of flattening
// inside it.
constexpr float scopeDivision = 22.0f, scopeUnit = 88.0f, scopeTraceLimit = 4.0f;
constexpr int scopeGraticuleLines = 11, scopeMinorMarks = 28;
constexpr int counterDigitCount = 5;
constexpr int sweepModeManual = 4;
// Fixed panel coordinates, not relative to the rectangle a painter is given. instrumentLiveExtra
// reports the same bar, so both follow a change made here.
const Rect sweepBar { 444.0f, 120.0f, 106.0f, 6.0f };
const Rect overloadLamp { 32.0f, 170.0f, 10.0f, 10.0f };

void label (juce::Graphics& g, const juce::String& text, Rect box, float size, juce::Colour colour,
            juce::Justification justification = juce::Justification::centred, bool bold = false)
{
    ui::drawFittedLabel (g, text, box, size, colour, justification,
                         bold ? juce::Font::bold : juce::Font::plain);
}

// Reads a float as a switch. Exactly 0.5 counts as off.
bool on (float value)
{
    return value > 0.5f;
}

// Turns a dial angle in radians into a point. Zero is straight up and positive angles go
// clockwise; the cosine is subtracted because y grows downwards. With the pivot at (0, 0), radius
// 10 and a quarter turn, the result is (10, 0).
Point onDial (Point pivot, float radius, float angle)
{
    return { pivot.x + radius * std::sin (angle), pivot.y - radius * std::cos (angle) };
}

// Draws two lamps above a centre-zero meter. The needle shows a signed level from -1 to 1 and
// stands upright at 0 when the panel is not live.
void paintLockIn (juce::Graphics& g, const ModuleDisplaySnapshot& s, bool live, Rect p)
{
    const auto x = p.getX(), y = p.getY(), w = p.getWidth();
    using namespace par124aModule;
    const auto m = live ? juce::jlimit (-1.0f, 1.0f, s.inputValues[dcReadout]) : 0.0f;
    // This lamp has the inverse sense: it lights while the locked readout is low. The live test
    // keeps it dark on an idle panel, where a readout of zero would otherwise light it.
    const bool lamps[] = { live && s.inputValues[lockedReadout] < 0.5f,
                           live && on (s.inputValues[overloadReadout]) };
    const char* left[] = { "REF.", "OVER" };
    const char* right[] = { "UNLOCK", "LOAD" };
    for (int j = 0; j < 2; ++j)
    {
        const auto lx = x + 63.0f + 126.0f * (float) j;
        g.setColour (lampBezel);
        g.fillEllipse (lx - 7.0f, y + 4.0f, 14.0f, 14.0f);
        g.setGradientFill (juce::ColourGradient (lamps[j] ? lampLitTop : lampDarkTop, lx - 4.0f, y + 6.0f,
                                                 lamps[j] ? lampLitBottom : lampDarkBottom, lx + 5.0f,
                                                 y + 16.0f, false));
        g.fillEllipse (lx - 5.5f, y + 5.5f, 11.0f, 11.0f);
        label (g, left[j], { lx - 57.0f, y + 5.0f, 47.0f, 12.0f }, 8.0f, ink,
               juce::Justification::centredRight);
        label (g, right[j], { lx + 10.0f, y + 5.0f, 49.0f, 12.0f }, 8.0f, ink,
               juce::Justification::centredLeft);
    }

    const Rect housing (x, y + 31.0f, w, 176.0f);
    g.setGradientFill (
        juce::ColourGradient (housingTop, x, y + 31.0f, housingBottom, x + w, y + 207.0f, false));
    g.fillRect (housing);
    g.setColour (housingEdge);
    g.drawRect (housing, 1.0f);
    const Rect face (x + 10.0f, y + 40.0f, w - 20.0f, 158.0f);
    g.setGradientFill (juce::ColourGradient (lockInFaceTop, face.getX(), face.getY(), lockInFaceBottom,
                                             face.getRight(), face.getBottom(), false));
    g.fillRect (face);
    if (live)
    {
        // A radial glow centred near the face's upper right corner, shown only when live. It goes
        // on before the scale so that it tints the face and not the ticks.
        g.setGradientFill (juce::ColourGradient (lampGlow, x + w - 22.0f, y + 40.0f,
                                                 juce::Colours::transparentBlack, x + w - 120.0f, y + 140.0f,
                                                 true));
        g.fillRect (face);
    }

    // The pivot sits one unit above the bottom edge of the face, where the hood painted later
    // covers it.
    const Point pivot (x + w / 2.0f, y + 197.0f);
    juce::Path arc;
    for (int i = 0; i <= 100; ++i)
    {
        // Maps 0 to 100 onto -1 to 1 times the half angle, so step 50 is the top of the arc.
        const auto point = onDial (pivot, 102.0f, lockInHalfAngle * ((float) i / 50.0f - 1.0f));
        if (i == 0)
            arc.startNewSubPath (point);
        else
            arc.lineTo (point);
    }
    g.setColour (arcShadow);
    g.strokePath (arc, juce::PathStrokeType (6.0f));
    g.setColour (arcLight);
    g.strokePath (arc, juce::PathStrokeType (1.0f));

    g.setColour (lockInTicks);
    g.setFont (juce::Font (11.2f));
    // Runs through negative indexes as well. The remainder of a negative number may be negative,
    // but only zero is tested, so both halves get the same long and medium ticks.
    for (int i = -lockInHalfTicks; i <= lockInHalfTicks; ++i)
    {
        const auto a = lockInHalfAngle * (float) i / (float) lockInHalfTicks;
        const bool ten = i % 10 == 0, five = i % 5 == 0;
        g.drawLine ({ onDial (pivot, 109.0f, a), onDial (pivot, ten ? 121.0f : (five ? 116.0f : 113.0f), a) },
                    ten ? 0.8f : 0.5f);
        if (ten)
        {
            const auto at = onDial (pivot, 129.0f, a);
            g.drawFittedText (i == 0 ? juce::String ("0")
                                     : juce::String ((float) i / (float) lockInHalfTicks, 1),
                              Rect (at.x - 12.0f, at.y - 6.0f, 24.0f, 12.0f).toNearestInt(),
                              juce::Justification::centred, 1, 0.75f);
        }
        // A second, coarser row of ticks inside the arc marks every other step, or 0.04 of full
        // scale.
        if (i % 2 == 0)
            g.drawLine ({ onDial (pivot, ten ? 84.0f : 89.0f, a), onDial (pivot, 95.0f, a) }, 0.6f);
    }
    label (g, "RELATIVE SIGNAL LEVEL", { x + 10.0f, y + 160.0f, w - 20.0f, 12.0f }, 7.0f, lockInCaption);
    g.setColour (lockInNeedle);
    // The needle reaches radius 139, past the figures at 129. A reading of -0.5 gives -0.44
    // radians, halfway along the left side.
    g.drawLine ({ pivot, onDial (pivot, 139.0f, lockInHalfAngle * m) }, 0.8f);

    juce::Path cover;
    cover.startNewSubPath (x + 10.0f, y + 198.0f);
    cover.lineTo (x + 10.0f, y + 189.0f);
    // The control point at y + 170 pulls the curve up to a crest of about y + 179.5 in the middle.
    // Filled after the needle, the shape hides the needle's lower end.
    cover.quadraticTo (pivot.x, y + 170.0f, x + w - 10.0f, y + 189.0f);
    cover.lineTo (x + w - 10.0f, y + 198.0f);
    cover.closeSubPath();
    g.setColour (hood);
    g.fillPath (cover);
    g.setColour (zeroScrew);
    g.fillEllipse (pivot.x - 4.5f, y + 192.5f, 9.0f, 9.0f);
    g.setColour (zeroScrewRing);
    g.drawEllipse (pivot.x - 4.5f, y + 192.5f, 9.0f, 9.0f, 0.8f);
    g.drawLine (pivot.x - 3.5f, y + 197.0f, pivot.x + 3.5f, y + 197.0f, 1.0f);
    label (g, "PHASE-SENSITIVE DETECTOR", { x, y + 216.0f, w, 14.0f }, 9.0f, ink);
}

// Shows gain reduction in decibels on a scale from 0 to 80, zero at the left. When not live, the
// needle rests at zero.
void paintNoiseGenerator (juce::Graphics& g, const ModuleDisplaySnapshot& s, bool live, Rect p)
{
    const auto x = p.getX(), y = p.getY(), w = p.getWidth();
    const auto c = live ? s.inputValues[bk1405Module::gainReductionReadout] : 0.0f;
    g.setColour (noiseFrame);
    g.fillRect (Rect (x - 2.0f, y - 2.0f, w + 4.0f, 58.0f));
    g.setColour (noiseWell);
    g.fillRect (Rect (x, y, w, 54.0f));
    g.setColour (noiseEdge);
    g.drawRect (Rect (x + 1.0f, y + 1.0f, w - 2.0f, 52.0f), 1.0f);
    const Rect window (x + 6.0f, y + 5.0f, w - 12.0f, 44.0f);
    g.setColour (noiseWindow);
    g.fillRect (window);
    {
        // The centre lies at y + 91, below the window's lower edge at y + 49, so the needle starts
        // out of sight and the clip trims it. The block ends the clip before the captions under
        // the window are drawn.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (window.getSmallestIntegerContainer());
        const Point centre (x + w / 2.0f, y + 91.0f);
        juce::Path arc;
        g.setColour (noiseScale);
        for (int j = 0; j <= noiseScaleSteps; ++j)
        {
            const auto a = ((float) j / (float) noiseScaleSteps) * 2.0f * noiseHalfAngle - noiseHalfAngle;
            const auto point = onDial (centre, 78.0f, a);
            if (j == 0)
                arc.startNewSubPath (point);
            else
                addSubdividedLineTo (arc, point);
            const bool major = j % 8 == 0;
            g.drawLine ({ point, onDial (centre, major ? 72.0f : 75.0f, a) }, 0.65f);
            if (major)
            {
                const auto at = onDial (centre, 65.0f, a);
                // Integer arithmetic is exact here because only multiples of 8 arrive: 0, 8, 16,
                // 24 and 32 print 0, 20, 40, 60 and 80.
                label (g, juce::String (5 * j / 2), { at.x - 9.0f, at.y - 4.5f, 18.0f, 9.0f }, 6.5f,
                       noiseScale);
            }
        }
        g.setColour (noiseScale);
        g.strokePath (arc, juce::PathStrokeType (0.6f));
        juce::Path needle;
        needle.startNewSubPath (centre);
        // The reading is clamped to the scale before it becomes an angle, so the needle cannot
        // leave the arc. 20 dB gives 0.25 of the swing, or -0.32 radians.
        addSubdividedLineTo (needle,
                             onDial (centre, 77.0f,
                                     juce::jlimit (0.0f, 1.0f, c / noiseFullScaleDb) * 2.0f * noiseHalfAngle
                                         - noiseHalfAngle));
        g.setColour (noiseNeedle);
        g.strokePath (needle, juce::PathStrokeType (0.9f));
        g.setColour (noiseShadow);
        g.fillRect (Rect (x + 6.0f, y + 46.0f, w - 12.0f, 3.0f));
    }
    label (g, "Compression", { x, y + 58.0f, w, 10.0f }, 8.0f, ink);
    label (g, "dB", { x, y + 68.0f, w, 9.0f }, 7.0f, ink);
}

// Combines readouts with the module's own settings: frequency, AFC and manual sweep position come
// from the settings when the panel is not live.
void paintWaveAnalyzer (juce::Graphics& g, const ModuleRecord& module, const ModuleDisplaySnapshot& s,
                        bool live, Rect p)
{
    using namespace hp3581aModule;
    const auto x = p.getX(), y = p.getY(), w = p.getWidth(), h = p.getHeight();
    const auto& v = module.values;
    paintInstrumentWindow (g, p.expanded (6.0f), 4.0f);
    // A readout of zero or less is treated as no reading, and the set frequency is shown in its
    // place.
    const auto frequency = live && s.inputValues[frequencyReadout] > 0.0f ? s.inputValues[frequencyReadout]
                                                                          : v[Param::frequency];
    // Bypass only unlights the digits; the number is still passed on, by then taken from the dial.
    paintSevenSegmentNumber (g, { x, y, w - 80.0f, 48.0f }, juce::roundToInt (frequency), ! module.bypassed);

    const bool afc = live ? on (s.inputValues[afcOnReadout]) : on (v[Param::afc]);
    const bool locked = live && on (s.inputValues[afcLockedReadout]);
    label (g, "AFC", { x + w - 74.0f, y + 7.0f, 66.0f, 12.0f }, 8.0f, afc ? afcOn : afcOff);
    // With AFC off the legend takes the off colour whatever the lock state. The lock and unlock
    // colours apply only while AFC is on.
    label (g, locked ? "LOCK" : "UNLOCK", { x + w - 74.0f, y + 26.0f, 66.0f, 12.0f }, 8.0f,
           ! afc ? afcOff : (locked ? afcLocked : afcUnlocked));

    const auto c = live ? s.inputValues[envelopeReadout] : 0.0f;
    // Leaves 62 units above for the counter and 24 below for the caption. The lower bound of zero
    // keeps a short panel from producing a negative height.
    const Rect meter (x, y + 62.0f, w, juce::jmax (h - 62.0f - 24.0f, 0.0f));
    // The switch chooses between a linear face from 0 to 1 and a decibel face from -90 to 0. An
    // envelope of 0.1 is passed as 0.1 to the first and as -20 to the second; zero becomes -90,
    // not minus infinity.
    if (on (v[Param::scale]))
        ui::drawMeterFaceCached (g, meter, c, 0.0f, 1.0f, "RMS  /  NORMALISED", true, meterNeedle);
    else
        ui::drawMeterFaceCached (g, meter, juce::Decibels::gainToDecibels (c, waveAnalyzerFloorDb),
                                 waveAnalyzerFloorDb, 0.0f, "DECIBELS  /  RELATIVE TO INPUT RANGE", false,
                                 meterNeedle);
    label (g, "3581A   SELECTIVE LEVEL METER", { x, y + h - 17.0f, w, 17.0f }, 9.0f, plateInk,
           juce::Justification::centred, true);

    // Off line, only the manual mode has a position to show, that of the vernier. The other modes
    // show an empty bar.
    const auto sweep =
        live ? s.inputValues[sweepPositionReadout]
             : (juce::roundToIntAccurate (v[Param::sweepMode]) == sweepModeManual ? v[Param::vernier] : 0.0f);
    g.setColour (sweepTrack);
    g.fillRoundedRectangle (sweepBar, 2.0f);
    g.setColour (sweepFill);
    // Clamped so that the fill stays within its track: 0.25 fills 26.5 of the 106 units.
    g.fillRoundedRectangle (sweepBar.withWidth (sweepBar.getWidth() * juce::jlimit (0.0f, 1.0f, sweep)),
                            2.0f);
    label (g, live && on (s.inputValues[sweepingReadout]) ? "SWEEP" : "READY",
           { 444.0f, 136.0f, 106.0f, 12.0f }, 8.0f, ink);
}

// The first 20 units of height hold the model number, and the name takes what remains below 22.
void paintModelPlate (juce::Graphics& g, const juce::String& model, const juce::String& name, Rect p)
{
    label (g, model, p.withHeight (20.0f), 18.0f, ink, juce::Justification::centred, true);
    label (g, name, p.withTrimmedTop (22.0f), 9.0f, ink);
}

// Builds the tube from the outside in, then clips to the glass and lays down graticule, trace,
// reflection and HOLD legend in that order.
void paintScope (juce::Graphics& g, const ModuleRecord& module, const ModuleDisplaySnapshot& s, bool live,
                 Rect p)
{
    using namespace vintageScopeModule;
    const auto& v = module.values;
    const auto cx = p.getCentreX(), cy = p.getCentreY();
    const auto disc = [&] (float radius)
    { return Rect (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius); };
    // Each disc is smaller than the one before and covers its middle, so what stays visible of
    // each is a ring. Painting them in another order would bury the inner ones.
    g.setColour (tubeRim);
    g.fillEllipse (disc (135.0f));
    g.setGradientFill (juce::ColourGradient (tubeLight, cx - 120.0f, cy - 120.0f, tubeDark, cx + 120.0f,
                                             cy + 120.0f, false));
    g.fillEllipse (disc (133.0f));
    g.setColour (tubeBezel);
    g.fillEllipse (disc (130.0f));
    g.setColour (tubeBezelRing.withAlpha (0.5f));
    g.drawEllipse (disc (130.0f), 0.8f);
    g.setColour (tubeWell);
    g.fillEllipse (disc (127.0f));
    const auto screen = disc (124.0f);
    g.setGradientFill (juce::ColourGradient (screenLight, cx - 30.0f, cy - 30.0f, screenDark, cx + 123.0f,
                                             cy + 123.0f, true));
    g.fillEllipse (screen);

    // This state lasts to the end of the function, so everything from here on, the HOLD legend
    // included, is confined to the round screen.
    juce::Graphics::ScopedSaveState saved (g);
    juce::Path tube;
    tube.addEllipse (disc (122.0f));
    g.reduceClipRegion (tube);
    g.setColour (graticule.withAlpha (0.3f));
    // Integer division on purpose: 11 lines give 5, and the offsets run from -5 to 5 divisions, or
    // -110 to 110 units, with a line through the centre.
    const auto half = (float) (scopeGraticuleLines / 2);
    for (int i = 0; i < scopeGraticuleLines; ++i)
    {
        const auto o = ((float) i - half) * scopeDivision;
        g.drawVerticalLine (juce::roundToInt (cx + o), cy - 124.0f, cy + 124.0f);
        g.drawHorizontalLine (juce::roundToInt (cy + o), cx - 124.0f, cx + 124.0f);
    }
    // Marks along the horizontal axis, 4.4 units or a fifth of a division apart. The outermost, at
    // 123.2, just reach the clipped edge.
    for (int i = -scopeMinorMarks; i <= scopeMinorMarks; ++i)
        g.drawLine (cx + 4.4f * (float) i, cy - 2.0f, cx + 4.4f * (float) i, cy + 2.0f, 0.7f);

    // A bypassed scope shows a bare graticule, without even the waiting message. That message is
    // for a scope that is not bypassed but has no live trace.
    if (! module.bypassed)
    {
        if (live && s.hasTraces)
        {
            const bool xy = on (v[Param::mode]);
            const auto gain = v[Param::gain];
            juce::Path trace;
            const auto last = (int) s.traceB.size() - 1;
            for (int j = 0; j <= last; ++j)
            {
                // In XY mode trace A sets the horizontal position; otherwise the sample index
                // does, spread over ten divisions from cx - 110 to cx + 110. Trace B sets the
                // height in both modes, and gain applies to it alone, ahead of the limit: a sample
                // of 0.5 at gain 1 rises 44 units, two divisions.
                const Point point (
                    xy ? cx
                             + scopeUnit
                                   * juce::jlimit (-scopeTraceLimit, scopeTraceLimit, s.traceA[(size_t) j])
                       : cx - 5.0f * scopeDivision + 10.0f * scopeDivision * (float) j / (float) last,
                    cy
                        - scopeUnit
                              * juce::jlimit (-scopeTraceLimit, scopeTraceLimit,
                                              s.traceB[(size_t) j] * gain));
                if (j == 0)
                    trace.startNewSubPath (point);
                else
                    trace.lineTo (point);
            }
            const auto b = v[Param::brilliance];
            // The same path is stroked three times, from wide and faint to narrow and strong, to
            // look like a glowing beam. Brilliance scales every opacity, so at 0.5 the core is
            // drawn at 0.45.
            const auto stroke = [&] (float width, juce::Colour colour, float alpha)
            {
                g.setColour (colour.withAlpha (alpha * b));
                g.strokePath (trace, juce::PathStrokeType (width, juce::PathStrokeType::curved,
                                                           juce::PathStrokeType::rounded));
            };
            stroke (7.0f, traceGlow, 0.07f);
            stroke (3.5f, traceGlow, 0.18f);
            stroke (1.1f, traceCore, 0.9f);
        }
        else
            label (g, "AWAITING SWEEP", { cx - 110.0f, cy + 55.0f, 220.0f, 16.0f }, 8.0f, awaiting);
    }
    // A faint reflection that fades out towards the centre. It is painted after the trace so that
    // it appears to lie on the glass.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 0x12), cx - 124.0f,
                                             cy - 124.0f, juce::Colours::white.withAlpha (0.0f), cx, cy,
                                             false));
    // Fills a square, which the clip set earlier cuts to the round screen.
    g.fillRect (screen);
    if (! module.bypassed && on (v[Param::hold]))
        label (g, "HOLD", { cx - 24.0f, cy - 99.0f, 48.0f, 14.0f }, 9.0f, holdInk,
               juce::Justification::centred, true);
}

// Draws a decibel meter from -40 to 0 and an overload lamp. The meter follows the panel rectangle,
// while the lamp and its caption stand at fixed panel coordinates.
void paintAnalyzer (juce::Graphics& g, const ModuleDisplaySnapshot& s, bool live, Rect p)
{
    const auto x = p.getX(), y = p.getY(), w = p.getWidth(), h = p.getHeight();
    paintInstrumentWindow (g, p.expanded (5.0f), 12.0f);
    g.setColour (analyzerFace);
    g.fillRoundedRectangle (p, 8.0f);
    g.setColour (analyzerEdge.withAlpha (0.6f));
    g.drawRoundedRectangle (p.reduced (0.5f), 8.0f, 0.8f);
    g.setColour (juce::Colours::white.withAlpha (0.4f));
    g.drawRoundedRectangle (p.reduced (1.5f), 7.0f, 0.7f);

    const Point pivot (x + w / 2.0f, y + h - 15.0f);
    // The radius follows the width alone, so the scale grows with a wider panel but not with a
    // taller one.
    const auto r = 0.42f * w;
    // Takes a fraction of the scale from 0 to 1 and returns radians, 0.31 of pi either side of
    // upright; 0.5 points straight up.
    const auto angle = [] (float t) { return (t * 0.62f - 0.31f) * juce::MathConstants<float>::pi; };
    g.setColour (analyzerScale);
    for (int j = 0; j <= analyzerTicks; ++j)
    {
        const auto a = angle ((float) j / (float) analyzerTicks);
        g.drawLine ({ onDial (pivot, j % 5 == 0 ? r - 10.0f : r - 5.0f, a), onDial (pivot, r, a) }, 1.0f);
        if (j % 10 == 0)
        {
            const auto at = onDial (pivot, r - 21.0f, a);
            label (g, juce::String (j - analyzerTicks), { at.x - 15.0f, at.y - 6.0f, 30.0f, 12.0f }, 9.0f,
                   analyzerScale);
            // The label is drawn in between with its own colour call, so the tick colour is set
            // again for the ticks that follow.
            g.setColour (analyzerScale);
        }
    }
    const auto d = juce::Decibels::gainToDecibels (live ? s.inputValues[bk2107Module::meterReadout] : 0.0f,
                                                   analyzerGainFloorDb);
    // Turns decibels into a fraction of the scale. A gain of 0.1 is -20 dB, giving (-20 + 40) / 40
    // = 0.5, while silence at -60 dB gives -0.5 and is held at 0.
    const auto t = juce::jlimit (0.0f, 1.0f, (d - analyzerFloorDb) / -analyzerFloorDb);
    g.setColour (analyzerNeedle);
    g.drawLine ({ pivot, onDial (pivot, r - 4.0f, angle (t)) }, 1.1f);
    g.setColour (analyzerPivot);
    g.fillEllipse (pivot.x - 5.5f, pivot.y - 5.5f, 11.0f, 11.0f);
    label (g, "RMS  /  dBFS", { x, y + h - 47.0f, w, 16.0f }, 9.0f, analyzerScale);

    // Driven by the peak value and not by the meter reading, so a short peak can light it while
    // the needle stays low. Exactly 1.0 leaves it dark.
    g.setColour (live && s.peakLeft > 1.0f ? overloadLit : overloadDark);
    g.fillEllipse (overloadLamp);
    label (g, "OVERLOAD", { 7.0f, 188.0f, 60.0f, 14.0f }, 8.0f, ink);
}
} // namespace

// Shows a whole number in five cells with leading zeros, so 440 reads 00440. Values are meant to
// lie between 0 and 99999, since just five characters are drawn.
void paintSevenSegmentNumber (juce::Graphics& g, Rect bounds, int value, bool lit)
{
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    g.setColour (counterFill);
    g.fillRoundedRectangle (bounds, 3.0f);
    const auto digits = juce::String (value).paddedLeft ('0', counterDigitCount);
    // Digit width follows the height: 48 units give cells of about 16.3, and the fifth ends near x
    // + 132. The unit label occupies the last 42 units of width, so narrow bounds would make the
    // two overlap.
    const auto cell = 0.48f * (h - 14.0f);
    for (int i = 0; i < counterDigitCount; ++i)
        ui::drawSevenSegmentChar (g, { x + 18.0f + (float) i * (cell + 8.0f), y + 7.0f, cell, h - 14.0f },
                                  digits[i], lit, counterDigits, 2.4f);
    label (g, "Hz", { x + w - 42.0f, y, 32.0f, h }, 16.0f, counterUnit);
}

// Returns the area with changing content that a kind's painter places by fixed coordinates instead
// of from the panel rectangle. It has to match what the painters draw: moving the sweep legend
// means changing its box here too.
Rect instrumentLiveExtra (Kind k)
{
    // The bar and the legend below it join into one area 28 units high, from 120 to 148.
    if (k == kind::hp3581a)
        return sweepBar.getUnion ({ 444.0f, 136.0f, 106.0f, 12.0f });
    if (k == kind::bk2107)
        return overloadLamp;
    return {};
}

void paintInstrumentPanel (juce::Graphics& g, const ModuleRecord& module,
                           const ModuleDisplaySnapshot& snapshot, bool liveDisplay, Rect panel,
                           CachedFaceImage* needle)
{
    // A bypassed module never counts as live, so the painters given this flag need no bypass test
    // for their readouts.
    const bool live = liveDisplay && ! module.bypassed;
    switch (module.kind)
    {
        case kind::trioAg203:
            paintModelPlate (g, "203", "SIGNAL GENERATOR", panel);
            break;
        case kind::bk2107:
            paintAnalyzer (g, snapshot, live, panel);
            break;
        case kind::krohnHite3550:
            paintModelPlate (g, "3550", "VARIABLE FILTER", panel);
            break;
        case kind::vintageScope:
            paintScope (g, module, snapshot, live, panel);
            break;
        case kind::bk1405:
            paintNoiseGenerator (g, snapshot, live, panel);
            break;
        case kind::bk1024:
            // This kind has no painter of its own: the shared meter face gets the envelope in
            // decibels. When not live, a gain of zero becomes -60, below the start of the scale.
            ui::drawMeterFaceCached (
                g, panel,
                juce::Decibels::gainToDecibels (
                    live ? snapshot.inputValues[bk1024Module::envelopeReadout] : 0.0f, analyzerGainFloorDb),
                analyzerFloorDb, 0.0f, "OUTPUT  /  dBFS", false, meterNeedle);
            break;
        case kind::hp3581a:
            paintWaveAnalyzer (g, module, snapshot, live, panel);
            break;
        case kind::par124a:
            paintLockIn (g, snapshot, live, panel);
            break;
        case kind::geigerCounter:
            // Receives the caller's own live flag, not the one combined with bypass, along with
            // the whole module record. This is also the only case that uses the cached needle
            // image.
            paintGeigerCounterPanel (g, module, snapshot, liveDisplay, needle);
            break;
        // Kinds without an instrument panel draw nothing.
        default:
            break;
    }
}
} // namespace nodewharf
