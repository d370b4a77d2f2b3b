/*
 * Draws an equaliser's display as either a response graph with a handle for each band or a set of
 * sliders, as `module.eqSliders` tells, and then the tabs and the strip of gain and Q boxes that
 * both views share. `GraphicEqDisplay` keeps the response curve, its fill and its stroked outline
 * between paints: `updateResponse` rebuilds curve and fill when the values or the sample rate
 * change, and `paint` strokes the curve anew after that or when the pixel scale changes.
 * `graphicEqHoveredParameter` turns a pointer position into the parameter index that the painters
 * take as `hovered`, with -1 for none.
 */
#include "faces/GraphicEqFace.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/ValueTexts.h"
#include "catalogue/entries/ToneIndexes.h"
#include "faces/EqDisplays.h"
#include "faces/FacePalette.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/GraphicEqModel.h"
#include "faces/model/PanelGeometry.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using namespace graphicEqModule;

using namespace ui::facePalette::graphicEqFace;
const juce::Colour& brightText = ui::palette::brightText;
const juce::Colour& disabledText = ui::palette::dimText;
// The graph runs from +24 dB at the top to -24 dB at the bottom. The frequency ends are three
// decades apart, log10(20000 / 20) = 3, and the position formulas divide by a literal 3, which has
// to change along with either end.
constexpr float graphSpanDb = 48.0f, lowestHz = 20.0f, highestHz = 20000.0f;
constexpr int responsePoints = 480;
// The graph's outline is drawn half a unit inside its edge, hence the corner radius of 5.5 against
// 6 for the clip.
constexpr float displayCorner = 7.0f, graphCorner = 6.0f, graphOutlineCorner = 5.5f, responseWidth = 2.0f;
constexpr juce::uint8 outlineAlpha = 64, bandLineAlpha = 26, zeroLineAlpha = 71, gridLineAlpha = 36,
                      responseFillAlpha = 28, aboveNyquistAlpha = 148, dimAlpha = 102;
constexpr float dbLabelSize = 9.0f, markSize = 9.0f, nameSize = 10.5f, valueSize = 10.5f, tabSize = 9.5f;
/** The strip under either view. */
constexpr float stripGap = 5.0f, nameHeight = 18.0f;
constexpr float valueBoxCorner = 4.0f, hoveredBoxFill = 0.19f, boxFill = 0.055f, hoveredBoxLine = 0.6f,
                boxLine = 0.19f;
// The tabs.
constexpr float tabCorner = 5.0f, tabFillCorner = 4.0f;
constexpr juce::uint8 tabOutlineAlpha = 56;
constexpr float selectedTabFill = 0.23f, pointedTabFill = 0.13f, tabFill = 0.04f;
// The handles.
constexpr float haloDiameter = 21.0f, handleDiameter = 13.0f, dotDiameter = 7.0f, ringDiameter = 11.0f,
                ringWidth = 1.5f, haloShare = 0.22f, handleReach = 11.0f;
// The sliders.
constexpr float trackInset = 10.0f, trackReach = 3.0f, trackWidth = 4.0f, trackCorner = 2.0f,
                stemWidth = 2.0f, stemShare = 0.55f, capWidth = 26.0f, capHeight = 10.0f, capCorner = 2.0f,
                markHalf = 7.0f, labelColumn = 38.0f;
constexpr juce::uint8 trackAlpha = 140, centreLineAlpha = 38, markAlpha = 122;
/** The hovered slider's cap: each channel lightened towards white by this share. */
constexpr float capLightening = 0.8196721f;
constexpr std::array<int, 5> dbMarks { 24, 12, 0, -12, -24 };

const char* const tabNames[] = { "Graph", "Sliders" };

bool meets (juce::Graphics& g, Rect area)
{
    return g.getClipBounds().intersects (area.getSmallestIntegerContainer());
}

// Logarithmic: 200 Hz is one decade above 20 Hz and lands a third of the way across. The response
// curve uses the same formula, so the band lines, the sliders and the curve's peaks line up.
float bandX (Rect graph, int band)
{
    return graph.getX() + graph.getWidth() * std::log10 (graphicEqBandFrequency (band) / lowestHz) / 3.0f;
}

juce::String dbMark (int v)
{
    return (v > 0 ? "+" : "") + ui::formatCompactNumber (v);
}

const juce::Path& graphClip()
{
    // Built on first use and kept for the whole process, which relies on the graph's bounds being
    // the same on each call.
    static const juce::Path clip = []
    {
        juce::Path p;
        p.addRoundedRectangle (getGraphicEqGraphBounds(), graphCorner);
        return p;
    }();
    return clip;
}

juce::Colour accentOf (const ModuleRecord& module)
{
    return module.bypassed ? disabledText : juce::Colour (findModuleDescriptor (kind::graphicEq)->colour);
}

bool isActive (const ModuleRecord& module, int band, double rate)
{
    return ! module.bypassed && isGraphicEqBandActive (band, rate);
}

void paintTabs (juce::Graphics& g, const ModuleRecord& module, juce::Point<float> pointer,
                juce::Colour accent)
{
    const auto first = getEqViewTabBounds (false), second = getEqViewTabBounds (true);
    if (! meets (g, first.getUnion (second)))
        return;
    g.setColour (accent.withAlpha (tabOutlineAlpha));
    g.drawRoundedRectangle (
        first.getUnion (second).withTrimmedRight (1.0f).withTrimmedBottom (1.0f).translated (0.5f, 0.5f),
        tabCorner, 1.0f);
    for (int t = 0; t < 2; ++t)
    {
        const auto tab = t == 0 ? first : second;
        const bool selected = module.eqSliders == (t == 1);
        const float fill = selected                          ? selectedTabFill
                           : containsHalfOpen (tab, pointer) ? pointedTabFill
                                                             : tabFill;
        g.setColour (accent.withAlpha (fill));
        g.fillRoundedRectangle (tab.reduced (2.0f), tabFillCorner);
        ui::drawFittedLabel (g, tabNames[t], tab, tabSize, selected ? accent : brightText,
                             juce::Justification::centred, selected ? juce::Font::bold : juce::Font::plain);
    }
}

// The caller gives the column's x and width; its y and height are replaced for each mark. With a
// height of 240, +12 dB sits 60 units above `centreY`, and the further 7 units centre the 14-unit
// label on that line.
void paintDbLabels (juce::Graphics& g, Rect display, Rect column, float centreY, float height)
{
    for (const int v : dbMarks)
    {
        const float y = centreY - (float) v * height / graphSpanDb - 7.0f;
        if (meets (g, Rect (display.getX(), y, display.getWidth(), 14.0f)))
            ui::drawFittedLabel (g, dbMark (v), column.withY (y).withHeight (14.0f), markSize, muted,
                                 juce::Justification::centred, juce::Font::plain);
    }
}

void paintSliders (juce::Graphics& g, const ModuleRecord& module, double rate, int hovered,
                   juce::Colour accent)
{
    const auto d = getDisplayBounds (kind::graphicEq), graph = getGraphicEqGraphBounds();
    // The scale is inset by 10 units at both ends, and the labels get this shorter height, so the
    // +24 and -24 marks stand level with the ends of the inset range rather than with the graph's
    // edges.
    const float top = graph.getY() + trackInset, height = graph.getHeight() - 2.0f * trackInset;
    const float y0 = top + height / 2.0f;
    ui::drawFittedLabel (g, "dB", Rect (d.getX(), d.getY() + 5.0f, labelColumn, 21.0f), dbLabelSize, muted,
                         juce::Justification::centred, juce::Font::plain);
    if (! meets (g, Rect (graph.getX() - labelColumn, graph.getY(),
                          std::max (graph.getWidth() + 2.0f * labelColumn, 0.0f),
                          std::max (graph.getHeight(), 0.0f))))
        return;
    paintDbLabels (g, d, Rect (d.getX(), 0.0f, labelColumn, 0.0f), y0, height);
    g.setColour (muted.withAlpha (centreLineAlpha));
    g.drawLine (graph.getX(), y0, graph.getRight(), y0, 1.0f);
    for (int b = 0; b < bandCount; ++b)
    {
        const float x = bandX (graph, b), hy = getGraphicEqHandleCentre (module, b).y;
        const juce::uint8 alpha = isActive (module, b, rate) ? 255 : dimAlpha;
        g.setColour (juce::Colours::black.withAlpha (trackAlpha));
        g.fillRoundedRectangle (
            Rect (x - trackWidth / 2.0f, top - trackReach, trackWidth, height + 2.0f * trackReach),
            trackCorner);
        g.setColour (accent.withAlpha ((juce::uint8) std::min (255, juce::roundToInt (stemShare * alpha))));
        g.drawLine (x, y0, x, hy, stemWidth);
        auto cap = accent;
        // The remainder maps a gain index and a Q index to the same band: with B bands, index B +
        // 3 lights slider 3. -1 leaves them all plain.
        if (b == hovered % bandCount && hovered >= 0)
        {
            // Keeps about 82% of the channel's distance to 255 and truncates: 0 becomes 45, 255
            // stays 255.
            const auto lighten = [] (juce::uint8 c)
            { return (juce::uint8) (255.0f - (255.0f - c) * capLightening); };
            cap = juce::Colour (lighten (accent.getRed()), lighten (accent.getGreen()),
                                lighten (accent.getBlue()));
        }
        g.setColour (cap.withAlpha (alpha));
        g.fillRoundedRectangle (Rect (x - capWidth / 2.0f, hy - capHeight / 2.0f, capWidth, capHeight),
                                capCorner);
        g.setColour (juce::Colours::black.withAlpha (markAlpha));
        g.drawLine (x - markHalf, hy, x + markHalf, hy, 1.0f);
    }
}

// Order matters within a handle: the halo goes first, then a disc in the panel's colour that
// covers the curve beneath, then the dot and the ring on top. The disc doesn't take the dimmed
// alpha, so an inactive band's handle covers the curve as well as an active one's.
void paintHandles (juce::Graphics& g, const ModuleRecord& module, double rate, int hoveredBand,
                   juce::Colour accent)
{
    for (int b = 0; b < bandCount; ++b)
    {
        const auto c = getGraphicEqHandleCentre (module, b);
        const juce::uint8 alpha = isActive (module, b, rate) ? 255 : dimAlpha;
        const auto circle = [c] (float diameter) { return Rect (diameter, diameter).withCentre (c); };
        if (b == hoveredBand)
        {
            g.setColour (
                accent.withAlpha ((juce::uint8) std::min (255, juce::roundToInt (haloShare * alpha))));
            g.fillEllipse (circle (haloDiameter));
        }
        g.setColour (panel);
        g.fillEllipse (circle (handleDiameter));
        if (b == hoveredBand)
        {
            g.setColour (accent.withAlpha (alpha));
            g.fillEllipse (circle (dotDiameter));
        }
        g.setColour (accent.withAlpha (alpha));
        g.drawEllipse (circle (ringDiameter), ringWidth);
    }
}

void paintStrip (juce::Graphics& g, const ModuleRecord& module, double rate, int hovered, juce::Colour accent)
{
    const auto d = getDisplayBounds (kind::graphicEq), graph = getGraphicEqGraphBounds();
    if (! meets (g, Rect (d.getX(), graph.getBottom() + stripGap, d.getWidth(),
                          std::max (d.getBottom() - graph.getBottom() - stripGap, 0.0f))))
        return;
    const auto qBox = getControlValueBoxBounds (kind::graphicEq, qParam (0));
    ui::drawFittedLabel (g, "Q",
                         Rect (std::min (graph.getX(), d.getX()), qBox.getY(),
                               std::max (graph.getX() - d.getX(), 0.0f), qBox.getHeight()),
                         dbLabelSize, muted, juce::Justification::centred, juce::Font::plain);
    const auto* descriptor = findModuleDescriptor (kind::graphicEq);
    for (int b = 0; b < bandCount; ++b)
    {
        const bool active = isActive (module, b, rate);
        const auto cell = getControlBounds (kind::graphicEq, gainParam (b), 32, 4, 0);
        // The gains come first in the parameter list, so the band's index also finds its name. The
        // name lights up for either of the band's boxes, whereas a box lights up only for itself.
        ui::drawFittedLabel (g, descriptor->parameters[(size_t) b].name, cell.withHeight (nameHeight),
                             nameSize, hovered >= 0 && b == hovered % bandCount ? accent : muted,
                             juce::Justification::centred, juce::Font::bold);
        for (const int n : { gainParam (b), qParam (b) })
        {
            const auto box = getControlValueBoxBounds (kind::graphicEq, n);
            const bool lit = n == hovered;
            g.setColour (accent.withAlpha (lit ? hoveredBoxFill : boxFill));
            g.fillRoundedRectangle (box, valueBoxCorner);
            g.setColour (accent.withAlpha (lit ? hoveredBoxLine : boxLine));
            g.drawRoundedRectangle (
                box.withTrimmedRight (1.0f).withTrimmedBottom (1.0f).translated (0.5f, 0.5f), valueBoxCorner,
                1.0f);
            ui::drawFittedLabel (g,
                                 descriptor->parameters[(size_t) n].valueToText (module.values[(size_t) n]),
                                 box.reduced (2.0f, 0.0f), valueSize, active ? brightText : disabledText,
                                 juce::Justification::centred, juce::Font::plain);
        }
    }
}
} // namespace

void GraphicEqDisplay::updateResponse (const ModuleRecord& module, Rect graph, double rate)
{
    // The first 20 values and the sample rate are the whole key, compared exactly. The graph's
    // bounds are not in it, so the stored curve relies on them staying fixed.
    std::array<float, 20> values {};
    std::copy_n (module.values.begin(), values.size(), values.begin());
    if (rate == cachedSampleRate && values == cachedValues)
        return;
    cachedSampleRate = rate;
    cachedValues = values;
    // Marks the stroked outline as stale: no real pixel scale is 0, so `paint` strokes the new
    // curve.
    cachedScale = 0.0f;
    curvePath.clear();

    PeakingCascade cascade;
    cascade.sampleRate = rate;
    // Ends at the first inactive band instead of skipping it, which counts on the bands rising in
    // frequency. A gain of exactly 0 dB leaves a peaking filter flat, so such a band is left out
    // to save work.
    for (int b = 0; b < bandCount && isGraphicEqBandActive (b, rate); ++b)
        if (values[(size_t) gainParam (b)] != 0.0f)
            cascade.add (graphicEqBandFrequency (b), values[(size_t) gainParam (b)],
                         values[(size_t) qParam (b)]);

    // The curve stops at half the sample rate or at 20 kHz, whichever is lower: a rate of 32000
    // ends it at 16000 Hz, 44100 at 20000 Hz.
    const double top = juce::jlimit ((double) lowestHz, (double) highestHz, rate / 2.0);
    for (int j = 0; j < responsePoints; ++j)
    {
        // Equal ratios between neighbouring frequencies give equal steps in x. j = 0 is 20 Hz and
        // j = 479 is `top`, hence the division by `responsePoints` - 1.
        const double f = lowestHz * std::pow (top / lowestHz, (double) j / (responsePoints - 1));
        const double m = biquadCascadeMagnitude (cascade, f);
        // A magnitude of 0 has no logarithm, so it and anything below -200 dB become -200. Points
        // beyond 24 dB either way lie outside the graph and are cut by the clip in `paint`.
        const float db = m > 0.0 ? (float) std::max (20.0 * std::log10 (m), -200.0) : -200.0f;
        const juce::Point<float> p (graph.getX()
                                        + graph.getWidth() * (float) std::log10 (f / lowestHz) / 3.0f,
                                    graph.getCentreY() - db * graph.getHeight() / graphSpanDb);
        if (j == 0)
            curvePath.startNewSubPath (p);
        else
            curvePath.lineTo (p);
    }
    // Continues from the curve's last point to the 0 dB line and back along it to the left edge,
    // so the fill lies between curve and line, above it for boosts and below it for cuts.
    fillPath = curvePath;
    fillPath.lineTo (graph.getX() + graph.getWidth() * (float) std::log10 (top / lowestHz) / 3.0f,
                     graph.getCentreY());
    fillPath.lineTo (graph.getX(), graph.getCentreY());
    fillPath.closeSubPath();
}

void GraphicEqDisplay::paint (juce::Graphics& g, const ModuleRecord& module, double rate, int hovered,
                              juce::Point<float> pointer, AnalyserSet* set)
{
    const auto d = getDisplayBounds (kind::graphicEq, 2, 4), graph = getGraphicEqGraphBounds();
    const auto accent = accentOf (module);
    g.setColour (panel);
    g.fillRoundedRectangle (d, displayCorner);
    g.setColour (muted.withAlpha (outlineAlpha));
    g.drawRoundedRectangle (d.withTrimmedRight (1.0f).withTrimmedBottom (1.0f).translated (0.5f, 0.5f),
                            displayCorner, 1.0f);

    if (module.eqSliders)
        paintSliders (g, module, rate, hovered, accent);
    else
    {
        const int hoveredBand = hovered < bandCount ? hovered : hovered - bandCount;
        if (meets (g, graph.expanded (1.0f)))
        {
            // The rounded clip lasts only for this block. The outline and the handles come after
            // it, so that a handle on the graph's edge is not cut.
            juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (graphClip());
            g.setColour (muted.withAlpha (bandLineAlpha));
            for (int b = 0; b < bandCount; ++b)
                g.drawLine (bandX (graph, b), graph.getY(), bandX (graph, b), graph.getBottom(), 1.0f);
            for (const int v : { -12, 0, 12 })
            {
                const float y = graph.getCentreY() - (float) v * graph.getHeight() / graphSpanDb;
                g.setColour (muted.withAlpha (v == 0 ? zeroLineAlpha : gridLineAlpha));
                g.drawLine (graph.getX(), y, graph.getRight(), y, 1.0f);
            }
            if (! module.bypassed && set != nullptr)
                paintInputOutputSpectra (g, graph, *set);
            // Veils the frequencies the sample rate can't carry, over the grid and the spectra but
            // under the response. At a rate of 32000 it begins at log10(800) / 3, about 97% of the
            // width; the lower bound of 20 Hz keeps the logarithm from going negative.
            if (rate / 2.0 < highestHz)
            {
                const float x = graph.getX()
                                + graph.getWidth()
                                      * std::log10 (std::max ((float) rate / 2.0f, lowestHz) / lowestHz)
                                      / 3.0f;
                g.setColour (panel.withAlpha (aboveNyquistAlpha));
                g.fillRect (graph.withLeft (x));
            }
            if (! module.bypassed)
            {
                // Comes before the scale test because it resets `cachedScale` when it has built a
                // new curve.
                updateResponse (module, graph, rate);
                const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
                if (scale != cachedScale)
                {
                    juce::PathStrokeType (responseWidth, juce::PathStrokeType::curved,
                                          juce::PathStrokeType::butt)
                        .createStrokedPath (strokePath, curvePath, {}, scale);
                    cachedScale = scale;
                }
                g.setColour (accent.withAlpha (responseFillAlpha));
                g.fillPath (fillPath);
                g.setColour (accent);
                g.fillPath (strokePath);
            }
        }
        g.setColour (muted.withAlpha (gridLineAlpha));
        g.drawRoundedRectangle (
            graph.withTrimmedRight (1.0f).withTrimmedBottom (1.0f).translated (0.5f, 0.5f),
            graphOutlineCorner, 1.0f);
        // The largest part of a handle, the halo, has a radius of 10.5, so 11 units beyond the
        // graph take in a handle on its edge.
        if (meets (g, graph.expanded (handleReach)))
            paintHandles (g, module, rate, hoveredBand, accent);
        if (meets (g, Rect (d.getX(), std::min (graph.getY(), d.getY()), d.getWidth(),
                            std::max (graph.getY() - d.getY(), 0.0f))))
            paintEqLegend (g, d, graph, accent, muted);
        paintDbLabels (
            g, d,
            Rect (std::min (graph.getX(), d.getX()), 0.0f, std::max (graph.getX() - d.getX(), 0.0f), 0.0f),
            graph.getCentreY(), graph.getHeight());
    }
    paintTabs (g, module, pointer, accent);
    paintStrip (g, module, rate, hovered, accent);
}

int graphicEqHoveredParameter (const ModuleRecord& module, juce::Point<float> point)
{
    if (module.bypassed || point.x < 0.0f)
        return -1;
    // Handles win over the control cells where the two overlap. The band's index is returned as it
    // stands, since it is also the index of its gain.
    if (const int band = hitTestGraphicEqBand (module, point); band >= 0)
        return band;
    for (int n = 0; n < paramCount; ++n)
        if (getControlBounds (kind::graphicEq, n, 32, 4, 0).contains (point))
            return n;
    return -1;
}
} // namespace nodewharf
