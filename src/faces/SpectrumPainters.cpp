/*
 * Draws spectrum levels as dB curves, and the two shifters' faces around them. Each level is
 * clamped between spectrumFloorDb and 0 dB and becomes a height, while the band's index alone
 * gives its horizontal place. The finished outlines are kept in the analyser or in the set's row,
 * so painting writes to the objects it is given. A shape is rebuilt when its area or levels
 * change, and its stroked outline also when the pixel scale does. The shifter face lays out graph
 * and strip, draws the axis, then puts the traces over it.
 */
#include "faces/SpectrumPainters.h"

#include "catalogue/ModuleCatalogue.h"
#include "faces/FacePalette.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

constexpr float lastBandIndex = (float) (spectrumBandCount - 1);
using namespace ui::facePalette::spectrumPainters;
constexpr float curveWidth = 1.0f, inputTraceWidth = 1.0f, outputTraceWidth = 1.7f;
/** The input row's line is drawn at this share of its colour's alpha. */
constexpr float inputLineShare = 0.7f;
/** A trace's fill fades to this share of its alpha at the bottom. */
constexpr float fillBottomShare = 0.23f;

const juce::Colour& gridLine = ui::palette::outline;
const juce::Colour& markText = ui::palette::dimText;
constexpr float inputTraceFill = 0.52f;
constexpr float markLineWidth = 0.7f, baseLineWidth = 1.0f, markTextSize = 8.0f, noSignalSize = 10.0f;
constexpr float stripInset = 5.0f, graphTop = 2.0f, graphGap = 4.0f;
constexpr float frequencyStrip = 16.0f, pianoStrip = 22.0f;
// Octave names begin just below the keys, which end at keyTop + keyHeight = 1 + 10 = 11.
constexpr float markBoxWidth = 38.0f, octaveBoxWidth = 26.0f, octaveTextTop = 11.0f;

// The piano strip's keys.
constexpr float keyTop = 1.0f, keyHeight = 10.0f, blackKeyHeight = 6.4f, blackKeyShare = 0.88f;
constexpr float keyGap = 0.35f, keyCorner = 0.7f, keyboardCorner = 1.0f;
const juce::Colour& keyboardBack = ui::palette::sidePanelBackground;
constexpr int concertA = 69, semitones = 12;

// An amplitude in dB: 0.5 gives about -6, and 2 is held at 0. Zero, negative and NaN values fail
// the test and give the floor, so the logarithm never sees them.
float levelDb (float value)
{
    return value > 0.0f ? juce::jlimit (spectrumFloorDb, 0.0f, 20.0f * std::log10 (value)) : spectrumFloorDb;
}

// Spaces the bands evenly by index. The curve agrees with the axis marks as long as the band
// frequencies climb by equal ratios from 20 Hz to 20 kHz.
float bandX (Rect area, int band)
{
    return area.getX() + (float) band * area.getWidth() / lastBandIndex;
}

// The second modulo brings negative notes into 0 to 11, since % keeps the sign: -2 stays -2, then
// becomes 10, a black key.
bool isBlackKey (int note)
{
    const int pitchClass = ((note % semitones) + semitones) % semitones;
    return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
}

// Lets a repaint that covers the graph alone skip the strip's text and keys.
bool stripShown (juce::Graphics& g, Rect strip)
{
    return g.getClipBounds().intersects (strip.getSmallestIntegerContainer());
}

/** A mark's text box at `x`, kept inside the strip, and the justification that keeps an edge's text on it. */
void paintMarkText (juce::Graphics& g, const juce::String& text, Rect strip, float x, float top, float width)
{
    // The max keeps the upper limit from falling below the lower one when the strip is narrower
    // than the box, which then starts at the strip's left edge.
    const float left =
        juce::jlimit (strip.getX(), std::max (strip.getX(), strip.getRight() - width), x - width / 2);
    // The exact comparison holds for the 20 Hz mark because its x is the graph's left edge plus
    // zero, and graph and strip share that edge. The right edge gets one unit of slack for
    // rounding.
    const auto justification = x == strip.getX()              ? juce::Justification::centredLeft
                               : x >= strip.getRight() - 1.0f ? juce::Justification::centredRight
                                                              : juce::Justification::centred;
    ui::drawFittedLabel (g, text, Rect (left, top, width, strip.getBottom() - top), markTextSize, markText,
                         justification, juce::Font::plain);
}

void paintMarkerLine (juce::Graphics& g, Rect graph, float x)
{
    g.setColour (gridLine);
    g.drawLine (x, graph.getY(), x, graph.getBottom(), markLineWidth);
}

// Marks sit at log10 (f / 20) of the three decades between 20 Hz and 20 kHz: 1 kHz gives log10
// (50) = 1.70, or 57% of the width.
void paintFrequencyMarks (juce::Graphics& g, Rect graph, Rect strip, bool withStrip)
{
    struct Mark
    {
        const char* text;
        float decades;
    };
    const Mark marks[] = { { "20 Hz", 0.0f },
                           { "100", std::log10 (5.0f) },
                           { "1k", std::log10 (50.0f) },
                           { "10k", std::log10 (500.0f) },
                           { "20k", 3.0f } };
    for (const auto& m : marks)
    {
        const float x = graph.getX() + graph.getWidth() * m.decades / 3.0f;
        paintMarkerLine (g, graph, x);
        if (withStrip)
            paintMarkText (g, m.text, strip, x, strip.getY(), markBoxWidth);
    }
}

void paintPianoAxis (juce::Graphics& g, Rect graph, Rect strip, bool withStrip)
{
    // An octave is log10 (2) decades and the width holds three, so a semitone takes width * log10
    // (2) / (3 * 12), about 3.01 for a width of 360.
    const float u = graph.getWidth() * std::log10 (2.0f) / 36.0f;
    // The note range below divides by this step and converts to int, so a zero width must stop
    // here. The negated test stops NaN too.
    if (! (u > 0.0f))
        return;
    // Note 69 is 440 Hz, which lies log10 (440 / 20) = log10 (22) decades from the left edge.
    const float xA = graph.getX() + graph.getWidth() * std::log10 (22.0f) / 3.0f;
    const auto xOf = [u, xA] (int note) { return (float) (note - concertA) * u + xA; };
    // The notes centred inside the graph. The width cancels out: the edges fall at about 15.5 and
    // 135.1, giving 16 to 135.
    const int lo = (int) std::ceil ((graph.getX() - xA) / u + (float) concertA);
    const int hi = (int) std::floor ((graph.getRight() - xA) / u + (float) concertA);

    // Rounds up to a multiple of 12: 16 gives 24, labelled C1 because 24 / 12 - 1 = 1.
    const int firstC = (int) std::ceil ((float) lo / (float) semitones) * semitones;
    for (int n = firstC; n <= hi; n += semitones)
    {
        paintMarkerLine (g, graph, xOf (n));
        if (withStrip)
            paintMarkText (g, "C" + juce::String (n / semitones - 1), strip, xOf (n),
                           strip.getY() + octaveTextTop, octaveBoxWidth);
    }
    if (! withStrip)
        return;

    const auto keyRow = [strip] (float left, float right, float height)
    {
        return Rect (left, strip.getY() + keyTop, right - left, height)
            .getIntersection (strip.withY (strip.getY() + keyTop).withHeight (height));
    };
    g.setColour (keyboardBack);
    g.fillRoundedRectangle (Rect (strip.getX(), strip.getY() + keyTop, strip.getWidth(), keyHeight),
                            keyboardCorner);
    // One more note at each end is included, because a key centred outside the strip can still
    // reach into it; keyRow cuts off the rest.
    for (int n = lo - 1; n <= hi + 1; ++n)
    {
        if (isBlackKey (n))
            continue;
        // A white key runs to the centre of a neighbouring black key, or halfway to a neighbouring
        // white one. C spans -0.5 to +1 steps and D -1 to +1, so they meet beneath the black key
        // between them.
        const float kL = isBlackKey (n - 1) ? 1.0f : 0.5f, kR = isBlackKey (n + 1) ? 1.0f : 0.5f;
        const auto key = keyRow (xOf (n) - kL * u + keyGap, xOf (n) + kR * u - keyGap, keyHeight);
        g.setColour (n % semitones == 0 ? cKey : whiteKey);
        g.fillRoundedRectangle (key, keyCorner);
    }
    // The black keys need a later pass of their own, since the white keys reach beneath them and
    // would paint over them.
    g.setColour (blackKey);
    for (int n = lo - 1; n <= hi + 1; ++n)
        if (isBlackKey (n))
        {
            const float half = blackKeyShare * u / 2.0f;
            g.fillRoundedRectangle (keyRow (xOf (n) - half, xOf (n) + half, blackKeyHeight), keyCorner);
        }
}
} // namespace

void paintSpectrumCurve (SpectrumAnalyser& a, juce::Graphics& g, Rect area)
{
    if (! a.active)
        return;
    if (! (a.cacheValid && a.cachedArea == area && a.cachedSampleRate == a.sampleRate
           && a.cachedLevels == a.displayLevels))
    {
        a.curvePath.clear();
        const auto& f = getSpectrumBandFrequencies();
        int i = 0;
        // Bands at or above half the sample rate are left out, so the curve can end before the
        // right edge. A rate of 0 plots none and leaves both paths empty.
        for (; i < spectrumBandCount && (double) f[(size_t) i] < a.sampleRate / 2.0; ++i)
        {
            // The floor lands on the bottom edge and 0 dB on the top: -42 dB gives (-42 + 84) / 84
            // = 0.5, the middle.
            const float y = area.getBottom()
                            - (levelDb (a.displayLevels[(size_t) i]) - spectrumFloorDb) / -spectrumFloorDb
                                  * area.getHeight();
            if (i == 0)
                a.curvePath.startNewSubPath (bandX (area, i), y);
            else
                a.curvePath.lineTo (bandX (area, i), y);
        }
        a.fillPath = a.curvePath;
        if (i > 0)
        {
            // Drops down from the last band plotted rather than from the area's corner, so the
            // fill ends where the line does.
            a.fillPath.lineTo (bandX (area, i - 1), area.getBottom());
            a.fillPath.lineTo (area.getX(), area.getBottom());
            a.fillPath.closeSubPath();
        }
        a.cachedArea = area;
        a.cachedSampleRate = a.sampleRate;
        a.cachedLevels = a.displayLevels;
        a.cacheValid = true;
        // No real pixel scale is 0, so this forces the test below to stroke the new curve.
        a.cachedScale = 0.0f;
    }
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (scale != a.cachedScale)
    {
        juce::PathStrokeType (curveWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (a.strokePath, a.curvePath, {}, scale);
        a.cachedScale = scale;
    }
    g.setGradientFill (juce::ColourGradient (curveFillTop, area.getCentreX(), area.getY(), curveFillBottom,
                                             area.getCentreX(), area.getBottom(), false));
    g.fillPath (a.fillPath);
    g.setColour (curveLine);
    g.fillPath (a.strokePath);
}

// The row must be 0 or 1; row 1 reads analysers 2 and 3. Levels are not compared here, so new ones
// show only once the row's dirty flag is set. Colour and fill alpha are applied at each paint and
// need no rebuild.
void paintSpectrumTrace (AnalyserSet& set, juce::Graphics& g, Rect area, int row, juce::Colour colour,
                         float fillAlpha)
{
    const auto& a = set.analysers[(size_t) (2 * row)];
    const auto& b = set.analysers[(size_t) (2 * row + 1)];
    if (! a.active && ! b.active)
        return;
    auto& c = set.rows[(size_t) row];
    if (c.dirty || c.cachedArea != area)
    {
        c.curvePath.clear();
        for (int i = 0; i < spectrumBandCount; ++i)
        {
            const auto v = std::max (a.displayLevels[(size_t) i], b.displayLevels[(size_t) i]);
            const float y = area.getY() - levelDb (v) * area.getHeight() / -spectrumFloorDb;
            if (i == 0)
                c.curvePath.startNewSubPath (bandX (area, i), y);
            else
                c.curvePath.lineTo (bandX (area, i), y);
        }
        c.fillPath = c.curvePath;
        c.fillPath.lineTo (area.getBottomRight());
        c.fillPath.lineTo (area.getBottomLeft());
        c.fillPath.closeSubPath();
        c.cachedArea = area;
        c.dirty = false;
        c.cachedScale = 0.0f;
    }
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (scale != c.cachedScale)
    {
        juce::PathStrokeType (row == 1 ? outputTraceWidth : inputTraceWidth, juce::PathStrokeType::curved,
                              juce::PathStrokeType::butt)
            .createStrokedPath (c.strokePath, c.curvePath, {}, scale);
        c.cachedScale = scale;
    }
    if (fillAlpha > 0.0f)
    {
        g.setGradientFill (juce::ColourGradient (colour.withAlpha (fillAlpha), area.getX(), area.getY(),
                                                 colour.withAlpha (fillBottomShare * fillAlpha), area.getX(),
                                                 area.getBottom(), false));
        g.fillPath (c.fillPath);
    }
    // The cast picks the overload that takes alpha as 0 to 255 instead of a fraction: an input
    // alpha of 200 becomes 140.
    const auto line = row == 0 ? colour.withAlpha (
                          (juce::uint8) std::min (255, juce::roundToInt (colour.getAlpha() * inputLineShare)))
                               : colour;
    g.setColour (line);
    g.fillPath (c.strokePath);
}

void paintShifterSpectrumFace (juce::Graphics& g, Rect area, Kind kind, AnalyserSet* set)
{
    const bool piano = kind == kind::pitchShifter;
    const float s = std::min (area.getHeight(), piano ? pianoStrip : frequencyStrip);
    const float width = std::max (area.getWidth() - 2.0f * stripInset, 0.0f);
    // With a height of 100 and the frequency axis, the strip spans 84 to 100 and the graph 2 to
    // 82, which leaves 2 free above and below the graph.
    const Rect strip (area.getX() + stripInset, area.getBottom() - s, width, s);
    const Rect graph (area.getX() + stripInset, area.getY() + graphTop, width,
                      std::max (area.getHeight() - s - graphGap, 0.0f));
    const bool withStrip = stripShown (g, strip);

    if (piano)
        paintPianoAxis (g, graph, strip, withStrip);
    else
        paintFrequencyMarks (g, graph, strip, withStrip);
    g.setColour (gridLine);
    g.drawLine (graph.getX(), graph.getBottom(), graph.getRight(), graph.getBottom(), baseLineWidth);

    if (set != nullptr && anyAnalyserActive (*set))
    {
        paintSpectrumTrace (*set, g, graph, 0, inputTrace, inputTraceFill);
        // The outputs go over the filled inputs as a line alone. The kind must have a descriptor,
        // as its colour is read from there.
        paintSpectrumTrace (*set, g, graph, 1, juce::Colour (findModuleDescriptor (kind)->colour), 0.0f);
        return;
    }
    ui::drawFittedLabel (g, "No signal", graph, noSignalSize, markText, juce::Justification::centred,
                         juce::Font::plain);
}
} // namespace nodewharf
