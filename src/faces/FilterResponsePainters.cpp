/*
 * Draws the frequency responses of the filter kinds in three styles: a single curve with handles,
 * three superimposed outputs, and the resonant plots with one or two sides. Each entry point
 * paints from back to front: grid, spectrum, curves, then markers and labels. Curves are costly,
 * so they are kept in a cache object from the caller, stamped with the inputs they were built from
 * and rebuilt only when one of these differs. Outlines depend on the pixel scale as well, and a
 * stored scale of zero marks them as out of date after a rebuild. A null cache gives the same
 * curves, computed for that paint alone.
 */
#include "faces/FilterResponsePainters.h"

#include "catalogue/entries/ToneIndexes.h"
#include "faces/FacePalette.h"
#include "faces/FrequencyGrid.h"
#include "faces/SpectrumPainters.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

constexpr float lowestHz = 20.0f, highestHz = 20000.0f;
constexpr float labelSize = 8.0f, legendSize = 9.0f, labelStrip = 12.0f, dropsLabelStrip = 14.0f;
const juce::Colour& labelColour = ui::palette::disabledText;
using namespace ui::facePalette::filterResponsePainters;

// Multimode Filter and Iron VCF.
constexpr float responseFloorDb = -24.0f, responseTopDb = 24.0f, formantTopDb = 10.0f;
constexpr float thinWidth = 1.0f, glowWidth = 4.0f, lineWidth = 1.35f;
// One colour per formant handle, so no more than three handles can be drawn; the first also
// colours the lone cutoff handle.
const std::array<juce::Colour, 3> handleColours { firstHandle, secondHandle, thirdHandle };
constexpr float handleDiameter = 10.0f, handleShadowGrow = 1.5f, ringInset = 0.4f, ringWidth = 1.1f;
/** The lone cutoff handle is a little lighter than the three formant handles. */
constexpr float shadowAlpha = 0.78f, loneShadowAlpha = 0.75f, discAlpha = 0.98f, loneDiscAlpha = 0.96f;
constexpr float ringAlpha = 0.88f;

// Drops VCF.
constexpr float dropsFloorDb = -36.0f, dropsTopDb = 24.0f;
// 320 steps give 321 points, both ends included.
constexpr int dropsSteps = 320;
constexpr float dropsStroke = 1.5f, legendWidth = 72.0f, legendHeight = 14.0f, legendCell = 24.0f;
constexpr float legendCorner = 3.0f, dropsLabelGap = 2.0f, modelledShare = 0.45f;
// The order low, band, high is shared with the path lists, the legend's names and the outputs of
// the model; changing it in one place swaps colours or labels.
const std::array<juce::Colour, 3> dropsColours { lowPassLine, bandPassLine, highPassLine };

// Quad Peak Filter, Comb Resonator and Ladder Filter.
constexpr float resonantFloorDb = -36.0f, resonantTopDb = 30.0f;
constexpr float resonantStroke = 1.5f, peakDot = 5.0f, sideLegendWidth = 38.0f, sideLegendCell = 19.0f;
const std::array<juce::Colour, 2> sideColours { leftLine, rightLine };
constexpr float curveImageMargin = 4.0f;

juce::PathStrokeType roundStroke (float width, juce::PathStrokeType::JointStyle joints)
{
    return { width, joints, juce::PathStrokeType::rounded };
}

// Both labels use the same strip, one aligned to each end, so the strip should span the width of
// the graph.
void drawAxisLabels (juce::Graphics& g, Rect strip, const juce::String& right)
{
    ui::drawFittedLabel (g, "20 Hz", strip, labelSize, labelColour, juce::Justification::centredLeft,
                         juce::Font::plain);
    ui::drawFittedLabel (g, right, strip, labelSize, labelColour, juce::Justification::centredRight,
                         juce::Font::plain);
}

// Stacks shadow, disc and ring, in that order. The disc is 10 across and the shadow 13; the ring's
// ellipse is inset by 0.4 + 0.55, so its stroke covers 0.4 to 1.5 inside the disc's edge.
void paintHandle (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour, bool single)
{
    const auto disc = Rect (handleDiameter, handleDiameter).withCentre (centre);
    g.setColour (handleShadow.withAlpha (single ? loneShadowAlpha : shadowAlpha));
    g.fillEllipse (disc.expanded (handleShadowGrow));
    g.setColour (colour.withAlpha (single ? loneDiscAlpha : discAlpha));
    g.fillEllipse (disc);
    g.setColour (juce::Colours::white.withAlpha (ringAlpha));
    g.drawEllipse (disc.reduced (ringInset + ringWidth / 2.0f), ringWidth);
}

float dropsFrequency (int i)
{
    // Steps are even in the logarithm: i = 0 gives 20 Hz, i = 160 about 632 Hz and i = 320 gives
    // 20 kHz.
    return lowestHz * std::pow (highestHz / lowestHz, (float) i / (float) dropsSteps);
}

void rebuildDropsPaths (DropsFilterFaceCache& cache, Rect graph, const DropsFilterValues& values,
                        double sampleRate)
{
    // The frequencies depend on neither the sample rate nor the graph, so one table filled on
    // first use serves all modules.
    static const auto table = []
    {
        std::array<float, dropsSteps + 1> f {};
        for (int i = 0; i <= dropsSteps; ++i)
            f[(size_t) i] = dropsFrequency (i);
        return f;
    }();
    std::array<juce::Path*, 3> paths { &cache.lowPassPath, &cache.bandPassPath, &cache.highPassPath };
    // The paths belong to a reused cache, so old points have to go before new ones are added.
    for (auto* p : paths)
        p->clear();
    const DropsFilterResponse model (values, sampleRate);
    // Stops below half the sample rate. At 44100 Hz all 321 points are drawn; at 32000 Hz the last
    // is i = 309 and the curves end short of the right edge.
    for (int i = 0; i <= dropsSteps && table[(size_t) i] < sampleRate / 2.0; ++i)
    {
        const float x = graph.getX() + (float) i * graph.getWidth() / (float) dropsSteps;
        const auto responses = model.evaluate (table[(size_t) i]);
        for (size_t o = 0; o < paths.size(); ++o)
        {
            // Turns the magnitude into decibels between -36 and 24. Zero and NaN fail the test and
            // land on the floor, so no invalid point enters the path. A magnitude of 1 is 0 dB and
            // sits 36/60 of the height above the bottom.
            const auto m = (float) std::abs (responses[o]);
            const float db = std::min (
                m > 0.0f ? std::max (20.0f * std::log10 (m), dropsFloorDb) : dropsFloorDb, dropsTopDb);
            const float y =
                graph.getBottom() - (db - dropsFloorDb) * graph.getHeight() / (dropsTopDb - dropsFloorDb);
            if (i == 0)
                paths[o]->startNewSubPath (x, y);
            else
                paths[o]->lineTo (x, y);
        }
    }
    // The stamp records what the paths were built from; an input added to the model must be stored
    // here and compared in paintDropsFilterFace too.
    cache.values = values;
    cache.area = graph;
    cache.sampleRate = sampleRate;
    cache.valid = true;
}

void rebuildResonantCurves (FilterFaceCache& cache, Rect plot, Kind kind, const ResonantFilterValues& values,
                            double sampleRate)
{
    const auto maxFrequency = (float) resonantPlotMaxFrequency (sampleRate);
    // The frequencies and their x positions depend only on plot and rate, so a turned knob reuses
    // them and recomputes just the heights.
    if (! cache.valid || cache.plot != plot || cache.sampleRate != sampleRate)
        for (size_t i = 0; i < cache.frequencies.size(); ++i)
        {
            const double f = lowestHz
                             * std::pow ((double) maxFrequency / lowestHz,
                                         (double) i / (double) (cache.frequencies.size() - 1));
            cache.frequencies[i] = f;
            // The limit keeps rounding to float from pushing an end point outside the plotted
            // range.
            cache.xs[i] = frequencyToX (plot, juce::jlimit (lowestHz, maxFrequency, (float) f), maxFrequency);
        }
    const int sides = kind == kind::quadPeakFilter ? 2 : 1;
    ResonantFilterModel model;
    setupResonantFilterModel (model, sampleRate, values);
    // Runs over both sides even when one is used, so that a second curve left by a quad peak
    // filter is cleared.
    for (int side = 0; side < 2; ++side)
    {
        auto& curve = cache.curves[(size_t) side];
        curve.clear();
        if (side >= sides)
            continue;
        for (size_t i = 0; i < cache.frequencies.size(); ++i)
        {
            const double f = cache.frequencies[i];
            const double m = kind == kind::quadPeakFilter
                                 ? std::abs (model.evaluate (f, side))
                                 : resonantFilterMagnitude (kind, values, sampleRate, f, side);
            const juce::Point<float> p (cache.xs[i], resonantPlotY (plot, m));
            if (i == 0)
                curve.startNewSubPath (p);
            else
                curve.lineTo (p);
        }
    }
    cache.params = values;
    cache.plot = plot;
    cache.sampleRate = sampleRate;
    cache.kind = kind;
    cache.valid = true;
    // No real pixel scale is zero, so this makes the next comparison fail; the strokes and the
    // image are then renewed from the new curves.
    cache.strokeScale = 0.0f;
}
} // namespace

// One cache holds one curve. The live and the set curve need separate ones, or each would throw
// out the other's on every paint.
void paintFilterResponse (juce::Graphics& g, Rect area, const FilterDisplayParams& params, double sampleRate,
                          bool live, FilterResponseCache* cache)
{
    FilterResponseCache temporary;
    auto& c = cache != nullptr ? *cache : temporary;
    if (! c.valid || c.area != area || c.sampleRate != sampleRate || c.params != params)
    {
        c.curve = buildFilterResponsePath (area, params, sampleRate);
        // The curve ends at the right, so the outline goes on to the bottom right corner, then the
        // bottom left, and closes up to the start.
        c.fillArea = c.curve;
        c.fillArea.lineTo (area.getBottomRight());
        c.fillArea.lineTo (area.getBottomLeft());
        c.fillArea.closeSubPath();
        c.area = area;
        c.params = params;
        c.sampleRate = sampleRate;
        c.valid = true;
        c.outlineScale = 0.0f;
    }
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Outlines are flattened for a given pixel scale, so moving to a screen with another scale
    // renews them while the curve itself is kept.
    if (scale != c.outlineScale)
    {
        const juce::AffineTransform none;
        roundStroke (thinWidth, juce::PathStrokeType::curved)
            .createStrokedPath (c.outlineThin, c.curve, none, scale);
        roundStroke (glowWidth, juce::PathStrokeType::curved)
            .createStrokedPath (c.outlineGlow, c.curve, none, scale);
        roundStroke (lineWidth, juce::PathStrokeType::curved)
            .createStrokedPath (c.outlineLine, c.curve, none, scale);
        c.outlineScale = scale;
    }
    // The live curve is only a thin line; fill and glow belong to the set curve.
    if (live)
    {
        g.setColour (liveLine);
        g.fillPath (c.outlineThin);
        return;
    }
    g.setGradientFill (juce::ColourGradient (fillTop, area.getCentreX(), area.getY(), fillBottom,
                                             area.getCentreX(), area.getBottom(), false));
    g.fillPath (c.fillArea);
    // The wide glow goes under the line; the other order would cover it.
    g.setColour (glow);
    g.fillPath (c.outlineGlow);
    g.setColour (line);
    g.fillPath (c.outlineLine);
}

void paintFilterResponseDisplay (juce::Graphics& g, Rect display, Rect area, const FilterDisplayParams& set,
                                 const FilterDisplayParams& live, double sampleRate,
                                 SpectrumAnalyser* analyser, FilterResponseCaches* caches)
{
    const bool formant = isPeakMode (live.mode);
    // The peak modes use a lower top, 10 dB instead of 24, so the same height means a different
    // level there.
    paintFrequencyGrid (g, area, highestHz, responseFloorDb, formant ? formantTopDb : responseTopDb);
    if (analyser != nullptr)
    {
        // Limits the spectrum to the graph; the clip ends with this block and does not cut the
        // handles drawn later.
        juce::Graphics::ScopedSaveState clipped (g);
        g.reduceClipRegion (area.getSmallestIntegerContainer());
        paintSpectrumCurve (*analyser, g, area);
    }
    // A cutoff within 0.5 Hz counts as unmoved: set 1000 and live 1000.3 with equal resonance draw
    // no live curve. It is painted first so that the set curve lies over it.
    if (std::abs (live.cutoff - set.cutoff) > 0.5f || live.resonance != set.resonance)
        paintFilterResponse (g, area, live, sampleRate, true, caches != nullptr ? &caches->live : nullptr);
    paintFilterResponse (g, area, set, sampleRate, false, caches != nullptr ? &caches->set : nullptr);
    if (formant)
    {
        // Handles follow the live values, so during modulation they can leave the set curve and
        // ride on the thin one.
        const auto handles = getFilterResponseHandles (area, live, sampleRate);
        for (size_t i = 0; i < handles.size(); ++i)
            paintHandle (g, handles[i], handleColours[i], false);
    }
    else
    {
        paintHandle (g, filterResponseAt (area, live, sampleRate, live.cutoff), handleColours[0], true);
    }
    // The labels keep to the graph's sides, inside the display's rounded clip.
    drawAxisLabels (g, Rect (area.getX(), display.getBottom() - labelStrip, area.getWidth(), labelStrip),
                    "20 kHz");
}

void paintDropsFilterFace (juce::Graphics& g, DropsFilterFaceCache* cache, Rect area,
                           const DropsFilterValues& values, double sampleRate, SpectrumAnalyser* analyser)
{
    // Takes the label strip off the bottom; an area lower than 14 leaves a graph of height zero,
    // not a negative one.
    const auto graph = area.withHeight (std::max (area.getHeight() - dropsLabelStrip, 0.0f));
    paintFrequencyGrid (g, graph, highestHz, dropsFloorDb, dropsTopDb);
    if (analyser != nullptr)
        paintSpectrumCurve (*analyser, g, graph);

    if (graph.getHeight() > 0.0f)
    {
        // The marker stops at 0.45 of the sample rate, which is 19845 Hz at 44100, even if the
        // cutoff is set higher.
        const float cutoff =
            std::min ((float) (modelledShare * sampleRate), values[wakeFilterModule::cutoff]);
        g.setColour (cutoffMarker);
        g.fillRect (Rect ((float) juce::roundToInt (frequencyToX (graph, cutoff)), graph.getY(), 1.0f,
                          graph.getHeight()));
    }

    DropsFilterFaceCache temporary;
    auto& c = cache != nullptr ? *cache : temporary;
    // Exact comparison of all inputs decides whether the paths can be reused. The strokes are not
    // cached here and are made on each paint.
    if (! c.valid || c.values != values || c.area != graph || c.sampleRate != sampleRate)
        rebuildDropsPaths (c, graph, values, sampleRate);
    const std::array<const juce::Path*, 3> paths { &c.lowPassPath, &c.bandPassPath, &c.highPassPath };
    for (size_t o = 0; o < paths.size(); ++o)
    {
        g.setColour (dropsColours[o]);
        g.strokePath (*paths[o], roundStroke (dropsStroke, juce::PathStrokeType::curved));
    }

    // Three cells of 24 fill the legend's 72. In a graph only 60 wide the cells become 24, 24 and
    // 12.
    const float lw = std::min (graph.getWidth(), legendWidth);
    const Rect legend (graph.getRight() - lw, graph.getY(), lw, legendHeight);
    g.setColour (legendFill);
    g.fillRoundedRectangle (legend, legendCorner);
    float left = legend.getX();
    const std::array<const char*, 3> names { "LP", "BP", "HP" };
    for (size_t o = 0; o < names.size(); ++o)
    {
        const float w = std::min (legendCell, legend.getRight() - left);
        ui::drawFittedLabel (g, names[o], Rect (left, legend.getY(), w, legendHeight), legendSize,
                             dropsColours[o], juce::Justification::centred, juce::Font::plain);
        left += w;
    }

    // The labels begin 2 under the graph, which leaves 12 of the strip's 14 for them.
    drawAxisLabels (g,
                    Rect (area.getX(), graph.getBottom() + dropsLabelGap, area.getWidth(),
                          std::max (area.getBottom() - graph.getBottom() - dropsLabelGap, 0.0f)),
                    "20 kHz");
}

void paintResonantFilterFace (juce::Graphics& g, Rect area, Kind kind, const ResonantFilterValues& values,
                              double sampleRate, juce::Colour accent, FilterFaceCache* cache,
                              SpectrumAnalyser* analyser)
{
    const auto plot = trimBottom14 (area);
    const auto maxFrequency = (float) resonantPlotMaxFrequency (sampleRate);
    paintFrequencyGrid (g, plot, maxFrequency, resonantFloorDb, resonantTopDb);
    if (analyser != nullptr)
        paintSpectrumCurve (*analyser, g, plot);

    FilterFaceCache temporary;
    auto& c = cache != nullptr ? *cache : temporary;
    // The accent colour is not compared, though it is baked into the cached image. This holds as
    // long as the caller derives the accent from the kind, which is compared.
    if (! c.valid || c.params != values || c.plot != plot || c.sampleRate != sampleRate || c.kind != kind)
        rebuildResonantCurves (c, plot, kind, values, sampleRate);
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const bool quad = kind == kind::quadPeakFilter;
    const size_t sides = quad ? 2u : 1u;
    // Also true after each rebuild, because the rebuild resets the stored scale to zero.
    const bool restroke = scale != c.strokeScale;
    if (restroke)
    {
        const auto joints =
            kind == kind::combResonator ? juce::PathStrokeType::beveled : juce::PathStrokeType::curved;
        for (size_t side = 0; side < c.curves.size(); ++side)
            roundStroke (resonantStroke, joints)
                .createStrokedPath (c.strokes[side], c.curves[side], juce::AffineTransform(), scale);
        c.strokeScale = scale;
    }
    const auto colourOf = [&] (size_t side) { return quad ? sideColours[side] : accent; };
    // Without a cache an image would be used once and dropped, so the strokes are filled directly.
    if (cache == nullptr)
        for (size_t side = 0; side < sides; ++side)
        {
            g.setColour (colourOf (side));
            g.fillPath (c.strokes[side]);
        }
    else
    {
        // One image of the strokes, with room for their width around the plot.
        const auto framed = plot.expanded (curveImageMargin);
        if (restroke || ! c.image.isValid())
        {
            // The image is sized in physical pixels, at least 1 each way, and starts transparent.
            // A plot of 200 by 100 at scale 2 is framed as 208 by 108 and needs 416 by 216 pixels.
            c.image = juce::Image (
                juce::Image::ARGB, std::max (1, (int) std::ceil (framed.getWidth() * scale)),
                std::max (1, (int) std::ceil (framed.getHeight() * scale)), true, juce::SoftwareImageType());
            juce::Graphics target (c.image);
            // Moves the frame's corner to the origin before scaling; the drawing below undoes both
            // steps in reverse.
            target.addTransform (
                juce::AffineTransform::translation (-framed.getX(), -framed.getY()).scaled (scale));
            for (size_t side = 0; side < sides; ++side)
            {
                target.setColour (colourOf (side));
                target.fillPath (c.strokes[side]);
            }
        }
        if (! g.isClipEmpty())
        {
            // Images are drawn with the opacity of the current colour, so an opaque one must be
            // set first.
            g.setColour (juce::Colours::white);
            g.drawImageTransformed (
                c.image,
                juce::AffineTransform::scale (1.0f / scale).translated (framed.getX(), framed.getY()));
        }
    }

    if (quad)
    {
        ResonantFilterModel model;
        setupResonantFilterModel (model, sampleRate, values);
        const auto peaks = quadPeakFrequencies (values, sampleRate);
        for (size_t k = 0; k < peaks.size(); ++k)
        {
            // Peaks come in pairs per side: 0 and 1 are left, 2 and 3 are right.
            const int side = (int) k / 2;
            const float x =
                frequencyToX (plot, juce::jlimit (lowestHz, maxFrequency, (float) peaks[k]), maxFrequency);
            g.setColour (sideColours[(size_t) side]);
            // The height uses the peak's own frequency and only x is limited, so a peak outside
            // the range shows at the plot's edge.
            g.fillEllipse (
                Rect (peakDot, peakDot)
                    .withCentre ({ x, resonantPlotY (plot, std::abs (model.evaluate (peaks[k], side))) }));
        }
        const float l = std::min (plot.getWidth(), sideLegendWidth);
        const float cell = std::min (l, sideLegendCell);
        const Rect legend (plot.getRight() - l, plot.getY(), l, legendHeight);
        g.setColour (legendFill);
        g.fillRoundedRectangle (legend, legendCorner);
        g.setColour (sideColours[0]);
        ui::drawLabelText (g, "L", legend.withWidth (cell), legendSize, sideColours[0],
                           juce::Justification::centred, juce::Font::plain);
        ui::drawLabelText (g, "R", legend.withTrimmedLeft (cell), legendSize, sideColours[1],
                           juce::Justification::centred, juce::Font::plain);
    }

    // The right label is computed, because the upper end of this plot depends on the sample rate.
    drawAxisLabels (g, area.withTop (area.getBottom() - labelStrip),
                    juce::String (resonantPlotMaxFrequency (sampleRate) / 1000.0) + " kHz");
}
} // namespace nodewharf
