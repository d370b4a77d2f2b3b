/*
 * Paints the graphs of the Brevo and the parametric equaliser and works out the response curves
 * they show. Both faces are built in layers: a background image rendered at the pixel scale, then
 * the spectra, then a response path whose stroke is kept and filled again on later frames. The
 * cache structs live outside these functions. A changed key rebuilds the path, and that rebuild
 * leads to a stroke scale of 0, which makes the stroke follow. Tangents of the display frequencies
 * are tabulated per sample rate, because both responses are computed from them.
 */
#include "faces/EqDisplays.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/ToneIndexes.h"
#include "dsp/Brevo.h"
#include "faces/FacePalette.h"
#include "faces/FrequencyGrid.h"
#include "faces/SpectrumPainters.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/ParametricEqHandles.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

// Their ratio of 1000, three decades, is also written out below as `std::log (1000.0)`, `std::pow
// (1000.0, ...)` and a division by 3, so a new limit has to be carried there too.
constexpr float lowestHz = 20.0f, highestHz = 20000.0f;
constexpr double fallbackRate = 48000.0;
/** The graphs span 48 dB, 0 dB at their vertical centre. */
constexpr float graphSpanDb = 48.0f;
// Has to match the 360-entry tangent arrays, which the loops index up to this count; `tiltPoints`
// is tied to the 121-entry table in the same way.
constexpr int responsePoints = 360;

using namespace ui::facePalette::eqDisplays;
/** The spectra over an equaliser's graph: the outputs filled, the inputs a bare line over them. */
constexpr juce::uint8 outputTraceAlpha = 219, inputTraceAlpha = 191;
constexpr float outputTraceFill = 0.4f, tiltInputFill = 0.25f;
// These are references, so they take no copy and do not depend on the palette's colours being
// constructed before this file's statics.
const juce::Colour& textColour = ui::palette::dimText;
const juce::Colour& gridColour = ui::palette::outline;
const juce::Colour& handleText = ui::palette::sidePanelBackground;
const juce::Colour& hoverRing = ui::palette::brightText;
const auto& bandColours = ui::palette::eqBands;
constexpr juce::uint8 gridAlpha = 140, bandFillAlpha = 0x33, bypassedResponseAlpha = 115;
// The graph's outline is inset by half a unit, so its radius is the clip's 6 less 0.5 and the two
// corners stay concentric.
constexpr float displayCorner = 7.0f, graphCorner = 6.0f, graphOutlineCorner = 5.5f;
constexpr float responseStrokeWidth = 1.75f, hoverRingWidth = 1.25f, hoverRingGrow = 2.0f;
constexpr float legendLabelSize = 9.0f, markLabelSize = 10.0f;
constexpr float pixelScaleLow = 0.25f, pixelScaleHigh = 4.0f;

// The Brevo.
constexpr int tiltPoints = 121;
const juce::Colour& tiltFill = ui::palette::filterDisplayFill;
constexpr float tiltCorner = 4.0f, tiltLineWidth = 1.7f, axisLabelSize = 9.0f, axisLabelHalf = 24.0f;
constexpr juce::uint8 tiltOutlineAlpha = 71, cutoffMarkerAlpha = 82;
/** The shelves' corner lies within 50 Hz .. 10 kHz, and below 0.475 x the rate like the bells'. */
constexpr float lowestCorner = 50.0f, highestCorner = 10000.0f, highestShare = 0.475f;

struct LegendEntry
{
    const char* text;
    // Covers the 15-unit swatch cell, a gap of 3 and the text: 56 leaves 38 for "Input".
    float width;
    juce::Colour colour;
};

// The upper limit bounds the size of the cached images: at a physical scale of 8, a display 100
// wide still gets 400 pixels. The lower limit keeps the result above 0, so a cached scale of 0 can
// never match and works as "rebuild".
float clampedScale (juce::Graphics& g)
{
    return juce::jlimit (pixelScaleLow, pixelScaleHigh, g.getInternalContext().getPhysicalPixelScaleFactor());
}

// Maps 24 dB to the top edge and -24 dB to the bottom one; 12 dB lies a quarter of the height
// above the centre. Nothing is clamped, so larger levels land outside the graph.
float yOfDb (Rect graph, float db)
{
    return graph.getCentreY() - db * graph.getHeight() / graphSpanDb;
}

// The integer division drops the remainder: 2000 gives "2k", but 1500 would give "1k", so marks
// above 999 have to be whole thousands.
juce::String frequencyMark (int f)
{
    return f > 999 ? juce::String (f / 1000) + "k" : juce::String (f);
}

// The number brings its own minus sign, so just the plus is added: "+12", "0", "-12".
juce::String levelMark (int db)
{
    return db > 0 ? "+" + juce::String (db) : juce::String (db);
}

// Built on the first call and kept for the life of the program, which relies on the graph bounds
// being fixed in face coordinates. A graph that could change size would need a key here.
const juce::Path& parametricGraphClip()
{
    static const juce::Path clip = []
    {
        juce::Path p;
        p.addRoundedRectangle (getParametricEqGraphBounds(), graphCorner);
        return p;
    }();
    return clip;
}

// The switch is stored as a float among the module's values, so 0.5 is the threshold between off
// and on. `band` counts from 0.
bool bandSwitchedOff (const ModuleRecord& module, int band)
{
    return module.values[(size_t) parametricEqModule::bypassParam (band)] >= 0.5f;
}
} // namespace

void paintEqLegend (juce::Graphics& g, Rect d, Rect graph, juce::Colour responseColour, juce::Colour text)
{
    const auto plain = juce::Font::plain;
    // The two unit labels take the margins left and right of the graph; a margin of no width gives
    // an empty box rather than a negative one.
    ui::drawFittedLabel (g, "dB",
                         Rect (std::min (graph.getX(), d.getX()), d.getY() + 5.0f,
                               std::max (graph.getX() - d.getX(), 0.0f), 18.0f),
                         legendLabelSize, text, juce::Justification::centred, plain);
    ui::drawFittedLabel (
        g, "dBFS",
        Rect (graph.getRight(), d.getY() + 5.0f, std::max (d.getRight() - graph.getRight(), 0.0f), 18.0f),
        legendLabelSize, text, juce::Justification::centred, plain);
    const std::array<LegendEntry, 3> entries { LegendEntry { "Input", 56.0f, inputColour },
                                               LegendEntry { "Output", 63.0f, outputColour },
                                               LegendEntry { "EQ response", 79.0f, responseColour } };
    // `m` is the width still free and `o` the left end of the next entry. The limit of 198 is the
    // sum of the three entry widths, 56 + 63 + 79, so a full legend ends at the graph's right
    // edge. With 100 available, "Input" gets 56, "Output" the remaining 44 and "EQ response"
    // nothing.
    float m = std::min (std::max (graph.getRight() - d.getX(), 0.0f), 198.0f);
    float o = graph.getRight() - m;
    for (const auto& e : entries)
    {
        const float t = std::min (e.width, m);
        const float u = std::min (t, 15.0f);
        g.setColour (e.colour);
        // Centres the 11-wide swatch in its cell: a full cell of 15 leaves 2 on either side.
        g.fillRoundedRectangle (Rect (o + (u - 11.0f) / 2.0f, d.getY() + 13.0f, 11.0f, 2.0f), 1.0f);
        ui::drawFittedLabel (g, e.text,
                             Rect (o + u + 3.0f, d.getY() + 5.0f, std::max (t - u - 3.0f, 0.0f), 18.0f),
                             legendLabelSize, text, juce::Justification::centredLeft, plain);
        o += t;
        m -= t;
    }
}

void paintInputOutputSpectra (juce::Graphics& g, Rect graph, AnalyserSet& set)
{
    // Index 1 goes first so that its fill cannot cover the line of index 0.
    paintSpectrumTrace (set, g, graph, 1, outputColour.withAlpha (outputTraceAlpha), outputTraceFill);
    paintSpectrumTrace (set, g, graph, 0, inputColour.withAlpha (inputTraceAlpha), 0.0f);
}

void paintFrequencyAxisLabels (juce::Graphics& g, Rect d, Rect graph, float maxFrequency)
{
    g.setColour (tiltFill);
    // The fill comes before the range test, so the display has its ground even when there is no
    // axis to draw.
    g.fillRoundedRectangle (d, tiltCorner);
    if (maxFrequency <= lowestHz)
        return;
    paintFrequencyGrid (g, graph, maxFrequency, -graphSpanDb / 2.0f, graphSpanDb / 2.0f);
    const std::array<std::pair<float, const char*>, 4> labels {
        { { 20.0f, "20 Hz" }, { 100.0f, "100 Hz" }, { 1000.0f, "1 kHz" }, { 10000.0f, "10 kHz" } }
    };
    for (const auto& [f, text] : labels)
    {
        if (! (maxFrequency > f))
            continue;
        // The position is the frequency's share of the logarithmic axis: with a 20 kHz limit, 1
        // kHz lies at ln 50 / ln 1000, about 0.57 of the width. The clamp keeps the 48-wide box
        // inside the graph, so "20 Hz" is centred 24 to the right of the edge instead of on it. It
        // needs a graph at least 48 wide.
        const float x = juce::jlimit (
            graph.getX() + axisLabelHalf, graph.getRight() - axisLabelHalf,
            graph.getX() + graph.getWidth() * std::log (f / lowestHz) / std::log (maxFrequency / lowestHz));
        ui::drawFittedLabel (g, text,
                             Rect (x - axisLabelHalf, graph.getBottom() + 3.0f, 2.0f * axisLabelHalf, 14.0f),
                             axisLabelSize, textColour, juce::Justification::centred, juce::Font::plain);
    }
}

// Needs a positive rate and range. The tangent table is keyed by the rate alone, so `logRange` has
// to follow from the rate, as it does in `paint`; a range that varied by itself would leave stale
// tangents. The table is shared by the faces, while the path and its key belong to `curve`.
void TiltEqDisplay::updateResponse (TiltEqCurve& curve, Rect graph, double sr, double logRange, float cutoff,
                                    float tilt, int32_t mode)
{
    if (sr != tanSampleRate)
    {
        tanSampleRate = sr;
        for (int i = 0; i < tiltPoints; ++i)
        {
            // The points are evenly spaced in log frequency, from 20 Hz at 0 to the axis limit at
            // 120. The clamp stops rounding from carrying the last one past half the rate, where
            // the tangent changes sign.
            const double f =
                juce::jlimit (0.0, sr / 2.0, lowestHz * std::exp ((double) i / (tiltPoints - 1) * logRange));
            tanTable[(size_t) i] = std::tan (juce::MathConstants<double>::pi * f / sr);
        }
    }
    // The cut mode keeps only the cutting shelf and the boost mode only the boosting one.
    const auto kept = [mode] (float gain)
    { return (mode == brevoCut && gain > 0.0f) || (mode == brevoBoost && gain < 0.0f) ? 0.0f : gain; };
    TiltEq eq;
    // At 48 kHz a cutoff of 15 kHz is held at 10 kHz; at 16 kHz the rate's share is lower and
    // gives 7.6 kHz.
    const double corner =
        std::min ((double) highestShare * sr, (double) juce::jlimit (lowestCorner, highestCorner, cutoff));
    // The shelves get opposite gains. A tilt of 6 asks for -6 on the low shelf and +6 on the high
    // one; the cut mode then leaves -6 and 0, the boost mode 0 and +6.
    TiltEq::updateCoefficients (eq, sr, corner, kept (-tilt), kept (tilt));

    const double root2 = std::sqrt (2.0);
    // Gives a shelf's squared magnitude at the tangent `k`, with `h` the tangent of its corner.
    // For the low shelf at `k` = 0 the fraction reduces to (1 + m2) squared, so an `m2` of 1 gives
    // 4, about 6 dB. The high shelf tends to the same value as `k` grows.
    const auto contribution = [root2] (const TiltShelf& shelf, double h, double k, bool low)
    {
        // A shelf without gain counts as a factor of 1, which leaves the product to the other
        // shelf.
        if (shelf.m2 == 0.0)
            return 1.0;
        const double h2 = h * h, k2 = k * k;
        const double tail = low ? shelf.m2 * h2 : -shelf.m2 * k2;
        const double num = std::pow ((shelf.m1 + root2) * h * k, 2.0) + std::pow (h2 - k2 + tail, 2.0);
        const double den = std::pow (root2 * h * k, 2.0) + std::pow (h2 - k2, 2.0);
        return num / den;
    };
    curve.cachedSampleRate = sr;
    curve.cachedCutoff = cutoff;
    curve.cachedTilt = tilt;
    curve.cachedMode = mode;
    // The stroke still belongs to the old path; 0 makes `paint` create it again.
    curve.cachedScale = 0.0f;
    auto& path = curve.curvePath;
    path.clear();
    path.preallocateSpace (552);
    for (int i = 0; i < tiltPoints; ++i)
    {
        const double k = tanTable[(size_t) i];
        const double power = contribution (eq.low, eq.tanCutoff * eq.low.frequencyScale, k, true)
                             * contribution (eq.high, eq.tanCutoff * eq.high.frequencyScale, k, false);
        // The factor is 10 and not 20 because the product is already a squared magnitude.
        const auto db = (float) (10.0 * std::log10 (power));
        const juce::Point<float> p (graph.getX() + graph.getWidth() * (float) i / (float) (tiltPoints - 1),
                                    yOfDb (graph, db));
        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }
}

void TiltEqDisplay::paint (juce::Graphics& g, TiltEqCurve& curve, float cutoff, float tilt, int32_t mode,
                           double sampleRate, bool bypassed, AnalyserSet* set)
{
    const auto d = getDisplayBounds (kind::brevo, 2, 4);
    const auto graph = getTiltEqGraphBounds();
    const auto accent =
        bypassed ? ui::palette::disabledText : juce::Colour (findModuleDescriptor (kind::brevo)->colour);
    const float s = clampedScale (g);
    // An unknown rate, 0 or below, is drawn as 48 kHz, which also keeps the divisions by the rate
    // valid.
    const double sr = sampleRate > 0.0 ? sampleRate : fallbackRate;
    // A 32 kHz rate ends the axis at 16 kHz; from 40 kHz upwards it ends at 20 kHz.
    const auto maxFrequency = (float) std::min (sr / 2.0, (double) highestHz);
    // The limit is part of the key because the grid and labels in the image depend on it. The
    // accent outline is drawn outside the image, since it changes with bypass.
    if (s != cachedScale || maxFrequency != cachedMaxFrequency || ! background.isValid())
    {
        cachedScale = s;
        cachedMaxFrequency = maxFrequency;
        // Rounding up keeps the last partial pixel: 101 units at a scale of 1.5 need 151.5 pixels
        // and get 152.
        background = juce::Image (juce::Image::ARGB, (int) std::ceil (d.getWidth() * s),
                                  (int) std::ceil (d.getHeight() * s), true);
        juce::Graphics bg (background);
        // Moves the display's corner to pixel 0 before scaling, so the painters can go on using
        // face coordinates.
        bg.addTransform (juce::AffineTransform::translation (-d.getX(), -d.getY()).scaled (s));
        paintFrequencyAxisLabels (bg, d, graph, maxFrequency);
    }
    g.drawImageTransformed (background,
                            juce::AffineTransform::scale (1.0f / s).translated (d.getX(), d.getY()));
    g.setColour (accent.withAlpha (tiltOutlineAlpha));
    g.drawRoundedRectangle (d, tiltCorner, 1.0f);
    // At or below 20 Hz the log range would be 0 or negative, and the positions below divide by
    // it.
    if (maxFrequency <= lowestHz)
        return;
    const double logRange = std::log (maxFrequency / lowestHz);
    const auto flatLine = [&]
    {
        g.setColour (accent);
        g.drawLine (graph.getX(), graph.getCentreY(), graph.getRight(), graph.getCentreY(), tiltLineWidth);
    };
    if (bypassed)
        return flatLine();

    if (set != nullptr && anyAnalyserActive (*set))
    {
        // The trace spans 20 Hz to 20 kHz, stretched so that span lands on the graph's own axis.
        juce::Graphics::ScopedSaveState clipped (g);
        g.reduceClipRegion (graph.getSmallestIntegerContainer());
        // At an axis limit of 16 kHz the factor is ln 1000 / ln 800, about 1.03, so the trace runs
        // some 3% past the graph's right edge and the clip cuts it there.
        const auto traceWidth = std::max ((float) (std::log (1000.0) / logRange) * graph.getWidth(), 0.0f);
        paintSpectrumTrace (*set, g, graph.withWidth (traceWidth), 0, inputColour, tiltInputFill);
    }

    // The inner maximum keeps the upper limit from falling below the lower one at very low rates,
    // which `jlimit` does not allow. The marker has its own range: a cutoff of 30 Hz is marked at
    // 30 Hz, while the shelves are computed from 50 Hz.
    const float fc = juce::jlimit (lowestHz, std::max ((float) (highestShare * sr), lowestHz), cutoff);
    const float x = graph.getX() + graph.getWidth() * std::log (fc / lowestHz) / (float) logRange;
    g.setColour (accent.withAlpha (cutoffMarkerAlpha));
    g.drawLine (x, graph.getY(), x, graph.getBottom(), 1.0f);
    if (tilt == 0.0f)
        return flatLine();
    // A new curve holds a rate of 0, which no `sr` here can equal, so its first tilted frame
    // builds the path. The graph's rectangle is not in the key.
    if (sr != curve.cachedSampleRate || cutoff != curve.cachedCutoff || tilt != curve.cachedTilt
        || mode != curve.cachedMode)
        updateResponse (curve, graph, sr, logRange, cutoff, tilt, mode);
    if (s != curve.cachedScale)
    {
        // The scale is passed as the extra accuracy of the curve subdivision; the stroke itself
        // stays in face coordinates. It is outlined once here, so later frames just fill it.
        juce::PathStrokeType (tiltLineWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createStrokedPath (curve.strokePath, curve.curvePath, {}, s);
        curve.cachedScale = s;
    }
    g.setColour (accent);
    g.fillPath (curve.strokePath);
}

// Spreads the points evenly over the width, point 0 on the left edge and 359 on the right.
// `tangents` has to hold evenly log-spaced frequencies for the curve to line up with the grid.
void buildEqResponsePath (const std::array<double, 360>& tangents, juce::Path& path, Rect area,
                          const EqBellDesign& design)
{
    path.clear();
    path.preallocateSpace (1632);
    for (int i = 0; i < responsePoints; ++i)
    {
        const auto db = (float) eqBellResponseDb (design, tangents[(size_t) i]);
        const juce::Point<float> p (area.getX() + area.getWidth() * (float) i / (float) (responsePoints - 1),
                                    yOfDb (area, db));
        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }
}

// The three values of band `b` start at 3 * b, so the third band uses entries 6 to 8. The summed
// response is rebuilt on each call, a band's shape just when its own values or the rate changed.
void ParametricEqResponse::update (Rect graph, double sampleRate, const std::array<float, 12>& p)
{
    const bool rateChanged = sampleRate != cachedSampleRate;
    if (rateChanged)
    {
        cachedSampleRate = sampleRate;
        for (int i = 0; i < responsePoints; ++i)
        {
            const double f = lowestHz * std::pow (1000.0, (double) i / (double) (responsePoints - 1));
            // Frequencies from half the rate upwards store 0, the tangent of 0 Hz, instead of a
            // tangent taken past its pole. At 32 kHz that concerns points 348 to 359, which lie
            // above 16 kHz.
            tanTable[(size_t) i] = f > 0.0 && f < sampleRate / 2.0
                                       ? std::tan (juce::MathConstants<double>::pi * f / sampleRate)
                                       : 0.0;
        }
    }
    buildEqResponsePath (tanTable, responsePath, graph, designEqBandFilter (sampleRate, p));
    for (size_t b = 0; b < bandPaths.size(); ++b)
    {
        const auto first = 3 * b;
        const bool moved = ! std::equal (p.begin() + (long) first, p.begin() + (long) first + 3,
                                         cachedParameters.begin() + (long) first);
        if (! rateChanged && ! moved)
            continue;
        auto& shape = bandPaths[b];
        shape.clear();
        // A band with no gain keeps the cleared, empty path, which the face skips when it fills
        // the shapes.
        if (p[first + 1] == 0.0f)
            continue;
        // The other bands stay at zero, gain included, so the design describes this band by
        // itself.
        std::array<float, 12> alone {};
        std::copy_n (p.begin() + (long) first, 3, alone.begin() + (long) first);
        buildEqResponsePath (tanTable, shape, graph, designEqBandFilter (sampleRate, alone));
        // Returns along the 0 dB line, so the fill lies between the curve and the centre for
        // boosts and cuts alike.
        shape.lineTo (graph.getRight(), graph.getCentreY());
        shape.lineTo (graph.getX(), graph.getCentreY());
        shape.closeSubPath();
    }
    // Stored last, because the loop compares the new values with the old ones.
    cachedParameters = p;
}

void paintParametricEqBackground (juce::Graphics& g, Rect d, Rect graph)
{
    g.setColour (parametricFill);
    g.fillRoundedRectangle (d, displayCorner);
    g.setColour (gridColour);
    g.drawRoundedRectangle (Rect (d.getX() + 0.5f, d.getY() + 0.5f, std::max (d.getWidth() - 1.0f, 0.0f),
                                  std::max (d.getHeight() - 1.0f, 0.0f)),
                            displayCorner, 1.0f);
    paintEqLegend (g, d, graph, juce::Colour (findModuleDescriptor (kind::parametricEq)->colour), textColour);

    for (const int f : { 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000 })
    {
        // Three decades span the width, so 200 Hz lies at one third and 2 kHz at two thirds.
        // Unlike the Brevo's, this axis does not depend on the sample rate.
        const float x = graph.getX() + graph.getWidth() * std::log10 ((float) f / lowestHz) / 3.0f;
        // The end frequencies fall on the graph's edges, so they get a label but no line; the same
        // goes for the levels of 24 and -24 dB.
        if (f > 20 && f < 20000)
        {
            g.setColour (gridColour.withAlpha (gridAlpha));
            g.fillRect (Rect (x - 0.5f, graph.getY(), 1.0f, graph.getHeight()));
        }
        ui::drawFittedLabel (g, frequencyMark (f), Rect (x - 18.0f, graph.getBottom() + 4.0f, 36.0f, 16.0f),
                             markLabelSize, textColour, juce::Justification::centred, juce::Font::plain);
    }
    for (const int db : { 24, 12, 0, -12, -24 })
    {
        const float y = yOfDb (graph, (float) db);
        if (std::abs (db) != 24)
        {
            g.setColour (gridColour.withAlpha (db == 0 ? (juce::uint8) 255 : gridAlpha));
            g.fillRect (Rect (graph.getX(), y - 0.5f, graph.getWidth(), 1.0f));
        }
        ui::drawFittedLabel (g, levelMark (db), Rect (d.getX() + 4.0f, y - 8.0f, 24.0f, 16.0f), markLabelSize,
                             textColour, juce::Justification::centredRight, juce::Font::plain);
    }
}

void paintParametricEqFace (ParametricEqResponse& response, juce::Graphics& g, const ModuleRecord& module,
                            const std::array<float, 12>& p, double sampleRate, int hoveredBand,
                            AnalyserSet* set)
{
    const auto d = getDisplayBounds (kind::parametricEq, 2, 4);
    const auto graph = getParametricEqGraphBounds();
    const float s = clampedScale (g);
    // The scale is the whole key, so nothing that depends on the module's values or its bypass may
    // be painted into this image.
    if (s != response.cachedScale || ! response.background.isValid())
    {
        response.cachedScale = s;
        response.background = juce::Image (juce::Image::ARGB, (int) std::ceil (d.getWidth() * s),
                                           (int) std::ceil (d.getHeight() * s), true);
        juce::Graphics bg (response.background);
        bg.addTransform (juce::AffineTransform::translation (-d.getX(), -d.getY()).scaled (s));
        paintParametricEqBackground (bg, d, graph);
    }
    g.drawImageTransformed (response.background,
                            juce::AffineTransform::scale (1.0f / s).translated (d.getX(), d.getY()));

    const double rate = sampleRate > 0.0 ? sampleRate : fallbackRate;
    // Compares with what `update` last stored. Zeroing the stroke's scale afterwards forces a new
    // stroke even at the same pixel scale.
    if (rate != response.cachedSampleRate || p != response.cachedParameters)
    {
        response.update (graph, rate, p);
        response.strokeScale = 0.0f;
    }
    if (s != response.strokeScale)
    {
        juce::PathStrokeType (responseStrokeWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createStrokedPath (response.responseStroke, response.responsePath, {}, s);
        response.strokeScale = s;
    }

    const auto accent = juce::Colour (findModuleDescriptor (kind::parametricEq)->colour);
    {
        // The clip ends with this block, so the outline and the handles, which can reach over the
        // graph's edge, are drawn whole.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (parametricGraphClip());
        if (! module.bypassed && set != nullptr)
            paintInputOutputSpectra (g, graph, *set);
        if (! module.bypassed)
            for (size_t b = 0; b < response.bandPaths.size(); ++b)
                if (! response.bandPaths[b].isEmpty())
                {
                    g.setColour (bandColours[b].withAlpha (bandFillAlpha));
                    g.fillPath (response.bandPaths[b]);
                }
        g.setColour (module.bypassed ? textColour.withAlpha (bypassedResponseAlpha) : accent);
        g.fillPath (response.responseStroke);
    }
    g.setColour (gridColour.withAlpha (gridAlpha));
    g.drawRoundedRectangle (Rect (graph.getX() + 0.5f, graph.getY() + 0.5f,
                                  std::max (graph.getWidth() - 1.0f, 0.0f),
                                  std::max (graph.getHeight() - 1.0f, 0.0f)),
                            graphOutlineCorner, 1.0f);

    // Handles are painted in band order, so where two overlap the higher number lies on top, also
    // over a lower band's hover ring. Bypassed and switched-off bands keep their handle in the
    // text colour.
    for (int b = 0; b < parametricEqModule::bandCount; ++b)
    {
        const auto box = getParametricEqHandleBounds (module, b);
        g.setColour (module.bypassed || bandSwitchedOff (module, b) ? textColour : bandColours[(size_t) b]);
        g.fillEllipse (box);
        ui::drawFittedLabel (g, juce::String (b + 1), box, markLabelSize, handleText,
                             juce::Justification::centred, juce::Font::bold);
        if (b == hoveredBand)
        {
            g.setColour (hoverRing);
            g.drawEllipse (box.expanded (hoverRingGrow), hoverRingWidth);
        }
    }
}
} // namespace nodewharf
