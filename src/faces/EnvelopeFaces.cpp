/*
 * Draws the two envelope displays. Each face function takes its settings from the module and
 * passes them to a graph painter, which turns them into corner points, fills the curve, puts
 * handles on the corners and adds a marker where the envelope now stands. The curve, the handles
 * and the marker share one set of points, so they stay aligned. The readout of a flashed parameter
 * is painted last, over the graph. The graph painters take plain values, sizes and colours, so
 * they need no face context.
 */
#include "faces/EnvelopeFaces.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/ValueTexts.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "document/RecordHelpers.h"
#include "faces/FaceDrawingKit.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/EnvelopeGeometry.h"
#include "framework/lookandfeel/TorvelTypefaces.h"
#include "kit/painting/EditorPalette.h"

namespace nodewharf
{
using Point = juce::Point<float>;
using Rect = juce::Rectangle<float>;

namespace
{
constexpr float graphStroke = 1.8f, graphHandle = 12.0f;

// `size` is the diameter, and each handle is centred on its point.
void paintHandles (juce::Graphics& g, std::initializer_list<Point> points, float size, juce::Colour colour)
{
    g.setColour (colour);
    for (auto p : points)
        g.fillEllipse (Rect (size, size).withCentre (p));
}

// The faint drop line goes first so that the dot covers its upper end.
void paintLiveMarker (juce::Graphics& g, Point at, float bottom, juce::Colour colour)
{
    g.setColour (colour.withAlpha ((juce::uint8) 0x38));
    g.drawLine (at.x, at.y, at.x, bottom, 1.0f);
    paintGlowDot (g, at, colour);
}

juce::Colour accentOf (const ModuleRecord& module)
{
    return juce::Colour (findModuleDescriptor (module.kind)->colour);
}

/** The flashed parameter's name and value in a box at the top right of the graph area. */
void paintParameterReadout (juce::Graphics& g, const FaceContext& face)
{
    const auto& parameters = getModuleDescriptor (face.module)->parameters;
    // A negative index means nothing is flashed. It has to be ruled out before the cast, which
    // would turn it into a huge number.
    if (face.flashedParameter < 0 || (size_t) face.flashedParameter >= parameters.size())
        return;
    const auto area = getFilterResponseBounds (face.module.kind);
    // The box keeps 6 units from the sides and is at most 160 wide: an area 200 wide gives 160,
    // one 100 wide gives 88. Its right edge stays put while the left one moves.
    const auto width = std::min (std::max (area.getWidth() - 12.0f, 0.0f), 160.0f);
    const Rect box (area.getX() + 6.0f + (area.getWidth() - 12.0f) - width, area.getY() + 6.0f, width,
                    std::min (std::max (area.getHeight() - 12.0f, 0.0f), 18.0f));
    g.setColour (ui::palette::displayFill.withAlpha ((juce::uint8) 0xEB));
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (accentOf (face.module));
    g.setFont (torvel::makeEmbeddedFont (10.0f, juce::Font::plain));
    // The same index picks the name and the value, so the descriptor's parameters and the record's
    // values have to stay in the same order.
    const auto index = (size_t) face.flashedParameter;
    g.drawText (parameters[index].name + " " + ui::formatCompactNumber (face.module.values[index]), box,
                juce::Justification::centred, false);
}
} // namespace

void paintAdsrGraph (juce::Graphics& g, Rect area, const std::array<float, 4>& v, juce::Colour colour,
                     float strokeWidth, float handleSize, float livePhase,
                     const std::array<float, 3>& curvatures)
{
    using namespace adsrModule;
    const auto p = computeAdsrPoints (area, v[attack], v[decay], v[sustain], v[release]);
    fillUnderCurve (g, buildAdsrPath (p, curvatures), area, area.getBottom(), colour, strokeWidth);
    // Points 1 to 3 carry handles; the starting point has none.
    paintHandles (g, { p[1], p[2], p[3] }, handleSize, colour);
    // The live point may be empty, and then no marker is drawn. It gets the same points and
    // curvatures as the path, which keeps the dot on the curve.
    if (const auto at = adsrLivePoint (p, v[release], curvatures, livePhase))
        paintLiveMarker (g, *at, area.getBottom(), colour);
}

void paintDahdGraph (juce::Graphics& g, Rect area, const std::array<float, 4>& times, juce::Colour colour,
                     float strokeWidth, float handleSize, int liveStage, float liveFraction,
                     const std::array<float, 2>& curvatures)
{
    // Positions within `times`, whose order has to match what `getDahdTimes` returns.
    constexpr size_t delay = 0, hold = 2;
    const auto p = computeDahdPoints (area, times);
    fillUnderCurve (g, buildDahdPath (area, p, times[delay], curvatures), area, area.getBottom(), colour,
                    strokeWidth);
    // Without a hold time, point 3 gets no handle and three are drawn instead of four.
    if (times[hold] > 0.0f)
        paintHandles (g, { p[1], p[2], p[3], p[4] }, handleSize, colour);
    else
        paintHandles (g, { p[1], p[2], p[4] }, handleSize, colour);
    if (const auto at = dahdLivePoint (p, liveStage, liveFraction, curvatures))
        paintLiveMarker (g, *at, area.getBottom(), colour);
}

void paintAdsrFace (juce::Graphics& g, const FaceContext& face)
{
    using namespace adsrModule;
    const auto& v = face.module.values;
    // The curvatures go in the order attack, decay, release; sustain has none. The phase is passed
    // on without a liveness test, so `adsrLivePoint` decides whether there is a marker.
    paintAdsrGraph (g, getEnvelopeInnerBounds (kind::adsr), { v[attack], v[decay], v[sustain], v[release] },
                    accentOf (face.module), graphStroke, graphHandle, face.envelopePhase,
                    { v[attackCurve], v[decayCurve], v[releaseCurve] });
    paintParameterReadout (g, face);
}

// Also the face of `kind::ahd`. Without live data it passes stage 0 and progress 0, so old
// snapshot values cannot place a marker.
void paintDahdFace (juce::Graphics& g, const FaceContext& face)
{
    const auto& v = face.module.values;
    const auto live = face.hasLiveData();
    paintDahdGraph (g, getEnvelopeInnerBounds (kind::ahd), getDahdTimes (face.module), accentOf (face.module),
                    graphStroke, graphHandle, live ? face.snapshot.state : 0,
                    live ? face.snapshot.progress : 0.0f,
                    { v[dahdModule::attackCurve], v[dahdModule::decayCurve] });
    paintParameterReadout (g, face);
}

// Both faces are made from a body alone, with no repaint test of their own given here.
const KindFace envelopeFaces::adsr = faceWithBody (paintAdsrFace);
const KindFace envelopeFaces::ahd = faceWithBody (paintDahdFace);
} // namespace nodewharf
