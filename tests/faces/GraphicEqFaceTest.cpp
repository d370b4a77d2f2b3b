/*
 * Paints the graphic equaliser's display into a recorder and checks that the drawing agrees with
 * the audio processing and with the pointer handling. The main test reads decibels off the drawn
 * curve and compares them with gains measured by running sines through the real filter, using the
 * same module values for both. Other tests cover flat bands, bands above half the sample rate,
 * handle hit testing in both views, and the highlights for a hovered value box or tab. They start
 * from a flat module, so what shows in the curve comes from the bands a test sets itself.
 */
#include "faces/GraphicEqFace.h"

#include "catalogue/ModuleCatalogue.h"
#include "document/DefaultPatches.h"
#include "dsp/GraphicEq.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/GraphicEqModel.h"
#include "faces/model/PanelGeometry.h"
#include "support/RecordingGraphicsContext.h"
#include "support/SineGain.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf
{
namespace
{
using namespace graphicEqModule;
using Recorder = test::RecordingGraphicsContext;

constexpr double rate = 48000.0;
const juce::Colour disabledText { 0xFFA2AAB3 };

// Gains and Qs are written explicitly, so the tests don't depend on the default patch being flat.
ModuleRecord equaliser()
{
    auto module = makeModuleRecord (kind::graphicEq, 5, {});
    for (int b = 0; b < bandCount; ++b)
    {
        module.values[(size_t) gainParam (b)] = 0.0f;
        module.values[(size_t) qParam (b)] = 1.0f;
    }
    return module;
}

juce::Colour accent()
{
    return juce::Colour (findModuleDescriptor (kind::graphicEq)->colour);
}

struct PaintedEq
{
    // A hovered index of -1 and a pointer at (-1, -1) stand for nothing hovered, so tests that
    // pass neither see no highlights.
    explicit PaintedEq (const ModuleRecord& module, double sampleRate = rate, int hovered = -1,
                        juce::Point<float> pointer = { -1.0f, -1.0f })
    {
        juce::Graphics g (recorder);
        display.paint (g, module, sampleRate, hovered, pointer, nullptr);
    }

    GraphicEqDisplay display;
    Recorder recorder { 1600, 1000 };
};

/** The equaliser's level in dB on a sine of `frequency`, measured on its output. */
double measuredGainDb (const ModuleRecord& module, double frequency)
{
    auto eq = std::make_unique<GraphicEqState>();
    // The state is prepared for the sample rate first, then given its settings, and only then
    // ticked by the sine measurement.
    graphicEqPrepare (*eq, rate);
    GraphicEqSettings settings;
    for (int b = 0; b < bandCount; ++b)
    {
        settings.gains[(size_t) b] = module.values[(size_t) gainParam (b)];
        settings.qs[(size_t) b] = module.values[(size_t) qParam (b)];
    }
    graphicEqSetSettings (*eq, settings);
    // The same sample goes into both channels and the left output alone is read.
    return test::sineGainDb (rate, frequency, 0.25f,
                             [&] (float x) { return graphicEqTick (*eq, x, x).left; });
}

// The graph's frequency axis is logarithmic, from 20 Hz over three decades to 20 kHz: 200 Hz lies
// a third of the way across and 2 kHz two thirds.
float xOf (double frequency)
{
    const auto graph = getGraphicEqGraphBounds();
    return graph.getX() + graph.getWidth() * (float) std::log10 (frequency / 20.0) / 3.0f;
}

/** The dB the curve of `display` is drawn at, at x. */
float curveDbAt (const GraphicEqDisplay& display, float x)
{
    const auto graph = getGraphicEqGraphBounds();
    juce::Point<float> nearest;
    // The nearest path point is taken without interpolation, so the reading is only as fine as the
    // spacing of the curve's points.
    float distance = 1.0e9f;
    for (juce::Path::Iterator it (display.curvePath); it.next();)
        if (std::abs (it.x1 - x) < distance)
        {
            distance = std::abs (it.x1 - x);
            nearest = { it.x1, it.y1 };
        }
    // The graph's height spans 48 dB with 0 dB at its centre, so the top edge reads +24 and the
    // bottom edge -24. Screen y grows downwards, hence centre minus point.
    return (graph.getCentreY() - nearest.y) * 48.0f / graph.getHeight();
}

TEST (GraphicEqFace, TheCurveShowsWhatTheEqualiserDoes)
{
    // A 6 dB boost at 2 kHz and a 9 dB cut at 125 Hz, read off the drawing where a sine measures them.
    auto module = equaliser();
    module.values[(size_t) gainParam (6)] = 6.0f;
    module.values[(size_t) gainParam (2)] = -9.0f;
    module.values[(size_t) qParam (2)] = 2.0f;
    const PaintedEq painted (module);
    // 2000 and 125 Hz are the centres of the two changed bands; 700 and 5000 Hz lie between band
    // centres, where the curve's slopes and the overlap of the bands are tested.
    for (const double f : { 2000.0, 125.0, 700.0, 5000.0 })
    {
        SCOPED_TRACE (f);
        EXPECT_NEAR (curveDbAt (painted.display, xOf (f)), measuredGainDb (module, f), 0.5);
    }
    EXPECT_FALSE (painted.recorder.fillsOfColour (accent()).empty());
}

TEST (GraphicEqFace, FlatBandsDrawAFlatLineWithNothingUnderIt)
{
    const PaintedEq painted (equaliser());
    const auto bounds = painted.display.curvePath.getBounds();
    EXPECT_NEAR (bounds.getHeight(), 0.0f, 1.0e-3f);
    EXPECT_NEAR (bounds.getY(), getGraphicEqGraphBounds().getCentreY(), 1.0e-3f);
    // The fill reaches from the curve to the centre line, so on a flat curve it must collapse to
    // no height.
    EXPECT_NEAR (painted.display.fillPath.getBounds().getHeight(), 0.0f, 1.0e-3f);
}

TEST (GraphicEqFace, BandsAboveHalfTheRateAreShadedAndDim)
{
    auto module = equaliser();
    // Band 9 gets a large boost on purpose: at a rate of 22050 it lies above the 11025 Hz limit,
    // and the curve must stay flat in spite of it.
    module.values[(size_t) gainParam (9)] = 12.0f;
    const PaintedEq painted (module, 22050.0);
    // The curve ends at 11025 Hz and ignores the 16 kHz band.
    EXPECT_NEAR (painted.display.curvePath.getBounds().getRight(), xOf (11025.0), 0.5f);
    EXPECT_NEAR (painted.display.curvePath.getBounds().getHeight(), 0.0f, 1.0e-3f);
    const auto shade =
        painted.recorder.fillsOfColour (juce::Colour (0xFF101820).withAlpha ((juce::uint8) 148));
    ASSERT_EQ (shade.size(), 1u);
    EXPECT_NEAR (shade.front()->bounds.getX(), xOf (11025.0), 0.5f);
    // Its values turn grey; the 8 kHz band's stay bright.
    const auto valueColour = [&] (int n)
    {
        const auto box = getControlValueBoxBounds (kind::graphicEq, n);
        for (const auto* t : painted.recorder.texts())
            if (box.contains (t->bounds.getCentre()))
                return t->colour;
        return juce::Colour();
    };
    EXPECT_EQ (valueColour (gainParam (9)), disabledText);
    EXPECT_EQ (valueColour (qParam (9)), disabledText);
    EXPECT_EQ (valueColour (gainParam (8)), juce::Colour (0xFFECE8DF));
}

TEST (GraphicEqFace, HandlesSitAtTheGainsAndTakeThePointer)
{
    auto module = equaliser();
    // 24 dB is the top of the graph's range, so the handle's centre must land on the graph's upper
    // edge.
    module.values[(size_t) gainParam (3)] = 24.0f;
    const auto graph = getGraphicEqGraphBounds();
    EXPECT_NEAR (getGraphicEqHandleCentre (module, 3).y, graph.getY(), 1.0e-3f);
    EXPECT_NEAR (getGraphicEqHandleCentre (module, 3).x, xOf (250.0), 1.0e-3f);
    EXPECT_EQ (hitTestGraphicEqBand (module, getGraphicEqHandleCentre (module, 3)), 3);
    // Thirteen units to the side is outside the handle's reach. The other bands sit at 0 dB, far
    // below, so none of them can take the point and the result is -1.
    EXPECT_EQ (hitTestGraphicEqBand (module, getGraphicEqHandleCentre (module, 3).translated (13.0f, 0.0f)),
               -1);

    // In the Sliders view a band takes its whole column and 6 more above and below.
    module.eqSliders = true;
    const auto column = getGraphicEqBandColumnBounds (3);
    EXPECT_EQ (hitTestGraphicEqBand (module, { column.getCentreX(), column.getY() - 5.0f }), 3);
    EXPECT_EQ (hitTestGraphicEqBand (module, { column.getCentreX(), column.getBottom() + 7.0f }), -1);
    // The same 24 dB now maps to the top of the band's column: the handle's position follows the
    // view that is selected.
    EXPECT_NEAR (getGraphicEqHandleCentre (module, 3).y, column.getY(), 1.0e-3f);
}

TEST (GraphicEqFace, AHoveredQBoxLightsItsBand)
{
    const auto module = equaliser();
    // The hovered index is a parameter, not a band, so the display has to work out that the Q of
    // band 4 belongs to band 4.
    const PaintedEq painted (module, rate, qParam (4));
    const auto box = getControlValueBoxBounds (kind::graphicEq, qParam (4));
    const auto lit = painted.recorder.fillsOfColour (accent().withAlpha (0.19f));
    // Other fills may share this tint, so the bounds are compared as well and exactly one must
    // match the box.
    EXPECT_EQ (
        std::count_if (lit.begin(), lit.end(), [&] (const Recorder::Entry* e) { return e->bounds == box; }),
        1);
    const auto* name = painted.recorder.findText (findModuleDescriptor (kind::graphicEq)->parameters[4].name);
    ASSERT_NE (name, nullptr);
    EXPECT_EQ (name->colour, accent());
    // Band 4's handle shows its hover dot.
    const auto dots = painted.recorder.fillsOfColour (accent());
    // The accent colour fills other shapes too; the dot is told apart by its width of 7 and by its
    // centre lying within half a unit of the handle.
    EXPECT_TRUE (std::any_of (
        dots.begin(), dots.end(),
        [&] (const Recorder::Entry* e)
        {
            return e->bounds.getCentre().getDistanceFrom (getGraphicEqHandleCentre (module, 4)) < 0.5f
                   && e->bounds.getWidth() == 7.0f;
        }));
}

TEST (GraphicEqFace, ThePointerOnTheTabsBorderLightsTheRightHandTab)
{
    const auto module = equaliser();
    const auto second = getEqViewTabBounds (true);
    // The pointer's x is exactly the left edge of the second tab. A JUCE rectangle contains its
    // left edge but not its right one, so the shared border belongs to the right-hand tab.
    const PaintedEq painted (module, rate, -1, { second.getX(), second.getCentreY() });
    const auto pointed = painted.recorder.fillsOfColour (accent().withAlpha (0.13f));
    ASSERT_EQ (pointed.size(), 1u);
    EXPECT_EQ (pointed.front()->bounds, second.reduced (2.0f));
    // The left-hand tab keeps its stronger tint meanwhile: pointing at one tab does not take the
    // 0.23 fill from the other.
    EXPECT_EQ (painted.recorder.fillsOfColour (accent().withAlpha (0.23f)).front()->bounds,
               getEqViewTabBounds (false).reduced (2.0f));
}
} // namespace
} // namespace nodewharf
