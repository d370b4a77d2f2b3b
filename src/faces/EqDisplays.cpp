#include "faces/EqDisplays.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/ToneIndexes.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/ParametricEqHandles.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

constexpr float lowestHz = 20.0f, highestHz = 20000.0f;
constexpr double fallbackRate = 48000.0;
/** The graphs span 48 dB, 0 dB at their vertical centre. */
constexpr float graphSpanDb = 48.0f;
constexpr int responsePoints = 360;

const juce::Colour inputColour { 0xFFA3AEC1 }, outputColour { 0xFF6EA9FA };
const juce::Colour textColour { 0xFFA2AAB3 }, gridColour { 0xFF343F4B }, handleText { 0xFF15191F };
const juce::Colour hoverRing { 0xFFECE8DF }, parametricFill { 0xFF101820 };
const std::array<juce::Colour, 4> bandColours { juce::Colour (0xFF90D1BD), juce::Colour (0xFFB0BDE7),
                                                juce::Colour (0xFFE6BD91), juce::Colour (0xFFDC9CB8) };
constexpr juce::uint8 gridAlpha = 140, bandFillAlpha = 0x33, bypassedResponseAlpha = 115;
constexpr float displayCorner = 7.0f, graphCorner = 6.0f, graphOutlineCorner = 5.5f;
constexpr float responseStrokeWidth = 1.75f, hoverRingWidth = 1.25f, hoverRingGrow = 2.0f;
constexpr float legendLabelSize = 9.0f, markLabelSize = 10.0f;
constexpr float pixelScaleLow = 0.25f, pixelScaleHigh = 4.0f;

struct LegendEntry
{
    const char* text;
    float width;
    juce::Colour colour;
};

float clampedScale (juce::Graphics& g)
{
    return juce::jlimit (pixelScaleLow, pixelScaleHigh, g.getInternalContext().getPhysicalPixelScaleFactor());
}

float yOfDb (Rect graph, float db)
{
    return graph.getCentreY() - db * graph.getHeight() / graphSpanDb;
}

juce::String frequencyMark (int f)
{
    return f > 999 ? juce::String (f / 1000) + "k" : juce::String (f);
}

juce::String levelMark (int db)
{
    return db > 0 ? "+" + juce::String (db) : juce::String (db);
}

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

bool bandSwitchedOff (const ModuleRecord& module, int band)
{
    return module.values[(size_t) parametricEqModule::bypassParam (band)] >= 0.5f;
}
} // namespace

void paintEqLegend (juce::Graphics& g, Rect d, Rect graph, juce::Colour responseColour, juce::Colour text)
{
    const auto plain = juce::Font::plain;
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
    float m = std::min (std::max (graph.getRight() - d.getX(), 0.0f), 198.0f);
    float o = graph.getRight() - m;
    for (const auto& e : entries)
    {
        const float t = std::min (e.width, m);
        const float u = std::min (t, 15.0f);
        g.setColour (e.colour);
        g.fillRoundedRectangle (Rect (o + (u - 11.0f) / 2.0f, d.getY() + 13.0f, 11.0f, 2.0f), 1.0f);
        ui::drawFittedLabel (g, e.text,
                             Rect (o + u + 3.0f, d.getY() + 5.0f, std::max (t - u - 3.0f, 0.0f), 18.0f),
                             legendLabelSize, text, juce::Justification::centredLeft, plain);
        o += t;
        m -= t;
    }
}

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

void ParametricEqResponse::update (Rect graph, double sampleRate, const std::array<float, 12>& p)
{
    const bool rateChanged = sampleRate != cachedSampleRate;
    if (rateChanged)
    {
        cachedSampleRate = sampleRate;
        for (int i = 0; i < responsePoints; ++i)
        {
            const double f = lowestHz * std::pow (1000.0, (double) i / (double) (responsePoints - 1));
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
        if (p[first + 1] == 0.0f)
            continue;
        std::array<float, 12> alone {};
        std::copy_n (p.begin() + (long) first, 3, alone.begin() + (long) first);
        buildEqResponsePath (tanTable, shape, graph, designEqBandFilter (sampleRate, alone));
        shape.lineTo (graph.getRight(), graph.getCentreY());
        shape.lineTo (graph.getX(), graph.getCentreY());
        shape.closeSubPath();
    }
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
        const float x = graph.getX() + graph.getWidth() * std::log10 ((float) f / lowestHz) / 3.0f;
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
                            const std::array<float, 12>& p, double sampleRate, int hoveredBand)
{
    const auto d = getDisplayBounds (kind::parametricEq, 2, 4);
    const auto graph = getParametricEqGraphBounds();
    const float s = clampedScale (g);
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
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (parametricGraphClip());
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
